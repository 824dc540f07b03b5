// End-to-end checks of the duty roster screens in Debian's chromium against the real
// program (`--serve`) with our own engine: the roster list and a new roster, its week tabs,
// assigning and locking from the cell popover, the bulk actions with their counts (four
// commands in flight at most), the time slots, a distribution stopped and one applied, the
// Excel file read back, the duties on a printed teacher timetable, English, and the time a
// roster of 200 teachers and 4 weeks takes to open and to switch weeks.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   SCHEDULER_EXE_PATH our engine (default: ../build/engine/scheduler)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { execFileSync } from "node:child_process";
import { existsSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import {
  artifactsDir,
  callsSettled,
  command,
  expect,
  expectEqual,
  expectToast,
  HANG_LIMIT,
  holdableEngine,
  openScreen,
  presetLanguage,
  runAgainstProgram,
  runner,
  waitUntil,
} from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const engine = process.env.SCHEDULER_EXE_PATH ?? resolve(here, "../../build/engine/scheduler.exe");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "duty"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-duty-"));

// A stop must find the distribution running: our engine answers too fast otherwise.
const engineRuns = holdableEngine(engine);

const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png`, style: "[data-sonner-toaster]{display:none}" });
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const none = { homeroom_class_id: null, social_club: null, branch: null };

let school = null;
// Four teachers, each with one lesson every weekday in the timetable "Güz"; two places.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  const teachers = await command(page, "create_teachers_bulk", {
    inputs: [
      { name: "Ayşe Çelik", code: "AÇ", ...none },
      { name: "İsmail Şahin", code: "İŞ", ...none },
      { name: "Ğülay Ilgın", code: "ĞI", ...none },
      { name: "Ömer Uğur", code: "ÖU", ...none },
    ],
  });
  const locations = await command(page, "create_duty_locations_bulk", { inputs: [{ name: "Bahçe", code: "BHC" }, { name: "Kantin", code: "KNT" }] });
  const subject = await command(page, "create_subject", { input: { name: "Matematik", code: "MAT", weekly_hours: 5, pattern: [1, 1, 1, 1, 1], group_name: null } });
  const classes = await command(page, "create_classes_bulk", { inputs: teachers.map((_, i) => ({ name: `9-${"ABCD"[i]}`, hours: WEEK })) });
  for (const [i, c] of classes.entries())
    await command(page, "save_lesson", {
      input: { id: null, class_id: c.id, subject_id: subject.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teachers[i].id], classroom_ids: [], co_class_subject_ids: [] },
    });
  const schedule = await command(page, "create_schedule", { input: { name: "Güz", effective_from: null, effective_to: null } });
  const lessons = await command(page, "list_lessons", { classId: null });
  const out = lessons.map((l) => ({
    class_lesson_id: l.id,
    class_id: l.class_id,
    lesson_id: subject.id,
    teacher_id: l.teachers[0].id,
    classroom_id: null,
    teacher_ids: [l.teachers[0].id],
    classroom_ids: [],
    duration: 5,
    lesson_hours: [[0, 0], [100, 100], [200, 200], [300, 300], [400, 400]],
  }));
  const applied = await command(page, "apply_solve_output", { scheduleId: schedule.id, lessons: out, keepStatus: false });
  expect(!applied?.error_code, `placing: ${JSON.stringify(applied)}`);
  school = { teachers, locations, scheduleId: schedule.id, rosterId: null };
  return school;
}

async function openRoster(page, server) {
  await openScreen(page, server, `/duty-schedules/${school.rosterId}`);
  await page.locator('[data-testid="duty-grid"]').waitFor({ timeout: HANG_LIMIT });
}

const cell = (page, teacherId, day) => page.locator(`[data-cell="${teacherId}:${day}"]`);
const cellState = (page, teacherId, day) => cell(page, teacherId, day).getAttribute("data-state");

// The most commands of one name in flight at once while `action` runs.
async function mostInFlight(page, name, action) {
  let open = 0;
  let most = 0;
  const mine = (req) => req.url().endsWith(`/invoke/${name}`);
  const up = (req) => mine(req) && (most = Math.max(most, ++open));
  const down = (req) => mine(req) && (open -= 1);
  page.on("request", up);
  page.on("requestfinished", down);
  page.on("requestfailed", down);
  try {
    await action();
    await callsSettled(page);
  } finally {
    page.off("request", up);
    page.off("requestfinished", down);
    page.off("requestfailed", down);
  }
  return most;
}

const t = runner();

t.check("a roster is created from the list and opens with its week tabs", async ({ server, page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openScreen(page, server, "/duty-schedules");
  await seed(page);
  // Read again with the school in place.
  await openScreen(page, server, "/duty-schedules");
  await page.getByRole("heading", { name: "Nöbet Çizelgeleri" }).waitFor();
  await page.getByText("Henüz nöbet çizelgesi yok.").waitFor();
  await page.fill("#duty-schedule-name", "Güz Nöbeti");
  await page.getByRole("button", { name: "Oluştur", exact: true }).click();
  await expectToast(page, "Nöbet çizelgesi oluşturuldu.");
  const [roster] = await command(page, "list_duty_schedules");
  school.rosterId = roster.id;
  expect(roster.effective_from !== null, "the first roster starts today by default");
  await page.locator("tbody tr[data-row-id]", { hasText: "Güz Nöbeti" }).getByText("Kullanımda").waitFor();
  await shot(page, "duty-list-1366");
  await page.locator("tbody tr[data-row-id] td", { hasText: "Güz Nöbeti" }).click();
  await page.getByRole("heading", { name: "Güz Nöbeti" }).waitFor();
  await page.locator('[data-testid="duty-grid"] tbody tr').nth(3).waitFor();
  expectEqual(await page.getByRole("tab").count(), 0, "no week tabs in a one-week roster");

  await page.getByRole("button", { name: "Ayarlar", exact: true }).click();
  await page.locator("#duty-cycle-weeks").selectOption("2");
  await waitUntil(async () => (await command(page, "get_duty_schedule", { id: roster.id })).cycle_weeks, (n) => n === 2, "the stored cycle");
  await page.keyboard.press("Escape");
  await page.getByRole("tab").nth(1).waitFor();
  const tabs = await page.getByRole("tab").allTextContents();
  expect(/^1\. Hafta · /.test(tabs[0]) && /^2\. Hafta · /.test(tabs[1]), `week tabs: ${tabs}`);
  expectEqual(await page.getByRole("tab", { selected: true }).getAttribute("title"), "Bu hafta", "the roster starts this week");
});

t.check("cells are assigned and locked from the popover, per week", async ({ server, page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openRoster(page, server);
  const [a, b] = school.teachers;
  await cell(page, a.id, 0).locator("button").click();
  const pop = page.locator('[data-testid="duty-cell-popover"]');
  await pop.waitFor();
  expectEqual(await pop.locator("#duty-cell-slot option:checked").textContent(), "Sabah", "the first slot is chosen");
  expect(await pop.getByRole("button", { name: "Ata" }).isDisabled(), "no place chosen yet");
  await pop.locator("#duty-cell-location").selectOption({ label: "BHC · Bahçe" });
  await pop.getByRole("button", { name: "Ata" }).click();
  await waitUntil(() => cellState(page, a.id, 0), (s) => s === "assigned", "the cell is assigned");
  expectEqual(await cell(page, a.id, 0).locator("button").textContent(), "BHCSabah", "the cell shows place and slot");
  expectEqual(await cell(page, a.id, 0).locator("button").getAttribute("title"), "Bahçe · Sabah", "the cell's title");

  await cell(page, b.id, 1).locator("button").click();
  await pop.getByRole("button", { name: "Kilitle (otomatik dağıtımda sabit)" }).click();
  await waitUntil(() => cellState(page, b.id, 1), (s) => s === "locked", "the cell is locked");
  await page.keyboard.press("Escape");
  // F8 unlocks and locks the one selected cell.
  await page.keyboard.press("F8");
  await waitUntil(() => cellState(page, b.id, 1), (s) => s === "empty", "F8 unlocks");
  await page.keyboard.press("F8");
  await waitUntil(() => cellState(page, b.id, 1), (s) => s === "locked", "F8 locks again");

  await page.getByRole("tab", { name: /^2\. Hafta/ }).click();
  await waitUntil(() => cellState(page, a.id, 0), (s) => s === "empty", "week 2 has its own cells");
  await page.getByRole("tab", { name: /^1\. Hafta/ }).click();
  await waitUntil(() => cellState(page, a.id, 0), (s) => s === "assigned", "week 1 keeps its cell");
  // The grid draws a write before the program has it.
  await callsSettled(page);
  const stored = await command(page, "list_duty_assignments", { dutyScheduleId: school.rosterId });
  expectEqual(stored.map((x) => [x.week, x.teacher_id, x.day, x.duty_location_id]), [[0, a.id, 0, school.locations[0].id]], "stored cells");
  expectEqual(await command(page, "list_duty_locks", { dutyScheduleId: school.rosterId }), [{ week: 0, teacher_id: b.id, day: 1 }], "stored locks");
  await page.locator('[data-testid="duty-location-counts"] tr[data-location] td').first().filter({ hasText: "1" }).waitFor();
  await shot(page, "duty-editor-1366");
});

t.check("bulk lock and remove send four at a time and count what failed", async ({ server, page }) => {
  await openRoster(page, server);
  const [a, b, c, d] = school.teachers;
  for (const [teacher, day] of [[c, 2], [d, 3]]) {
    const r = await command(page, "set_duty_assignment", {
      dutyScheduleId: school.rosterId,
      input: { teacher_id: teacher.id, day, duty_location_id: school.locations[1].id, time_slot_id: (await command(page, "list_duty_time_slots", { dutyScheduleId: school.rosterId }))[0].id, week: 0 },
    });
    expect(!r.error_code, JSON.stringify(r));
  }
  await openRoster(page, server);
  await page.getByRole("button", { name: "Tümünü seç" }).click();
  await page.locator('[data-testid="duty-selected"]', { hasText: "(20 seçili)" }).waitFor();
  // A cell removed behind the screen's back fails its remove; the others go.
  const gone = (await command(page, "list_duty_assignments", { dutyScheduleId: school.rosterId })).find((x) => x.teacher_id === d.id);
  await command(page, "delete_duty_assignment", { id: gone.id });
  const removing = await mostInFlight(page, "delete_duty_assignment", () => page.getByRole("button", { name: "Seçilenlerin Atamalarını Kaldır" }).click());
  await expectToast(page, "1 atama kaldırılamadı.");
  expectEqual(await command(page, "list_duty_assignments", { dutyScheduleId: school.rosterId }), [], "every cell is removed");
  expect(removing >= 1 && removing <= 4, `removes in flight: ${removing}`);

  // A teacher deleted behind the screen's back cannot be locked: its five cells fail, told once.
  await command(page, "delete_teacher", { id: d.id });
  school.teachers = [a, b, c];
  const locking = await mostInFlight(page, "set_duty_lock", () => page.getByRole("button", { name: "Seçilenleri Kilitle" }).click());
  await expectToast(page, "5 hücre güncellenemedi.");
  expectEqual(locking, 4, "locks in flight at most");
  expectEqual((await command(page, "list_duty_locks", { dutyScheduleId: school.rosterId })).length, 15, "the other cells are locked");
  await waitUntil(() => cellState(page, a.id, 4), (s) => s === "locked", "the grid shows the locks");
  // The unlocks go four at a time, so no moment between them tells that all have been
  // sent: the stored locks are waited for.
  await page.getByRole("button", { name: "Seçilenlerin Kilidini Aç" }).click();
  await waitUntil(async () => (await command(page, "list_duty_locks", { dutyScheduleId: school.rosterId })).length, (n) => n === 0, "every lock is gone");
  await waitUntil(() => cellState(page, b.id, 1), (s) => s === "empty", "the grid shows no lock");
});

t.check("time slots are added, renamed and deleted in their dialog", async ({ server, page }) => {
  await openRoster(page, server);
  await page.getByRole("button", { name: "Zaman Dilimleri", exact: true }).click();
  const dialog = page.locator('[data-testid="duty-slots-dialog"]');
  await dialog.waitFor();
  const names = () => dialog.getByRole("textbox", { name: "Dilim adı", exact: true }).evaluateAll((els) => els.map((e) => e.value));
  await waitUntil(names, (n) => JSON.stringify(n) === '["Sabah","Öğlen"]', "the default slots");
  await dialog.getByRole("textbox", { name: "Yeni dilim adı" }).fill("  Akşam ");
  await dialog.getByRole("button", { name: "Ekle" }).click();
  await waitUntil(names, (n) => n.includes("Akşam"), "the new slot");
  expectEqual(await dialog.getByRole("textbox", { name: "Yeni dilim adı" }).inputValue(), "", "the new-slot field is cleared");
  const noon = dialog.locator("li").nth(1);
  expect(await noon.getByRole("button", { name: "Kaydet" }).isDisabled(), "an unchanged name cannot be saved");
  await noon.getByRole("textbox").fill("Öğle");
  await noon.getByRole("button", { name: "Kaydet" }).click();
  await waitUntil(names, (n) => n[1] === "Öğle", "the renamed slot");
  await dialog.locator("li").nth(2).getByRole("button", { name: "Dilimi sil" }).click();
  await page.getByText("Bu dilimdeki tüm nöbet atamaları da silinecek.").waitFor();
  await page.getByRole("alertdialog").getByRole("button", { name: "Sil" }).click();
  await waitUntil(names, (n) => JSON.stringify(n) === '["Sabah","Öğle"]', "the slot is deleted");
  await shot(page, "duty-slots");
  await page.keyboard.press("Escape");
});

// The distribution rules' tab puts the lesson-limit field inside a sentence of the texts; the
// tab opens, and each of its choices reaches the stored rules, in both languages.
t.check("the distribution rules are set in the settings dialog, in Turkish and English", async ({ server, page }) => {
  const rules = () => command(page, "get_duty_rules", { dutyScheduleId: school.rosterId });
  try {
    for (const [lang, texts] of [
      ["tr", { settings: "Ayarlar", tab: "Dağılım Kuralları", limit: "Ders saati sınırı", noLesson: "Dersi olmayan günler", sentence: "saatten az dersi olan günler" }],
      ["en", { settings: "Settings", tab: "Distribution Rules", limit: "Lesson limit", noLesson: "Days without lessons", sentence: "Days with fewer than" }],
    ]) {
      await page.setViewportSize({ width: 1366, height: 768 });
      await presetLanguage(page, lang);
      await openRoster(page, server);
      await page.getByRole("button", { name: texts.settings, exact: true }).click();
      const dialog = page.locator('[data-testid="duty-settings"]');
      await dialog.getByRole("button", { name: texts.tab }).click();
      const limit = dialog.getByRole("spinbutton", { name: texts.limit });
      await limit.waitFor();
      expectEqual(await page.getByText("Bu sayfada beklenmeyen bir hata oluştu").count(), 0, "the tab opens without an error");
      await dialog.getByText(texts.sentence, { exact: false }).waitFor();
      await waitUntil(() => limit.isEnabled(), Boolean, "the rules are loaded");
      const threshold = lang === "tr" ? 4 : 3;
      await limit.fill(String(threshold));
      await limit.press("Enter");
      await waitUntil(rules, (r) => r.few_lesson_threshold === threshold, "the stored lesson limit");
      const choice = lang === "tr" ? "any" : "last_resort";
      await dialog.getByRole("combobox", { name: texts.noLesson }).selectOption(choice);
      await waitUntil(rules, (r) => r.no_lesson_days === choice, "the stored choice for days without lessons");
      await shot(page, `duty-rules-${lang}`);
      await page.keyboard.press("Escape");
    }
  } finally {
    // The checks that follow read the Turkish texts.
    await page.evaluate(() => localStorage.setItem("lang", "tr")).catch(() => {});
  }
});

t.check("a distribution is stopped, one is applied, the file and the printed timetable hold the duties", async ({ server, page }) => {
  await openRoster(page, server);
  await command(page, "set_duty_rules", {
    dutyScheduleId: school.rosterId,
    rules: { no_lesson_days: "any", few_lesson_days: "any", few_lesson_threshold: 2, prefer_long_day: true, vary_days: false },
  });
  engineRuns.hold();
  await page.getByRole("button", { name: "Otomatik Dağıt" }).click();
  // Stopped once the engine runs: a stop before it starts has nothing to stop.
  await engineRuns.held();
  await page.getByRole("button", { name: "Durdur" }).click();
  await expectToast(page, "Dağıtım durduruldu.");
  await page.getByRole("button", { name: "Otomatik Dağıt" }).waitFor();
  engineRuns.release();
  await page.getByRole("button", { name: "Otomatik Dağıt" }).click();
  await expectToast(page, /Dağıtım uygulandı — \d+ nöbet yerleşti\./);
  const cells = await command(page, "list_duty_assignments", { dutyScheduleId: school.rosterId });
  expect(cells.length > 0 && cells.some((x) => x.week === 1), `distributed cells: ${cells.length}`);
  await waitUntil(() => page.locator('[data-state="assigned"]').count(), (n) => n > 0, "the grid shows the duties");

  const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "Excel", exact: true }).click()]);
  expectEqual(download.suggestedFilename(), "Güz Nöbeti.xlsx", "the file's name");
  const path = join(files, "roster.xlsx");
  await download.saveAs(path);
  const wb = new ExcelJS.Workbook();
  await wb.xlsx.readFile(path);
  expectEqual(wb.worksheets.map((w) => w.name), ["1. Hafta", "2. Hafta"], "a sheet per week");
  const ws = wb.worksheets[0];
  expect(String(ws.getCell("A1").value).startsWith("Nöbet Çizelgesi — 1. Hafta · "), `title: ${ws.getCell("A1").value}`);
  expectEqual([ws.getCell("A2").value, ws.getCell("B2").value, ws.getCell("C2").value, ws.getCell("A3").value], ["Gün", "Öğretmenler", "Nöbet Yerleri", "Pazartesi"], "the header and first day");
  const codes = new Set(school.teachers.map((x) => x.code));
  expect(codes.has(ws.getCell("B3").value) && ["BHC", "KNT"].includes(ws.getCell("C3").value), `first duty: ${ws.getCell("B3").value} ${ws.getCell("C3").value}`);

  // The teacher timetable names the roster in its footer and prints each teacher's duties.
  await page.goto(server.url.replace("/?", `/schedules/${school.scheduleId}/print?kind=hand&`));
  await page.locator('[data-testid="print-page"]').waitFor({ timeout: HANG_LIMIT });
  await page.getByRole("tab", { name: "Öğretmen" }).first().click();
  await page.getByRole("tab", { name: "Alt Bilgiler" }).click();
  await page.locator("#print-duty").selectOption({ label: "Güz Nöbeti" });
  await page.getByRole("button", { name: "Baskı", exact: true }).click();
  const dialog = page.locator('[data-testid="print-dialog"]');
  await dialog.getByRole("tab", { name: "Öğretmen" }).click();
  await dialog.getByRole("option").first().waitFor();
  await dialog.getByRole("button", { name: "Tümünü seç" }).click();
  const [pdf] = await Promise.all([page.waitForEvent("download", { timeout: HANG_LIMIT }), dialog.getByRole("button", { name: "PDF", exact: true }).click()]);
  const pdfPath = join(files, "teachers.pdf");
  await pdf.saveAs(pdfPath);
  const text = execFileSync("pdftotext", ["-layout", pdfPath, "-"]).toString("utf8");
  const first = cells.find((x) => x.teacher_id === school.teachers[0].id);
  const place = school.locations.find((l) => l.id === first.duty_location_id).name;
  expect(/Nöbet Yeri ve Günü:\s*\S/.test(text) && text.includes(`${place} - `), `the duties on the printed timetable:\n${text}`);
  expect(!/Nöbet Yeri ve Günü:\s*-\s/.test(text), `no teacher without a duty line:\n${text}`);
});

t.check("a shorter cycle asks first and says what goes", async ({ server, page }) => {
  await openRoster(page, server);
  const cells = await command(page, "list_duty_assignments", { dutyScheduleId: school.rosterId });
  const later = cells.filter((x) => x.week >= 1).length;
  await page.getByRole("button", { name: "Ayarlar", exact: true }).click();
  await page.locator("#duty-cycle-weeks").selectOption("1");
  await page.getByRole("dialog", { name: "Haftalar silinsin mi?" }).getByText(`Çizelge 1 haftaya inecek. Sonraki haftalardaki ${later} nöbet ve 0 kilit silinecek.`).waitFor();
  await page.getByRole("button", { name: "Haftaları Sil" }).click();
  await waitUntil(async () => (await command(page, "get_duty_schedule", { id: school.rosterId })).cycle_weeks, (n) => n === 1, "the cycle is shortened");
  await page.keyboard.press("Escape");
  await waitUntil(() => page.getByRole("tab").count(), (n) => n === 0, "the week tabs go");
  expectEqual((await command(page, "list_duty_assignments", { dutyScheduleId: school.rosterId })).filter((x) => x.week > 0).length, 0, "the later week's cells are deleted");
});

t.check("the screens speak English and fit a small window", async ({ server, page }) => {
  await page.setViewportSize({ width: 1024, height: 700 });
  await openScreen(page, server, "/duty-schedules");
  await page.evaluate(() => localStorage.setItem("lang", "en"));
  await openScreen(page, server, "/duty-schedules");
  await page.getByRole("heading", { name: "Duty Rosters" }).waitFor();
  await shot(page, "duty-list-1024-en");
  await openRoster(page, server);
  await page.getByRole("button", { name: "Auto Distribute" }).waitFor();
  await page.getByRole("button", { name: "Time Slots" }).waitFor();
  await page.getByRole("columnheader", { name: "Total" }).waitFor();
  await page.getByRole("heading", { name: "Weekly Timetable" }).waitFor();
  await shot(page, "duty-editor-1024-en");
  // Narrower, the other actions go into a menu and the panels into a bottom sheet.
  await page.setViewportSize({ width: 900, height: 700 });
  await page.getByRole("button", { name: "More actions" }).click();
  await page.getByRole("menuitem", { name: "Time Slots" }).waitFor();
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Lists", exact: true }).click();
  await page.getByRole("heading", { name: "Weekly Timetable" }).waitFor();
  await shot(page, "duty-lists-900-en");
  await page.keyboard.press("Escape");
  await page.evaluate(() => localStorage.setItem("lang", "tr"));
});

t.check("a roster of 200 teachers and 4 weeks opens and switches weeks", async ({ server, page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await openScreen(page, server, "/duty-schedules");
  await command(page, "create_teachers_bulk", { inputs: Array.from({ length: 197 }, (_, i) => ({ name: `Öğretmen ${i + 1}`, code: `Ö${i + 1}`, ...none })) });
  const big = await command(page, "create_duty_schedule", { input: { name: "Büyük", effective_from: null, effective_to: null } });
  await command(page, "set_duty_cycle", { dutyScheduleId: big.id, cycle: { cycle_weeks: 4, rotation: "location" } });
  await command(page, "set_duty_rules", { dutyScheduleId: big.id, rules: { no_lesson_days: "any", few_lesson_days: "any", few_lesson_threshold: 2, prefer_long_day: false, vary_days: false } });
  for (const l of school.locations) await command(page, "set_duty_location_config", { dutyScheduleId: big.id, dutyLocationId: l.id, requiredCount: 50 });
  const placed = await command(page, "solve_duty_schedule", { dutyScheduleId: big.id, lessonScheduleId: school.scheduleId });
  expect(typeof placed === "number" && placed > 0, `distributed: ${JSON.stringify(placed)}`);
  // From the list, as a user opens it: the shell and the list are in place already.
  await openScreen(page, server, "/duty-schedules");
  const started = Date.now();
  await page.locator("tbody tr[data-row-id] td", { hasText: "Büyük" }).click();
  await page.locator('[data-testid="duty-grid"] tbody tr').nth(199).waitFor({ timeout: HANG_LIMIT });
  await page.locator('[data-testid="duty-grid"] [data-state="assigned"]').first().waitFor({ timeout: HANG_LIMIT });
  const opened = Date.now() - started;
  const switches = [];
  // Timed in the page, from the click to the second frame after it, so that the driver's
  // own steps do not count; React draws a click's update before that frame.
  for (const n of [2, 3, 4, 1]) {
    const ms = await page.evaluate(async (week) => {
      const tab = [...document.querySelectorAll('[role="tab"]')].find((b) => b.textContent.startsWith(`${week}. Hafta`));
      const started = performance.now();
      tab.click();
      await new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)));
      return Math.round(performance.now() - started);
    }, n);
    await page.getByRole("tab", { name: new RegExp(`^${n}\\. Hafta`), selected: true }).waitFor();
    switches.push(ms);
  }
  await shot(page, "duty-200-teachers");
  console.log(`        200 teachers × 4 weeks (${placed} duties): opened in ${opened} ms (list click to drawn grid); week switches ${switches.join(", ")} ms (click to the second frame drawn after it)`);
});

if (!existsSync(engine)) throw new Error(`no engine at ${engine}`);
await runAgainstProgram(exe, t, { cleanUp: () => rmSync(files, { recursive: true, force: true }) });
