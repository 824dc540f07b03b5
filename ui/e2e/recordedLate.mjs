// End-to-end checks, in Debian's chromium against the real program (`--serve`) on a
// temporary data folder, of absences recorded as the day really goes, on Monday 16 March
// 2026 and the morning after: an absence widened in the afternoon leaves its teacher the
// lesson he gave in the morning, and its dialog warns only of what is still to come; an
// absence of several days recorded after the day began starts today at the period in
// progress, the teacher's own morning staying hers; a sick report brought the next morning
// asks which of the lessons its teacher was chosen for were given, and only those stay paid;
// an absence of several days whose days after today are refused says what it stored, and
// its retry stores the rest. In Turkish and in English.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { absenceOn as absence, schoolMakers, WEEK_OF_EIGHT as WEEK } from "./smallSchool.mjs";
import { artifactsDir, callsSettled, command, expect, expectEqual, namedShotsAtSizes, openOnDay, runAgainstProgram, runner } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"));

const MONDAY = "2026-03-16";
const TUESDAY = "2026-03-17";
const WEDNESDAY = "2026-03-18";
const THURSDAY = "2026-03-19";
const FRIDAY = "2026-03-20";
// Eight periods a day; the program's default bells: period 7 (index 6) from 13:00 to 13:40.

// Banu teaches on Monday 10-A in periods 1-2 and 8 and 9-B in period 7, Eda 9-B in periods
// 1, 2, 4 and 5. Banu is absent on Monday: Cem was chosen for her lessons of periods 1-2 and
// 7, Deniz for her last.
let school = null;
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
  const [mat, fiz] = [await subject("Matematik", "MAT", 5), await subject("Fizik", "FIZ", 2)];
  const [banu, cem, deniz, eda] = [await teacher("Banu Kara", "BK"), await teacher("Cem Koç", "CK"), await teacher("Deniz Ak", "DA"), await teacher("Eda Su", "ES")];
  const [b9, a10] = [await klass("9-B"), await klass("10-A")];
  const [matA10, matB9, fizB9] = [await lesson(a10, mat.id, [banu.id]), await lesson(b9, mat.id, [eda.id]), await lesson(b9, fiz.id, [banu.id])];
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [
    [matA10, [0, 1, 7]],
    [matB9, [0, 1, 3, 4]],
    [fizB9, [6]],
  ].flatMap(([cs, hours]) => hours.map((hour) => ({ class_subject_id: cs.id, hour })));
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.code, `placing the lessons: ${JSON.stringify(placed)}`);
  const [banuAway] = await command(page, "create_teacher_absence", absence(banu, MONDAY));
  for (const [hour, cs, who] of [
    [0, matA10, cem],
    [6, fizB9, cem],
    [7, matA10, deniz],
  ]) {
    const given = await command(page, "set_substitution", {
      input: { absence_id: banuAway.id, date: MONDAY, hour, class_subject_id: cs.id, status: "assigned", substitute_teacher_id: who.id, today: MONDAY },
    });
    expectEqual(given?.substitute_teacher_id, who.id, `${who.name} covers Banu's lesson at ${hour}`);
  }
  school = { banu, cem, deniz, eda };
  return school;
}

// The cell of a teacher on a day (Monday unless told) in March's timesheet.
async function mondayCell(page, teacher, today, date = MONDAY) {
  const month = await command(page, "get_puantaj_month", { month: "2026-03", today });
  const day = month.days.findIndex((d) => d.date === date);
  return month.teachers.find((r) => r.teacher_id === teacher.id).cells[day];
}

const t = runner();

t.check("an absence widened in the afternoon keeps the morning's lesson its substitute gave", async ({ server, page }) => {
  await openOnDay(page, server, `/substitutions?date=${MONDAY}`, { day: MONDAY, time: "07:35" });
  const s = await seed(page);
  // At 07:35 Cem says he leaves before period 8.
  await command(page, "create_teacher_absence", { ...absence(s.cem, MONDAY, { from_period: 7, to_period: 7 }), today: MONDAY, currentPeriod: 0 });

  // 13:30: he goes home at once. The edit to the whole day keeps his morning lesson, over;
  // only the lesson of period 7, in progress, waits for a new substitute.
  for (const [lang, edit, only, warning, save] of [
    ["en", "Edit: Cem Koç", "Only some lessons", "CK covers 1 lesson today as substitute: it will wait for a new substitute", null],
    ["tr", "Düzenle: Cem Koç", "Yalnız belirli dersler", "CK bugün 1 derste vekil: bu ders yeniden vekil bekleyecek", "Kaydet"],
  ]) {
    await openOnDay(page, server, "/substitutions", { day: MONDAY, time: "13:30", lang });
    await page.locator('[data-row="0"][data-status="assigned"]').waitFor();
    await page.getByRole("button", { name: edit }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText(only).click();
    expect(!(await dialog.getByRole("checkbox").isChecked()), `${lang}: the whole day`);
    await dialog.locator("[data-held-warning]", { hasText: warning }).waitFor();
    await namedShotsAtSizes(page, shots, `absence-widened-${lang}`);
    if (!save) {
      await page.keyboard.press("Escape");
      continue;
    }
    await dialog.getByRole("button", { name: save }).click();
    await dialog.waitFor({ state: "detached" });
  }
  await page.locator('[data-row="6"][data-status="pending"]').waitFor();
  await page.locator('[data-row="0"][data-status="assigned"]').getByText("Cem Koç").waitFor();
  expectEqual((await mondayCell(page, s.cem, MONDAY)).sub, 2, "Cem is paid the morning lesson he gave");
});

t.check("an absence of several days recorded after the day began starts at the period in progress", async ({ server, page }) => {
  await openOnDay(page, server, `/substitutions?date=${MONDAY}`, { day: MONDAY, time: "07:35" });
  const s = await seed(page);

  // Eda, recorded at 13:30 for Monday and Tuesday, taught her morning.
  for (const [lang, add, from, create] of [
    ["en", "Add absence", "Today from a given lesson", null],
    ["tr", "Devamsızlık ekle", "Bugün belirli bir dersten başlasın", "Oluştur"],
  ]) {
    await openOnDay(page, server, "/substitutions", { day: MONDAY, time: "13:30", lang });
    await page.getByRole("button", { name: add }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").selectOption(String(s.eda.id));
    await dialog.getByLabel(lang === "en" ? "End" : "Bitiş").fill(lang === "en" ? "03/17/2026" : "17.03.2026");
    await dialog.locator("[data-today-from]").getByText(from).waitFor();
    expect(await dialog.locator("[data-today-from] input[type=checkbox]").isChecked(), `${lang}: from the period in progress`);
    expectEqual(await dialog.getByLabel(lang === "en" ? "First lesson" : "İlk ders").inputValue(), "7", `${lang}: period 7`);
    const chips = await dialog.locator("[data-day-toggle]").evaluateAll((els) => els.map((e) => e.innerText.replace(/\s+/g, " ")));
    expectEqual(chips, lang === "en" ? ["03/16 Mon", "03/17 Tue"] : ["16.03 Pzt", "17.03 Sal"], `${lang}: the days as the language writes them`);
    await namedShotsAtSizes(page, shots, `absence-days-from-now-${lang}`);
    if (!create) {
      await page.keyboard.press("Escape");
      continue;
    }
    await dialog.getByRole("button", { name: create }).click();
    await dialog.waitFor({ state: "detached" });
  }
  const stored = await command(page, "list_teacher_absences", { from: MONDAY, to: TUESDAY });
  const eda = stored.filter((a) => a.teacher_id === s.eda.id).map((a) => [a.start_date, a.end_date, a.from_period, a.to_period]);
  expectEqual(JSON.stringify(eda.sort()), JSON.stringify([[MONDAY, MONDAY, 6, 7], [TUESDAY, TUESDAY, null, null]]), "today from period 7, then Tuesday");
  const day = await command(page, "get_substitution_day", { date: MONDAY, today: MONDAY });
  expectEqual(day.rows.filter((r) => r.absent_teacher_id === s.eda.id).length, 0, "her morning is no row to cover");
  expectEqual((await mondayCell(page, s.eda, MONDAY)).absent, 0, "nor lost in her timesheet");
});

t.check("a sick report brought the next morning asks which lessons the substitute gave", async ({ server, page }) => {
  await openOnDay(page, server, `/substitutions?date=${MONDAY}`, { day: TUESDAY, time: "08:00" });
  const s = await seed(page);

  // Tuesday morning: Deniz's sick report for Monday. Was his lesson of period 8 given?
  for (const [lang, add, title, create] of [
    ["en", "Add absence", "Lessons covered as substitute on past days", null],
    ["tr", "Devamsızlık ekle", "Geçmiş günlerde vekil olduğu dersler", "Oluştur"],
  ]) {
    await openOnDay(page, server, `/substitutions?date=${MONDAY}`, { day: TUESDAY, time: "08:00", lang });
    await page.getByRole("button", { name: add }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").selectOption(String(s.deniz.id));
    const past = dialog.locator("[data-past-blocks]");
    await past.getByText(title).waitFor();
    await past.getByText(lang === "en" ? "Mon, 03/16 · Lesson 8 · 10-A Matematik · given" : "16.03 Pzt · 8. ders · 10-A Matematik · verdi").waitFor();
    // What an unticked lesson of a day already past comes to, with no pronoun of one sex.
    expectEqual(
      await past.locator("p").innerText(),
      lang === "en"
        ? "DA was chosen as substitute for these lessons. Tick those that were given all the same: an unticked lesson counts as not covered that day and is not paid."
        : "DA bu derslere vekil seçilmişti. Yine de verilen dersleri işaretleyin: işaretsiz ders o gün vekilsiz geçmiş sayılır ve ödenmez.",
      `${lang}: the hint`,
    );
    expect(!(await past.getByRole("checkbox").isChecked()), `${lang}: not given until the user says so`);
    // The warning above says the same of it: a day past waits for nobody.
    expectEqual(
      await dialog.locator("[data-held-warning]").innerText(),
      lang === "en"
        ? "DA was chosen as substitute for 1 lesson on past days: unless ticked as given, it counts as not covered that day and is not paid"
        : "DA geçmiş günlerde 1 derse vekil seçilmişti: verildiği işaretlenmezse bu ders o gün vekilsiz geçmiş sayılır ve ödenmez",
      `${lang}: the warning`,
    );
    await namedShotsAtSizes(page, shots, `absence-past-unticked-${lang}`);
    await past.getByRole("checkbox").check();
    await dialog.locator("[data-held-warning]").waitFor({ state: "detached" });
    await namedShotsAtSizes(page, shots, `absence-past-lessons-${lang}`);
    if (!create) {
      await page.keyboard.press("Escape");
      continue;
    }
    await dialog.getByRole("button", { name: create }).click();
    await dialog.waitFor({ state: "detached" });
  }
  await page.locator('[data-row="7"][data-status="assigned"]').getByText("Deniz Ak").waitFor();
  expectEqual((await mondayCell(page, s.deniz, TUESDAY)).sub, 1, "Deniz is paid the lesson he gave");
  // Edited later, the dialog shows what was said.
  await page.getByRole("button", { name: "Düzenle: Deniz Ak" }).click();
  await page.getByRole("dialog").locator("[data-past-blocks] input[type=checkbox]:checked").waitFor();
});

// Wednesday 13:30: a teacher already away on Thursday is recorded from today to Friday.
// Today's part is stored, the days after refused for the overlap; the dialog says so, and
// the retry with Thursday unticked sends Friday alone.
t.check("an absence of several days partly stored says what it stored, and its retry stores the rest", async ({ server, page }) => {
  await openOnDay(page, server, `/substitutions?date=${WEDNESDAY}`, { day: WEDNESDAY, time: "07:35" });
  const s = await seed(page);
  const stored = [];
  for (const [lang, who, add, end, create, refusal, said] of [
    [
      "en",
      s.eda,
      "Add absence",
      "03/20/2026",
      "Create",
      "This teacher already has an absence record on these dates.",
      ["Stored for ES: Wed, 03/18 · Lessons 7-8.", "Not stored: Thu, 03/19 – Fri, 03/20. This teacher already has an absence record on these dates.", "Create sends only the days not stored."],
    ],
    [
      "tr",
      s.banu,
      "Devamsızlık ekle",
      "20.03.2026",
      "Oluştur",
      "Bu öğretmenin bu tarihlerde zaten bir devamsızlık kaydı var.",
      ["BK için kaydedildi: 18.03 Çar · 7-8. ders.", "Kaydedilmedi: 19.03 Per – 20.03 Cum. Bu öğretmenin bu tarihlerde zaten bir devamsızlık kaydı var.", "Oluştur yalnız kaydedilmeyen günleri gönderir."],
    ],
  ]) {
    await command(page, "create_teacher_absence", absence(who, THURSDAY));
    await openOnDay(page, server, "/substitutions", { day: WEDNESDAY, time: "13:30", lang });
    await page.getByRole("button", { name: add }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").selectOption(String(who.id));
    await dialog.getByLabel(lang === "en" ? "End" : "Bitiş").fill(end);
    await dialog.locator("[data-today-from] input[type=checkbox]:checked").waitFor();
    await dialog.getByRole("button", { name: create }).click();
    await page.locator('[data-sonner-toast][data-type="error"]', { hasText: refusal }).waitFor();
    await callsSettled(page);
    expectEqual(await dialog.locator("[data-partly-stored] p").allInnerTexts(), said, `${lang}: what was stored and what was not`);
    expectEqual(await dialog.locator("[data-day-stored]").evaluateAll((els) => els.map((e) => e.dataset.dayStored)), [WEDNESDAY], `${lang}: today's chip stored`);
    expectEqual(await dialog.locator("[data-today-from]").count(), 0, `${lang}: today is no longer offered from a lesson`);
    await namedShotsAtSizes(page, shots, `absence-partly-stored-${lang}`);
    await dialog.locator(`[data-day-toggle="${THURSDAY}"]`).click();
    await dialog.getByRole("button", { name: create }).click();
    await dialog.waitFor({ state: "detached" });
    const rows = await command(page, "list_teacher_absences", { from: WEDNESDAY, to: FRIDAY });
    stored.push(rows.filter((a) => a.teacher_id === who.id).map((a) => [a.start_date, a.end_date, a.from_period, a.to_period]).sort());
  }
  const week = [[WEDNESDAY, WEDNESDAY, 6, 7], [THURSDAY, THURSDAY, null, null], [FRIDAY, FRIDAY, null, null]];
  expectEqual(stored, [week, week], "today from period 7, Thursday as it was, Friday stored by the retry");
});

// The next Monday Banu is away again and Cem covers her block of periods 1-2. At 13:30 he
// is recorded away for period 1, over by then: he keeps the block. His report for Monday's
// period 2, brought on Tuesday morning, would take the block all the same: it is asked
// about, and counted in the warning until ticked, in the new absence's dialog and in its edit.
t.check("a report for a day past asks about a lesson another absence of its substitute left him", async ({ server, page }) => {
  const [monday, tuesday] = ["2026-03-23", "2026-03-24"];
  await openOnDay(page, server, `/substitutions?date=${monday}`, { day: monday, time: "07:35" });
  const s = await seed(page);
  const [banuAway] = await command(page, "create_teacher_absence", absence(s.banu, monday));
  const cs = (await command(page, "get_substitution_day", { date: monday, today: monday })).rows.find((r) => r.hour === 0).class_subject_id;
  await command(page, "set_substitution", {
    input: { absence_id: banuAway.id, date: monday, hour: 0, class_subject_id: cs, status: "assigned", substitute_teacher_id: s.cem.id, today: monday },
  });
  await command(page, "create_teacher_absence", { ...absence(s.cem, monday, { from_period: 0, to_period: 0 }), today: monday, currentPeriod: 6 });
  expectEqual((await mondayCell(page, s.cem, tuesday, monday)).sub, 2, "Cem keeps the block he gave");

  for (const [lang, add, only, lesson, warning, create] of [
    ["en", "Add absence", "Only some lessons", "Mon, 03/23 · Lessons 1-2 · 10-A Matematik · given", "CK was chosen as substitute for 1 lesson on past days", null],
    ["tr", "Devamsızlık ekle", "Yalnız belirli dersler", "23.03 Pzt · 1-2. ders · 10-A Matematik · verdi", "CK geçmiş günlerde 1 derse vekil seçilmişti", "Oluştur"],
  ]) {
    await openOnDay(page, server, `/substitutions?date=${monday}`, { day: tuesday, time: "08:00", lang });
    await page.getByRole("button", { name: add }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").selectOption(String(s.cem.id));
    await dialog.getByText(only).click();
    await dialog.getByLabel(lang === "en" ? "First lesson" : "İlk ders").fill("2");
    await dialog.getByLabel(lang === "en" ? "Last lesson" : "Son ders").fill("2");
    const past = dialog.locator("[data-past-blocks]");
    for (const width of [1366, 800]) {
      await page.setViewportSize({ width, height: width === 1366 ? 768 : 640 });
      await past.getByText(lesson).waitFor();
      await dialog.locator("[data-held-warning]", { hasText: warning }).waitFor();
    }
    await namedShotsAtSizes(page, shots, `absence-past-left-by-another-${lang}`);
    await past.getByRole("checkbox").check();
    await dialog.locator("[data-held-warning]").waitFor({ state: "detached" });
    if (!create) {
      await page.keyboard.press("Escape");
      continue;
    }
    await dialog.getByRole("button", { name: create }).click();
    await dialog.waitFor({ state: "detached" });
  }
  await page.locator('[data-row="0"][data-status="assigned"]').getByText("Cem Koç").waitFor();
  expectEqual((await mondayCell(page, s.cem, tuesday, monday)).sub, 2, "Cem is still paid the block he gave");

  // Its edit: the lesson shows ticked, and unticked it is warned of as in a new absence.
  const report = (await command(page, "list_teacher_absences", { from: monday, to: monday })).find((a) => a.teacher_id === s.cem.id && a.from_period === 1);
  for (const [lang, edit, warning] of [
    ["en", "Edit: Cem Koç", "CK was chosen as substitute for 1 lesson on past days"],
    ["tr", "Düzenle: Cem Koç", "CK geçmiş günlerde 1 derse vekil seçilmişti"],
  ]) {
    await openOnDay(page, server, `/substitutions?date=${monday}`, { day: tuesday, time: "08:00", lang });
    await page.locator(`[data-absence="${report.id}"]`).getByRole("button", { name: edit }).click();
    const dialog = page.getByRole("dialog");
    const box = dialog.locator("[data-past-blocks]").getByRole("checkbox");
    await dialog.locator("[data-past-blocks] input[type=checkbox]:checked").waitFor();
    expectEqual(await dialog.locator("[data-held-warning]").count(), 0, `${lang}: nothing lost while ticked`);
    await box.uncheck();
    await dialog.locator("[data-held-warning]", { hasText: warning }).waitFor();
    await namedShotsAtSizes(page, shots, `absence-edit-past-unticked-${lang}`);
    await page.keyboard.press("Escape");
  }
});

await runAgainstProgram(exe, t);
