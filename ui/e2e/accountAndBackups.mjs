// End-to-end checks of the web account (sign-in, registration with its verification step
// and resend countdown, sign-out) and of the backup screen's local backups (list, create,
// delete, restore with the program's restart), in both languages. Debian's chromium
// against the real program (`--serve`) whose API server is the stand-in in
// tools/fake_servers, which keeps the accounts.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   FAKE_SERVERS_EXE   the stand-in (default: ../build/tools/fake_servers/fake-servers)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, command, expect, expectEqual, HANG_LIMIT, namedShotsAtSizes, openScreen, runAgainstProgram, runner, runStandIn, setLanguage, splashGone } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const fakeExe = process.env.FAKE_SERVERS_EXE ?? resolve(here, "../../build/tools/fake_servers/fake-servers");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "account-backups"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const backupRow = (page, text) => page.locator("tbody tr", { has: page.locator("[data-backup-row]", { hasText: text }) });
const toasts = (page, text) => page.locator("[data-sonner-toast]", { hasText: text });

// The stand-in, started before the program so that the program's environment names it.
const standIn = await runStandIn(fakeExe);
Object.assign(process.env, standIn.env);
const fakeBase = standIn.base;
const post = (path, body) => fetch(`${fakeBase}${path}`, { method: "POST", body: JSON.stringify(body) });
const requests = async (path) => (await (await fetch(`${fakeBase}/_control/requests`)).json()).requests.filter((r) => r.path === path);
const openAccount = async (email, password) => {
  await post("/api/v1/auth/register", { email, password, name: "Ayşe Kaya", institution: "Okul", phone: "05551234567" });
  expect((await post("/_control/verify", { email })).ok, "the account is verified");
};

const t = runner();
const only = process.env.E2E_ONLY;
const check = (name, fn) => (!only || name.includes(only)) && t.check(name, fn);

for (const [lang, texts] of [
  ["tr", { login: "Giriş yap", title: "Hesabınızla giriş yapın", logout: "Çıkış", email: "E-posta", password: "Parola" }],
  ["en", { login: "Sign in", title: "Sign in to your account", logout: "Sign out", email: "E-mail", password: "Password" }],
]) {
  check(`sign in with the address as typed, then sign out (${lang})`, async ({ server, page }) => {
    const address = `ogretmen.${lang}@okul.tr`;
    await openAccount(address, "parola123");
    await setLanguage(page, server, lang);
    await openScreen(page, server, "/");
    await page.locator('[data-track="account.login_open"]').click();
    const dialog = page.getByRole("dialog", { name: texts.title });
    await dialog.waitFor();
    const submit = dialog.locator('[data-track="account.login"]');
    expect(await submit.isDisabled(), "the sign-in waits for both fields");
    await dialog.getByLabel(texts.email).fill(`  Ogretmen.${lang.toUpperCase()}@OKUL.tr `);
    await dialog.getByLabel(texts.password).fill("parola123");
    await shot(page, `login-${lang}`);
    await submit.click();
    await dialog.waitFor({ state: "detached" });
    const avatar = page.locator('[data-track="account.menu"]');
    await avatar.waitFor();
    expectEqual(await avatar.textContent(), "O", "the avatar's initial");
    expectEqual(await command(page, "bridge_status"), { logged_in: true, email: address }, "the status");
    await avatar.click();
    await page.locator("[data-account-email]", { hasText: address }).waitFor();
    await shot(page, `account-menu-${lang}`);
    await page.getByRole("menuitem", { name: texts.logout }).click();
    await page.locator('[data-track="account.login_open"]').waitFor();
    expectEqual(await command(page, "bridge_status"), { logged_in: false, email: null }, "signed out");
    const revoked = await requests("/api/v1/auth/logout");
    expect(revoked.length > 0, "the sign-out reached the server");
  });
}

// The countdown is followed on a held page clock: while it flows, a loaded machine can let
// seconds pass between the click and the first look, so "(30)" would already be gone.
// Holding goes in two goes because the clock stops before it moves to the time given, and a
// time read from the page may have passed by then.
async function holdClock(page) {
  for (;;) {
    const now = await page.evaluate(() => Date.now());
    try {
      await page.clock.pauseAt(now + 1);
      return;
    } catch (e) {
      if (!/past/.test(String(e))) throw e;
    }
  }
}

// One second of the held clock; waits for the shown count to change.
async function countdownStep(page, button) {
  const before = await button.textContent();
  if (!/\(\d+\)/.test(before)) return;
  await page.clock.runFor(1000);
  await button.filter({ hasNotText: before }).waitFor();
}

check("registration refuses a bad form, then verifies, resends after its countdown and signs in (tr)", async ({ server, page }) => {
  await setLanguage(page, server, "tr");
  await page.clock.install();
  await openScreen(page, server, "/");
  await page.locator('[data-track="account.login_open"]').click();
  await page.locator('[data-track="account.register_open"]').click();
  const dialog = page.getByRole("dialog", { name: "Ücretsiz hesap oluşturun" });
  await dialog.waitFor();
  const before = (await requests("/api/v1/auth/register")).length;
  await dialog.getByLabel("Ad Soyad").fill("A");
  await dialog.getByLabel("Kurum adı").fill("Atatürk Lisesi");
  await dialog.getByLabel("Telefon").fill("555123");
  await dialog.getByLabel("E-posta").fill("veli@okul");
  await dialog.getByLabel("Parola").fill("        ");
  await dialog.locator('[data-track="account.register_submit"]').click();
  for (const field of ["name", "phone", "email"]) await dialog.locator(`[data-field-error="${field}"]`).waitFor();
  expectEqual(await dialog.locator('[data-field-error="password"]').count(), 0, "eight blanks pass the length check");
  expectEqual((await requests("/api/v1/auth/register")).length, before, "nothing sent");
  await shot(page, "register-invalid-tr");

  await dialog.getByLabel("Ad Soyad").fill("Veli Demir");
  await dialog.getByLabel("Telefon").fill("0555 123 45 67");
  await dialog.getByLabel("E-posta").fill(" Veli.Demir@Okul.TR ");
  await dialog.getByLabel("Parola").fill("parola 123");
  const step = dialog.locator("[data-verify-step]");
  const resend = step.locator('[data-track="account.register_resend"]');
  await holdClock(page);
  try {
    await dialog.locator('[data-track="account.register_submit"]').click();
    await step.waitFor();
    await step.locator("[data-verify-email]", { hasText: "veli.demir@okul.tr" }).waitFor();
    expect(await resend.isDisabled(), "the resend waits for its countdown");
    await resend.filter({ hasText: "(30)" }).waitFor();
    await countdownStep(page, resend);
    expectEqual(await resend.textContent(), "Bağlantıyı Yeniden Gönder (29)", "the countdown falls a second at a time");
    expect(await resend.isDisabled(), "still waiting");
    await shot(page, "register-verify-tr");

    // Not confirmed yet: the warning, still signed out.
    await step.locator('[data-track="account.register_confirm"]').click();
    await step.locator("[data-register-message]", { hasText: "henüz onaylanmamış" }).waitFor();
    while (await resend.isDisabled()) await countdownStep(page, resend);
    await resend.filter({ hasText: /^Bağlantıyı Yeniden Gönder$/ }).waitFor();
    await resend.click();
    await resend.filter({ hasText: "(30)" }).waitFor();
  } finally {
    // The clock belongs to the browser context the later checks share; notifications need it too.
    await page.clock.resume();
  }
  await toasts(page, "Doğrulama bağlantısı yeniden gönderildi.").waitFor();
  const resent = await requests("/api/v1/auth/resend-verification");
  expectEqual(JSON.parse(resent.at(-1).body), { email: "veli.demir@okul.tr" }, "the resend's address");

  expect((await post("/_control/verify", { email: "veli.demir@okul.tr" })).ok, "verified");
  await step.locator('[data-track="account.register_confirm"]').click();
  await dialog.waitFor({ state: "detached" });
  await page.locator('[data-track="account.menu"]').waitFor();
  expectEqual(await command(page, "bridge_status"), { logged_in: true, email: "veli.demir@okul.tr" }, "signed in");
  const sent = await requests("/api/v1/auth/register");
  expectEqual(JSON.parse(sent.at(-1).body).password, "parola 123", "the password as typed");
  await command(page, "bridge_logout");
});

check("registration with a taken address leads to the sign-in, filled in (en)", async ({ server, page }) => {
  await openAccount("taken@okul.tr", "parola123");
  await setLanguage(page, server, "en");
  await openScreen(page, server, "/");
  await page.locator('[data-track="account.login_open"]').click();
  await page.locator('[data-track="account.register_open"]').click();
  const dialog = page.getByRole("dialog", { name: "Create a free account" });
  await dialog.getByLabel("Full name").fill("Ayşe Kaya");
  await dialog.getByLabel("Institution").fill("Atatürk Lisesi");
  await dialog.getByLabel("Phone").fill("05551234567");
  await dialog.getByLabel("E-mail").fill("taken@okul.tr");
  await dialog.getByLabel("Password").fill("parola123");
  await dialog.locator('[data-track="account.register_submit"]').click();
  await dialog.locator('[data-field-error="email"]', { hasText: "You already have an account" }).waitFor();
  await shot(page, "register-taken-en");
  await dialog.locator('[data-track="account.register_to_login"]').click();
  const login = page.getByRole("dialog", { name: "Sign in to your account" });
  await login.waitFor();
  expectEqual(await login.getByLabel("E-mail").inputValue(), "taken@okul.tr", "the address carried over");
  await login.getByLabel("Password").fill("parola123");
  await login.locator('[data-track="account.login"]').click();
  await page.locator('[data-track="account.menu"]').waitFor();
  await command(page, "bridge_logout");
});

check("the backup screen lists, creates and deletes local backups (en)", async ({ server, page }) => {
  await setLanguage(page, server, "en");
  await openScreen(page, server, "/backup");
  await page.getByRole("heading", { name: "Backup" }).first().waitFor();
  await page.getByText("No backups yet.").waitFor();
  await page.locator('[data-cloud-card] [data-track="backup.bridge_login_open"]').waitFor();
  const name = page.getByLabel("Backup name");
  for (const label of ["End of term", "Before the move"]) {
    await name.fill(`  ${label} `);
    await page.locator('[data-track="backup.create"]').click();
    await backupRow(page, label).waitFor();
  }
  await toasts(page, "Backup taken.").first().waitFor();
  expectEqual(await name.inputValue(), "", "the field empties");
  const listed = await command(page, "list_backups");
  expectEqual(listed.map((b) => b.name).sort(), ["Before the move", "End of term"], "the stored backups");
  await shot(page, "backup-en");
  const row = backupRow(page, "Before the move");
  await row.locator('[data-track="list.delete"]').click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Delete" }).click();
  await row.waitFor({ state: "detached" });
  await toasts(page, "Backup deleted.").waitFor();
  expectEqual((await command(page, "list_backups")).length, 1, "one left");
  await backupRow(page, "End of term").waitFor();
});

// The page that asked for the restore comes back by itself: the program restarts on the
// same address with the same token, and the page, once the new run answers, shows the
// restored data. Twice, so that a restarted run hands its address on as well.
for (const [lang, texts] of [
  ["tr", { title: "Yedekleme", name: "Yedek adı", question: "Yedeğe geri dön", asks: "\"Boş okul\" yedeği alacak", restoring: "Geri yükleniyor", autoName: "Otomatik Yedek" }],
  ["en", { title: "Backup", name: "Backup name", question: "Go back to a backup", asks: "The backup \"Boş okul\" will replace", restoring: "Restoring, the program is restarting", autoName: "Automatic backup" }],
]) {
  check(`going back to a backup restarts the program on its data, and the page comes back (${lang})`, async ({ server, page }) => {
    await setLanguage(page, server, lang);
    // The backups of the check before go first, before the screen lists them: a row of the
    // same name still on the screen would stand for the new backup before it is written.
    for (const b of await command(page, "list_backups")) await command(page, "delete_backup", { id: b.id });
    await openScreen(page, server, "/backup");
    await page.getByRole("heading", { name: texts.title }).first().waitFor();
    // The backup is taken before the subject exists.
    await page.getByLabel(texts.name).fill("Boş okul");
    await page.locator('[data-track="backup.create"]').click();
    const row = backupRow(page, "Boş okul");
    await row.waitFor();
    await command(page, "create_subject", { input: { name: "Matematik", code: "MAT", weekly_hours: 2, pattern: [2], group_name: null } });
    expectEqual((await command(page, "list_subjects")).length, 1, "a subject before the restore");

    await row.locator('[data-track="backup.restore_open"]').click();
    const dialog = page.getByRole("dialog", { name: texts.question });
    await dialog.getByText(texts.asks, { exact: false }).waitFor();
    await shot(page, `restore-question-${lang}`);
    const before = { origin: server.origin, token: server.token };
    const restarted = server.restarted();
    await dialog.locator('[data-track="backup.restore_confirm"]').click();
    await page.locator("[data-restoring]", { hasText: texts.restoring }).waitFor();
    await shot(page, `restoring-${lang}`);
    await restarted;
    expectEqual({ origin: server.origin, token: server.token }, before, "the restarted program's address and token");
    // No navigation of the check's own: the page leaves the cover and reads the new run.
    await page.locator("[data-restoring]").waitFor({ state: "detached" });
    await splashGone(page);
    await page.getByRole("heading", { name: texts.title }).first().waitFor();
    await backupRow(page, "Boş okul").waitFor();
    expectEqual(await command(page, "list_subjects"), [], "the restored data");
    // The data before the restore was backed up automatically.
    const kinds = (await command(page, "list_backups")).map((b) => b.kind);
    expectEqual(kinds.filter((k) => k === "auto").length, 1, "the automatic backup beside the chosen ones");
    // Named in the screen's language, its moment written as every other date of it is:
    // "25.12.2026 23:46", "12/25/2026, 11:46 PM".
    await page.locator('[data-backup-row="auto"]', { hasText: texts.autoName }).waitFor();
    const at = new Date((await command(page, "list_backups")).find((b) => b.kind === "auto").created_at);
    const two = (n) => String(n).padStart(2, "0");
    const [day, month, minute] = [two(at.getDate()), two(at.getMonth() + 1), two(at.getMinutes())];
    const [hour, noon] = [at.getHours(), at.getHours() < 12 ? "AM" : "PM"];
    const written =
      lang === "tr"
        ? new RegExp(`^${day}\\.${month}\\.${at.getFullYear()} ${two(hour)}:${minute}$`)
        : new RegExp(`^${month}/${day}/${at.getFullYear()}, ${two(hour % 12 || 12)}:${minute}\\s${noon}$`);
    for (const [width, height] of [[1366, 768], [800, 640]]) {
      await page.setViewportSize({ width, height });
      await page.locator("tr", { has: page.locator('[data-backup-row="auto"]') }).getByText(written).waitFor();
    }
    await namedShotsAtSizes(page, shots, `backup-after-restore-${lang}`);
  });
}

const signIn = async (page, email) => {
  await openAccount(email, "parola123");
  expectEqual(await command(page, "bridge_login", { email, password: "parola123" }), { logged_in: true, email }, "signed in");
};
const location = (row) => row.locator("[data-backup-location]").getAttribute("data-backup-location");

for (const [lang, texts] of [
  [
    "tr",
    { consent: "Yedek buluta gönderilsin mi?", accept: "Onayla ve Gönder", sent: "Yedek buluta gönderildi.", got: "Yedek bilgisayara indirildi.", removed: "Yedek buluttan kaldırıldı.", remove: "Kaldır", confirm: "Sil" },
  ],
  [
    "en",
    { consent: "Send the backup to the cloud?", accept: "Accept and send", sent: "Backup sent to the cloud.", got: "Backup downloaded to this computer.", removed: "Backup removed from the cloud.", remove: "Delete", confirm: "Delete" },
  ],
]) {
  check(`backup rows are local, cloud or both; an upload waits for the cloud notice (${lang})`, async ({ server, page }) => {
    const email = `bulut.${lang}@okul.tr`;
    await setLanguage(page, server, lang);
    // The program's folder and the browser's storage are shared by the checks: this one
    // starts without backups and with the cloud notice never accepted.
    await page.evaluate(() => localStorage.removeItem("bridge-consent"));
    for (const b of await command(page, "list_backups")) await command(page, "delete_backup", { id: b.id });
    await signIn(page, email);
    // A backup of another computer, only in the cloud.
    await post("/_control/cloud-backup", { email, name: "Başka bilgisayar", created_at: "2025-01-01T08:00:00.000Z" });
    await openScreen(page, server, "/backup");
    await page.getByLabel(lang === "tr" ? "Yedek adı" : "Backup name").fill("Dönem Sonu");
    await page.locator('[data-track="backup.create"]').click();
    const mine = backupRow(page, "Dönem Sonu");
    await mine.waitFor();
    const other = backupRow(page, "Başka bilgisayar");
    await other.waitFor();
    expectEqual(await location(mine), "local", "a new backup is on this computer only");
    expectEqual(await location(other), "cloud", "the other computer's backup is in the cloud only");
    await page.locator("[data-cloud-quota]", { hasText: "1/30" }).waitFor();

    // The first upload asks; nothing is sent before the notice is accepted.
    const uploads = async () => (await requests("/api/bridge/backups")).filter((r) => r.method === "POST").length;
    const sentBefore = await uploads();
    await mine.locator('[data-track="backup.bridge_upload"]').click();
    const notice = page.getByRole("dialog", { name: texts.consent });
    await notice.waitFor();
    await shot(page, `cloud-notice-${lang}`);
    expectEqual(await uploads(), sentBefore, "nothing sent before the notice");
    await notice.locator('[data-track="backup.bridge_consent"]').click();
    await toasts(page, texts.sent).waitFor();
    await page.locator('tbody tr [data-backup-location="both"]').waitFor();
    expectEqual(await location(backupRow(page, "Dönem Sonu")), "both", "sent: on both sides");

    // The cloud-only backup comes down and pairs with its cloud copy.
    await other.locator('[data-track="backup.bridge_download"]').click();
    await toasts(page, texts.got).waitFor();
    await page.locator("[data-cloud-quota]", { hasText: "2/30" }).waitFor();
    await waitRows(page, 2, "both");
    expectEqual((await command(page, "list_backups")).map((b) => b.name).sort(), ["Başka bilgisayar", "Dönem Sonu"], "both local");
    await shot(page, `cloud-rows-${lang}`);

    // Removing only the cloud copy keeps the local one.
    const pair = backupRow(page, "Başka bilgisayar");
    await pair.locator('[data-track="backup.bridge_remove_cloud"]').click();
    await page.getByRole("alertdialog").getByRole("button", { name: texts.confirm }).click();
    await toasts(page, texts.removed).waitFor();
    await page.locator("[data-cloud-quota]", { hasText: "1/30" }).waitFor();
    await waitRows(page, 1, "local");
    expectEqual(await location(backupRow(page, "Başka bilgisayar")), "local", "the local copy stays");

    // With the notice accepted, automatic upload sends a new backup at once.
    await page.locator('[data-track="backup.bridge_auto_toggle"]').check();
    await page.getByLabel(lang === "tr" ? "Yedek adı" : "Backup name").fill("Otomatik gönderim");
    await page.locator('[data-track="backup.create"]').click();
    await page.locator("[data-cloud-quota]", { hasText: "2/30" }).waitFor();
    await waitRows(page, 2, "both");
    expectEqual(await location(backupRow(page, "Otomatik gönderim")), "both", "sent on its own");
    await page.locator('[data-track="backup.bridge_auto_toggle"]').uncheck();

    // Signing out leaves the local rows only.
    await command(page, "bridge_logout");
    await page.reload();
    await page.locator('[data-cloud-card] [data-track="backup.bridge_login_open"]').waitFor();
    await waitRows(page, 3, "local");
  });
}

// Waits until `count` rows show the location.
async function waitRows(page, count, where) {
  await page.waitForFunction(
    ([n, w]) => document.querySelectorAll(`tbody [data-backup-location="${w}"]`).length === n,
    [count, where],
    { timeout: HANG_LIMIT },
  );
}

await runAgainstProgram(exe, t, { cleanUp: () => standIn.stop() });
