// End-to-end checks of what a user planning a whole school's lessons meets on the second
// day: counts that follow every write, the teacher picker by keyboard, double clicks that
// write once, unsaved changes asked about however a dialog or form is left, dialogs whose
// clicks stay inside them, the school week after a save, and texts over a field's limit.
// Debian's chromium against the real program (`--serve`) on a temporary data folder.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import { artifactsDir, callsSettled, command, downloadFrom, drawn, expect, expectEqual, expectNothingCovered, holdNotifications, openScreen, runAgainstProgram, runner, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "second-day"));

const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const toasts = (page, text) => page.locator("[data-sonner-toast]", { hasText: text });
const expectToast = (page, text) => toasts(page, text).first().waitFor({ timeout: HANG_LIMIT });
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const TEN = WEEK.slice(0, 10);
const ASK = { name: "Kaydedilmemiş değişiklikler var" };
const lessonDialog = (page) => page.locator('[data-testid="lesson-dialog"]');

// "Sayfada kal" on the question, then a drawn frame: by then the question's layer has
// given the pointer back to the lesson dialog. A click outside that comes sooner, as on a
// loaded machine, can still fall to the question's closing layer and ask nothing.
async function stayOnPage(page, ask) {
  await ask.getByRole("button", { name: "Sayfada kal" }).click();
  await ask.waitFor({ state: "detached" });
  await drawn(page);
}
// Lets a write the page may have sent twice land before the stored rows are read.
const settle = (page) => callsSettled(page);

const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-files-"));
async function workbook(name, rows) {
  const wb = new ExcelJS.Workbook();
  const sheet = wb.addWorksheet("Dersler");
  for (const row of rows) sheet.addRow(row);
  const path = join(files, name);
  await wb.xlsx.writeFile(path);
  return path;
}

const none = () => ({ homeroom_class_id: null, social_club: null, branch: null });
let school = null;

// Three subjects, three teachers, and 10-hour classes: K1 full (6 whole-class hours and a
// division whose two groups share 4 hours), K2 to K4 empty.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const subject = async (name, code, weekly_hours, pattern) =>
    command(page, "create_subject", { input: { name, code, weekly_hours, pattern, group_name: null } });
  const mat = await subject("Matematik", "MAT", 6, [2, 2, 2]);
  const alm = await subject("Almanca", "ALM", 4, [2, 2]);
  const fra = await subject("Fransızca", "FRA", 4, [2, 2]);
  const teachers = [];
  for (const [name, code] of [["Ayşe Matlı", "AYM"], ["Bora Kaya", "BK"], ["Cem Demir", "CD"]])
    teachers.push(await command(page, "create_teacher", { input: { name, code, ...none() } }));
  const classes = [];
  for (const name of ["K1", "K2", "K3", "K4"]) classes.push(await command(page, "create_class", { input: { name, hours: TEN } }));
  const division = await command(page, "create_class_division", { input: { class_id: classes[0].id, name: "Dil", group_names: ["G1", "G2"] } });
  const lesson = (subject_id, group_id) => ({
    input: { id: null, class_id: classes[0].id, subject_id, group_id, weekly_hours: null, pattern: null, teacher_ids: [], classroom_ids: [], co_class_subject_ids: [] },
  });
  await command(page, "save_lesson", lesson(mat.id, null));
  await command(page, "save_lesson", lesson(alm.id, division.groups[0].id));
  await command(page, "save_lesson", lesson(fra.id, division.groups[1].id));
  school = { subjects: { mat, alm, fra }, teachers, classes };
  return school;
}

async function openLessons(page, server) {
  await openScreen(page, server, "/lesson-planning");
  await seed(page);
  await page.reload();
  await page.locator('[data-testid="lesson-table"]').waitFor();
}

async function newLesson(page, subject, klass) {
  await page.getByRole("button", { name: "Yeni ders" }).first().click();
  await lessonDialog(page).waitFor();
  await page.locator("#lesson-subject").selectOption({ label: subject });
  const value = await page.locator("#lesson-class").evaluate((el, k) => [...el.options].find((o) => o.text.startsWith(`${k} `))?.value, klass);
  await page.locator("#lesson-class").selectOption(value);
}

const t = runner();
// E2E_ONLY=<words> runs only the checks whose name holds them, when mending one.
const only = process.env.E2E_ONLY;
const check = (name, fn) => (!only || name.includes(only)) && t.check(name, fn);

check("after copying a class's lessons with its division, every count shows what the stored lessons take", async ({ server, page }) => {
  await openLessons(page, server);
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  const classes = page.locator('[data-testid="bulk-classes"]');
  await classes.locator('tr[data-class="K1"]').click();
  await page.locator('[data-testid="bulk-footer"]', { hasText: "10 / 10" }).waitFor();
  await page.getByRole("button", { name: "Dersleri Kopyala" }).click();
  const dialog = page.locator('[data-testid="copy-dialog"]');
  await dialog.getByRole("checkbox", { name: "K2" }).check();
  await dialog.getByRole("checkbox", { name: "K3" }).check();
  await page.getByRole("button", { name: "Kopyala (2)" }).click();
  await expectToast(page, "2 sınıfa");
  await dialog.waitFor({ state: "detached" });
  // The groups share their hours in the copies too: 10 of 10, not 14.
  for (const name of ["K2", "K3"]) {
    const row = classes.locator(`tr[data-class="${name}"]`);
    await row.locator("td").nth(2).filter({ hasText: /^10$/ }).waitFor({ timeout: HANG_LIMIT });
    expectEqual(await row.locator("td").nth(3).textContent(), "0", `${name}'s hours left`);
  }
  await classes.locator('tr[data-class="K2"]').click();
  await page.locator('[data-testid="bulk-footer"]', { hasText: "10 / 10" }).waitFor();
  await shot(page, "copied-counts");
});

check("in the teacher picker Enter picks the highlighted match and the arrow keys move through the list", async ({ server, page }) => {
  await openLessons(page, server);
  await newLesson(page, "MAT · Matematik", "K4");
  await page.locator('[data-track="ders_penceresi.ogretmen_ekle"]').click();
  const search = page.getByPlaceholder("Öğretmen ara…", { exact: true });
  await search.waitFor();
  await page.keyboard.press("ArrowDown");
  await page.locator('[role="option"][aria-selected="true"]', { hasText: "BK" }).waitFor();
  await page.keyboard.press("ArrowUp");
  await page.locator('[role="option"][aria-selected="true"]', { hasText: "AYM" }).waitFor();
  await search.fill("ayş");
  await search.press("Enter");
  await page.locator('[data-testid="lesson-teachers"] [data-chip="AYM"]').waitFor();
  expect(await lessonDialog(page).isVisible(), "the dialog stays open after Enter in the picker");
  await shot(page, "picker-enter");
  await page.keyboard.press("Escape");
  await page.locator("#lesson-hours").press("Enter");
  await expectToast(page, "K4 Matematik kaydedildi.");
  const saved = (await command(page, "list_lessons", { classId: null })).find((l) => l.class_name === "K4" && l.subject_code === "MAT");
  expectEqual(saved.teachers.map((x) => x.code), ["AYM"], "the saved lesson's teachers");
});

check("a double click writes once: lessons copied, a new division, a new group, a timetable copy", async ({ server, page }) => {
  await openLessons(page, server);
  const { classes } = school;
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  await page.locator('[data-testid="bulk-classes"] tr[data-class="K1"]').click();
  await page.getByRole("button", { name: "Dersleri Kopyala" }).click();
  const copy = page.locator('[data-testid="copy-dialog"]');
  await copy.getByRole("checkbox", { name: "K4" }).check();
  await page.getByRole("button", { name: "Kopyala (1)" }).dblclick();
  await expectToast(page, "1 sınıfa");
  await settle(page);
  expectEqual(await toasts(page, "sınıfa").count(), 1, "copy notices");

  await openScreen(page, server, "/classes");
  await page.locator("tr", { hasText: "K3" }).getByRole("button", { name: "Gruplar" }).click();
  const groups = page.locator('[data-testid="groups-dialog"]');
  await groups.waitFor();
  await page.locator("#new-division").fill("Spor");
  await groups.getByRole("button", { name: "Oluştur", exact: true }).dblclick();
  await expectToast(page, "Gruplama eklendi.");
  await settle(page);
  const spor = () => command(page, "list_class_divisions", { classId: classes[2].id }).then((ds) => ds.filter((d) => d.name === "Spor"));
  expectEqual((await spor()).length, 1, "divisions named Spor");
  const groupInput = groups.getByRole("textbox", { name: "Grup ekle" }).last();
  await groupInput.fill("Futbol");
  await groups.getByRole("button", { name: "Grup ekle" }).last().dblclick();
  await groups.locator('[data-group="Futbol"]').waitFor();
  await settle(page);
  expectEqual((await spor())[0].groups.map((g) => g.name), ["Futbol"], "the groups of Spor");
  await page.keyboard.press("Escape");

  await command(page, "create_schedule", { input: { name: "Bahar", effective_from: null, effective_to: null } });
  await openScreen(page, server, "/schedules");
  const row = page.locator("tbody tr[data-row-id]").filter({ has: page.getByText("Bahar", { exact: true }) });
  await row.getByRole("button", { name: "Satır menüsü" }).click();
  await page.getByRole("menuitem", { name: "Kopyala" }).click();
  const dialog = page.getByRole("dialog", { name: "Programı Kopyala" });
  await dialog.getByRole("button", { name: "Kopyala", exact: true }).dblclick();
  await expectToast(page, "Program kopyalandı: Bahar (Kopya)");
  await settle(page);
  const names = (await command(page, "list_schedules")).map((s) => s.name).filter((n) => n.startsWith("Bahar"));
  expectEqual(names.sort(), ["Bahar", "Bahar (Kopya)"], "the versions");
});

check("a lesson dialog with changes asks before Escape, a click outside, Back or a reload drops them", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  await seed(page);
  await page.reload();
  await page.locator("tbody tr", { hasText: "AYM" }).waitFor();
  // Within the program, so that Back has a screen of its own to go to.
  await page.getByRole("link", { name: "Ders Planlama" }).click();
  await page.locator('[data-testid="lesson-table"] tbody tr', { hasText: "Matematik" }).first().click();
  await lessonDialog(page).waitFor();
  // Nothing changed: Escape closes at once.
  await page.keyboard.press("Escape");
  await lessonDialog(page).waitFor({ state: "detached" });
  await page.locator('[data-testid="lesson-table"] tbody tr', { hasText: "Matematik" }).first().click();
  await page.locator("#lesson-hours").fill("3");
  const ask = page.getByRole("dialog", ASK);

  await page.keyboard.press("Escape");
  await ask.waitFor();
  await shot(page, "dialog-unsaved-question");
  await stayOnPage(page, ask);
  expectEqual(await page.locator("#lesson-hours").inputValue(), "3", "the change is kept");

  await page.mouse.click(5, 5);
  await ask.waitFor();
  await stayOnPage(page, ask);

  await page.evaluate(() => history.back());
  await ask.waitFor();
  await stayOnPage(page, ask);
  expectEqual(new URL(page.url()).pathname, "/lesson-planning", "Back stayed on the screen");
  expectEqual(await page.locator("#lesson-hours").inputValue(), "3", "the change is still there");

  const asked = new Promise((done) =>
    page.once("dialog", (d) => {
      done(d.type());
      void d.dismiss();
    }),
  );
  await page.evaluate(() => setTimeout(() => location.reload(), 0));
  expectEqual(await asked, "beforeunload", "the browser's leave question on reload");
  await page.locator("#lesson-hours").waitFor();

  // Cancel asks too; discard closes.
  await page.getByRole("button", { name: "Vazgeç" }).click();
  await ask.getByRole("button", { name: "Değişiklikleri at" }).click();
  await lessonDialog(page).waitFor({ state: "detached" });

  // A half-typed edit in a list form: another row asks first.
  await openScreen(page, server, "/teachers");
  await page.locator("tbody tr", { hasText: "AYM" }).click();
  await page.fill("#t-name", "Ayşe Yarım");
  await page.locator("tbody tr", { hasText: "BK" }).click();
  await ask.waitFor();
  await ask.getByRole("button", { name: "Sayfada kal" }).click();
  expectEqual(await page.inputValue("#t-name"), "Ayşe Yarım", "the typed edit is kept");
  await page.locator("tbody tr", { hasText: "BK" }).click();
  await ask.getByRole("button", { name: "Değişiklikleri at" }).click();
  await page.waitForFunction(() => document.querySelector("#t-name")?.value === "Bora Kaya");
});

check("clicks inside the divisions dialog never select the class row beneath it", async ({ server, page }) => {
  await openScreen(page, server, "/classes");
  await seed(page);
  await page.reload();
  await page.locator("tr", { hasText: "K2" }).getByRole("button", { name: "Gruplar" }).click();
  const groups = page.locator('[data-testid="groups-dialog"]');
  await groups.waitFor();
  await page.locator("#new-division").click();
  await groups.click({ position: { x: 10, y: 10 } });
  await page.keyboard.press("Escape");
  await groups.waitFor({ state: "detached" });
  expectEqual(await page.locator('tbody tr[aria-selected="true"]').count(), 0, "selected rows");
  expectEqual(await page.inputValue("#c-name"), "", "the form is a new class's");
  await page.getByRole("heading", { name: "Yeni Sınıf" }).waitFor();
  await shot(page, "classes-after-groups-dialog");
});

check("a name over its field's limit is kept whole, counted and refused on the field", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  const long = "Ayşe Nur Matlıoğlu Karadenizli Çok Uzun Soyadlı Öğretmen Adı";
  expectEqual(long.length, 60, "the name's length");
  await page.fill("#t-name", long);
  await page.fill("#t-code", "UZN");
  expectEqual(await page.inputValue("#t-name"), long, "the text is not cut");
  await page.locator("#t-name-length", { hasText: "60/50" }).waitFor();
  expectEqual(await page.getAttribute("#t-name", "aria-invalid"), "true", "the field is marked");
  await page.locator("#t-code").press("Enter");
  await settle(page);
  const teachers = await command(page, "list_teachers");
  expect(!teachers.some((x) => x.code === "UZN"), "nothing was saved");
  expect(await page.evaluate(() => !document.querySelector("#t-name").checkValidity()), "the browser refuses the field");
  await shot(page, "name-over-limit");
  await page.fill("#t-name", long.slice(0, 47));
  await page.locator("#t-name-length", { hasText: "47/50" }).waitFor();
});

check("deleting a class names what goes with it, with counts", async ({ server, page }) => {
  await openScreen(page, server, "/classes");
  await seed(page);
  await page.reload();
  await page.locator("tbody tr", { hasText: "K1" }).getByRole("button", { name: "Sil: K1" }).click();
  const question = page.getByRole("alertdialog");
  await question.getByText('"K1" silinecek. Birlikte silinecekler: 3 ders (10 saat), 1 gruplama, 2 grup ve bu derslerin programlardaki yerleşimleri.').waitFor();
  await shot(page, "delete-class-question");
  await question.getByRole("button", { name: "Vazgeç" }).click();
});

check("a co-taught lesson shows its classroom in both classes and names its partner", async ({ server, page }) => {
  await openScreen(page, server, "/lesson-planning");
  const { subjects } = await seed(page);
  const room = await command(page, "create_classroom", { input: { name: "Fizik Lab", code: "LAB" } });
  const [k5, k6] = [await command(page, "create_class", { input: { name: "K5", hours: TEN } }), await command(page, "create_class", { input: { name: "K6", hours: TEN } })];
  const lesson = (klass, extra) => ({
    input: { id: null, class_id: klass.id, subject_id: subjects.fra.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [], classroom_ids: [], co_class_subject_ids: [], ...extra },
  });
  const partner = await command(page, "save_lesson", lesson(k6, {}));
  await command(page, "save_lesson", lesson(k5, { classroom_ids: [room.id], co_class_subject_ids: [partner.id] }));
  await page.reload();
  await page.getByTestId("filter-class").selectOption({ label: "K6" });
  const row = page.locator('[data-testid="lesson-table"] tbody tr', { hasText: "Fransızca" });
  expectEqual((await row.locator("td").nth(6).textContent()).trim(), "LAB", "the partner's classroom");
  await page.locator('[data-card="noRoom"]').click();
  await page.locator('[data-testid="shown-count"]').waitFor();
  expectEqual(await page.locator('[data-testid="lesson-table"] tbody tr', { hasText: "Fransızca" }).count(), 0, "the partner among lessons without a room");
  await page.locator('[data-card="noRoom"]').click();
  await page.getByTestId("filter-class").selectOption({ label: "K5" });
  await page.locator('[data-testid="lesson-table"] tbody tr', { hasText: "Fransızca" }).click();
  await page.locator('[data-testid="lesson-sentence"]', { hasText: "K6 ile ortak işlenir." }).waitFor();
  await shot(page, "co-taught-sentence");
  await page.keyboard.press("Escape");
});

check("after a keyboard save the form starts again at its first field with its lists closed; the pool search empties", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  await seed(page);
  await command(page, "create_teacher", { input: { name: "Deniz Ak", code: "DA", homeroom_class_id: null, social_club: null, branch: "Matematik" } });
  await page.reload();
  await page.fill("#t-name", "Ece Yıldız");
  await page.fill("#t-code", "EY");
  await page.locator("#t-branch").click();
  await page.locator("#t-branch").fill("Mat");
  await page.getByRole("option", { name: "Matematik" }).waitFor();
  await page.locator("#t-branch").press("Enter");
  await expectToast(page, "Öğretmen eklendi");
  await page.waitForFunction(() => document.activeElement?.id === "t-name");
  expectEqual(await page.getByRole("listbox").count(), 0, "open suggestion lists");
  await shot(page, "teacher-form-after-save");

  await command(page, "create_class", { input: { name: "K7", hours: TEN } });
  await openScreen(page, server, "/lesson-planning");
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  await page.locator('[data-testid="bulk-classes"] tr[data-class="K7"]').click();
  const search = page.getByRole("textbox", { name: "Derslerde ara" });
  await search.fill("fra");
  await search.press("Enter");
  await page.locator('[data-subject="FRA"]', { hasText: "Ekli" }).waitFor();
  expectEqual(await search.inputValue(), "", "the pool search after Enter");

  // A closed dialog gives the focus back to the row that opened it.
  await page.getByRole("button", { name: "Bitir" }).click();
  const row = page.locator('[data-testid="lesson-table"] tbody tr').first();
  await row.click();
  await lessonDialog(page).waitFor();
  await page.keyboard.press("Escape");
  await lessonDialog(page).waitFor({ state: "detached" });
  await page.waitForFunction(() => document.activeElement?.hasAttribute("data-lesson-id"));
  // So does any other dialog, to the button that opened it.
  await openScreen(page, server, "/classes");
  const opener = page.locator('[data-track="classes.edit_school_hours"]');
  await opener.click();
  await page.getByRole("dialog", { name: "Okul Ders Saatleri" }).waitFor();
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name: "Okul Ders Saatleri" }).waitFor({ state: "detached" });
  await page.waitForFunction(() => document.activeElement?.getAttribute("data-track") === "classes.edit_school_hours");
  await shot(page, "focus-back-to-opener");
});

check("the fill view: Back returns to the lesson list, and at 1024 px nothing scrolls sideways", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  await seed(page);
  await page.reload();
  await page.getByRole("link", { name: "Ders Planlama" }).click();
  await page.locator('[data-testid="lesson-table"]').waitFor();
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  await page.locator('[data-testid="bulk-classes"]').waitFor();
  await page.evaluate(() => history.back());
  await page.locator('[data-testid="lesson-table"]').waitFor();
  expectEqual(new URL(page.url()).pathname, "/lesson-planning", "Back from the fill view");

  await page.setViewportSize({ width: 1024, height: 700 });
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  await page.locator('[data-testid="bulk-classes"] tr[data-class="K1"]').click();
  await page.locator('[data-testid="bulk-lessons"] tbody tr').first().waitFor();
  const sizes = await page.evaluate(() => {
    const content = document.querySelector("#content");
    return {
      lessons: Math.round(document.querySelector('[data-testid="bulk-lessons"]').getBoundingClientRect().width),
      sideways: content.scrollWidth - content.clientWidth + (document.documentElement.scrollWidth - document.documentElement.clientWidth),
    };
  });
  expect(sizes.lessons >= 300, `the class's lesson panel is ${sizes.lessons} px wide`);
  expectEqual(sizes.sideways, 0, "sideways scroll");
  await shot(page, "fill-view-1024");
  await page.setViewportSize({ width: 1280, height: 800 });
});

check("the readiness check: no step is done with nothing to check, and a teacher over the week leads to their lessons", async ({ server, page }) => {
  await openScreen(page, server, "/lesson-planning");
  const { subjects, teachers } = await seed(page);
  const openSteps = async () => {
    const header = page.locator('[data-track="hazir_miyiz.ac_kapat"]');
    await page.waitForFunction(() => document.querySelector('[data-track="hazir_miyiz.ac_kapat"]')?.disabled === false);
    if ((await header.getAttribute("aria-expanded")) !== "true") await header.click();
  };
  // A school without a lesson yet, as the lesson list answers for this page alone.
  await page.route("**/invoke/list_lessons", (r) => r.fulfill({ status: 200, contentType: "application/json", body: "[]" }));
  await page.reload();
  await openSteps();
  for (const id of ["teachers", "under", "over", "resources", "rooms"])
    expectEqual(await page.locator(`[data-step="${id}"]`).getAttribute("data-kind"), "idle", `the ${id} step without lessons`);
  await page.locator('[data-testid="readiness"]', { hasText: "2 / " }).waitFor();
  await shot(page, "readiness-no-lessons");
  await page.unroute("**/invoke/list_lessons");

  // Cem Demir teaches 36 hours in a 30-hour week.
  for (let i = 1; i <= 6; i++) {
    const klass = await command(page, "create_class", { input: { name: `T${i}`, hours: TEN } });
    await command(page, "save_lesson", {
      input: { id: null, class_id: klass.id, subject_id: subjects.mat.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teachers[2].id], classroom_ids: [], co_class_subject_ids: [] },
    });
  }
  await page.reload();
  await openSteps();
  const step = page.locator('[data-step="resources"]');
  expectEqual(await step.getAttribute("data-kind"), "block", "the resources step");
  await step.getByRole("button").click();
  await page.locator('[data-testid="focus-chip"]', { hasText: "Haftayı aşan" }).waitFor();
  const rows = page.locator('[data-testid="lesson-table"] tbody tr');
  expectEqual(await rows.count(), 6, "the lessons shown");
  for (const row of await rows.all()) expectEqual((await row.locator("td").nth(5).textContent()).trim(), "CD", "the teacher of a lesson shown");
  await shot(page, "readiness-teacher-over-week");
});

check("counts follow the class load everywhere, and a copy that fills teachers says so", async ({ server, page }) => {
  await openLessons(page, server);
  const { subjects, teachers, classes } = school;
  const mat = (await command(page, "list_lessons", { classId: classes[0].id })).find((l) => l.subject_code === "MAT");
  await command(page, "save_lesson", {
    input: { id: mat.id, class_id: mat.class_id, subject_id: subjects.mat.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teachers[0].id], classroom_ids: [], co_class_subject_ids: [] },
  });
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  await page.locator('[data-testid="bulk-classes"] tr[data-class="K1"]').click();
  await page.locator('[data-testid="bulk-lessons"] h2', { hasText: "3 ders · 10 saat" }).waitFor();
  await page.getByRole("button", { name: "Dersleri Kopyala" }).click();
  const dialog = page.getByRole("dialog", { name: "K1 derslerini kopyala" });
  await dialog.getByText("3 ders, haftada 10 saat.", { exact: false }).waitFor();
  // A class that has every lesson already takes the teachers alone.
  await dialog.getByText("Öğretmenleri de kopyala", { exact: false }).click();
  await dialog.getByRole("checkbox", { name: "K2" }).check();
  await dialog.getByRole("button", { name: "Kopyala (1)" }).click();
  await expectToast(page, "Kaynak sınıftan 1 öğretmen ataması yapıldı.");
  await shot(page, "copy-teachers-notice");
});

check("an import names each skipped row with its reason, and offers the template where it tells the user to use it", async ({ server, page }) => {
  await openScreen(page, server, "/subjects");
  await seed(page);
  await page.reload();
  const path = await workbook("dersler.xlsx", [
    ["Ad", "Kod", "Saat", "Dağılım"],
    ["Fizik", "FİZ", 4, "2+2"],
    ["Kimya", "", 2, ""],
    ["B".repeat(51), "UZN", 2, ""],
    ["Biyoloji", "MAT", 2, ""],
    ["Tarih", "TAR", 0, ""],
    ["Coğrafya", "COĞ", 4, "3+2"],
    ["Fizik İkinci", "FİZ", 2, ""],
  ]);
  const openImport = async () => {
    await page.getByRole("button", { name: "Excel" }).click();
    await page.getByRole("menuitem", { name: "İçe Aktar" }).click();
    return page.getByRole("dialog");
  };
  const pick = async (dialog, button, file) => {
    const [chooser] = await Promise.all([page.waitForEvent("filechooser"), dialog.getByRole("button", { name: button }).click()]);
    await chooser.setFiles(file);
  };
  let dialog = await openImport();
  await pick(dialog, "Dosya Seç (.xlsx)", path);
  await dialog.getByText("7 satırdan 6 tanesi atlandı", { exact: false }).waitFor();
  const skipped = await dialog.locator("[data-skipped-line]").evaluateAll((els) => els.map((e) => [Number(e.dataset.skippedLine), e.dataset.reason]));
  expectEqual(skipped, [[3, "codeMissing"], [4, "nameTooLong"], [5, "exists"], [6, "hoursInvalid"], [7, "patternMismatch"], [8, "dupInFile"]], "the skipped rows");
  await dialog.locator('[data-skipped-line="6"]', { hasText: "Satır 6 · Tarih: haftalık saat geçersiz" }).waitFor();
  await shot(page, "import-skipped-rows");

  const foreign = await workbook("yabanci.xlsx", [["Başka", "Bir", "Şey"], ["a", "b", "c"]]);
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  dialog = await openImport();
  await pick(dialog, "Dosya Seç (.xlsx)", foreign);
  await dialog.getByText("Başlıklar tanınamadı", { exact: false }).waitFor();
  const download = await downloadFrom(page, dialog.getByRole("button", { name: "Şablon İndir" }));
  expect(download.suggestedFilename().endsWith(".xlsx"), "the template is a workbook");
  await shot(page, "import-headers-template");
  await page.keyboard.press("Escape");
});

check("dates are written and typed in the interface language's form, not the browser's", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  const from = page.locator("#validity-from");
  await from.waitFor();
  expectEqual(await from.getAttribute("type"), "text", "the date field's kind");
  expectEqual(await from.getAttribute("placeholder"), "GG.AA.YYYY", "the Turkish placeholder");
  await page.fill("#schedule-name", "Yaz Okulu");
  await from.fill("15.12.2031");
  await page.fill("#validity-to", "31.12.2031");
  await page.locator("#schedule-name").click();
  expectEqual(await page.inputValue("#validity-to"), "31.12.2031", "the end as typed");
  await shot(page, "date-fields-tr");
  await page.getByRole("button", { name: "Oluştur", exact: true }).click();
  await expectToast(page, "Ders programı oluşturuldu.");
  const made = (await command(page, "list_schedules")).find((s) => s.name === "Yaz Okulu");
  expectEqual([made.effective_from, made.effective_to], ["2031-12-15", "2031-12-31"], "the stored days");
  // Text that is no day is refused on the field.
  await from.fill("31.02.2032");
  await page.locator("#validity-from-hint", { hasText: "GG.AA.YYYY" }).waitFor();
  await from.fill("");

  await page.evaluate(() => localStorage.setItem("lang", "en"));
  await page.reload();
  await page.locator("#validity-from").waitFor();
  expectEqual(await page.getAttribute("#validity-from", "placeholder"), "MM/DD/YYYY", "the English placeholder");
  await page.evaluate(() => localStorage.setItem("lang", "tr"));
});

check("notifications never lie over a control: a dialog over a scrolled page, the fill view's targets, at three window sizes", async ({ server, page }) => {
  await openLessons(page, server);
  for (const [width, height] of [[800, 640], [1024, 700], [1366, 768]]) {
    const size = `at ${width}x${height}`;
    await page.setViewportSize({ width, height });
    await openScreen(page, server, "/lesson-planning");
    // A table in a wide window, cards in a narrow one; K1's language group is left as
    // seeded by the checks before.
    await page.getByTestId("filter-class").selectOption({ label: "K1" });
    const row = page.locator("#content [data-lesson-id]", { hasText: "Almanca" }).first();
    await row.waitFor();
    await page.locator("#content").evaluate((el) => el.scrollTo(0, el.scrollHeight));
    let release = await holdNotifications(page);
    await row.click();
    await page.locator("#lesson-hours").press("Enter");
    await toasts(page, "K1 Almanca kaydedildi.").first().waitFor({ timeout: HANG_LIMIT });
    await row.click();
    await lessonDialog(page).waitFor();
    await expectNothingCovered(page, `over a lesson dialog ${size}`);
    await shot(page, `notification-dialog-${width}`);
    await release();
    await page.keyboard.press("Escape");
    await lessonDialog(page).waitFor({ state: "detached" });

    await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
    // A table of classes in a wide window, a list box in a narrow one.
    if (width >= 1024) await page.locator('[data-testid="bulk-classes"] tr[data-class="K1"]').click();
    else await page.locator('select[data-track="toplu_ders.sube"]').selectOption({ label: "K1" });
    await page.locator('[data-testid="bulk-target"]', { hasText: "G2" }).waitFor();
    await page.getByRole("button", { name: "Sil: Matematik" }).click();
    release = await holdNotifications(page);
    await page.locator("[data-radix-popper-content-wrapper]").getByRole("button", { name: "Sil" }).click();
    await toasts(page, "Ders kaldırıldı.").first().waitFor({ timeout: HANG_LIMIT });
    await expectNothingCovered(page, `in the fill view ${size}`);
    await shot(page, `notification-fill-view-${width}`);
    await release();
    await page.locator('[data-testid="bulk-pool"] li[data-subject="MAT"]').getByRole("button").click();
    await page.locator('[data-testid="bulk-lessons"] tbody tr', { hasText: "Matematik" }).waitFor();
  }
  await page.setViewportSize({ width: 1280, height: 800 });
});

check("after a save the school week is the saved week: nothing left to save, nothing to ask", async ({ server, page }) => {
  await openScreen(page, server, "/school-hours");
  await seed(page);
  await command(page, "set_school_period_times", {
    times: [0, 1, 2, 3, 4, 5].map((p) => ({ period: p, start_time: `0${8 + Math.floor(p / 2)}:${p % 2 ? "50" : "00"}`, end_time: `0${8 + Math.floor(p / 2)}:${p % 2 ? "59" : "40"}` })),
  });
  await page.reload();
  const grid = page.locator("[data-hour-grid]");
  for (const d of [0, 1, 2, 3, 4]) await grid.locator(`[data-hour="${d * 100 + 5}"]`).click();
  const save = page.getByRole("button", { name: "Kaydet" });
  await save.click();
  await expectToast(page, "Okul ders saatleri kaydedildi.");
  await page.waitForFunction(() => [...document.querySelectorAll("button")].find((b) => b.textContent === "Kaydet")?.disabled === true, null, { timeout: HANG_LIMIT });
  await page.getByRole("link", { name: "Öğretmenler" }).click();
  await page.waitForURL(/\/teachers$/);
  expectEqual(await page.getByRole("dialog", ASK).count(), 0, "no question after a save");
  await openScreen(page, server, "/school-hours");
  await shot(page, "school-week-saved");
});

await runAgainstProgram(exe, t, { cleanUp: () => rmSync(files, { recursive: true, force: true }) });
