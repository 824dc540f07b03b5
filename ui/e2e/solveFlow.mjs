// End-to-end checks of the solve flow of a timetable version with the program's own
// engine: a pre-check problem shown in words with solving offered only once it is fixed,
// the partial preview of an overfull school and its apply step, a full solve from the
// button with the time limit set in the solver settings, a solve stopped midway that
// leaves the stored placement (and whose engine ran at low priority), and a gap
// compaction with its gaps before and after. Debian's chromium against `--serve`.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   SCHEDULER_EXE_PATH the engine (default: ../build/engine/scheduler.exe)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, command, drawn, expect, expectEqual, holdableEngine, openScreen, runAgainstProgram, runner, waitUntil, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const engine = process.env.SCHEDULER_EXE_PATH ?? resolve(here, "../../build/engine/scheduler.exe");

const engineRuns = holdableEngine(engine);
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "solve-flow"));

const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const expectToast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text }).first().waitFor({ timeout: HANG_LIMIT });
const dialog = (page, title) => page.getByRole("dialog", { name: title });
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const none = () => ({ homeroom_class_id: null, social_club: null, branch: null });

let school = null;

const saveLesson = (page, klass, subj, teacher, co = []) =>
  command(page, "save_lesson", {
    input: { id: null, class_id: klass.id, subject_id: subj.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teacher.id], classroom_ids: [], co_class_subject_ids: co },
  });

// 5-A and 5-B with Matematik, Türkçe and Fen, one teacher each; 6-A with four hours in
// its week and Matematik over all four, two of them locked empty in the version.
async function seed(page) {
  if (school) return school;
  const c = (name, args) => command(page, name, args);
  await c("update_school_hours", { hours: WEEK });
  const subject = (name, code, weekly_hours, pattern) => c("create_subject", { input: { name, code, weekly_hours, pattern, group_name: null } });
  const mat = await subject("Matematik", "MAT", 4, [2, 2]);
  const trk = await subject("Türkçe", "TRK", 4, [2, 2]);
  const fen = await subject("Fen", "FEN", 2, [2]);
  const ayse = await c("create_teacher", { input: { name: "Ayşe Yılmaz", code: "AY", ...none() } });
  const bora = await c("create_teacher", { input: { name: "Bora Kaya", code: "BK", ...none() } });
  const cem = await c("create_teacher", { input: { name: "Cem Demir", code: "CD", ...none() } });
  const a5 = await c("create_class", { input: { name: "5-A", hours: WEEK } });
  const b5 = await c("create_class", { input: { name: "5-B", hours: WEEK } });
  const a6 = await c("create_class", { input: { name: "6-A", hours: [0, 1, 100, 101] } });
  const lesson = (klass, subj, teacher, co) => saveLesson(page, klass, subj, teacher, co);
  const lessons = {};
  for (const [klass, key] of [[a5, "a5"], [b5, "b5"]]) {
    lessons[`${key}mat`] = await lesson(klass, mat, ayse);
    lessons[`${key}trk`] = await lesson(klass, trk, bora);
    lessons[`${key}fen`] = await lesson(klass, fen, cem);
  }
  lessons.a6mat = await lesson(a6, mat, ayse);
  const version = await c("create_schedule", { input: { name: "Güz Dönemi", effective_from: null, effective_to: null } });
  await c("bulk_set_schedule_class_locks", { scheduleId: version.id, classId: a6.id, hours: [0, 1] });
  school = { mat, trk, fen, teachers: { ayse, bora, cem }, classes: { a5, b5, a6 }, lessons, version };
  return school;
}

// The placed hours of each class row of the version's sheet.
async function placedByClass(page, version) {
  const sheet = await command(page, "get_schedule_sheet", { scheduleId: version.id, entityType: "class" });
  return Object.fromEntries(
    sheet.rows.map((r) => [r.name, Object.entries(r.cells).filter(([, cell]) => cell.kind === "assigned").map(([h, cell]) => `${h}:${cell.subject_code}`).sort()]),
  );
}

async function openVersion(page, server, lang = "tr") {
  const s = await seed(page);
  await page.evaluate((l) => localStorage.setItem("lang", l), lang);
  await openScreen(page, server, `/schedules/${s.version.id}`);
  await page.locator('[data-track="schedule.solve"]').waitFor();
  return s;
}

// `root` narrows the search to a dialog; the label's own locator must come from the page.
const tile = (page, label, root = page) =>
  root.locator("div.rounded-lg", { has: page.getByText(label, { exact: true }) }).locator("div.text-lg");

const t = runner();

t.check("a pre-check problem is worded, what fits is previewed and stored, and the fixed school solves", async ({ server, page, events }) => {
  // The engine's version comes after the pre-check's problems, as on a busy machine: no
  // dialog offers solving anyway before it is known, and then it offers what this engine can do.
  engineRuns.holdVersions(true);
  const blocked = dialog(page, "Bu programın çözümü mümkün değil");
  // The page marks when it has read the pre-check's answer: whatever the answer sets off
  // without waiting for anything else has been drawn by the next task (no time is waited).
  await page.addInitScript(() => {
    const text = Response.prototype.text;
    Response.prototype.text = async function () {
      const body = await text.call(this);
      if (this.url.endsWith("/invoke/precheck_schedule")) window.__precheckRead = true;
      return body;
    };
  });
  let s;
  try {
    await openScreen(page, server, "/schedules");
    s = await openVersion(page, server);
    await page.locator('[data-track="schedule.solve"]').click();
    await page.waitForFunction(() => window.__precheckRead === true, null, { timeout: HANG_LIMIT });
    await drawn(page);
    expect(!(await blocked.getByRole("button", { name: "Yine de Çöz" }).isVisible()), "no forced solve before the engine's version is known");
  } finally {
    engineRuns.holdVersions(false);
  }
  await blocked.waitFor({ timeout: HANG_LIMIT });
  await blocked.locator('[data-testid="precheck-findings"] li', { hasText: "6-A" }).first().waitFor();
  expect(await blocked.getByRole("button", { name: "Yerleşebilenleri Yerleştir" }).isVisible(), "partial placement offered");
  expect(!(await blocked.getByRole("button", { name: "Yine de Çöz" }).isVisible()), "no forced solve with partial placement");
  await shot(page, "precheck-blocked-tr");
  const precheck = await waitUntil(() => events().find((e) => e.eventType === "precheck"), Boolean, "the pre-check usage event");
  expectEqual(precheck?.status, "blocked", "the pre-check usage event");
  expect(precheck.meta.count > 0 && precheck.meta.scope === "full", `meta ${JSON.stringify(precheck.meta)}`);

  // The overfull school: what fits is previewed, and stored only on "Uygula".
  await blocked.getByRole("button", { name: "Yerleşebilenleri Yerleştir" }).click();
  const preview = dialog(page, "Yerleşebilen dersler bulundu");
  await preview.waitFor({ timeout: HANG_LIMIT });
  await preview.locator('[data-testid="partial-missing"] li', { hasText: "6-A" }).first().waitFor();
  await shot(page, "partial-preview-tr");
  expectEqual((await placedByClass(page, s.version))["5-A"], [], "nothing stored before applying");
  await preview.getByRole("button", { name: "Uygula" }).click();
  await expectToast(page, "Yerleşebilen dersler yerleştirildi");
  const stored = await placedByClass(page, s.version);
  expectEqual(stored["5-A"].length, 10, "5-A placed whole");
  expectEqual(stored["6-A"], ["100:MAT", "101:MAT"], "6-A given what fits");

  // The solver settings: 7.4 typed is 7 minutes, sent as 420 seconds.
  await page.locator('[data-track="schedule.solve_menu"]').click();
  await page.getByRole("menuitem", { name: "Çözücü Ayarları" }).click();
  const settings = dialog(page, "Çözücü Ayarları");
  await settings.locator("#solver-minutes").fill("7.4");
  await settings.locator("#solver-minutes").press("Tab");
  expectEqual(await settings.locator("#solver-minutes").inputValue(), "7", "the minutes rounded");
  await settings.getByRole("button", { name: "Kaydet" }).click();
  expectEqual(await page.evaluate(() => localStorage.getItem("solver-time-limit-min")), "7", "the stored limit");

  // Fixed: 6-A's hours unlocked, and "Çöz" solves without a question.
  await command(page, "bulk_set_schedule_class_locks", { scheduleId: s.version.id, classId: s.classes.a6.id, hours: [] });
  const sent = page.waitForRequest((r) => r.url().endsWith("/invoke/solve_schedule"));
  await page.locator('[data-track="schedule.solve"]').click();
  expectEqual(JSON.parse((await sent).postData()).timeLimitSeconds, 420, "the time limit sent");
  await expectToast(page, "Çözüm uygulandı — 24 ders saati yerleşti.");
  await tile(page, "Yerleşen").filter({ hasText: "24" }).waitFor();
  expectEqual(await tile(page, "Yerleşmeyen").innerText(), "0", "nothing unplaced");
  await shot(page, "solved-tr");

  const audit = await command(page, "audit_schedule", { scheduleId: s.version.id });
  if (audit?.summary) {
    await page.locator('[data-track="schedule.solve_menu"]').click();
    await page.getByRole("menuitem", { name: "Denetle" }).click();
    const report = dialog(page, "Program Denetimi");
    await report.locator('[data-testid="audit-report"]').waitFor();
    expectEqual(await tile(page, "Çakışma", report).innerText(), "0", "no conflict in the audit");
    await shot(page, "audit-tr");
    await page.keyboard.press("Escape");
  } else {
    console.log(`        (no audit command in this build: ${audit?.error_code})`);
  }
});

t.check("a solve stopped midway leaves the stored placement, its engine at low priority", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  const s = await seed(page);
  const before = await placedByClass(page, s.version);
  expectEqual(before["5-A"].length, 10, "a placement to keep");
  await openVersion(page, server, "en");
  engineRuns.hold();
  try {
    await page.locator('[data-track="schedule.solve"]').click();
    const stop = page.locator('[data-track="schedule.cancel"]');
    await stop.waitFor();
    // Stopped once the solve's own engine run is held, not its version probe.
    expectEqual(await engineRuns.held(), 10, "the engine's niceness");
    await shot(page, "solving-en");
    await stop.click();
    await expectToast(page, "Solve stopped.");
    await page.locator('[data-track="schedule.solve"]').waitFor();
  } finally {
    engineRuns.release();
  }
  const after = await placedByClass(page, s.version);
  expectEqual(after, before, "the placement after the stop");
  await shot(page, "stopped-en");
});

t.check("gap compaction shows the teachers' gaps before and after, and applies", async ({ server, page }) => {
  await openScreen(page, server, "/schedules");
  const s = await seed(page);
  // Ayşe teaches 6-A at the first two hours of Monday and Tuesday and 5-A at the last two:
  // two empty hours between them on both days.
  const all = await command(page, "list_lessons", { classId: null });
  const hours = {
    [s.lessons.a6mat.id]: [[0, 1], [100, 101]],
    [s.lessons.a5mat.id]: [[4, 5], [104, 105]],
    [s.lessons.a5trk.id]: [[200, 201], [300, 301]],
    [s.lessons.a5fen.id]: [[400, 401]],
    [s.lessons.b5mat.id]: [[202, 203], [302, 303]],
    [s.lessons.b5trk.id]: [[0, 1], [100, 101]],
    [s.lessons.b5fen.id]: [[402, 403]],
  };
  const lessons = all
    .filter((l) => hours[l.id])
    .map((l) => ({
      class_lesson_id: l.id,
      class_id: l.class_id,
      lesson_id: l.subject_id,
      teacher_id: l.teachers[0]?.id ?? null,
      classroom_id: null,
      teacher_ids: l.teachers.map((x) => x.id),
      classroom_ids: [],
      duration: l.weekly_hours,
      lesson_hours: hours[l.id],
    }));
  const written = await command(page, "apply_solve_output", { scheduleId: s.version.id, lessons });
  expectEqual(written, 24, "the gapped placement written");

  await openVersion(page, server, "en");
  await page.locator('[data-track="schedule.solve_menu"]').click();
  await page.getByRole("menuitem", { name: "Reduce Teacher Gaps" }).click();
  const result = dialog(page, "Teacher gaps can be reduced");
  await result.waitFor({ timeout: HANG_LIMIT });
  const body = await result.innerText();
  expect(/from 4 to \d+ hours/.test(body), `gaps before and after: ${body}`);
  await shot(page, "compact-en");
  await result.getByRole("button", { name: "Apply" }).click();
  await expectToast(page, "Teacher gaps reduced");
  const after = await placedByClass(page, s.version);
  expectEqual(after["5-A"].length + after["5-B"].length + after["6-A"].length, 24, "every hour still placed");

  // The same dialog in Turkish on a school without gaps: only the toast.
  await openVersion(page, server, "tr");
  await page.locator('[data-track="schedule.solve_menu"]').click();
  await page.getByRole("menuitem", { name: "Öğretmen Boşluklarını Azalt" }).click();
  await expectToast(page, "Öğretmenlerin gün içinde boşluğu yok");
  await shot(page, "compact-no-gaps-tr");
});

await runAgainstProgram(exe, t);
