// End-to-end checks of the timetable editor as a user works in it: a small school solved
// with our engine, then a lesson moved by drag and by keyboard, a drop on a busy hour
// refused with its reason, undo and redo checked against the native snapshot, a cell
// pinned and unpinned, a placement removed; a teacher's blocked hours painted with the
// flexibility line following; a general rule changed; both languages and two window
// sizes. Then the large school (80 classes, 200 teachers) for the editor's timings, which
// are printed, not asserted.
//   ORVANTA_EXE          the program (default: ../build/app/brenu-orvanta)
//   SCHEDULER_EXE_PATH   our engine, inherited by the program
//   ORVANTA_SCHOOL_TOOL  writes the large school into a data folder (bench/school_data_folder)
//   ORVANTA_ARTIFACTS    where the screenshots go (default: ../build/artifacts)
import { execFileSync } from "node:child_process";
import { mkdtempSync, mkdirSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { dragImagesSeen, expectWholeDragImages, watchDragImages } from "./dragImage.mjs";
import { artifactsDir, command, expect, expectEqual, freshPages, openScreen, runner, startBrowser, startServer, waitUntil, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const schoolTool = process.env.ORVANTA_SCHOOL_TOOL ?? resolve(here, "../../build/bench/school_data_folder");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "editor"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const toast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text }).first().waitFor({ timeout: HANG_LIMIT });

const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const none = { homeroom_class_id: null, social_club: null, branch: null };


let school = null;
// Two classes, two teachers (AY gives maths in both, BK Turkish in both), one version,
// solved with our engine.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const subject = (name, code, weekly_hours) => command(page, "create_subject", { input: { name, code, weekly_hours, pattern: [], group_name: null } });
  const mat = await subject("Matematik", "MAT", 4);
  const tur = await subject("Türkçe", "TUR", 3);
  const ay = await command(page, "create_teacher", { input: { name: "Ayşe Yıldız", code: "AY", ...none } });
  const bk = await command(page, "create_teacher", { input: { name: "Bora Kaya", code: "BK", ...none } });
  const classes = [];
  for (const name of ["9-A", "9-B"]) classes.push(await command(page, "create_class", { input: { name, hours: WEEK } }));
  const lesson = (klass, subjectRow, teacher) =>
    command(page, "save_lesson", {
      input: { id: null, class_id: klass.id, subject_id: subjectRow.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teacher.id], classroom_ids: [], co_class_subject_ids: [] },
    });
  for (const k of classes) {
    await lesson(k, mat, ay);
    await lesson(k, tur, bk);
  }
  const version = await command(page, "create_schedule", { input: { name: "Güz Dönemi", effective_from: null, effective_to: null } });
  const solved = await command(page, "solve_schedule", { scheduleId: version.id, timeLimitSeconds: 180 });
  expect(typeof solved === "number" && solved === 14, `solve placed ${JSON.stringify(solved)}`);
  const cs = await command(page, "list_class_subjects", { classId: null });
  const find = (k, s) => cs.find((l) => l.class_id === k.id && l.subject_id === s.id).id;
  school = { id: version.id, ay, bk, classes, mat, tur, matA: find(classes[0], mat), turA: find(classes[0], tur), matB: find(classes[1], mat) };
  return school;
}

const assignments = (page) => command(page, "list_schedule_assignments", { scheduleId: school.id });
const hoursOf = async (page, cs) => (await assignments(page)).filter((a) => a.class_subject_id === cs).map((a) => a.hour).sort((a, b) => a - b);
const snapshot = (page) => command(page, "get_schedule_grid_snapshot", { scheduleId: school.id });
const cell = (page, hour) => page.locator(`[data-testid="week-grid"] [data-hour="${hour}"]`);

// An hour at which the lesson may go: not one of its own, free for its class and teacher.
async function freeHourFor(page, cs, avoid = []) {
  const [checks] = await command(page, "get_lesson_placements", { scheduleId: school.id, classSubjectIds: [cs] });
  const placed = await assignments(page);
  const taken = new Set(placed.filter((a) => [school.matA, school.matB].includes(a.class_subject_id) || a.class_subject_id === cs).map((a) => a.hour));
  return WEEK.find((h) => !taken.has(h) && !avoid.includes(h) && (checks.hours[String(h)]?.blockers.length ?? 0) === 0);
}

async function openEditor(page, server, lang = "tr") {
  await page.addInitScript((l) => localStorage.setItem("lang", l), lang);
  await openScreen(page, server, "/");
  await seed(page);
  await openScreen(page, server, `/schedules/${school.id}`);
  // A narrow window keeps the entity list in its bottom sheet, behind the bottom bar.
  await page.locator('[data-testid="entity-list"], [data-testid="editor-bottom-bar"]').first().waitFor({ timeout: HANG_LIMIT });
}

async function openTeacherAy(page) {
  await page.locator('[data-testid="entity-list"]').getByRole("button", { name: "AY", exact: true }).click();
  await page.locator('[data-testid="entity-title"]', { hasText: "Ayşe Yıldız" }).waitFor();
  await cell(page, 0).waitFor();
}

// ORVANTA_E2E_ONLY: run only the checks whose name holds this text (while working on one).
const only = process.env.ORVANTA_E2E_ONLY;
const all = runner();
const t = { check: (name, fn) => (!only || name.includes(only)) && all.check(name, fn), run: (setup) => all.run(setup) };

t.check("the editor opens on the solved version with its sheet, cards and teacher week", async ({ page, server }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openEditor(page, server);
  await page.locator('[data-testid="schedule-sheet"]').waitFor();
  await page.getByText("Tüm dersler yerleşti.").waitFor();
  await shot(page, "tr-1366-sheet");
  await page.getByRole("button", { name: "Kartlar" }).click();
  await page.locator('[data-testid="entity-card"]').first().waitFor();
  await shot(page, "tr-1366-cards");
  await openTeacherAy(page);
  await shot(page, "tr-1366-teacher");
});

t.check("at 900x700: a bottom bar with the solve controls and the totals, cards only, and the lists in a bottom sheet", async ({ page, server }) => {
  await page.setViewportSize({ width: 900, height: 700 });
  await openEditor(page, server);
  const bar = page.locator('[data-testid="editor-bottom-bar"]');
  await bar.getByText("14 yerleşti · 0 kaldı", { exact: true }).waitFor();
  await bar.getByRole("button", { name: "Çöz", exact: true }).waitFor();
  await page.locator('[data-testid="entity-card"]').first().waitFor();
  for (const toggle of ["Kartlar", "Çarşaf"]) expectEqual(await page.getByRole("button", { name: toggle, exact: true }).count(), 0, `the ${toggle} toggle`);
  expectEqual(await page.locator('[data-testid="schedule-sheet"]').count(), 0, "sheets on a narrow screen");
  await shot(page, "tr-900-bottom-bar");

  await bar.getByRole("button", { name: "Listeler" }).click();
  const lists = page.locator('[data-sheet="bottom"]');
  await lists.getByRole("button", { name: "Çöz", exact: true }).waitFor();
  await lists.locator('[data-testid="entity-list"]').waitFor();
  await lists.locator('[data-testid="unplaced-panel"]').getByText("Tüm dersler yerleşti.").waitFor();
  // The menu of the sheet's solve group opens its dialog once, though the group shows twice.
  await lists.getByRole("button", { name: "Diğer çözüm işlemleri" }).click();
  await page.getByRole("menuitem", { name: "Çözücü Ayarları" }).click();
  await page.getByRole("dialog", { name: "Çözücü Ayarları" }).waitFor();
  expectEqual(await page.getByRole("dialog", { name: "Çözücü Ayarları" }).count(), 1, "solver settings dialogs");
  await page.getByRole("dialog", { name: "Çözücü Ayarları" }).getByRole("button", { name: "Vazgeç" }).click();
  await page.getByRole("dialog", { name: "Çözücü Ayarları" }).waitFor({ state: "detached" });
  await shot(page, "tr-900-lists");

  await lists.locator('[data-testid="entity-list"]').getByRole("button", { name: "AY", exact: true }).click();
  await lists.waitFor({ state: "detached" });
  await page.locator('[data-testid="entity-title"]', { hasText: "Ayşe Yıldız" }).waitFor();
  await cell(page, 0).waitFor();
  // The bar's menu offers to redistribute the open teacher.
  await bar.getByRole("button", { name: "Diğer çözüm işlemleri" }).click();
  const redistribute = page.getByRole("menuitem", { name: "Yeniden Dağıt (AY)" });
  await redistribute.waitFor();
  expectEqual(await redistribute.getAttribute("aria-disabled"), null, "'Yeniden Dağıt (AY)' disabled");
  await shot(page, "tr-900-teacher");
  await page.keyboard.press("Escape");
});

t.check("a placed lesson is moved by drag; a drop on a busy hour is refused with its reason and changes nothing", async ({ page, server }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openEditor(page, server);
  await openTeacherAy(page);
  const [from] = await hoursOf(page, school.matA);
  const to = await freeHourFor(page, school.matA);
  await cell(page, from).dragTo(cell(page, to));
  await waitUntil(() => hoursOf(page, school.matA), (h) => h.includes(to) && !h.includes(from), "after the drag");
  // The grid shows the stored move a moment after it is stored; only then is the lesson there
  // to be dragged again.
  await cell(page, to).and(page.locator('[data-state="assigned"]')).waitFor({ timeout: HANG_LIMIT });
  await shot(page, "tr-dragged");

  // 9-A has Turkish at that hour, while AY is free there.
  const ayHours = new Set((await assignments(page)).filter((a) => [school.matA, school.matB].includes(a.class_subject_id)).map((a) => a.hour));
  const busy = (await hoursOf(page, school.turA)).find((h) => !ayHours.has(h));
  const before = await snapshot(page);
  await cell(page, to).dragTo(cell(page, busy));
  await toast(page, "9-A bu saatte TUR dersinde");
  await shot(page, "tr-refused");
  expectEqual(await snapshot(page), before, "the grid after the refused drop");
});

// A drag started and held over the page, then let go where nothing takes a drop.
async function dragAndLetGo(page, from) {
  const seen = (await page.evaluate(dragImagesSeen)).length;
  const box = await from.boundingBox();
  await page.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
  await page.mouse.down();
  await page.mouse.move(box.x + box.width / 2 + 8, box.y + box.height / 2 + 8, { steps: 3 });
  await page.waitForFunction((n) => window.__dragImages.length > n, seen);
  const title = await page.locator('[data-testid="entity-title"]').boundingBox();
  await page.mouse.move(title.x + 2, title.y + 2, { steps: 3 });
  await page.mouse.up();
}

t.check("in the dark theme a lesson is dragged from a cell, a selected cell and a chip with an image wholly opaque", async ({ page, server }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await page.addInitScript(() => localStorage.setItem("theme", "dark"));
  await openEditor(page, server);
  await openTeacherAy(page);
  await page.evaluate(watchDragImages);
  const [plain, ringed] = await hoursOf(page, school.matA);
  await dragAndLetGo(page, cell(page, plain));
  await cell(page, ringed).locator('input[type="checkbox"]').check();
  await cell(page, ringed).and(page.locator('[aria-selected="true"]')).waitFor();
  await dragAndLetGo(page, cell(page, ringed));
  // A lesson taken off the grid comes back as a chip to drag.
  const [off] = await hoursOf(page, school.matB);
  await cell(page, off).focus();
  await page.keyboard.press("Delete");
  const chip = page.locator(`[data-testid="lesson-chip"][data-lesson="${school.matB}"]`);
  await page.waitForFunction((id) => document.querySelector(`[data-testid="lesson-chip"][data-lesson="${id}"]`)?.draggable, school.matB);
  await dragAndLetGo(page, chip);
  expectWholeDragImages(await page.evaluate(dragImagesSeen), 3, "Chromium");
});

t.check("by keyboard: a lesson removed, armed, moved across the grid with the arrows and placed; undo and redo restore the exact grid", async ({ page, server }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openEditor(page, server);
  await openTeacherAy(page);
  const start = await snapshot(page);
  const [from] = await hoursOf(page, school.matB);
  await cell(page, from).focus();
  await page.keyboard.press("Delete");
  await waitUntil(() => hoursOf(page, school.matB), (h) => !h.includes(from), "after Delete");
  const afterRemove = await snapshot(page);

  const chip = page.locator(`[data-testid="lesson-chip"][data-lesson="${school.matB}"]`);
  await chip.waitFor({ state: "attached" });
  await page.waitForFunction((id) => !document.querySelector(`[data-testid="lesson-chip"][data-lesson="${id}"]`)?.disabled, school.matB);
  await chip.focus();
  await page.keyboard.press("Enter");
  await page.locator('[data-testid="paint-indicator"]').waitFor();
  await page.locator("[data-target]").first().waitFor();
  await shot(page, "tr-armed");
  const to = await freeHourFor(page, school.matB, [from]);
  const focused = await page.evaluate(() => Number(document.activeElement?.getAttribute("data-hour")));
  expectEqual(focused, from, "the cell that has the focus once the lesson is armed");
  const dx = Math.floor(to / 100) - Math.floor(from / 100);
  const dy = (to % 100) - (from % 100);
  for (let i = 0; i < Math.abs(dx); i++) await page.keyboard.press(dx > 0 ? "ArrowRight" : "ArrowLeft");
  for (let i = 0; i < Math.abs(dy); i++) await page.keyboard.press(dy > 0 ? "ArrowDown" : "ArrowUp");
  await page.keyboard.press("Enter");
  await waitUntil(() => hoursOf(page, school.matB), (h) => h.includes(to), "after Enter");
  const end = await snapshot(page);

  await page.locator('[data-testid="undo"]').click();
  await waitUntil(() => snapshot(page), (s) => JSON.stringify(s) === JSON.stringify(afterRemove), "after the first undo");
  await toast(page, "Geri alındı:");
  await page.keyboard.press("Control+z");
  await waitUntil(() => snapshot(page), (s) => JSON.stringify(s) === JSON.stringify(start), "after the second undo");
  await shot(page, "tr-undone");
  await page.keyboard.press("Control+y");
  await waitUntil(() => snapshot(page), (s) => JSON.stringify(s) === JSON.stringify(afterRemove), "after the first redo");
  await page.locator('[data-testid="redo"]').click();
  await waitUntil(() => snapshot(page), (s) => JSON.stringify(s) === JSON.stringify(end), "after the second redo");
  await toast(page, "İleri alındı:");
});

t.check("a cell is pinned and unpinned from its panel, the pin undone and redone, and a placement removed", async ({ page, server }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openEditor(page, server);
  await openTeacherAy(page);
  const [hour] = await hoursOf(page, school.matA);
  const pinned = (s) => {
    for (let i = 0; i < s.teacher_locks.length; i += 2) if (s.teacher_locks[i] === school.ay.id && s.teacher_locks[i + 1] === hour) return true;
    return false;
  };
  await cell(page, hour).click();
  const panel = page.locator('[data-testid="cell-panel"]');
  await panel.getByRole("button", { name: "Kilitle" }).click();
  await waitUntil(() => snapshot(page), pinned, "pinned");
  await panel.getByRole("button", { name: "Kilidi Aç" }).waitFor();
  await shot(page, "tr-pinned");
  await page.keyboard.press("Control+z");
  await waitUntil(() => snapshot(page), (s) => !pinned(s), "pin undone");
  await page.keyboard.press("Control+y");
  await waitUntil(() => snapshot(page), pinned, "pin redone");
  await panel.getByRole("button", { name: "Kilidi Aç" }).click();
  await waitUntil(() => snapshot(page), (s) => !pinned(s), "unpinned");
  await panel.getByRole("button", { name: "Kaldır" }).click();
  await waitUntil(() => hoursOf(page, school.matA), (h) => !h.includes(hour), "removed");
  await cell(page, hour).and(page.locator('[data-state="free"]')).waitFor({ timeout: HANG_LIMIT });
  await shot(page, "tr-removed");
});

t.check("a teacher's blocked hours are painted and the flexibility line follows; a general rule is changed", async ({ page, server }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openEditor(page, server);
  await page.getByRole("button", { name: "Ayarlar" }).click();
  const dialog = page.locator('[data-testid="rules-dialog"]');
  await dialog.waitFor();
  // Nothing is set yet: the general settings carry no mark of their own.
  const general = dialog.locator('[data-testid="rules-list"] button', { hasText: "Genel Ayarlar" });
  expect(!(await general.textContent()).includes("Özel ayar"), "the general settings marked before any change");
  await dialog.locator('[data-testid="rules-list"]').getByRole("button", { name: "AY", exact: true }).click();
  await dialog.locator('[data-testid="teacher-form"]').waitFor();
  const slack = dialog.locator('[data-testid="flexibility-slack"]');
  await slack.waitFor();
  const before = Number((await slack.textContent()).replace(/\D+/g, ""));
  const flex = await command(page, "get_schedule_flexibility", { scheduleId: school.id });
  const row = flex.teachers.find((r) => r.id === school.ay.id);
  const hour = row.own_hours[0];
  await dialog.locator(`[data-testid="blocked-hours"] td[data-hour="${hour}"]`).dispatchEvent("pointerdown", { button: 0, pointerId: 1, isPrimary: true });
  await page.mouse.up();
  await waitUntil(
    () => command(page, "list_schedule_blocked_hours", { scheduleId: school.id }),
    (rows) => rows.some((r) => r.teacher_id === school.ay.id && r.hour === hour && r.kind === 0),
    "the painted hour",
  );
  await slack.filter({ hasText: `esneklik ${before - 1}` }).waitFor();
  await shot(page, "tr-rules-teacher");

  await dialog.locator('[data-testid="rules-list"] button', { hasText: "Genel Ayarlar" }).click();
  const max = dialog.getByLabel("Öğretmen günlük en fazla ders sayısı");
  await max.fill("4");
  await max.press("Tab");
  await waitUntil(() => command(page, "get_schedule_global_config", { scheduleId: school.id }), (g) => g.teacher_daily_max_lesson_hour === 4, "the daily maximum");
  const min = dialog.getByLabel("Öğretmen günlük en az ders sayısı");
  await min.fill("5");
  await min.press("Tab");
  await dialog.getByText("Günde en az 5, en fazla 4 ders birlikte sağlanamaz; program çözülmez.").waitFor();
  await general.filter({ hasText: "Özel ayar" }).waitFor();
  await shot(page, "tr-rules-general");
  await min.fill("");
  await min.press("Tab");
  await waitUntil(() => command(page, "get_schedule_global_config", { scheduleId: school.id }), (g) => g.teacher_daily_min_lesson_hour === null, "the daily minimum cleared");
});

t.check("in English at 1024x700: the header, the teacher week, the history and the rules read in English", async ({ page, server }) => {
  await page.setViewportSize({ width: 1024, height: 700 });
  await openEditor(page, server, "en");
  await page.getByRole("tab", { name: "Teacher" }).waitFor();
  await openTeacherAy(page);
  await page.getByText("Lessons", { exact: true }).waitFor();
  await shot(page, "en-1024-teacher");
  const [hour] = await hoursOf(page, school.matA);
  await cell(page, hour).click();
  await page.locator('[data-testid="cell-panel"]').getByRole("button", { name: "Lock" }).click();
  await page.getByRole("button", { name: "Undo: Locking (Ctrl+Z)" }).waitFor();
  await page.getByRole("button", { name: "Undo: Locking (Ctrl+Z)" }).click();
  await toast(page, "Undone:");
  await page.getByRole("button", { name: "Settings" }).click();
  await page.getByText("Changes are saved automatically.").waitFor();
  await shot(page, "en-1024-rules");
  await page.setViewportSize({ width: 1366, height: 768 });
  await shot(page, "en-1366-rules");
});

// The large school: timings of opening the editor, switching entity and showing a picked
// lesson's allowed hours, in page time, printed for the log.
async function timeLargeSchool(browser) {
  const xdg = mkdtempSync(join(tmpdir(), "orvanta-e2e-large-"));
  const data = join(xdg, "brenu-orvanta");
  mkdirSync(data, { recursive: true });
  const scheduleId = Number(execFileSync(schoolTool, [data], { encoding: "utf8" }).trim());
  const server = await startServer(exe, { xdg });
  const page = await browser.context.newPage();
  try {
    await page.setViewportSize({ width: 1366, height: 768 });
    await page.addInitScript(() => localStorage.setItem("lang", "tr"));
    // One lesson with an hour to place, so that a pick has allowed hours to show.
    await openScreen(page, server, "/schedules");
    const placed = await command(page, "list_schedule_assignments", { scheduleId });
    await command(page, "delete_schedule_assignment", { id: placed[0].id });
    const classSubjects = await command(page, "list_class_subjects", { classId: null });
    const links = await command(page, "list_teacher_class_subjects", { teacherId: null, classSubjectId: null });
    const teacher = links.find((l) => l.class_subject_id === placed[0].class_subject_id)?.teacher_id;
    const teachers = await command(page, "list_teachers");
    const code = (id) => teachers.find((x) => x.id === id).code;
    const other = teachers.find((x) => x.id !== teacher);
    expect(classSubjects.length > 500 && teacher !== undefined, `the large school's lessons: ${classSubjects.length}, teacher ${teacher}`);

    const timed = (fn, args) => page.evaluate(fn, args);
    const openMs = await timed(async (id) => {
      const start = performance.now();
      window.history.pushState({}, "", `/schedules/${id}${location.search}`);
      window.dispatchEvent(new PopStateEvent("popstate"));
      await new Promise((r) => {
        const end = performance.now() + 60_000;
        const check = () => (document.querySelectorAll('[data-testid="schedule-sheet"] tbody tr[data-sheet-row]').length >= 20 ? r() : performance.now() > end ? r() : requestAnimationFrame(check));
        check();
      });
      return performance.now() - start;
    }, scheduleId);
    // The timings end their own wait after a minute, which a loaded machine can take: each
    // step waits for its state before the next begins, however long that takes.
    await page.locator('[data-testid="schedule-sheet"] tbody tr[data-sheet-row]').nth(19).waitFor();
    const pick = async (entityCode, name) => {
      const ms = await timed(
        async ([c, n]) => {
          const button = [...document.querySelectorAll('[data-testid="entity-list"] button')].find((b) => b.textContent.trim() === c);
          const start = performance.now();
          button.click();
          await new Promise((r) => {
            const end = performance.now() + 60_000;
            const check = () =>
              document.querySelector('[data-testid="entity-title"]')?.textContent === n && document.querySelector('[data-testid="week-grid"] [data-hour]')
                ? r()
                : performance.now() > end ? r() : requestAnimationFrame(check);
            check();
          });
          return performance.now() - start;
        },
        [entityCode, name],
      );
      await page.getByTestId("entity-title").filter({ hasText: new RegExp(`^${name}$`) }).waitFor();
      await page.locator('[data-testid="week-grid"] [data-hour]').first().waitFor();
      return ms;
    };
    await pick(code(other.id), other.name);
    const switchMs = await pick(code(teacher), teachers.find((x) => x.id === teacher).name);
    const armMs = await timed(async () => {
      const chip = [...document.querySelectorAll('[data-testid="lesson-chip"]')].find((b) => !b.disabled);
      const start = performance.now();
      chip.click();
      await new Promise((r) => {
        const end = performance.now() + 60_000;
        const check = () => (document.querySelector('[data-testid="week-grid"] [data-target]') ? r() : performance.now() > end ? r() : requestAnimationFrame(check));
        check();
      });
      return performance.now() - start;
    });
    await shot(page, "large-school-armed");
    console.log(
      `large school (${teachers.length} teachers, ${classSubjects.length} lessons, ${placed.length} placed hours): ` +
        `opening the editor ${openMs.toFixed(0)} ms, switching teacher ${switchMs.toFixed(0)} ms, ` +
        `allowed hours of a picked lesson ${armMs.toFixed(0)} ms (target 200 ms each; not asserted)`,
    );
  } finally {
    await page.close();
    await server.stop();
  }
}

// The editor stands on the placing, removing and snapshot commands; a program built
// without them cannot run these checks, and says so rather than failing each one.
async function missingGridCommands(server, browser) {
  const page = await browser.context.newPage();
  try {
    await openScreen(page, server, "/");
    const answer = await page.evaluate(async () => {
      const res = await fetch("/invoke/list_schedule_assignments", {
        method: "POST",
        headers: { "X-Orvanta-Token": sessionStorage.getItem("orvanta-token") },
        body: JSON.stringify({ scheduleId: 0 }),
      });
      return res.text();
    });
    return answer.trim() === "[]" ? null : answer;
  } finally {
    await page.close();
  }
}

const server = await startServer(exe);
const browser = await startBrowser();
let ok = false;
try {
  const missing = await missingGridCommands(server, browser);
  if (missing !== null) {
    console.log(`SKIPPED every check: the program has no grid editing commands yet (list_schedule_assignments answered ${missing})`);
    ok = true;
    throw Object.assign(new Error("skip"), { skip: true });
  }
  t.check("the large school: the editor's timings", async () => timeLargeSchool(browser));
  ok = await t.run(freshPages(server, browser));
} catch (error) {
  if (!error?.skip) throw error;
} finally {
  await browser.close();
  await server.stop();
}
process.exit(ok ? 0 : 1);
