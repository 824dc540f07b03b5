// End-to-end checks of the timetable list: dated versions and drafts with their status,
// the sidebar's in-force indicator, copying with settings, the client's refusal of an
// overlap, the native side's refusal where history decides, the history dialog, deleting
// a draft and the editor's address. Debian's chromium against the real program
// (`--serve`) on a temporary data folder; one school, built up check by check.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { execFileSync } from "node:child_process";
import { join, resolve } from "node:path";
import { artifactsDir, command, expect, expectEqual, openScreen, runAgainstProgram, runner, splashGone, waitUntil, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "schedules"));

const WAIT = { timeout: HANG_LIMIT };

// A local calendar date `days` from today, as the interface's "today" is.
// A day as the Turkish date field writes it.
const shown = (iso) => iso.split("-").reverse().join(".");

function localIso(days) {
  const d = new Date();
  d.setDate(d.getDate() + days);
  const pad = (n) => String(n).padStart(2, "0");
  return `${d.getFullYear()}-${pad(d.getMonth() + 1)}-${pad(d.getDate())}`;
}
const trNumeric = (iso) => iso.split("-").reverse().join(".");

const A_START = localIso(-100);
const B_START = localIso(30);
const SUB_DAY = localIso(-5);
const C_START = localIso(-20);

// A substitution recorded under a version, written straight into the program's database
// (the substitution screens come later): what gives a version its history.
function recordSubstitution(server, scheduleId, date) {
  const sql =
    "PRAGMA busy_timeout = 10000; PRAGMA foreign_keys = ON;" +
    `INSERT INTO teacher_absences (teacher_label, start_date, end_date, reason) VALUES ('Ayşe Kaya', '${date}', '${date}', 'R');` +
    `INSERT INTO substitutions (absence_id, date, hour, schedule_id) VALUES (last_insert_rowid(), '${date}', 0, ${Number(scheduleId)});`;
  execFileSync("sqlite3", [join(server.dataDir, "brenu-orvanta.db"), sql]);
}

const toast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text }).first();
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const rowOf = (page, name) => page.locator("tbody tr[data-row-id]").filter({ has: page.getByText(name, { exact: true }) });

async function rowNames(page) {
  return page.locator("tbody tr[data-row-id] td:first-child").allTextContents();
}

async function waitRows(page, expected) {
  await page.waitForFunction(
    (want) =>
      JSON.stringify([...document.querySelectorAll("tbody tr[data-row-id] td:first-child")].map((td) => td.textContent.trim())) ===
      JSON.stringify(want),
    expected,
    WAIT,
  );
}

async function createVersion(page, name, start, end = "") {
  await page.fill("#schedule-name", name);
  await page.fill("#validity-from", start);
  await page.fill("#validity-to", end);
  await page.getByRole("button", { name: "Oluştur", exact: true }).click();
  await toast(page, "Ders programı oluşturuldu.").waitFor(WAIT);
  await rowOf(page, name).waitFor(WAIT);
}

const all = runner();
const only = process.env.ORVANTA_E2E_ONLY;
const t = { check: (name, fn) => (!only || name.includes(only)) && all.check(name, fn), run: (setup) => all.run(setup) };

t.check("two dated versions and a draft: their status, their order and the one in force in the sidebar", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  await page.getByText("Henüz program yok.").waitFor(WAIT);
  // With no dated version yet the new form starts today.
  // The date field shows its value from the render after the form's: on a starved
  // renderer a read can fall between the two.
  await waitUntil(() => page.inputValue("#validity-from"), (v) => v === shown(localIso(0)), "the first start offered");
  await createVersion(page, "Güz Dönemi", A_START);
  // Once one version is dated, a new one starts as a draft.
  await page.waitForFunction(() => document.querySelector("#validity-from")?.value === "", null, WAIT);
  await createVersion(page, "Bahar Dönemi", B_START);
  await createVersion(page, "Deneme", "");
  await waitRows(page, ["Güz Dönemi", "Bahar Dönemi", "Deneme"]);
  const badges = await page.locator("tbody tr[data-row-id] [data-validity]").allTextContents();
  expectEqual(badges, ["Kullanımda", "Kullanıma girecek", "Taslak"], "the status badges");

  const indicator = page.locator('[data-track="sidebar.in_force"]');
  await indicator.filter({ hasText: "Güz Dönemi" }).waitFor(WAIT);
  await indicator.getByText("Nöbet çizelgesi yok").waitFor(WAIT);
  await indicator.click();
  const popover = page.getByRole("dialog");
  await popover.getByText(`(${trNumeric(A_START)} itibarıyla)`).waitFor(WAIT);
  await shot(page, "in-force");
  await popover.getByRole("link", { name: "Güz Dönemi" }).click();
  await page.waitForURL(/\/schedules\/\d+$/, WAIT);
  // The editor of the version, under its name; no not-ready notice any more.
  await page.getByRole("heading", { name: "Güz Dönemi" }).waitFor(WAIT);
  expectEqual(await page.locator("[data-not-ready]").count(), 0, "not-ready notices on the editor's address");
  expectEqual(await page.locator("[data-sonner-toast][data-type=error]").count(), 0, "error notifications on the editor's address");
  await shot(page, "editor-opened");
});

t.check("copying a version takes its settings and names it with the copy suffix", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  await rowOf(page, "Güz Dönemi").waitFor(WAIT);
  const list = await command(page, "list_schedules");
  const source = list.find((s) => s.name === "Güz Dönemi");
  const config = await command(page, "get_schedule_global_config", { scheduleId: source.id });
  const changed = { ...config, teacher_max_gap: config.teacher_max_gap === 3 ? 4 : 3 };
  const saved = await command(page, "update_schedule_global_config", { scheduleId: source.id, input: changed });
  expect(!saved.error_code, `the settings saved: ${JSON.stringify(saved)}`);

  await rowOf(page, "Güz Dönemi").getByRole("button", { name: "Satır menüsü" }).click();
  await page.getByRole("menuitem", { name: "Kopyala" }).click();
  const dialog = page.getByRole("dialog", { name: "Programı Kopyala" });
  await dialog.getByText('Yeni program "Güz Dönemi (Kopya)" adıyla oluşturulacak.', { exact: false }).waitFor(WAIT);
  const confirm = dialog.getByRole("button", { name: "Kopyala", exact: true });
  const boxes = dialog.getByRole("checkbox");
  expectEqual(await boxes.count(), 3, "copy options");
  for (let i = 0; i < 3; i++) await boxes.nth(i).uncheck();
  expect(await confirm.isDisabled(), "copy is disabled with nothing to copy");
  await boxes.nth(2).check();
  await shot(page, "copy-dialog");
  await confirm.click();
  await toast(page, "Program kopyalandı: Güz Dönemi (Kopya)").waitFor(WAIT);
  await dialog.waitFor({ state: "detached", ...WAIT });
  await rowOf(page, "Güz Dönemi (Kopya)").locator("[data-validity=draft]").waitFor(WAIT);

  const copy = (await command(page, "list_schedules")).find((s) => s.name === "Güz Dönemi (Kopya)");
  const copied = await command(page, "get_schedule_global_config", { scheduleId: copy.id });
  expectEqual(copied.teacher_max_gap, changed.teacher_max_gap, "the copy's teacher gap setting");

  // A second copy of the same version takes the number 2.
  await rowOf(page, "Güz Dönemi").getByRole("button", { name: "Satır menüsü" }).click();
  await page.getByRole("menuitem", { name: "Kopyala" }).click();
  await dialog.getByText('"Güz Dönemi (Kopya 2)"', { exact: false }).waitFor(WAIT);
  await dialog.getByRole("button", { name: "Vazgeç" }).click();
});

t.check("dates the client refuses show under their field and keep the button disabled", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  await rowOf(page, "Güz Dönemi").waitFor(WAIT);
  const submit = page.getByRole("button", { name: "Oluştur", exact: true });
  const overlap = "Başka bir kayıtla çakışıyor; bir günde yalnız bir program ya da çizelge geçerli olabilir.";
  const cases = [
    // [start, end, hint of the start, hint of the end, what the program answers the same dates]
    [A_START, "", overlap, null, { error_code: "VALIDITY_OVERLAP" }],
    [localIso(10), localIso(40), null, overlap, { error_code: "VALIDITY_OVERLAP" }],
    [localIso(10), localIso(5), null, "Bitiş başlangıçtan önce olamaz.", { error_code: "VALIDATION_FAILED", field: "effective_to" }],
    ["", localIso(5), "Bitiş için önce başlangıç girin.", null, { error_code: "VALIDATION_FAILED", field: "effective_from" }],
  ];
  await page.fill("#schedule-name", "Çakışan");
  for (const [start, end, fromText, toText, native] of cases) {
    await page.fill("#validity-from", start);
    await page.fill("#validity-to", end);
    if (fromText) await page.locator("#validity-from-hint", { hasText: fromText }).waitFor(WAIT);
    if (toText) await page.locator("#validity-to-hint", { hasText: toText }).waitFor(WAIT);
    expect(await submit.isDisabled(), `create is disabled for ${start} – ${end}`);
    // The program refuses what the form refuses.
    const input = { name: "Çakışan", effective_from: start || null, effective_to: end || null };
    expectEqual(await command(page, "create_schedule", { input }), native, `the program on ${start} – ${end}`);
  }
  await page.fill("#validity-from", A_START);
  await page.fill("#validity-to", "");
  await shot(page, "client-overlap");
  await page.fill("#validity-from", "");
  await page.fill("#schedule-name", "");
});

t.check("a start the client accepts but history refuses shows the program's own text and keeps the form", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  await rowOf(page, "Güz Dönemi").waitFor(WAIT);
  const source = (await command(page, "list_schedules")).find((s) => s.name === "Güz Dönemi");
  recordSubstitution(server, source.id, SUB_DAY);
  await page.reload();
  await splashGone(page);
  // The version now has history: its badge carries the lock.
  await rowOf(page, "Güz Dönemi").getByRole("img", { name: "Kilitli" }).waitFor(WAIT);

  // Güz Dönemi has no end, so a later start is fine by the dates alone; its substitution
  // after that start is not.
  await page.fill("#schedule-name", "Ara Dönem");
  await page.fill("#validity-from", C_START);
  const submit = page.getByRole("button", { name: "Oluştur", exact: true });
  await page.waitForFunction(() => !document.querySelector('button[type="submit"]')?.disabled, null, WAIT);
  await submit.click();
  await toast(page, "Tarih aralığı başka bir kayıtla çakışıyor.").waitFor(WAIT);
  expectEqual(await page.inputValue("#schedule-name"), "Ara Dönem", "the typed name stays");
  expectEqual(await page.inputValue("#validity-from"), shown(C_START), "the typed start stays");
  expect(!(await rowNames(page)).includes("Ara Dönem"), "no row was made");
  await shot(page, "native-refusal");
  await page.fill("#schedule-name", "");
  await page.fill("#validity-from", "");
});

t.check("a new start warns of the substitution records after it", async ({ server, page }) => {
  // The substitution list comes with the substitution screens; until then the check
  // answers it with two records, as a school with two later records would.
  await openScreen(page, server, "/schedules");
  const probe = await page.evaluate(
    async (token) => (await fetch("/invoke/list_substitutions", { method: "POST", headers: { "X-Orvanta-Token": token }, body: "{}" })).status,
    server.token,
  );
  const asked = [];
  if (probe === 404) {
    await page.route("**/invoke/list_substitutions", (r) => {
      asked.push(JSON.parse(r.request().postData() ?? "{}"));
      return r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify([{ id: 1 }, { id: 2 }]) });
    });
  }
  await rowOf(page, "Güz Dönemi").waitFor(WAIT);
  await page.fill("#validity-from", localIso(60));
  const warning = page.locator("[data-subs-after]");
  if (probe === 404) {
    await warning.getByText("Bu tarihten sonra 2 vekil kaydı var").waitFor(WAIT);
    expectEqual(asked.at(-1), { from: localIso(60), to: "2999-12-31" }, "what the warning asks");
  } else {
    // With the real command there is one record, on a day before this start.
    await page.waitForLoadState("networkidle");
    expectEqual(await warning.count(), 0, "warnings with no record after the start");
  }
  await shot(page, "substitutions-after");
  await page.fill("#validity-from", "");
});

t.check("a version with history: delete and its start open the history dialog", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  const row = rowOf(page, "Güz Dönemi");
  await row.waitFor(WAIT);
  await row.getByRole("button", { name: "Sil: Güz Dönemi" }).click();
  const dialog = page.getByRole("dialog", { name: '"Güz Dönemi" silinemiyor' });
  await dialog.waitFor(WAIT);
  await dialog.getByText("1 kayıt").waitFor(WAIT);
  await shot(page, "history-dialog");
  await dialog.getByRole("button", { name: "Kapat" }).first().click();
  await dialog.waitFor({ state: "detached", ...WAIT });
  expect((await rowNames(page)).includes("Güz Dönemi"), "the row stays");

  await row.getByRole("button", { name: "Düzenle: Güz Dönemi" }).click();
  await page.locator("#validity-from-hint", { hasText: "başlangıç değiştirilemez" }).waitFor(WAIT);
  expectEqual(await page.getAttribute("#validity-to", "data-min"), localIso(0), "the earliest end");
  // A frozen input does not take the date, but a click on it still tells why.
  await page.click("#validity-from", { force: true });
  await page.getByRole("dialog", { name: '"Güz Dönemi" programının başlangıcı değiştirilemiyor' }).waitFor(WAIT);
  await page.keyboard.press("Escape");
});

t.check("renaming and re-dating a version saves both and closes the form", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  const row = rowOf(page, "Bahar Dönemi");
  await row.waitFor(WAIT);
  await row.getByRole("button", { name: "Düzenle: Bahar Dönemi" }).click();
  await page.getByRole("heading", { name: "Program Düzenle" }).waitFor(WAIT);
  await waitUntil(() => page.inputValue("#validity-from"), (v) => v === shown(B_START), "the stored start in the form");
  await page.fill("#schedule-name", "  Bahar Dönemi 2027  ");
  await page.fill("#validity-from", localIso(31));
  await page.fill("#validity-to", localIso(200));
  await page.getByRole("button", { name: "Kaydet", exact: true }).click();
  await toast(page, "Ders programı güncellendi.").waitFor(WAIT);
  await rowOf(page, "Bahar Dönemi 2027").waitFor(WAIT);
  await page.getByRole("heading", { name: "Yeni Program" }).waitFor(WAIT);
  const saved = (await command(page, "list_schedules")).find((s) => s.name === "Bahar Dönemi 2027");
  expectEqual([saved.effective_from, saved.effective_to], [localIso(31), localIso(200)], "the stored dates");
});

t.check("deleting a draft asks first, then removes the row", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  const row = rowOf(page, "Deneme");
  await row.waitFor(WAIT);
  await row.getByRole("button", { name: "Sil: Deneme" }).click();
  const confirm = page.getByRole("alertdialog");
  await confirm.getByText('"Deneme" programı silinecek.').waitFor(WAIT);
  await confirm.getByRole("button", { name: "Sil", exact: true }).click();
  await toast(page, "Ders programı silindi.").waitFor(WAIT);
  await row.waitFor({ state: "detached", ...WAIT });
  await shot(page, "after-delete");
});

t.check("the list in English writes its dates the English way", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  await page.evaluate(() => localStorage.setItem("lang", "en"));
  await page.reload();
  await splashGone(page);
  await page.getByRole("heading", { name: "Timetables" }).waitFor(WAIT);
  const badges = await page.locator("tbody tr[data-row-id] [data-validity]").allTextContents();
  expect(badges.includes("In use") && badges.includes("Upcoming"), `English badges: ${JSON.stringify(badges)}`);
  await shot(page, "english");
  await page.evaluate(() => localStorage.setItem("lang", "tr"));
});

await runAgainstProgram(exe, t);
