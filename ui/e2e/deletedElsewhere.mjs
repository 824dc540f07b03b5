// End-to-end checks of the screens that hold a timetable or a duty roster which another
// window deletes meanwhile, in Debian's chromium against the real program (`--serve`) on a
// temporary data folder: the copy dialog of the timetable list, the timetable settings
// dialog, the editor's solve and the roster editor's distribution each say that the record
// no longer exists, close or leave, and read the lists again; the print page, like the
// editors' pages, says so in place with the way back. None shows the bare "not found" text
// or waits for good. In Turkish and in English.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { schoolMakers } from "./smallSchool.mjs";
import { artifactsDir, callsSettled, command, expect, expectEqual, expectToast, namedShotsAtSizes, openScreen, presetLanguage, runAgainstProgram, runner, splashGone } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "deleted-elsewhere"));

const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const SAY = {
  tr: {
    gone: "Bu kayıt artık yok: başka bir yerde silinmiş olabilir.", notFound: "Kayıt bulunamadı.", rowMenu: "Satır menüsü", copy: "Kopyala",
    copyTitle: "Programı Kopyala", rules: "Ayarlar", rulesTitle: "Ders Programı Ayarları", rule: "Ardışık iki gün ders vermesin", solve: "Çöz",
    distribute: "Otomatik Dağıt", timetableGone: "Ders programı bulunamadı", rosterGone: "Nöbet çizelgesi bulunamadı",
    toTimetables: "Ders Programlarına dön", preparing: "Önizleme hazırlanıyor", teachersTab: "Öğretmen", teacherGap: "İki ders arası en fazla boşluk",
  },
  en: {
    gone: "This record no longer exists: it may have been deleted elsewhere.", notFound: "Record not found.", rowMenu: "Row menu", copy: "Copy",
    copyTitle: "Copy Timetable", rules: "Settings", rulesTitle: "Timetable Settings", rule: "No lessons on two days in a row", solve: "Solve",
    distribute: "Auto Distribute", timetableGone: "Timetable not found", rosterGone: "Duty roster not found",
    toTimetables: "Back to the timetables", preparing: "Preparing the preview", teachersTab: "Teacher", teacherGap: "Largest gap between two lessons",
  },
};

let school = null;
// Two classes with one lesson each and a roster with a time slot and a place: enough for a
// timetable to be copied, solved and printed and for a roster to be distributed.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
  const mat = await subject("Matematik", "MAT", 2);
  const [ali, banu] = [await teacher("Ali Yılmaz", "AY"), await teacher("Banu Kara", "BK")];
  const matA = await lesson(await klass("9-A"), mat.id, [ali.id]);
  const matB = await lesson(await klass("9-B"), mat.id, [banu.id]);
  await command(page, "create_duty_location", { input: { name: "Bahçe", code: "BAH" } });
  for (const made of [mat, ali, banu, matA, matB]) expect(typeof made?.id === "number", `seeding: ${JSON.stringify(made)}`);
  school = { matA, matB };
  return school;
}

// A timetable of the school under `name`, with its lessons placed.
async function timetable(page, name) {
  const { matA, matB } = await seed(page);
  const made = await command(page, "create_schedule", { input: { name, effective_from: null, effective_to: null } });
  expect(typeof made?.id === "number", `the timetable: ${JSON.stringify(made)}`);
  const items = [0, 100].flatMap((h) => [{ class_subject_id: matA.id, hour: h }, { class_subject_id: matB.id, hour: h + 1 }]);
  await command(page, "replace_schedule_assignments", { scheduleId: made.id, items });
  return made;
}

// Deleted as another window deletes it.
async function deleteElsewhere(page, what, id) {
  expectEqual(await command(page, what, { id }), null, `${what} ${id} elsewhere`);
}

// Once the screen has said so: the sentence that the record is gone, never the bare one.
async function saidGone(page, say) {
  await expectToast(page, say.gone);
  await callsSettled(page);
  expectEqual(await page.locator("[data-sonner-toast]", { hasText: say.notFound }).count(), 0, "no bare not-found text");
}

const missingPage = (page) => page.locator("[data-missing-record]");

// The print page lies outside the shell: it has no content area to wait for.
async function openPrintPage(page, server, id) {
  await page.goto(server.url.replace("/?", `/schedules/${id}/print?`));
  await page.locator('[data-testid="print-page"], [data-missing-record]').first().waitFor();
  await splashGone(page);
}

async function opened(page, server, lang, path, [width, height] = [1366, 768]) {
  await presetLanguage(page, lang);
  await page.setViewportSize({ width, height });
  await openScreen(page, server, path);
}

const only = process.env.ORVANTA_E2E_ONLY;
const all = runner();
const t = { check: (name, fn) => (!only || name.includes(only)) && all.check(name, fn), run: (setup) => all.run(setup) };

for (const [lang, say] of Object.entries(SAY)) {
  t.check(`the copy dialog of a timetable deleted elsewhere closes and the list is read again (${lang})`, async ({ server, page }) => {
    await opened(page, server, lang, "/");
    const doomed = await timetable(page, `Kopyası alınacak ${lang}`);
    await openScreen(page, server, "/schedules");
    const row = page.locator("tbody tr[data-row-id]").filter({ has: page.getByText(doomed.name, { exact: true }) });
    await row.getByRole("button", { name: say.rowMenu }).click();
    await page.getByRole("menuitem", { name: say.copy }).click();
    const dialog = page.getByRole("dialog", { name: say.copyTitle });
    await dialog.waitFor();
    await deleteElsewhere(page, "delete_schedule", doomed.id);
    await dialog.getByRole("button", { name: say.copy, exact: true }).click();
    await saidGone(page, say);
    await dialog.waitFor({ state: "detached" });
    await row.waitFor({ state: "detached" });
    expect(!(await command(page, "list_schedules")).some((s) => s.name.startsWith(doomed.name)), "no copy was made");
    await namedShotsAtSizes(page, shots, `copy-gone-${lang}`);
  });

  t.check(`the settings dialog of a timetable deleted elsewhere closes on its next change and the editor says it is gone (${lang})`, async ({ server, page }) => {
    await opened(page, server, lang, "/");
    // Opened, then deleted: the next change finds no timetable.
    const first = await timetable(page, `Ayarları açık ${lang}`);
    await openScreen(page, server, `/schedules/${first.id}`);
    await page.getByRole("button", { name: say.rules, exact: true }).click();
    const dialog = page.getByRole("dialog", { name: say.rulesTitle });
    await dialog.getByTestId("general-form").waitFor();
    await deleteElsewhere(page, "delete_schedule", first.id);
    // A click, not a check: the dialog goes before the box could show its new state.
    await dialog.getByLabel(say.rule).first().click();
    await saidGone(page, say);
    await dialog.waitFor({ state: "detached" });
    await missingPage(page).getByRole("heading", { name: say.timetableGone }).waitFor();
    await namedShotsAtSizes(page, shots, `rules-gone-${lang}`);

    // A teacher's setting, whose write names the timetable that is gone.
    const second = await timetable(page, `Öğretmen ayarı ${lang}`);
    await openScreen(page, server, `/schedules/${second.id}`);
    await page.getByRole("button", { name: say.rules, exact: true }).click();
    await dialog.getByTestId("rules-list").getByRole("button", { name: "AY", exact: true }).click();
    const gap = dialog.getByLabel(say.teacherGap);
    await gap.waitFor();
    await deleteElsewhere(page, "delete_schedule", second.id);
    await gap.fill("2");
    await gap.press("Enter");
    await saidGone(page, say);
    await dialog.waitFor({ state: "detached" });
    await missingPage(page).getByRole("heading", { name: say.timetableGone }).waitFor();
  });

  t.check(`solving a timetable deleted elsewhere leaves its editor, which says it is gone (${lang})`, async ({ server, page }) => {
    await opened(page, server, lang, "/", [1024, 700]);
    const doomed = await timetable(page, `Çözülecek ${lang}`);
    await openScreen(page, server, `/schedules/${doomed.id}`);
    const solve = page.locator('[data-track="schedule.solve"]');
    await solve.waitFor();
    await deleteElsewhere(page, "delete_schedule", doomed.id);
    await solve.click();
    await saidGone(page, say);
    await missingPage(page).getByRole("heading", { name: say.timetableGone }).waitFor();
    expect(!(await command(page, "list_schedules")).some((s) => s.id === doomed.id), "the timetable stays deleted");
    await namedShotsAtSizes(page, shots, `solve-gone-${lang}`);
  });

  t.check(`distributing a roster deleted elsewhere leaves its editor, which says it is gone (${lang})`, async ({ server, page }) => {
    await opened(page, server, lang, "/", [800, 640]);
    await timetable(page, `Nöbetin programı ${lang}`);
    const roster = await command(page, "create_duty_schedule", { input: { name: `Nöbet ${lang}`, effective_from: null, effective_to: null } });
    expect(typeof roster?.id === "number", `the roster: ${JSON.stringify(roster)}`);
    await command(page, "create_duty_time_slot", { dutyScheduleId: roster.id, name: "Öğle" });
    await openScreen(page, server, `/duty-schedules/${roster.id}`);
    const distribute = page.getByRole("button", { name: say.distribute });
    await page.locator('[data-testid="duty-grid"]').waitFor();
    await deleteElsewhere(page, "delete_duty_schedule", roster.id);
    await distribute.click();
    await saidGone(page, say);
    await missingPage(page).getByRole("heading", { name: say.rosterGone }).waitFor();
    await namedShotsAtSizes(page, shots, `distribute-gone-${lang}`);
  });

  t.check(`the print page of a timetable deleted elsewhere says it is gone instead of preparing for good (${lang})`, async ({ server, page }) => {
    await opened(page, server, lang, "/");
    // Open, then deleted: the next entity type read finds no timetable.
    const open = await timetable(page, `Basılacak ${lang}`);
    await openPrintPage(page, server, open.id);
    await page.locator('[data-testid="print-preview"] iframe, [data-testid="print-preview"] canvas, [data-testid="print-preview"] img').first().waitFor();
    await deleteElsewhere(page, "delete_schedule", open.id);
    await page.getByRole("tab", { name: say.teachersTab, exact: true }).first().click();
    await missingPage(page).getByRole("heading", { name: say.timetableGone }).waitFor();
    await missingPage(page).getByText(say.gone).waitFor();
    await callsSettled(page);
    expectEqual(await page.locator("[data-sonner-toast]", { hasText: say.notFound }).count(), 0, "no bare not-found text");

    // Deleted, then opened: the page says so at once and leads back to the list.
    const gone = await timetable(page, `Silinmiş ${lang}`);
    await deleteElsewhere(page, "delete_schedule", gone.id);
    await openPrintPage(page, server, gone.id);
    await missingPage(page).getByRole("heading", { name: say.timetableGone }).waitFor();
    await missingPage(page).getByText(say.gone).waitFor();
    await callsSettled(page);
    expectEqual(await page.getByText(say.preparing).count(), 0, "no preview waited for");
    expectEqual(await page.locator("[data-sonner-toast]", { hasText: say.notFound }).count(), 0, "no bare not-found text");
    await namedShotsAtSizes(page, shots, `print-gone-${lang}`);

    // An address that names no record: the same page, and no call is made that could fail.
    await openPrintPage(page, server, "abc");
    await missingPage(page).getByRole("heading", { name: say.timetableGone }).waitFor();
    await callsSettled(page);
    expectEqual(await page.locator("[data-sonner-toast]").count(), 0, "no notification on /schedules/abc/print");
    await missingPage(page).getByRole("link", { name: say.toTimetables }).click();
    await page.waitForURL((url) => url.pathname === "/schedules");
  });
}

await runAgainstProgram(exe, t);
