// End-to-end checks, in Debian's chromium against the real program (`--serve`) on a
// temporary data folder, of what the desk does with the page's clock on Monday 16 March
// 2026: an absence recorded in the afternoon starts at the period in progress, its warning
// counts only the lessons still to come and not those a first absence of the teacher made
// wait, the lessons he gave in the morning stay his and the fill leaves those already
// over; and deleting an absence says which lessons do not get their substitute back, as he
// was given another lesson at the same hour meanwhile. In Turkish and in English.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { absenceOn as absence, schoolMakers, WEEK_OF_EIGHT as WEEK } from "./smallSchool.mjs";
import { artifactsDir, command, expect, expectEqual, expectToast, namedShotsAtSizes, openOnDay, runAgainstProgram, runner } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"));

const MONDAY = "2026-03-16";
const TUESDAY = "2026-03-17";
// Eight periods a day; the program's default bells: period 7 (index 6) from 13:00 to 13:40.

let school = null;
// Banu teaches 10-A on Monday in periods 1-2 and 8; Cem teaches 9-B on Monday in period 3;
// Ali teaches 9-A on Tuesday in periods 2-3 and Sena 9-B on Tuesday in period 2; Eda
// teaches nothing. Banu is absent on Monday: Cem covers her morning lesson and her last.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
  const [mat, fiz] = [await subject("Matematik", "MAT", 5), await subject("Fizik", "FIZ", 3)];
  const [ali, banu, cem, sena, eda] = [
    await teacher("Ali Yılmaz", "AY"),
    await teacher("Banu Kara", "BK"),
    await teacher("Cem Koç", "CK"),
    await teacher("Sena Kurt", "SK"),
    await teacher("Eda Su", "ES"),
  ];
  const [a9, b9, a10] = [await klass("9-A"), await klass("9-B"), await klass("10-A")];
  const [matA10, fizB9, matA9, fizB9s] = [await lesson(a10, mat.id, [banu.id]), await lesson(b9, fiz.id, [cem.id]), await lesson(a9, mat.id, [ali.id]), await lesson(b9, mat.id, [sena.id])];
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [
    [matA10, 0],
    [matA10, 1],
    [matA10, 7],
    [fizB9, 2],
    [matA9, 101],
    [matA9, 102],
    [fizB9s, 101],
  ].map(([cs, hour]) => ({ class_subject_id: cs.id, hour }));
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.code, `placing the lessons: ${JSON.stringify(placed)}`);
  const [banuAway] = await command(page, "create_teacher_absence", absence(banu, MONDAY));
  for (const hour of [0, 7]) {
    const given = await command(page, "set_substitution", {
      input: { absence_id: banuAway.id, date: MONDAY, hour, class_subject_id: matA10.id, status: "assigned", substitute_teacher_id: cem.id, today: MONDAY },
    });
    expectEqual(given?.substitute_label, "Cem Koç", `Cem covers Banu's lesson at ${hour}`);
  }
  school = { ali, banu, cem, sena, eda, matA9, fizB9s };
  return school;
}

const t = runner();

t.check("an absence recorded in the afternoon: its range, its warning, the morning kept, the fill", async ({ server, page }) => {
  // Before the day begins, and on another day, the dialog offers the whole day.
  for (const [day, time] of [
    [MONDAY, "07:30"],
    [TUESDAY, "13:30"],
  ]) {
    await openOnDay(page, server, `/substitutions?date=${MONDAY}`, { day, time });
    await seed(page);
    await page.getByRole("button", { name: "Devamsızlık ekle" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.getByText("Yalnız belirli dersler").waitFor();
    expect(!(await dialog.getByRole("checkbox").isChecked()), `${day} ${time}: the whole day`);
    await page.keyboard.press("Escape");
  }
  const s = school;

  const dialogAt = async (lang, addLabel) => {
    await openOnDay(page, server, "/substitutions", { day: MONDAY, time: "13:30", lang });
    await page.locator('[data-row="7"][data-status="assigned"]').waitFor();
    await page.getByRole("button", { name: addLabel }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").selectOption(String(s.cem.id));
    return dialog;
  };
  let dialog = await dialogAt("en", "Add absence");
  expect(await dialog.getByRole("checkbox").isChecked(), "en: only some periods");
  expectEqual([await dialog.getByLabel("First lesson").inputValue(), await dialog.getByLabel("Last lesson").inputValue()], ["7", "8"], "en: from the period in progress");
  await dialog.locator("[data-held-warning]", { hasText: "CK covers 1 lesson today as substitute: it will wait for a new substitute" }).waitFor();
  await namedShotsAtSizes(page, shots, "absence-from-now-en");
  await page.keyboard.press("Escape");

  dialog = await dialogAt("tr", "Devamsızlık ekle");
  expectEqual([await dialog.getByLabel("İlk ders").inputValue(), await dialog.getByLabel("Son ders").inputValue()], ["7", "8"], "tr: from the period in progress");
  await dialog.locator("[data-held-warning]", { hasText: "CK bugün 1 derste vekil: bu ders yeniden vekil bekleyecek" }).waitFor();
  await namedShotsAtSizes(page, shots, "absence-from-now");
  // The whole day: the morning's lesson is over, so the warning still counts one.
  await dialog.getByText("Yalnız belirli dersler").click();
  await dialog.locator("[data-held-warning]", { hasText: "CK bugün 1 derste vekil: bu ders yeniden vekil bekleyecek" }).waitFor();
  await dialog.getByRole("button", { name: "Oluştur" }).click();
  await dialog.waitFor({ state: "detached" });

  // The morning's lesson keeps Cem, the last one waits; his own period 3 waits too.
  await page.locator('[data-row="7"][data-status="pending"]').waitFor();
  await page.locator('[data-row="0"][data-status="assigned"]').getByText("Cem Koç").waitFor();
  const stored = await command(page, "get_substitution_day", { date: MONDAY, today: MONDAY });
  expectEqual(stored.month_counts.find((m) => m.teacher_id === s.cem.id)?.count, 1, "Cem is counted the lesson he gave");

  // A second absence of his on the day: nothing more is lost, and it is refused.
  await page.getByRole("button", { name: "Devamsızlık ekle" }).click();
  dialog = page.getByRole("dialog");
  await dialog.locator("select").selectOption(String(s.cem.id));
  await dialog.getByText("Yalnız belirli dersler").click();
  await dialog.getByRole("button", { name: "Oluştur" }).click();
  await expectToast(page, "Bu öğretmenin bu tarihlerde zaten bir devamsızlık kaydı var.");
  expectEqual(await dialog.locator("[data-held-warning]").count(), 0, "the lesson his first absence made wait is not counted again");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });

  // The fill gives the last lesson a substitute and leaves Cem's period 3, already over.
  await page.getByRole("button", { name: "Günü doldur" }).click();
  await expectToast(page, "1 derse vekil atandı.");
  await page.locator('[data-row="7"][data-status="assigned"]').waitFor();
  await page.locator('[data-row="2"][data-status="pending"]').waitFor();
  await page.locator('[data-row="0"][data-status="assigned"]').getByText("Cem Koç").waitFor();
});

// Tuesday: Eda takes Ali's periods 2-3, then is absent in period 3 only; free in period 2,
// she is given Sena's lesson there. Deleting her absence says Ali's lesson stays waiting.
t.check("deleting an absence says which lessons do not get their substitute back", async ({ server, page }) => {
  await openOnDay(page, server, `/substitutions?date=${TUESDAY}`, { day: MONDAY, time: "07:30" });
  const s = await seed(page);
  const [ali] = await command(page, "create_teacher_absence", absence(s.ali, TUESDAY));
  const [sena] = await command(page, "create_teacher_absence", absence(s.sena, TUESDAY));
  const decide = (absence_id, class_subject_id) =>
    command(page, "set_substitution", { input: { absence_id, date: TUESDAY, hour: 101, class_subject_id, status: "assigned", substitute_teacher_id: s.eda.id, today: MONDAY } });
  expectEqual((await decide(ali.id, s.matA9.id))?.status, "assigned", "Eda takes Ali's lesson");
  await command(page, "create_teacher_absence", absence(s.eda, TUESDAY, { from_period: 2, to_period: 2 }));
  expectEqual((await decide(sena.id, s.fizB9s.id))?.status, "assigned", "Eda, free in period 2, takes Sena's");

  for (const [lang, text, confirm] of [
    ["en", "1 lesson does not get its substitute back: the teacher was given another lesson at that hour. It will wait for a new substitute.", "Delete"],
    ["tr", "1 derste vekil geri gelmeyecek: öğretmen o saatte başka bir derse vekil verildi. Bu ders yeniden vekil bekleyecek.", "Sil"],
  ]) {
    await openOnDay(page, server, `/substitutions?date=${TUESDAY}`, { day: MONDAY, time: "07:30", lang });
    const card = page.locator("[data-absence]", { hasText: "Eda Su" });
    await card.getByRole("button", { name: lang === "en" ? "Delete: Eda Su" : "Sil: Eda Su" }).click();
    const asked = page.getByRole("alertdialog");
    await asked.locator("[data-clash-warning]", { hasText: text }).waitFor();
    await namedShotsAtSizes(page, shots, `absence-delete-clash-${lang}`);
    if (lang === "en") {
      await page.keyboard.press("Escape");
      continue;
    }
    await asked.getByRole("button", { name: confirm }).click();
  }
  await expectToast(page, "Devamsızlık silindi.");
  const after = await command(page, "get_substitution_day", { date: TUESDAY, today: MONDAY });
  const rowOf = (id) => after.rows.find((r) => r.absence_id === id);
  expectEqual([rowOf(ali.id)?.status, rowOf(ali.id)?.substitute_teacher_id], ["pending", null], "Ali's lesson waits");
  expectEqual([rowOf(sena.id)?.status, rowOf(sena.id)?.substitute_teacher_id], ["assigned", s.eda.id], "Sena's lesson keeps Eda");
  await page.locator('[data-row="101"][data-status="pending"]').waitFor();
});

await runAgainstProgram(exe, t);
