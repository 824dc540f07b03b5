// End-to-end checks of the timesheet and the new-school-year dialog in Debian's chromium
// against the real program (`--serve`) on a temporary data folder, with the page's clock
// fixed on Monday 16 March 2026: the code and hours views, the tooltip, a cell's absence and
// a day header's holiday, the address's month, the exports read back, a lock and an unlock
// with the locked month read-only; the dialog from a failed list to the reset; in Turkish
// and in English, at 1366x768 and 800x640. Then the large school (200 teachers), whose
// opening time is printed, not asserted.
//   ORVANTA_EXE          the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_SCHOOL_TOOL  writes the large school into a data folder (bench/school_data_folder)
//   ORVANTA_ARTIFACTS    where the screenshots go (default: ../build/artifacts)
import { execFileSync } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import {
  artifactsDir,
  callsSettled,
  command,
  countFramePrints,
  drawn,
  expect,
  expectEqual,
  expectToast,
  freshPages,
  runner,
  startBrowser,
  startServer,
  waitUntil,
  openOnDay,
} from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const schoolTool = process.env.ORVANTA_SCHOOL_TOOL ?? resolve(here, "../../build/bench/school_data_folder");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "timesheet"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-timesheet-"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png`, style: "[data-sonner-toaster],[data-card-stack]{display:none}" });

const TODAY = "2026-03-16"; // a Monday
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const none = () => ({ homeroom_class_id: null, social_club: null, branch: null });

const open = (page, server, path, { lang = "tr", today = TODAY } = {}) => openOnDay(page, server, path, { day: today, lang });

let school = null;
// Ali teaches 9-A mathematics (two lessons on Monday, one on each of the next three days)
// and, with Cem and Deniz, 9-B's physical education on Monday; Banu teaches 9-B Turkish in
// Monday's first period; Eda has no lessons. Ali is on leave for periods 2-3 on Tuesday the
// 10th; Banu is on sick leave today and Eda gives her lesson.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  await command(page, "update_institution", { input: { name: "Atatürk Lisesi", signer_name: "Ayşe Kaya", signer_title: "Müdür" } });
  const subject = (name, code, weekly_hours) =>
    command(page, "create_subject", { input: { name, code, weekly_hours, pattern: Array(weekly_hours).fill(1), group_name: null } });
  const [mat, tur, bed] = [await subject("Matematik", "MAT", 5), await subject("Türkçe", "TUR", 1), await subject("Beden Eğitimi", "BED", 1)];
  const teacher = (name, code) => command(page, "create_teacher", { input: { name, code, ...none() } });
  const [ali, banu, cem, deniz, eda] = [
    await teacher("Ali Yılmaz", "AY"),
    await teacher("Banu Kara", "BK"),
    await teacher("Cem Demir", "CD"),
    await teacher("Deniz Ak", "DA"),
    await teacher("Eda Su", "ES"),
  ];
  const a9 = await command(page, "create_class", { input: { name: "9-A", hours: WEEK } });
  const b9 = await command(page, "create_class", { input: { name: "9-B", hours: WEEK } });
  const lesson = (klass, subject_id, teacher_ids) =>
    command(page, "save_lesson", {
      input: { id: null, class_id: klass.id, subject_id, group_id: null, weekly_hours: null, pattern: null, teacher_ids, classroom_ids: [], co_class_subject_ids: [] },
    });
  const matA = await lesson(a9, mat.id, [ali.id]);
  const turB = await lesson(b9, tur.id, [banu.id]);
  const bedB = await lesson(b9, bed.id, [ali.id, cem.id, deniz.id]);
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [
    [matA, 0],
    [matA, 1],
    [matA, 102],
    [matA, 203],
    [matA, 301],
    [turB, 0],
    [bedB, 3],
  ].map(([cs, hour]) => ({ class_subject_id: cs.id, hour }));
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.code && !placed?.error_code, `placing the lessons: ${JSON.stringify(placed)}`);
  const absence = (teacher_id, date, reason, from_period = null, to_period = null) =>
    command(page, "create_teacher_absence", {
      input: { teacher_id, start_date: date, end_date: date, reason, note: "Kurs", exclude_dates: [], from_period, to_period },
    });
  const [aliLeave] = await absence(ali.id, "2026-03-10", "I", 1, 2);
  const [banuSick] = await absence(banu.id, TODAY, "R");
  const sub = await command(page, "set_substitution", {
    input: { absence_id: banuSick.id, date: TODAY, hour: 0, class_subject_id: turB.id, status: "assigned", substitute_teacher_id: eda.id, today: TODAY },
  });
  for (const made of [ali, eda, a9, matA, bedB, schedule, aliLeave, banuSick, sub]) expect(made && !made.error_code, `seeding: ${JSON.stringify(made)}`);
  school = { ali, banu, cem, deniz, eda, schedule, aliLeave, banuSick };
  return school;
}

const cell = (page, teacher, date) => page.locator(`[data-teacher="${teacher.id}"] td[data-date="${date}"]`);
const tip = (page) => page.locator("[data-puantaj-tip]");
const month = (page, m, today = TODAY) => command(page, "get_puantaj_month", { month: m, today });

const only = process.env.ORVANTA_E2E_ONLY;
const all = runner();
const t = { check: (name, fn) => (!only || name.includes(only)) && all.check(name, fn), run: (setup) => all.run(setup) };

t.check("the two views, the tooltip, a cell's absence and a day header's holiday", async ({ server, page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await open(page, server, "/puantaj");
  const s = await seed(page);
  await page.reload();
  await page.getByRole("heading", { name: "Puantaj" }).waitFor();
  await page.locator('[data-shown-month="2026-03"]', { hasText: "Mart 2026" }).waitFor();
  await page.getByRole("button", { name: "Kod", exact: true }).waitFor();

  // The code view.
  await cell(page, s.ali, "2026-03-02").getByText("1", { exact: true }).waitFor();
  const leave = cell(page, s.ali, "2026-03-10");
  await leave.getByText("İ").waitFor();
  await leave.locator('[data-mark="partial"]').waitFor();
  await cell(page, s.banu, TODAY).getByText("R").waitFor();
  await cell(page, s.eda, TODAY).locator('[data-mark="sub"]').waitFor();
  expectEqual(await cell(page, s.eda, "2026-03-02").textContent(), "-", "a school day without lessons");
  expectEqual(await cell(page, s.ali, "2026-03-07").textContent(), "", "a Saturday");
  expectEqual(await cell(page, s.ali, "2026-03-17").textContent(), "", "a day after today");
  const stored = await month(page, "2026-03");
  const ali = stored.teachers.find((r) => r.teacher_id === s.ali.id);
  expectEqual(await page.locator(`[data-teacher="${s.ali.id}"] [data-total="actual"]`).textContent(), String(ali.totals.actual), "Ali's hours taught");
  expectEqual(
    await page.locator("[data-sum]").evaluateAll((els) => els.map((e) => e.getAttribute("data-sum"))),
    ["worked", "abs_R", "abs_M", "abs_I", "abs_G", "abs_D", "planned", "absent", "sub", "actual", "duties"],
    "the totals of a wide window",
  );
  await page.locator("[data-legend]").getByText("İ izinli", { exact: false }).waitFor();
  await shot(page, "tr-1366-code");

  // The tooltip: after a moment on the first cell, then at once from cell to cell; gone on
  // a teacher's name.
  await leave.hover();
  await tip(page).locator("[data-tip-status]", { hasText: "İzinli (kısmi)" }).waitFor();
  await tip(page).getByText("10 Mart 2026 Salı").waitFor();
  await tip(page).getByText("Devamsızlıkla düşen").waitFor();
  await shot(page, "tr-1366-tooltip");
  await cell(page, s.banu, TODAY).hover();
  await tip(page).locator("[data-tip-status]", { hasText: "Raporlu" }).waitFor();
  await page.locator(`[data-teacher="${s.banu.id}"] [data-teacher-name]`).hover();
  await tip(page).waitFor({ state: "detached" });

  // The hours view, kept in the preferences.
  await page.getByRole("button", { name: "Saat", exact: true }).click();
  await page.locator('[data-puantaj-grid][data-view="hours"]').waitFor();
  expectEqual(await page.evaluate(() => localStorage.getItem("puantaj-view")), "hours", "the view's preference");
  expectEqual(await cell(page, s.ali, "2026-03-02").textContent(), "3", "Monday's hours of Ali");
  const dropped = cell(page, s.banu, TODAY);
  expectEqual(await dropped.textContent(), "0", "everything planned dropped");
  expect((await dropped.getAttribute("class")).includes("text-red-600"), "a fully dropped day is red");
  expectEqual(await cell(page, s.eda, TODAY).textContent(), "1+", "a substitution hour with its plus");
  await shot(page, "tr-1366-hours");

  // A cell with an absence: its popover, the question before deleting, and "Vazgeç".
  await leave.click();
  const popover = page.locator(`[data-cell-popover="${s.ali.id}:2026-03-10"]`);
  await popover.getByText("İzinli · 2-3. ders").waitFor();
  await popover.getByText("Kurs").waitFor();
  await popover.getByText("Plan 1 · Devamsız 1 · Vekil 0 · Fiilen 0").waitFor();
  await popover.getByRole("link", { name: "Vekil sayfasında aç" }).waitFor();
  await popover.getByRole("button", { name: "Devamsızlığı sil" }).click();
  await popover.getByText("Bu devamsızlık ve 0 vekil kaydı silinecek.").waitFor();
  await shot(page, "tr-1366-cell-popover");
  await popover.getByRole("button", { name: "Vazgeç" }).click();
  await page.keyboard.press("Escape");
  await popover.waitFor({ state: "detached" });

  // An empty cell opens the absence dialog for its teacher and day.
  await cell(page, s.eda, "2026-03-11").click();
  const dialog = page.getByRole("dialog");
  expectEqual(await dialog.locator("select").inputValue(), String(s.eda.id), "the cell's teacher");
  expectEqual(await dialog.getByLabel("Başlangıç").inputValue(), "11.03.2026", "the cell's day, in Turkish");
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });

  // A day header marks a single holiday and takes it off again.
  await page.locator('[data-day-header="2026-03-19"]').click();
  const day = page.locator('[data-day-popover="2026-03-19"]');
  await day.getByText("19 Mart 2026 Perşembe").waitFor();
  await day.getByPlaceholder("Tatil adı (ör. İdari izin)").fill("  İdari izin ");
  await day.getByPlaceholder("Tatil adı (ör. İdari izin)").press("Enter");
  await expectToast(page, "1 gün takvime eklendi.");
  await day.waitFor({ state: "detached" });
  await page.locator('th[data-kind="holiday"] [data-day-header="2026-03-19"]').waitFor();
  expectEqual(await cell(page, s.ali, "2026-03-19").textContent(), "T", "a holiday's cell");
  const marked = await command(page, "list_calendar_days", { from: "2026-03-19", to: "2026-03-19" });
  expectEqual(marked.map((d) => d.name), ["İdari izin"], "the trimmed name");
  await page.locator('[data-day-header="2026-03-19"]').click();
  await day.getByText("Bu gün ders yapılmaz", { exact: false }).waitFor();
  await day.getByRole("button", { name: "Tatil işaretini kaldır" }).click();
  await page.locator('th[data-kind="future"] [data-day-header="2026-03-19"]').waitFor();
  expect(await page.locator('[data-day-header="2026-03-14"]').isDisabled(), "a Saturday's header opens nothing");
  await page.getByRole("button", { name: "Kod", exact: true }).click();
});

t.check("a month in the address, the exports and the narrow window", async ({ server, page }) => {
  await open(page, server, "/puantaj?month=2026-13");
  await page.locator('[data-shown-month="2026-03"]').waitFor();
  await page.waitForFunction(() => !location.search.includes("month="));
  await open(page, server, "/puantaj?month=2026-02");
  await page.locator('[data-shown-month="2026-02"]', { hasText: "Şubat 2026" }).waitFor();
  await page.waitForFunction(() => !location.search.includes("month="));
  await page.getByRole("button", { name: "Bu ay" }).click();
  await page.locator('[data-shown-month="2026-03"]').waitFor();
  await page.locator("[data-teacher]").first().waitFor();

  const save = async (label, name) => {
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: label, exact: true }).click()]);
    const path = join(files, name);
    await download.saveAs(path);
    return { path, fileName: download.suggestedFilename() };
  };
  const pdf = await save("PDF", "march.pdf");
  expectEqual(pdf.fileName, "puantaj-2026-03.pdf", "the PDF's name");
  execFileSync("pdftoppm", ["-png", "-r", "70", "-f", "1", "-l", "1", "-singlefile", pdf.path, join(shots, "tr-pdf-page1")]);
  const text = execFileSync("pdftotext", ["-layout", pdf.path, "-"]).toString("utf8");
  for (const want of ["Atatürk Lisesi", "Mart 2026 Puantaj Çizelgesi", "Ali Yılmaz", "Eda Su", "Toplam", "İ izinli", "Ayşe Kaya", "Müdür"]) expect(text.includes(want), `the PDF holds "${want}"`);
  const xlsx = await save("Excel", "march.xlsx");
  expectEqual(xlsx.fileName, "puantaj-2026-03.xlsx", "the workbook's name");
  const wb = new ExcelJS.Workbook();
  await wb.xlsx.readFile(xlsx.path);
  const ws = wb.getWorksheet("Puantaj");
  expectEqual(ws.getCell(1, 1).value, "Atatürk Lisesi — Mart 2026 Puantaj Çizelgesi", "the workbook's title");
  const rows = [];
  ws.eachRow((r) => rows.push(String(r.getCell(1).value ?? "")));
  expect(rows.includes("Ali Yılmaz (AY)") && rows.includes("Toplam"), `the workbook's rows: ${rows}`);
  await countFramePrints(page);
  await page.getByRole("button", { name: "Yazdır", exact: true }).click();
  await page.locator("iframe[data-print-frame]").waitFor({ state: "attached" });
  await page.waitForFunction(() => window.__printed === 1);

  await page.setViewportSize({ width: 800, height: 640 });
  await page.waitForFunction(() => document.querySelectorAll("[data-sum]").length === 4);
  expectEqual(
    await page.locator("[data-sum]").evaluateAll((els) => els.map((e) => e.getAttribute("data-sum"))),
    ["worked", "absDays", "actual", "duties"],
    "the totals of a narrow window",
  );
  await shot(page, "tr-800-code");
  await page.setViewportSize({ width: 1366, height: 768 });
});

t.check("a lock and an unlock; a locked month is read-only; the next month cannot be locked", async ({ server, page, events }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await open(page, server, "/puantaj?month=2026-02");
  const s = await seed(page);
  await page.locator('[data-shown-month="2026-02"]').waitFor();
  await page.locator("[data-teacher]").first().waitFor();
  await page.getByRole("button", { name: "Ayı kilitle" }).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByRole("heading", { name: "Şubat 2026 kilitlensin mi?" }).waitFor();
  expectEqual(await dialog.locator("[data-lock-warning]").count(), 0, "a past month warns of no future days");
  await dialog.getByRole("button", { name: "Ayı kilitle" }).click();
  await expectToast(page, "Ay kilitlendi.");
  const [lock] = await command(page, "list_puantaj_locks");
  expectEqual([lock.month, lock.locked_through], ["2026-02", "2026-02-28"], "the stored lock");
  const at = lock.created_at.slice(0, 10).split("-").reverse().join(".");
  await page.locator('[data-banner="locked"]', { hasText: `28 Şubat 2026 Cumartesi tarihine kadar kilitli · ${at} tarihinde kilitlendi.` }).waitFor();
  await page.locator("[data-locked-badge]").waitFor();
  await page.locator("[data-foot-lock]").waitFor();
  const february = await month(page, "2026-02");
  const sent = events().find((e) => e.eventType === "puantaj" && e.name === "lock");
  expectEqual(sent?.meta, { teachers: 5, school_days: february.days.filter((d) => d.kind === "school").length }, "the lock's usage event");

  // Nothing opens from a locked month, and a later absence does not change it.
  await cell(page, s.eda, "2026-02-03").click();
  await cell(page, s.ali, "2026-02-03").click();
  expect(await page.locator('[data-day-header="2026-02-04"]').isDisabled(), "a locked month's day header");
  await callsSettled(page);
  expectEqual(await page.getByRole("dialog").count(), 0, "no absence dialog in a locked month");
  expectEqual(await page.locator("[data-cell-popover], [data-day-popover]").count(), 0, "no popover in a locked month");
  await command(page, "create_teacher_absence", {
    input: { teacher_id: s.ali.id, start_date: "2026-02-03", end_date: "2026-02-03", reason: "M", note: null, exclude_dates: [], from_period: null, to_period: null },
  });
  await open(page, server, "/puantaj?month=2026-02");
  await page.locator('[data-banner="locked"]').waitFor();
  expectEqual(await cell(page, s.ali, "2026-02-03").textContent(), "1", "the stored month keeps its day");
  await shot(page, "tr-1366-locked");

  await page.getByRole("button", { name: "Kilidi aç" }).click();
  await dialog.getByRole("heading", { name: "Şubat 2026 kilidi açılsın mı?" }).waitFor();
  await dialog.getByText("Ay yeniden canlı hesaplanır", { exact: false }).waitFor();
  await dialog.getByRole("button", { name: "Kilidi aç" }).click();
  await expectToast(page, "Kilit açıldı; ay yeniden hesaplanıyor.");
  await cell(page, s.ali, "2026-02-03").getByText("M").waitFor();
  expectEqual(await page.locator('[data-banner="locked"]').count(), 0, "no banner once unlocked");
  expect(events().some((e) => e.eventType === "puantaj" && e.name === "unlock"), "the unlock's usage event");
  expectEqual(await command(page, "list_puantaj_locks"), [], "no lock left");

  // The current month warns of its days after today; the next cannot be locked.
  await page.getByRole("button", { name: "Bu ay" }).click();
  await page.locator('[data-shown-month="2026-03"]').waitFor();
  await page.getByRole("button", { name: "Ayı kilitle" }).click();
  const future = (await month(page, "2026-03")).days.filter((d) => d.kind === "future").length;
  await dialog.locator("[data-lock-warning]", { hasText: `Bugünden sonraki ${future} okul günü kilide girmez.` }).waitFor();
  await shot(page, "tr-1366-lock-dialog");
  await dialog.getByRole("button", { name: "Vazgeç" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.getByRole("button", { name: "Sonraki ay" }).click();
  await page.locator('[data-shown-month="2026-04"]').waitFor();
  await page.locator("[data-teacher]").first().waitFor();
  expect(await page.getByRole("button", { name: "Ayı kilitle" }).isDisabled(), "the next month cannot be locked");
  // February stays locked for the dialog's list.
  await command(page, "lock_puantaj_month", { month: "2026-02", today: TODAY });
});

t.check("the timesheet and the lock in English", async ({ server, page }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await open(page, server, "/puantaj", { lang: "en" });
  const s = await seed(page);
  await page.getByRole("heading", { name: "Timesheet" }).waitFor();
  await page.locator('[data-shown-month="2026-03"]', { hasText: "March 2026" }).waitFor();
  await cell(page, s.ali, "2026-03-10").hover();
  await tip(page).locator("[data-tip-status]", { hasText: "On leave (partial)" }).waitFor();
  await tip(page).getByText("Tuesday, March 10, 2026").waitFor();
  await shot(page, "en-1366-tooltip");
  await page.mouse.move(5, 5);
  await cell(page, s.eda, "2026-03-12").click();
  expectEqual(await page.getByRole("dialog").getByLabel("Start").inputValue(), "03/12/2026", "the cell's day, typed the English way");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Previous month" }).click();
  await page.locator('[data-banner="locked"]', { hasText: "Locked through Saturday, February 28, 2026" }).waitFor();
  await page.getByRole("button", { name: "Unlock" }).click();
  await page.getByRole("dialog").getByRole("heading", { name: "Unlock February 2026?" }).waitFor();
  await shot(page, "en-1366-unlock-dialog");
  await page.keyboard.press("Escape");
  await page.setViewportSize({ width: 800, height: 640 });
  await page.locator('[data-sum="absDays"]', { hasText: "" }).waitFor();
  await shot(page, "en-800-locked");
});

async function openNewYear(page) {
  await page.getByRole("button", { name: /Yeni Öğretim Yılı|New School Year/ }).first().click();
  const dialog = page.getByRole("dialog");
  await dialog.locator("[data-new-year-step]").waitFor();
  return dialog;
}

t.check("the new-school-year dialog: a failed list with its retry, the months, the backup it requires, the reset", async ({ server, page, events }) => {
  await page.setViewportSize({ width: 1366, height: 768 });
  await open(page, server, "/");
  await seed(page);
  const failing = (r) => r.fulfill({ status: 500, contentType: "application/json", body: JSON.stringify({ error_code: "INTERNAL_ERROR" }) });
  await page.route("**/invoke/list_puantaj_locks", failing);
  let dialog = await openNewYear(page);
  await dialog.locator('[data-box="error"]', { hasText: "Puantaj ayları denetlenemedi" }).waitFor();
  expectEqual(await dialog.getByText("Kilitlenmemiş ay yok").count(), 0, "a failed list is no all-locked");
  expectEqual(await dialog.getByRole("button", { name: "İleri" }).count(), 0, "no plain next after a failure");
  await shot(page, "tr-1366-new-year-failed");
  await page.unroute("**/invoke/list_puantaj_locks", failing);
  await dialog.getByRole("button", { name: "Tekrar dene" }).click();
  const months = dialog.locator("[data-unlocked-months]");
  await months.waitFor();
  expectEqual(
    await months.locator("[data-month]").evaluateAll((els) => els.map((e) => e.getAttribute("data-month"))),
    ["2026-01", "2026-03"],
    "the months in force less the locked February",
  );
  await dialog.getByText("2 ay kilitlenmemiş").waitFor();
  await months.locator('[data-month="2026-01"]').getByText("Ocak 2026").waitFor();
  await shot(page, "tr-1366-new-year-months");
  await months.locator('[data-month="2026-01"]').getByRole("button", { name: "Puantaj'da aç" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.locator('[data-shown-month="2026-01"]').waitFor();

  // The backup step is required before the last one.
  dialog = await openNewYear(page);
  await dialog.getByRole("button", { name: "Kilitlemeden devam et" }).click();
  await dialog.locator('[data-new-year-step="2"]').waitFor();
  const name = dialog.getByLabel("Yedek adı");
  expectEqual(await name.inputValue(), TODAY, "the backup's default name");
  const take = dialog.getByRole("button", { name: "Yedek al ve devam et" });
  await name.fill("   ");
  expect(await take.isDisabled(), "a blank name takes no backup");
  expectEqual(await dialog.getByRole("button", { name: "İleri" }).count(), 0, "no way on without a backup");
  await name.fill("Yıl sonu 2026");
  await take.click();
  await expectToast(page, "Yedek alındı.");
  await dialog.locator('[data-new-year-step="3"]').waitFor();
  const backups = await command(page, "list_backups");
  expect(backups.some((b) => b.name === "Yıl sonu 2026"), `the backup: ${JSON.stringify(backups)}`);
  await dialog.getByRole("button", { name: "Geri" }).click();
  await dialog.getByText("Yedek alındı: Yıl sonu 2026").waitFor();
  await dialog.getByRole("button", { name: "İleri" }).click();

  // The choice: presets, the custom selection's forced options, what goes.
  const toDelete = dialog.locator("[data-to-delete]");
  await toDelete.getByText("Silinecek: 1 program").waitFor();
  await dialog.getByText("Atamalar ve programlar").click();
  await toDelete.getByText("Silinecek: 5 öğretmen ataması, 1 program").waitFor();
  await dialog.getByText("Özel seçim").click();
  const option = (o) => dialog.locator(`[data-option="${o}"] input`);
  for (const o of ["teacher_links", "classroom_links", "schedules", "duty_schedules"]) expect(await option(o).isChecked(), `${o} carried into the custom selection`);
  await option("subjects").check();
  for (const o of ["lessons", "teacher_links", "classroom_links", "schedules"]) expect(await option(o).isDisabled(), `subjects force ${o}`);
  expect(!(await option("duty_schedules").isDisabled()), "subjects do not force the rosters");
  await dialog.locator('[data-option="teachers"]').getByText("5 öğretmen").waitFor();
  await shot(page, "tr-1366-new-year-custom");
  await option("subjects").uncheck();
  expect(!(await option("lessons").isChecked()) && !(await option("lessons").isDisabled()), "unchecking subjects frees the lessons");
  await dialog.getByText("Atamalar ve programlar").click();
  await dialog.getByRole("button", { name: "Temizle" }).click();
  const confirm = page.getByRole("dialog", { name: "Seçilenler silinecek" });
  await confirm.getByText('"Yıl sonu 2026" yedeğinde kalır', { exact: false }).waitFor();
  await confirm.getByRole("button", { name: "Temizle" }).click();
  await expectToast(page, "Yeni öğretim yılı için temizlik yapıldı.");
  await dialog.locator('[data-new-year-step="done"]').waitFor();
  await dialog.locator("[data-done-list]").getByText("Öğretmen atamaları: 5 öğretmen ataması").waitFor();
  const reset = events().find((e) => e.eventType === "new_year" && e.name === "reset");
  expectEqual([reset?.meta?.teachers, reset?.meta?.schedules, reset?.meta?.teacher_links], [5, 1, 5], "the reset's usage event");
  const after = await command(page, "get_new_year_summary");
  expectEqual([after.teachers, after.teacher_links, after.schedules, after.subjects], [5, 0, 0, 3], "what the reset left");
  expectEqual((await command(page, "list_puantaj_locks")).map((l) => l.month), ["2026-02"], "the locked month stays");
  await shot(page, "tr-1366-new-year-done");
  await dialog.getByRole("button", { name: "Ana sayfaya git" }).click();
  await dialog.waitFor({ state: "detached" });
  await page.waitForFunction(() => location.pathname === "/");
  dialog = await openNewYear(page);
  await dialog.locator('[data-new-year-step="1"]').waitFor();
  await page.keyboard.press("Escape");
});

t.check("the new-school-year dialog in English at 800x640", async ({ server, page }) => {
  await page.setViewportSize({ width: 800, height: 640 });
  await open(page, server, "/", { lang: "en" });
  await page.getByRole("button", { name: /Kenar|sidebar/i }).first().click();
  const dialog = await openNewYear(page);
  await dialog.getByText("No unlocked month").waitFor();
  await dialog.getByRole("button", { name: "Next" }).click();
  await dialog.getByLabel("Backup name").waitFor();
  await shot(page, "en-800-new-year-backup");
  await dialog.getByRole("button", { name: "Back up and continue" }).click();
  await dialog.getByText("Timetables only").waitFor();
  await dialog.locator("[data-to-delete]").getByText("nothing to delete").waitFor();
  await shot(page, "en-800-new-year-choice");
  await page.keyboard.press("Escape");
});

// The large school's month (200 teachers, 31 days): from the address to every row drawn,
// in page time.
async function timeLargeSchool(browser) {
  const xdg = mkdtempSync(join(tmpdir(), "orvanta-e2e-large-"));
  const data = join(xdg, "brenu-orvanta");
  mkdirSync(data, { recursive: true });
  execFileSync(schoolTool, [data], { encoding: "utf8" });
  const server = await startServer(exe, { xdg });
  const page = await browser.context.newPage();
  try {
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, server, "/", { today: "2026-10-31" });
    const teachers = await command(page, "list_teachers");
    const asked = Date.now();
    await command(page, "get_puantaj_month", { month: "2026-10", today: "2026-10-31" });
    const commandMs = Date.now() - asked;
    // From the navigation's click to every teacher's row drawn; home in between, so that
    // the first opening loads the screen's code and the month, the later ones find both
    // in the cache unless it has gone stale.
    const times = [];
    for (let run = 0; run < 5; run += 1) {
      await page.locator('a[data-track="nav.home"]').click();
      await page.waitForFunction(() => location.pathname === "/");
      times.push(
        await page.evaluate(async (count) => {
          const link = document.querySelector('a[data-track="nav.puantaj"]');
          const start = performance.now();
          link.click();
          const rows = () => document.querySelectorAll("[data-puantaj-grid] tbody tr").length;
          const until = (n) =>
            new Promise((r) => {
              const end = performance.now() + 60_000;
              const check = () => (rows() >= n || performance.now() > end ? r(performance.now() - start) : requestAnimationFrame(check));
              check();
            });
          return [await until(20), await until(count)];
        }, teachers.length),
      );
    }
    await waitUntil(() => page.locator("[data-puantaj-grid] tbody tr").count(), (n) => n === teachers.length, "every teacher's row");
    await shot(page, "large-school");
    const median = (i) => [...times.map((x) => x[i])].sort((a, b) => a - b)[2].toFixed(0);
    console.log(
      `        large school (${teachers.length} teachers, October 2026), opening the timesheet: first screenful of rows ` +
        `${times.map((x) => x[0].toFixed(0)).join(", ")} ms (median ${median(0)}), every row ${times.map((x) => x[1].toFixed(0)).join(", ")} ms ` +
        `(median ${median(1)}); the first opening loads the screen's code and the month; the month's command alone ${commandMs} ms (target 300 ms; not asserted)`,
    );
  } finally {
    await page.close();
    await server.stop();
  }
}

// A school whose month sums to thousands of hours: ten teachers, each teaching a class all
// thirty hours of the week, in February 2026 (twenty school days, 1,200 hours planned).
async function thousandsSchool(page) {
  await command(page, "update_school_hours", { hours: WEEK });
  const subject = await command(page, "create_subject", { input: { name: "Atölye", code: "ATL", weekly_hours: 30, pattern: Array(30).fill(1), group_name: null } });
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [];
  for (let i = 1; i <= 10; i += 1) {
    const teacher = await command(page, "create_teacher", { input: { name: `Öğretmen ${i}`, code: `Ö${i}`, ...none() } });
    const klass = await command(page, "create_class", { input: { name: `10-${i}`, hours: WEEK } });
    const lesson = await command(page, "save_lesson", {
      input: { id: null, class_id: klass.id, subject_id: subject.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teacher.id], classroom_ids: [], co_class_subject_ids: [] },
    });
    expect(typeof lesson?.id === "number", `the lesson: ${JSON.stringify(lesson)}`);
    items.push(...WEEK.map((hour) => ({ class_subject_id: lesson.id, hour })));
  }
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.error_code, `placing the lessons: ${JSON.stringify(placed)}`);
}

// Every total and sum the grid shows whose figure runs out of its cell.
const cutTotals = (page) =>
  page.evaluate(() =>
    [...document.querySelectorAll("[data-puantaj-grid] td[data-total], [data-puantaj-grid] td[data-sum]")].flatMap((td) => {
      const text = document.createRange();
      text.selectNodeContents(td);
      const [figure, cell] = [text.getBoundingClientRect(), td.getBoundingClientRect()];
      const cut = figure.left < cell.left - 0.5 || figure.right > cell.right - 0.5;
      return cut ? [`${td.dataset.total ?? td.dataset.sum}${td.dataset.sum ? " (sum)" : ""}: ${td.textContent}`] : [];
    }),
  );

async function totalsWhole(browser, lang) {
  const server = await startServer(exe);
  const page = await browser.context.newPage();
  try {
    await open(page, server, "/", { lang });
    await thousandsSchool(page);
    const stored = await month(page, "2026-02");
    const planned = stored.teachers.reduce((sum, r) => sum + r.totals.planned, 0);
    expect(planned >= 1000, `hours planned in the month: ${planned}`);
    await open(page, server, "/puantaj?month=2026-02", { lang });
    const sets = new Set();
    // Each review size beside the sidebar, then the widest without it.
    for (const [width, height, sidebar] of [[1366, 768, true], [1024, 700, true], [800, 640, true], [1366, 768, false]]) {
      await page.setViewportSize({ width, height });
      if (!sidebar) {
        // Ctrl+B toggles the sheet of a narrow window and the frame of a wide one: the key
        // waits until the page has taken the new width, or a loaded machine's page still
        // narrow from the size before opens the sheet instead.
        await page.waitForFunction(() => document.querySelector('[data-sidebar="frame"]')?.dataset.state === "expanded");
        await drawn(page);
        await page.keyboard.press("Control+B");
        await page.waitForFunction(() => document.querySelector('[data-sidebar="frame"]')?.dataset.state === "collapsed");
      }
      await page.locator('[data-sum="actual"]', { hasText: String(planned) }).waitFor();
      await page.waitForFunction(() => document.querySelectorAll("[data-puantaj-grid] tbody tr").length === 10);
      const count = await page.locator("[data-sum]").count();
      sets.add(count > 4 ? "full" : "short");
      expectEqual(await cutTotals(page), [], `totals cut at ${width}x${height}${sidebar ? "" : " without the sidebar"} (${lang})`);
      await shot(page, `${lang}-${width}${sidebar ? "" : "-no-sidebar"}-thousands`);
    }
    expectEqual([...sets].sort(), ["full", "short"], "the sets of totals shown");
  } finally {
    await page.close();
    await server.stop();
  }
}

const server = await startServer(exe);
const browser = await startBrowser();
let ok = false;
try {
  t.check("the large school: the timesheet's opening time", async () => timeLargeSchool(browser));
  for (const lang of ["tr", "en"]) t.check(`a month of thousands of hours shows every total whole, in the full and the short set (${lang})`, async () => totalsWhole(browser, lang));
  ok = await t.run(freshPages(server, browser));
} finally {
  await browser.close();
  await server.stop();
  rmSync(files, { recursive: true, force: true });
}
process.exit(ok ? 0 : 1);
