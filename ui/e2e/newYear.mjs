// End-to-end check of what the open screens show after the new school year in Debian's
// chromium against the real program (`--serve`) on a temporary data folder, with the page's
// clock fixed on a school day in March 2026: the roster editor open behind the dialog, whose
// roster the reset deletes, shows a page that says so with the way back to the rosters and
// sets off no error notification, as does the editor of a timetable the reset deleted and
// of one that never was; the desk keeps the day's stored substitutions as records, offering
// no fill that the program would refuse and no change that could not be put back; in
// Turkish and in English, each at the three window sizes.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { schoolMakers } from "./smallSchool.mjs";
import { artifactsDir, callsSettled, command, expect, expectEqual, expectToast, openOnDay, runAgainstProgram, runner, shotsAtSizes } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "new-year"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png`, style: "[data-card-stack]{display:none}" });

// Each language on a day of its own (Monday, Tuesday), as the reset keeps the absences.
const DAYS = { tr: { date: "2026-03-16", hour: 0 }, en: { date: "2026-03-17", hour: 100 } };
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const texts = {
  tr: {
    newYear: "Yeni Öğretim Yılı", unlocked: "Kilitlemeden devam et", backup: "Yedek al ve devam et", clean: "Temizle", confirm: "Seçilenler silinecek",
    done: "Yeni öğretim yılı için temizlik yapıldı.", notFound: "Kayıt bulunamadı.", gone: "Bu kayıt artık yok: başka bir yerde silinmiş olabilir.",
    rosterGone: "Nöbet çizelgesi bulunamadı", toRosters: "Nöbet Çizelgelerine dön", timetableGone: "Ders programı bulunamadı", toTimetables: "Ders Programlarına dön",
    timetables: "Ders Programları", fill: "Günü doldur", lessons: "Doldurulacak dersler", clear: "Kaldır", pick: "Vekil seç", noSub: "Boş geçecek",
    recordsOnly: "kaldırılan bir karar geri konamaz",
  },
  en: {
    newYear: "New School Year", unlocked: "Continue without locking", backup: "Back up and continue", clean: "Clean up", confirm: "The selection will be deleted",
    done: "The clean-up for the new school year is done.", notFound: "Record not found.", gone: "This record no longer exists: it may have been deleted elsewhere.",
    rosterGone: "Duty roster not found", toRosters: "Back to the duty rosters", timetableGone: "Timetable not found", toTimetables: "Back to the timetables",
    timetables: "Timetables", fill: "Fill the day", lessons: "Lessons to cover", clear: "Remove", pick: "Choose substitute", noSub: "No substitute",
    recordsOnly: "a decision taken back could not be put back",
  },
};
const shotEachSize = (page, name) => shotsAtSizes(page, (width) => shot(page, `${name}-${width}`));

let school = null;
// Ali teaches 9-A mathematics in the first period of `day` and 9-B mathematics in the third
// in the timetable in force; he is absent that day and Banu covers the first, which stores
// the third as pending; the roster in force gives Banu a duty that day. The master data
// stays over a reset; the timetable and the roster are made anew each time.
async function seed(page, { date, hour }) {
  if (!school) {
    await command(page, "update_school_hours", { hours: WEEK });
    const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
    const mat = await subject("Matematik", "MAT", 2);
    const [ali, banu] = [await teacher("Ali Yılmaz", "AY"), await teacher("Banu Kara", "BK")];
    const matA = await lesson(await klass("9-A"), mat.id, [ali.id]);
    const matB = await lesson(await klass("9-B"), mat.id, [ali.id]);
    const garden = await command(page, "create_duty_location", { input: { name: "Bahçe", code: "BAH" } });
    for (const made of [mat, ali, banu, matA, matB, garden]) expect(typeof made?.id === "number", `seeding: ${JSON.stringify(made)}`);
    school = { ali, banu, matA, matB, garden };
  }
  const { ali, banu, matA, matB, garden } = school;
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [0, 100].flatMap((h) => [{ class_subject_id: matA.id, hour: h }, { class_subject_id: matB.id, hour: h + 2 }]);
  await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  const [absence] = await command(page, "create_teacher_absence", {
    input: { teacher_id: ali.id, start_date: date, end_date: date, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null },
  });
  const covered = await command(page, "set_substitution", {
    input: { absence_id: absence?.id, date, hour, class_subject_id: matA.id, status: "assigned", substitute_teacher_id: banu.id, today: date },
  });
  expectEqual(covered?.status, "assigned", "Banu covers Ali");
  const roster = await command(page, "create_duty_schedule", { input: { name: "Nöbet Bahar", effective_from: "2026-03-02", effective_to: null } });
  const slot = await command(page, "create_duty_time_slot", { dutyScheduleId: roster.id, name: "Öğle" });
  const duty = await command(page, "set_duty_assignment", {
    dutyScheduleId: roster.id,
    input: { week: 0, teacher_id: banu.id, day: Math.floor(hour / 100), duty_location_id: garden.id, time_slot_id: slot.id },
  });
  expect(typeof duty?.id === "number", `the duty: ${JSON.stringify(duty)}`);
  return { roster, schedule };
}

const t = runner();

for (const lang of ["tr", "en"]) {
  const say = texts[lang];
  const { date, hour } = DAYS[lang];
  t.check(`after the new school year the open screens show what is left (${lang})`, async ({ server, page }) => {
    await page.setViewportSize({ width: 1366, height: 768 });
    await openOnDay(page, server, "/", { day: date, lang });
    const { roster, schedule } = await seed(page, { date, hour });
    await openOnDay(page, server, `/duty-schedules/${roster.id}`, { day: date, lang });
    await page.locator('[data-testid="duty-grid"]').waitFor();

    // Timetables and rosters go; the editor stays open behind the dialog.
    await page.getByRole("button", { name: say.newYear }).first().click();
    const dialog = page.getByRole("dialog");
    await dialog.getByRole("button", { name: say.unlocked }).click();
    await dialog.getByRole("button", { name: say.backup }).click();
    await dialog.locator('[data-new-year-step="3"]').waitFor();
    await dialog.getByRole("button", { name: say.clean }).click();
    await page.getByRole("dialog", { name: say.confirm }).getByRole("button", { name: say.clean }).click();
    await expectToast(page, say.done);
    await dialog.locator('[data-new-year-step="done"]').waitFor();
    expectEqual((await command(page, "get_new_year_summary")).duty_schedules, 0, "the rosters are gone");

    // Every open screen was read again: the editor's page says that its roster is gone, with
    // its title and the way back, and no error notification follows the success.
    const missing = page.locator("#content [data-missing-record]");
    await missing.getByText(say.gone).waitFor();
    await callsSettled(page);
    expectEqual(await page.locator("[data-sonner-toast]", { hasText: say.notFound }).count(), 0, "no error notification");
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
    await missing.getByRole("heading", { name: say.rosterGone }).waitFor();
    await shotEachSize(page, `roster-gone-${lang}`);
    await missing.getByRole("link", { name: say.toRosters }).click();
    await page.waitForURL((url) => url.pathname === "/duty-schedules");

    // The editor of the timetable the reset deleted, of one that never was and of an address
    // that names no record: the same page, and no notification.
    for (const id of [schedule.id, 99, "abc"]) {
      await openOnDay(page, server, `/schedules/${id}`, { day: date, lang });
      await missing.getByRole("heading", { name: say.timetableGone }).waitFor();
      await missing.getByText(say.gone).waitFor();
      await callsSettled(page);
      expectEqual(await page.locator("[data-sonner-toast]").count(), 0, `no notification on /schedules/${id}`);
    }
    await shotEachSize(page, `timetable-gone-${lang}`);
    await missing.getByRole("link", { name: say.toTimetables }).click();
    await page.getByRole("heading", { name: say.timetables }).waitFor();
    for (const id of [99, "abc"]) {
      await openOnDay(page, server, `/duty-schedules/${id}`, { day: date, lang });
      await missing.getByRole("heading", { name: say.rosterGone }).waitFor();
      await callsSettled(page);
      expectEqual(await page.locator("[data-sonner-toast]").count(), 0, `no notification on /duty-schedules/${id}`);
    }

    // Today's decisions stay as records; with no timetable in force nothing can be filled,
    // so the desk does not offer it.
    await openOnDay(page, server, "/substitutions", { day: date, lang });
    const lessons = page.getByRole("region", { name: say.lessons });
    await lessons.locator(`[data-row="${hour}"][data-status="assigned"]`).waitFor();
    await lessons.locator(`[data-row="${hour + 2}"][data-status="pending"]`).waitFor();
    await callsSettled(page);
    expectEqual(await page.getByRole("button", { name: say.fill }).count(), 0, "no fill offered");
    const refused = await command(page, "fill_substitution_day", { date, today: date });
    expectEqual(refused?.error_code, "NO_SCHEDULE_IN_FORCE", "what a fill would meet");
    // Nobody can be a substitute without a timetable: a decision taken back could not be put
    // back, so the desk says why and offers no change, neither on the covered lesson nor on
    // the pending one, and leads to the timetables.
    const notice = page.locator('[data-badge="records-only"]');
    await notice.getByText(say.recordsOnly, { exact: false }).waitFor();
    for (const word of [say.clear, say.pick, say.noSub])
      expectEqual(await lessons.getByRole("button", { name: word, exact: true }).count(), 0, `no "${word}" offered`);
    const [pending] = (await command(page, "get_substitution_day", { date, today: date })).rows.filter((r) => r.status === "pending");
    expectEqual(pending?.candidates, [], "what a choice of substitute would meet");
    await shotEachSize(page, `desk-after-new-year-${lang}`);
    await notice.getByRole("button", { name: say.timetables }).click();
    await page.waitForURL((url) => url.pathname === "/schedules");
  });
}

await runAgainstProgram(exe, t);
