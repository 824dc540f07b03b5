// End-to-end checks of the web account (sign-in, registration with its verification step
// and resend countdown, sign-out) and of the backup screen's local backups (list, create,
// delete, restore with the program's restart), in both languages. Debian's chromium
// against the real program (`--serve`) whose API server is the stand-in in
// tools/fake_servers, which keeps the accounts.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   FAKE_SERVERS_EXE   the stand-in (default: ../build/tools/fake_servers/fake-servers)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, command, expect, expectEqual, openScreen, runAgainstProgram, runner, runStandIn } from "./harness.mjs";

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

const setLanguage = async (page, server, lang) => {
  await openScreen(page, server, "/settings");
  await page.locator(`[data-choice="language:${lang}"]`).click();
  await page.locator(`[data-choice="language:${lang}"][aria-checked="true"]`).waitFor();
};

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

// The page's clock also flows on its own, so a loaded machine may let a second or more pass
// between two looks: a step waits only for the shown count to change, whatever it became.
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
  await dialog.locator('[data-track="account.register_submit"]').click();
  const step = dialog.locator("[data-verify-step]");
  await step.waitFor();
  await step.locator("[data-verify-email]", { hasText: "veli.demir@okul.tr" }).waitFor();
  const resend = step.locator('[data-track="account.register_resend"]');
  expect(await resend.isDisabled(), "the resend waits for its countdown");
  await resend.filter({ hasText: "(30)" }).waitFor();
  await countdownStep(page, resend);
  expect(await resend.isDisabled() && /\((29|2[0-8]|1?\d)\)/.test(await resend.textContent()), "the countdown falls");
  await shot(page, "register-verify-tr");

  // Not confirmed yet: the warning, still signed out.
  await step.locator('[data-track="account.register_confirm"]').click();
  await step.locator("[data-register-message]", { hasText: "henüz onaylanmamış" }).waitFor();
  while (await resend.isDisabled()) await countdownStep(page, resend);
  await resend.filter({ hasText: /^Bağlantıyı Yeniden Gönder$/ }).waitFor();
  await resend.click();
  await toasts(page, "Doğrulama bağlantısı yeniden gönderildi.").waitFor();
  await resend.filter({ hasText: "(30)" }).waitFor();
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

check("going back to a backup restarts the program on its data (tr)", async ({ server, page }) => {
  await setLanguage(page, server, "tr");
  await openScreen(page, server, "/backup");
  await page.getByRole("heading", { name: "Yedekleme" }).first().waitFor();
  // The backup is taken before the subject exists.
  await page.getByLabel("Yedek adı").fill("Boş okul");
  await page.locator('[data-track="backup.create"]').click();
  const row = backupRow(page, "Boş okul");
  await row.waitFor();
  await command(page, "create_subject", { input: { name: "Matematik", code: "MAT", weekly_hours: 2, pattern: [2], group_name: null } });
  expectEqual((await command(page, "list_subjects")).length, 1, "a subject before the restore");

  await row.locator('[data-track="backup.restore_open"]').click();
  const dialog = page.getByRole("dialog", { name: "Yedeğe geri dön" });
  await dialog.getByText("\"Boş okul\" yedeği alacak").waitFor();
  await shot(page, "restore-question-tr");
  const restarted = server.restarted();
  await dialog.locator('[data-track="backup.restore_confirm"]').click();
  await page.locator("[data-restoring]", { hasText: "Geri yükleniyor" }).waitFor();
  await restarted;
  await openScreen(page, server, "/backup");
  expectEqual(await command(page, "list_subjects"), [], "the restored data");
  // The data before the restore was backed up automatically.
  const kinds = (await command(page, "list_backups")).map((b) => b.kind);
  expectEqual(kinds.filter((k) => k === "auto").length, 1, "the automatic backup beside the chosen ones");
  await backupRow(page, "Boş okul").waitFor();
  await shot(page, "backup-after-restore-tr");
});

await runAgainstProgram(exe, t, { cleanUp: () => standIn.stop() });
