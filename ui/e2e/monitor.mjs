// End-to-end checks of the staff room's board in Debian's chromium against the real
// program (`--serve`) on a temporary data folder, with the page's clock fixed on Monday
// 16 March 2026 at 10:20 (the third period): a lesson in progress, a free hour, a lesson
// not started, a day finished, a teacher without lessons, an absent teacher and her
// substitute, teachers away for one period only, today's duties of a two-week roster; the status line without a timetable,
// without one in force, with bell times missing and on a holiday; in Turkish and English.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
//   ORVANTA_SCHOOL_TOOL  writes the large school into a data folder (bench/school_data_folder),
//                      on which the time the desk and the board take to open is printed
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { largeSchoolDay, schoolMakers } from "./smallSchool.mjs";
import { artifactsDir, command, expect, expectEqual, openScreen, runAgainstProgram, runner, splashGone, startServer, namedShotsAtSizes } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const schoolTool = process.env.ORVANTA_SCHOOL_TOOL ?? resolve(here, "../../build/bench/school_data_folder");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "monitor"));
const SIZES = [
  [1366, 768],
  [800, 640],
];
// Each size twice: the top of the screen and the foot of its scrolled content.
async function shots2(page, name) {
  const style = "[data-sonner-toaster],[data-card-stack]{display:none}";
  for (const [width, height] of SIZES) {
    await page.setViewportSize({ width, height });
    await page.screenshot({ path: `${shots}/${name}-${width}.png`, style });
    await page.evaluate(() => document.querySelector("#content")?.scrollTo(0, 1e6));
    await page.screenshot({ path: `${shots}/${name}-${width}-end.png`, style });
    await page.evaluate(() => document.querySelector("#content")?.scrollTo(0, 0));
  }
  await page.setViewportSize({ width: 1280, height: 800 });
}

const TODAY = "2026-03-16"; // a Monday
const PERIODS = [0, 1, 2, 3, 4, 5];
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => PERIODS.map((p) => d * 100 + p));
// 08:30-09:10, 09:20-10:00, 10:10-10:50, 11:00-11:40, 11:50-12:30, 12:40-13:20.
const at = (minutes) => `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
const TIMES = PERIODS.map((p) => ({ period: p, start_time: at(510 + p * 50), end_time: at(550 + p * 50) }));

async function open(page, server, time = "10:20", lang = "tr", date = TODAY) {
  await page.clock.setFixedTime(new Date(`${date}T${time}:00`));
  await page.addInitScript((l) => localStorage.setItem("lang", l), lang);
  await openScreen(page, server, "/monitor");
}

const card = (page, id) => page.locator(`[data-card="${id}"]`);
const codes = (page, id) => card(page, id).locator("tbody tr").evaluateAll((rows) => rows.map((r) => [...r.cells].map((c) => c.textContent.trim())));

// Waits until a card lists exactly these rows.
async function cardRows(page, id, rows) {
  await page.waitForFunction(
    ([cardId, want]) =>
      JSON.stringify([...document.querySelectorAll(`[data-card="${cardId}"] tbody tr`)].map((r) => [...r.cells].map((c) => c.textContent.trim()))) ===
      JSON.stringify(want),
    [id, rows],
  );
}

let school = null;
// Monday: Ali teaches 9-A in the third period (in class at 10:20); Banu the first and fifth
// (free now); Cem only the sixth (not started); Deniz only the first (finished); Fatma the
// fourth, but she is absent and Eda, who has no lessons on Monday, covers it. Banu and
// Fatma have week 0's Monday duty in the garden; Cem's duty is in week 1, Deniz's on Tuesday.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  await command(page, "set_school_period_times", { times: TIMES });
  const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
  const [mat, tur, fiz] = [await subject("Matematik", "MAT", 2), await subject("Türkçe", "TÜR", 2), await subject("Fizik", "FİZ", 1)];
  const [ali, banu, cem, deniz, eda, fatma] = [
    await teacher("Ali Yılmaz", "AY"),
    await teacher("Banu Kara", "BK"),
    await teacher("Cem Demir", "CD"),
    await teacher("Deniz Ak", "DA"),
    await teacher("Eda Su", "ES"),
    await teacher("Fatma Kılıç", "FK"),
  ];
  const [a9, b9] = [await klass("9-A"), await klass("9-B")];
  const matA = await lesson(a9, mat.id, [ali.id]);
  const turA = await lesson(a9, tur.id, [banu.id]);
  const fizB = await lesson(b9, fiz.id, [cem.id]);
  const matB = await lesson(b9, mat.id, [deniz.id]);
  const turB = await lesson(b9, tur.id, [fatma.id]);
  for (const made of [mat, eda, fatma, a9, b9, matA, turA, fizB, matB, turB]) expect(typeof made?.id === "number", `seeding: ${JSON.stringify(made)}`);
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar Dönemi", effective_from: "2026-01-05", effective_to: null } });
  const items = [
    [matA, 2],
    [matA, 102],
    [turA, 0],
    [turA, 4],
    [fizB, 5],
    [matB, 0],
    [matB, 101],
    [turB, 3],
    [turB, 201],
  ].map(([cs, hour]) => ({ class_subject_id: cs.id, hour }));
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.error_code, `placing the lessons: ${JSON.stringify(placed)}`);

  const [absence] = await command(page, "create_teacher_absence", {
    input: { teacher_id: fatma.id, start_date: TODAY, end_date: TODAY, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null },
  });
  const covered = await command(page, "set_substitution", {
    input: { absence_id: absence.id, date: TODAY, hour: 3, class_subject_id: turB.id, status: "assigned", substitute_teacher_id: eda.id, today: TODAY },
  });
  expectEqual([covered?.status, covered?.substitute_teacher_id], ["assigned", eda.id], "Eda covers Fatma's lesson");

  const roster = await command(page, "create_duty_schedule", { input: { name: "Nöbet Bahar", effective_from: "2026-03-02", effective_to: null } });
  await command(page, "set_duty_cycle", { dutyScheduleId: roster.id, cycle: { cycle_weeks: 2, rotation: "location" } });
  const slot = await command(page, "create_duty_time_slot", { dutyScheduleId: roster.id, name: "Öğle arası" });
  const garden = await command(page, "create_duty_location", { input: { name: "Bahçe", code: "BAH" } });
  const hall = await command(page, "create_duty_location", { input: { name: "Koridor", code: "KOR" } });
  const duty = (week, who, day, where) =>
    command(page, "set_duty_assignment", { dutyScheduleId: roster.id, input: { week, teacher_id: who.id, day, duty_location_id: where.id, time_slot_id: slot.id } });
  for (const made of [await duty(0, banu, 0, garden), await duty(1, cem, 0, hall), await duty(0, deniz, 1, hall), await duty(0, ali, 0, hall), await duty(0, fatma, 0, garden)])
    expect(typeof made?.id === "number", `a duty: ${JSON.stringify(made)}`);
  school = { schedule, roster };
  return school;
}

const t = runner();

t.check("an empty school: no timetable, no roster", async ({ server, page }) => {
  await open(page, server);
  await page.getByRole("heading", { name: "İzleme" }).waitFor();
  await page.getByText("Anlık öğretmen ve nöbet durumu").waitFor();
  await page.locator('[data-status="no-schedule"]', { hasText: "Önce Ders Programları sayfasından bir program oluşturun." }).waitFor();
  await card(page, "duty").getByText("Nöbet çizelgesi yok.").waitFor();
  await card(page, "absent").getByText("Bugün devamsız öğretmen yok.").waitFor();
  await card(page, "inClass").getByText("Kayıt yok").waitFor();
  // The bell times a new school starts with are its own; only the clock and the day are fixed.
  await page.locator("[data-clock]", { hasText: "10:20 · Pazartesi · " }).waitFor();
});

t.check("Monday 10:20: in class, free, not started, finished, no lessons, absent with her substitute, duties", async ({ server, page }) => {
  await open(page, server);
  await seed(page);
  await page.reload();
  await splashGone(page);
  await page.getByRole("heading", { name: "İzleme" }).waitFor();
  await page.locator("[data-header-side]", { hasText: "Bahar Dönemi" }).waitFor();
  // Eda covers Fatma's fourth period: her day has not started yet.
  await cardRows(page, "inClass", [["AY", "9-A", "MAT"]]);
  await cardRows(page, "free", [["BK"]]);
  await cardRows(page, "notStarted", [["CD"], ["ES"]]);
  await cardRows(page, "finished", [["DA"]]);
  await cardRows(page, "noLessons", []);
  await cardRows(page, "absent", [["FK", "Raporlu"]]);
  // Week 0 of the two-week roster, Monday only, in teacher list order; absent Fatma's duty
  // is marked, since nobody stands in for her there.
  await cardRows(page, "duty", [
    ["AY", "KOR", "Öğle arası"],
    ["BK", "BAH", "Öğle arası"],
    ["FKGelmedi · yeri boş", "BAH", "Öğle arası"],
  ]);
  expectEqual(await card(page, "duty").locator('tr[data-teacher="FK"] [data-absent-duty="day"]').count(), 1, "the absent teacher's duty is marked");
  expectEqual(await card(page, "duty").locator("[data-absent-duty]").count(), 1, "only hers");
  expectEqual(await card(page, "inClass").locator("[data-count]").textContent(), "1", "the in-class count");
  await page.locator("[data-clock]", { hasText: "10:20 · Pazartesi · 3. ders 10:10–10:50" }).waitFor();
  expectEqual(await page.locator("[data-status]").count(), 0, "nothing to warn about");
  await shots2(page, "monitor-monday");
});

t.check("between periods and after the last: a break, then everybody finished", async ({ server, page }) => {
  await open(page, server, "11:45");
  await seed(page);
  await page.locator("[data-clock]", { hasText: "11:45 · Pazartesi · Ders dışı" }).waitFor();
  // Nobody is in a lesson in a break, a substitute neither: Eda's cover, her whole day,
  // ended at 11:40.
  await cardRows(page, "inClass", []);
  await cardRows(page, "noLessons", []);
  await cardRows(page, "free", [["BK"]]);
  await cardRows(page, "notStarted", [["CD"]]);
  await cardRows(page, "finished", [["AY"], ["DA"], ["ES"]]);
  await open(page, server, "13:30");
  await cardRows(page, "finished", [["AY"], ["BK"], ["CD"], ["DA"], ["ES"]]);
  await cardRows(page, "free", []);
});

t.check("the board in English, and Refresh reads the clock and the data again", async ({ server, page }) => {
  await open(page, server, "10:20", "en");
  await seed(page);
  await page.getByRole("heading", { name: "Monitor" }).waitFor();
  await cardRows(page, "inClass", [["AY", "9-A", "MAT"]]);
  await cardRows(page, "absent", [["FK", "Sick leave"]]);
  await card(page, "duty").locator('tr[data-teacher="FK"]', { hasText: "Absent · post uncovered" }).waitFor();
  await card(page, "duty").getByRole("heading", { name: /Teachers on duty/ }).waitFor();
  await page.locator("[data-clock]", { hasText: "10:20 AM · Monday · Lesson 3 10:10–10:50" }).waitFor();
  await shots2(page, "monitor-en");
  // The clock moved on and a teacher added meanwhile: both show after Refresh.
  await schoolMakers(page, WEEK).teacher("Gül Ay", "GA");
  await page.clock.setFixedTime(new Date(`${TODAY}T11:05:00`));
  await page.getByRole("button", { name: "Refresh" }).click();
  await page.locator("[data-clock]", { hasText: "11:05 AM · Monday · Lesson 4 11:00–11:40" }).waitFor();
  await cardRows(page, "finished", [["AY"], ["DA"]]);
  // Eda is in the lesson she covers now, and so in no other card.
  await cardRows(page, "inClass", [["ES (substitute)", "9-B", "Türkçe"]]);
  await cardRows(page, "noLessons", [["GA"]]);
  await shots2(page, "monitor-substitute-en");
});

t.check("11:05: the substitute in the lesson covered, in one card only; the desk marks the absent teacher's duty", async ({ server, page }) => {
  await open(page, server, "11:05");
  await seed(page);
  await page.locator("[data-clock]", { hasText: "11:05 · Pazartesi · 4. ders 11:00–11:40" }).waitFor();
  await cardRows(page, "inClass", [["ES (vekil)", "9-B", "Türkçe"]]);
  const cards = ["free", "notStarted", "finished", "noLessons", "absent"];
  for (const id of cards) expect(!(await codes(page, id)).flat().includes("ES"), `Eda is not in ${id} as well`);
  await shots2(page, "monitor-substitute");
  for (const [lang, texts] of [
    ["tr", { title: "Gelmeyenin nöbeti", mark: "Gelmedi · yeri boş" }],
    ["en", { title: "Duties of the absent", mark: "Absent · post uncovered" }],
  ]) {
    await page.addInitScript((l) => localStorage.setItem("lang", l), lang);
    await openScreen(page, server, "/substitutions");
    const duties = page.locator("[data-duties]");
    await duties.getByText(texts.title).waitFor();
    await duties.locator("[data-duty-teacher]", { hasText: "Fatma Kılıç" }).locator('[data-absent-duty="day"]', { hasText: texts.mark }).waitFor();
    await page.screenshot({ path: `${shots}/desk-absent-duty-${lang}.png`, fullPage: true, style: "[data-sonner-toaster],[data-card-stack]{display:none}" });
  }
});

// Tuesday: Deniz is absent, and his second period (09:20-10:00) is covered. The lessons a
// substitute covers belong to the day: Ali, who teaches the third period, has begun his
// day at 10:05 when he covered the second; Cem, without lessons on Tuesday, has a day
// still to come at 08:45 when he covers it. Once Cem reports absent himself, the board
// shows him only as absent.
const TUESDAY = "2026-03-17";
t.check("Tuesday: covered periods count in the substitute's day; a substitute who is absent is only absent", async ({ server, page }) => {
  await open(page, server, "10:05", "tr", TUESDAY);
  await seed(page);
  const teachers = await command(page, "list_teachers");
  const id = (code) => teachers.find((x) => x.code === code).id;
  const [absence] = await command(page, "create_teacher_absence", {
    input: { teacher_id: id("DA"), start_date: TUESDAY, end_date: TUESDAY, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null },
  });
  const matB = (await command(page, "get_substitution_day", { date: TUESDAY, today: TUESDAY })).rows.find((r) => r.hour === 101);
  const cover = async (code) => {
    const given = await command(page, "set_substitution", {
      input: { absence_id: absence.id, date: TUESDAY, hour: 101, class_subject_id: matB.class_subject_id, status: "assigned", substitute_teacher_id: id(code), today: TUESDAY },
    });
    expectEqual([given?.status, given?.substitute_teacher_id], ["assigned", id(code)], `${code} covers Deniz's lesson`);
  };
  const absentLater = [];
  try {
    await cover("AY");
    await open(page, server, "10:05", "tr", TUESDAY);
    await cardRows(page, "free", [["AY"]]);
    await cardRows(page, "notStarted", []);
    await namedShotsAtSizes(page, shots, "monitor-covered-earlier");

    await cover("CD");
    await open(page, server, "08:45", "en", TUESDAY);
    await page.getByRole("heading", { name: "Monitor" }).waitFor();
    await cardRows(page, "notStarted", [["AY"], ["CD"]]);
    expect(!(await codes(page, "noLessons")).flat().includes("CD"), "Cem is no teacher without lessons today");
    await namedShotsAtSizes(page, shots, "monitor-covered-later-en");

    const [cem] = await command(page, "create_teacher_absence", {
      input: { teacher_id: id("CD"), start_date: TUESDAY, end_date: TUESDAY, reason: "M", note: null, exclude_dates: [], from_period: null, to_period: null },
    });
    absentLater.push(cem.id);
    for (const [lang, excused, sick] of [
      ["tr", "Mazeretli", "Raporlu"],
      ["en", "Excused", "Sick leave"],
    ]) {
      await open(page, server, "09:30", lang, TUESDAY);
      await cardRows(page, "absent", [["CD", excused], ["DA", sick]]);
      await cardRows(page, "inClass", []);
      for (const other of ["free", "notStarted", "finished", "noLessons"]) expect(!(await codes(page, other)).flat().includes("CD"), `${lang}: Cem is not in ${other}`);
      await namedShotsAtSizes(page, shots, `monitor-substitute-absent-${lang}`);
    }
  } finally {
    for (const done of [...absentLater, absence.id]) await command(page, "delete_teacher_absence", { id: done });
  }
});

// The Monday a week on (week 1 of the roster): Ali is away all day and Cem covers his
// third period; Banu (on leave) and Cem (sick) are away in the fifth period only. The board
// lists them as absent only while that period lasts, and otherwise where their lessons and
// the lesson covered place them, before the first period and after the last too; with
// nobody away at the moment, its absent card does not say that nobody is absent today.
const WEEK_ON = "2026-03-23";
const PARTIAL_MOMENTS = [
  // time, the clock's period, the cards but that of the teachers without lessons (the
  // absent one with the Turkish reason words)
  ["08:00", "Ders dışı", { absent: [["AY", "Mazeretli"]], inClass: [], free: [], notStarted: [["BK"], ["CD"], ["DA"], ["FK"]], finished: [] }],
  ["08:45", "1. ders 08:30–09:10", { absent: [["AY", "Mazeretli"]], inClass: [["BK", "9-A", "TÜR"], ["DA", "9-B", "MAT"]], free: [], notStarted: [["CD"], ["FK"]], finished: [] }],
  ["10:20", "3. ders 10:10–10:50", { absent: [["AY", "Mazeretli"]], inClass: [["CD (vekil)", "9-A", "Matematik"]], free: [["BK"]], notStarted: [["FK"]], finished: [["DA"]] }],
  ["11:45", "Ders dışı", { absent: [["AY", "Mazeretli"]], inClass: [], free: [["BK"], ["CD"]], notStarted: [], finished: [["DA"], ["FK"]] }],
  ["12:00", "5. ders 11:50–12:30", { absent: [["AY", "Mazeretli"], ["BK", "İzinli"], ["CD", "Raporlu"]], inClass: [], free: [], notStarted: [], finished: [["DA"], ["FK"]] }],
  ["12:45", "6. ders 12:40–13:20", { absent: [["AY", "Mazeretli"]], inClass: [["CD", "9-B", "FİZ"]], free: [], notStarted: [], finished: [["BK"], ["DA"], ["FK"]] }],
  ["13:30", "Ders dışı", { absent: [["AY", "Mazeretli"]], inClass: [], free: [], notStarted: [], finished: [["BK"], ["CD"], ["DA"], ["FK"]] }],
];
const ENGLISH_REASONS = { Mazeretli: "Excused", İzinli: "On leave", Raporlu: "Sick leave" };

t.check("absent for some periods: absent only while they last, otherwise placed by the lessons, in both languages", async ({ server, page }) => {
  await open(page, server, "08:00", "tr", WEEK_ON);
  await seed(page);
  const teachers = await command(page, "list_teachers");
  const id = (code) => teachers.find((x) => x.code === code).id;
  const absent = (code, reason, from = null, to = null) =>
    command(page, "create_teacher_absence", {
      input: { teacher_id: id(code), start_date: WEEK_ON, end_date: WEEK_ON, reason, note: null, exclude_dates: [], from_period: from, to_period: to },
    }).then((made) => {
      expect(Array.isArray(made), `${code}'s absence: ${JSON.stringify(made)}`);
      return made[0].id;
    });
  const made = [];
  try {
    made.push(await absent("AY", "M"), await absent("BK", "I", 4, 4), await absent("CD", "R", 4, 4));
    const matA = (await command(page, "get_substitution_day", { date: WEEK_ON, today: WEEK_ON })).rows.find((r) => r.hour === 2);
    const given = await command(page, "set_substitution", {
      input: { absence_id: made[0], date: WEEK_ON, hour: 2, class_subject_id: matA?.class_subject_id, status: "assigned", substitute_teacher_id: id("CD"), today: WEEK_ON },
    });
    expectEqual([given?.status, given?.substitute_teacher_id], ["assigned", id("CD")], "Cem covers Ali's third period");
    for (const lang of ["tr", "en"]) {
      for (const [time, period, cards] of PARTIAL_MOMENTS) {
        await open(page, server, time, lang, WEEK_ON);
        if (lang === "tr") await page.locator("[data-clock]", { hasText: `${time} · Pazartesi · ${period}` }).waitFor();
        for (const [cardId, rows] of Object.entries(cards)) {
          const shown = lang === "tr" ? rows : rows.map((r) => r.map((cell) => ENGLISH_REASONS[cell] ?? cell.replace("(vekil)", "(substitute)")));
          await cardRows(page, cardId, shown).catch(async () => {
            throw new Error(`${lang} at ${time}, the card ${cardId}: ${JSON.stringify(await codes(page, cardId))}, not ${JSON.stringify(shown)}`);
          });
          expectEqual(await card(page, cardId).locator("[data-count]").textContent(), String(rows.length), `${lang} at ${time}: the count of ${cardId}`);
        }
        // Teachers added by the checks before are without lessons too.
        for (const code of ["AY", "BK", "CD"]) expect(!(await codes(page, "noLessons")).flat().includes(code), `${lang} at ${time}: ${code} is no teacher without lessons`);
        if (time === "12:00" || time === "12:45") await namedShotsAtSizes(page, shots, `monitor-partial-${time.replace(":", "")}-${lang}`);
      }
    }
    // Without Ali's absence nobody is away at 08:00, though the day has absences still.
    await command(page, "delete_teacher_absence", { id: made.shift() });
    for (const [lang, none] of [
      ["tr", "Şu anda devamsız öğretmen yok."],
      ["en", "No teacher is absent right now."],
    ]) {
      await open(page, server, "08:00", lang, WEEK_ON);
      await card(page, "absent").locator("[data-empty]", { hasText: none }).waitFor();
      await cardRows(page, "notStarted", [["AY"], ["BK"], ["CD"], ["DA"], ["FK"]]);
      await namedShotsAtSizes(page, shots, `monitor-partial-none-now-${lang}`);
    }
  } finally {
    for (const done of made) await command(page, "delete_teacher_absence", { id: done });
  }
});

t.check("the status line: no timetable in force, missing bell times, a holiday", async ({ server, page }) => {
  await open(page, server, "10:20", "tr", "2025-12-01");
  await seed(page);
  await page.locator('[data-status="no-in-force"]', { hasText: "Bugün kullanımda program yok. Ders Programları sayfasında programa Başlangıç tarihi verin." }).waitFor();
  await page.locator('[data-status="no-in-force"]').getByRole("link", { name: "Ders Programları" }).waitFor();
  await card(page, "duty").getByText("Nöbet çizelgesi yok.").waitFor();

  await command(page, "set_school_period_times", { times: TIMES.map((x) => (x.period === 5 ? { ...x, end_time: null } : x)) });
  await open(page, server);
  await page.locator('[data-status="missing-times"]', { hasText: "Okul ders saatleri eksik; zaman-bazlı listeler kısmi olabilir." }).waitFor();
  // Cem's only lesson has no end time: he is in no card; Eda's cover is still to come.
  await cardRows(page, "notStarted", [["ES"]]);
  expect(!(await codes(page, "free")).flat().includes("CD"), "Cem is nowhere");
  await shots2(page, "monitor-missing-times");
  await command(page, "set_school_period_times", { times: TIMES });

  await command(page, "add_calendar_days", { input: { start_date: TODAY, end_date: TODAY, name: "İdari izin" } });
  await open(page, server);
  await page.getByText("Bugün tatil: İdari izin").waitFor();
  await command(page, "delete_calendar_days", { from: TODAY, to: TODAY });
});

// The board left open follows the desk: an absence recorded meanwhile shows on "Yenile",
// and without a touch at the clock's next tick (30 seconds, by the page's own timer).
// Thursday in Turkish, Friday in English, so that the other checks' days stay as they are.
t.check("the board follows the desk: on Refresh and at the clock's tick, in both languages", async ({ server, page }) => {
  for (const [lang, date, refresh, reasons] of [
    ["tr", "2026-03-19", "Yenile", ["Raporlu", "İzinli"]],
    ["en", "2026-03-20", "Refresh", ["Sick leave", "On leave"]],
  ]) {
    await open(page, server, "10:20", lang, date);
    await seed(page);
    const teachers = await command(page, "list_teachers");
    const id = (code) => teachers.find((x) => x.code === code).id;
    // The day has been read, with nobody absent.
    await card(page, "absent").getByText(lang === "tr" ? "Bugün devamsız öğretmen yok." : "No teacher is absent today.").waitFor();
    const absent = (code, reason) =>
      command(page, "create_teacher_absence", {
        input: { teacher_id: id(code), start_date: date, end_date: date, reason, note: null, exclude_dates: [], from_period: null, to_period: null },
      });
    const [cem] = await absent("CD", "R");
    await page.getByRole("button", { name: refresh }).click();
    await cardRows(page, "absent", [["CD", reasons[0]]]);
    const [deniz] = await absent("DA", "I");
    // No click: the clock's tick reads the day again.
    await cardRows(page, "absent", [["CD", reasons[0]], ["DA", reasons[1]]]);
    await shots2(page, `monitor-follows-desk-${lang}`);
    for (const a of [cem, deniz]) await command(page, "delete_teacher_absence", { id: a.id });
  }
});

// The large school (80 classes, 200 teachers) on the Tuesday after its timetable starts,
// at 10:20, with 20 teachers absent and a roster of ten duties that day: the time from leaving the
// home screen to the desk's lesson rows, and to the board's filled cards, in page time,
// each the first visit (the screen's code loaded then too). Printed, not asserted.
t.check("the large school: the desk and the board open", async ({ context }) => {
  const xdg = mkdtempSync(join(tmpdir(), "orvanta-e2e-large-"));
  const data = join(xdg, "brenu-orvanta");
  mkdirSync(data, { recursive: true });
  const scheduleId = Number(execFileSync(schoolTool, [data], { encoding: "utf8" }).trim());
  const server = await startServer(exe, { xdg });
  const page = await context.newPage();
  const DATE = "2026-09-15";
  try {
    await page.clock.setFixedTime(new Date(`${DATE}T10:20:00`));
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.addInitScript(() => localStorage.setItem("lang", "tr"));
    await openScreen(page, server, "/");
    const { teachers } = await largeSchoolDay(page, {
      date: DATE,
      rosterFrom: "2026-09-14",
      absent: (all) => all.slice(0, 20),
      duties: (all) => all.slice(15, 25).map((teacher) => ({ teacher, day: 1 })),
    });
    const day = await command(page, "get_substitution_day", { date: DATE, today: DATE });
    expect(day.schedule_id === scheduleId && day.rows.length > 0, `the large school's day: ${day.schedule_id} with ${day.rows?.length} rows`);
    // Nothing of the school is cached when the timing starts.
    await page.reload();
    await splashGone(page);
    const timed = (path, selector) =>
      page.evaluate(
        async ([to, sel]) => {
          const start = performance.now();
          window.history.pushState({}, "", `${to}${location.search}`);
          window.dispatchEvent(new PopStateEvent("popstate"));
          await new Promise((done) => {
            const end = performance.now() + 60_000;
            const check = () => (document.querySelector(sel) || performance.now() > end ? done() : requestAnimationFrame(check));
            check();
          });
          return performance.now() - start;
        },
        [path, selector],
      );
    const deskMs = await timed("/substitutions", "[data-row]");
    await timed("/", "[data-page-header]");
    const boardMs = await timed("/monitor", '[data-card="inClass"] tbody tr ~ tr');
    await page.locator('[data-card="duty"] tbody tr').first().waitFor();
    const inClass = await page.locator('[data-card="inClass"] tbody tr').count();
    await page.screenshot({ path: `${shots}/monitor-large-1366.png`, style: "[data-sonner-toaster],[data-card-stack]{display:none}" });
    console.log(
      `        large school (${teachers.length} teachers, 20 absent, ${day.rows.length} lesson rows): ` +
        `the desk opens in ${deskMs.toFixed(0)} ms, the board in ${boardMs.toFixed(0)} ms (${inClass} in class) (target 300 ms each; not asserted)`,
    );
  } finally {
    await page.close();
    await server.stop();
  }
});

await runAgainstProgram(exe, t);
