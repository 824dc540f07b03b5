// End-to-end checks, in Debian's chromium against the real program (`--serve`) on a
// temporary data folder, of what the substitution desk and the calendar say, at 1366 and
// 800 px, in Turkish and in English: a day the lock of its month's timesheet covers says
// so and asks before an absence or a choice is changed, where the days after it do not;
// the timesheet's lock and the desk's dialogs write their days one way; an absence of one
// lesson names that lesson alone, a fill with nothing to fill says so, the periods' "to"
// word stays on one line, and the calendar's subtitle and a long holiday's name show whole.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { absenceOn as absence, schoolMakers, WEEK_OF_EIGHT as WEEK } from "./smallSchool.mjs";
import { artifactsDir, command, expect, expectEqual, expectToast, namedShotsAtSizes, openOnDay, runAgainstProgram, runner } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "desk"));

const MONDAY = "2026-03-16";
const TUESDAY = "2026-03-17";
const SIZES = [
  [1366, 768],
  [800, 640],
];
const LONG_HOLIDAY = "Bahar şenlikleri ve öğretmenlerin mesleki çalışma haftası (il milli eğitim müdürlüğü kararıyla)";

// Banu teaches 9-B on Monday and Tuesday, periods 1-2 and 5; Cem teaches nothing.
let school = null;
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
  const mat = await subject("Matematik", "MAT", 6);
  const [banu, cem] = [await teacher("Banu Kara", "BK"), await teacher("Cem Koç", "CK")];
  const b9 = await klass("9-B");
  const matB9 = await lesson(b9, mat.id, [banu.id]);
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [0, 1, 4, 100, 101, 104].map((hour) => ({ class_subject_id: matB9.id, hour }));
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.code, `placing the lessons: ${JSON.stringify(placed)}`);
  school = { banu, cem };
  return school;
}

const TEXTS = {
  tr: {
    add: "Devamsızlık ekle",
    locked: "Mart 2026 puantajı kilitli: bu günde yapılan değişiklikler o puantaja artık yansımaz.",
    go: "Yine de değiştir",
    cancel: "Vazgeç",
    noSub: "Boş geçecek",
    fill: "Günü doldur",
    nothing: "Vekil bekleyen ders yoktu; atanacak bir şey kalmamıştı.",
    only: "Yalnız belirli dersler",
    suffix: "ders arası",
    lesson5: "5. ders",
    chips: ["16.03", "17.03"],
    end: "17.03.2026",
    endLabel: "Bitiş",
    lockedOn: (day) => `${day.slice(8, 10)}.${day.slice(5, 7)}.${day.slice(0, 4)} tarihinde kilitlendi`,
  },
  en: {
    add: "Add absence",
    locked: "The timesheet of March 2026 is locked: changes made on this day no longer reach it.",
    go: "Change anyway",
    cancel: "Cancel",
    noSub: "No substitute",
    fill: "Fill the day",
    nothing: "No lesson was waiting for a substitute; there was nothing to fill.",
    only: "Only some lessons",
    suffix: "lessons",
    lesson5: "Lesson 5",
    chips: ["03/16", "03/17"],
    end: "03/17/2026",
    endLabel: "End",
    lockedOn: (day) => `locked on ${day.slice(5, 7)}/${day.slice(8, 10)}/${day.slice(0, 4)}`,
  },
};

const t = runner();

t.check("a day of a locked timesheet says so and asks before a change; the days after it do not", async ({ server, page }) => {
  await openOnDay(page, server, "/substitutions", { day: MONDAY, time: "07:30" });
  const s = await seed(page);
  await command(page, "create_teacher_absence", absence(s.banu, MONDAY));
  const lock = await command(page, "lock_puantaj_month", { month: "2026-03", today: MONDAY });
  expectEqual(lock?.lock?.locked_through, MONDAY, "March locked through Monday");
  for (const lang of ["en", "tr"]) {
    const w = TEXTS[lang];
    // The timesheet's lock writes its day as the dialogs do.
    await openOnDay(page, server, "/puantaj", { day: MONDAY, time: "07:30", lang });
    await page.locator('[data-banner="locked"]', { hasText: w.lockedOn(lock.lock.created_at.slice(0, 10)) }).waitFor();

    await openOnDay(page, server, "/substitutions", { day: MONDAY, time: "07:30", lang });
    await page.locator('[data-row="0"][data-status="pending"]').waitFor();
    for (const [width, height] of SIZES) {
      await page.setViewportSize({ width, height });
      await page.locator('[data-banner="timesheet-locked"]', { hasText: w.locked }).waitFor();
    }
    await page.setViewportSize({ width: 1366, height: 768 });
    await namedShotsAtSizes(page, shots, `locked-day-${lang}`);

    // A choice: asked, and nothing changes when the user draws back.
    await page.locator('[data-row="0"]').getByRole("button", { name: w.noSub, exact: true }).click();
    const ask = page.getByRole("dialog");
    await ask.getByText(w.locked).waitFor();
    await namedShotsAtSizes(page, shots, `locked-day-ask-${lang}`);
    await ask.getByRole("button", { name: w.cancel, exact: true }).click();
    await ask.waitFor({ state: "detached" });
    expectEqual(await page.locator('[data-row="0"]').getAttribute("data-status"), "pending", `${lang}: the choice not made`);
    // An absence: asked, then changed on purpose.
    await page.getByRole("button", { name: w.add }).click();
    await ask.getByText(w.locked).waitFor();
    await ask.getByRole("button", { name: w.go }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").waitFor();
    // Its days written as the timesheet's.
    await dialog.locator("select").selectOption(String(s.cem.id));
    await dialog.getByLabel(w.endLabel).fill(w.end);
    const chips = await dialog.locator("[data-day-toggle]").evaluateAll((els) => els.map((e) => e.innerText.split("\n")[0]));
    expectEqual(chips, w.chips, `${lang}: the days of the dialog`);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });

    // Tuesday is no day of the lock: nothing said, nothing asked.
    await page.getByRole("button", { name: lang === "tr" ? "Sonraki gün" : "Next day" }).click();
    await page.locator(`[data-shown-date="${TUESDAY}"]`).waitFor();
    await page.getByRole("button", { name: w.add }).click();
    await page.getByRole("dialog").locator("select").waitFor();
    expectEqual(await page.locator('[data-banner="timesheet-locked"]').count(), 0, `${lang}: no word on a day after the lock`);
    await page.keyboard.press("Escape");
  }
  await command(page, "unlock_puantaj_month", { month: "2026-03" });
});

t.check("a lesson alone, a fill with nothing to fill and the periods' line read whole", async ({ server, page }) => {
  await openOnDay(page, server, "/substitutions", { day: TUESDAY, time: "07:30" });
  const s = await seed(page);
  const [one] = await command(page, "create_teacher_absence", absence(s.banu, TUESDAY, { from_period: 4, to_period: 4 }));
  const day = await command(page, "get_substitution_day", { date: TUESDAY, today: TUESDAY });
  const row = day.rows.find((r) => r.absence_id === one.id);
  await command(page, "set_substitution", {
    input: { absence_id: one.id, date: TUESDAY, hour: row.hour, class_subject_id: row.class_subject_id, status: "no_sub", substitute_teacher_id: null, today: TUESDAY },
  });
  for (const lang of ["en", "tr"]) {
    const w = TEXTS[lang];
    await openOnDay(page, server, `/substitutions?date=${TUESDAY}`, { day: TUESDAY, time: "07:30", lang });
    const card = page.locator(`[data-absence="${one.id}"]`);
    await card.getByText(w.lesson5, { exact: false }).waitFor();
    expect(!/5-5/.test(await card.innerText()), `${lang}: one lesson named once: ${await card.innerText()}`);
    await page.locator(`[data-row="104"][data-status="no_sub"]`).waitFor();
    await page.getByRole("button", { name: w.fill }).click();
    await expectToast(page, w.nothing);

    await page.getByRole("button", { name: w.add }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").selectOption(String(s.cem.id));
    await dialog.getByText(w.only).click();
    const suffix = dialog.getByText(w.suffix, { exact: true });
    for (const [width, height] of SIZES) {
      await page.setViewportSize({ width, height });
      const lines = await suffix.evaluate((el) => el.getClientRects().length);
      expectEqual(lines, 1, `${lang}: "${w.suffix}" on one line at ${width} px`);
    }
    await page.setViewportSize({ width: 1366, height: 768 });
    await namedShotsAtSizes(page, shots, `absence-periods-${lang}`);
    await page.keyboard.press("Escape");
  }
});

t.check("the calendar's subtitle and a long holiday's name show whole", async ({ server, page }) => {
  await openOnDay(page, server, "/calendar", { day: MONDAY });
  await command(page, "add_calendar_days", { input: { start_date: "2026-04-20", end_date: "2026-04-24", name: LONG_HOLIDAY } });
  for (const lang of ["en", "tr"]) {
    await openOnDay(page, server, "/calendar", { day: MONDAY, lang });
    const name = page.locator('[data-run="2026-04-20"] .font-medium').first();
    await name.waitFor();
    for (const [width, height] of SIZES) {
      await page.setViewportSize({ width, height });
      const whole = (el) => el.scrollWidth <= el.clientWidth + 0.5 && getComputedStyle(el).textOverflow !== "ellipsis";
      expect(await page.locator("[data-page-header] p").first().evaluate(whole), `${lang}: the subtitle whole at ${width} px`);
      expect(await name.evaluate(whole), `${lang}: the holiday's name whole at ${width} px`);
      expectEqual(await name.innerText(), LONG_HOLIDAY, `${lang}: the name in the list`);
      expectEqual(await name.getAttribute("title"), LONG_HOLIDAY, `${lang}: the name on hover`);
    }
    await page.setViewportSize({ width: 1366, height: 768 });
    await namedShotsAtSizes(page, shots, `calendar-long-names-${lang}`);
  }
});

await runAgainstProgram(exe, t);
