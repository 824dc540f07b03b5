// End-to-end checks of what a deputy head meets on the daily screens, in Debian's chromium
// against the real program (`--serve`) on a temporary data folder, with the page's clock
// fixed: the timesheet's whole month at 1366 px and its exports' weekdays, the letters of
// each language, the roster's week tabs, row order, export button and slot names, the
// absence dialog's focus, periods and Enter, the feedback panel's greeting and Escape, and
// the help of what's new; in Turkish and in English. Screenshots of the screens go to
// ORVANTA_SHOTS when it is set.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import { schoolMakers } from "./smallSchool.mjs";
import { artifactsDir, command, expect, expectEqual, expectToast, openOnDay, runAgainstProgram, runner, splashGone } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(process.env.ORVANTA_SHOTS ?? resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "daily"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-daily-"));
// The card stack (engine download, usage data) is no part of these screens.
const shot = (page, name, { toasts = false } = {}) =>
  page.screenshot({ path: `${shots}/${name}.png`, style: `[data-card-stack]${toasts ? "" : ",[data-sonner-toaster]"}{display:none}` });

const TODAY = "2026-03-16"; // a Monday; March has 31 days
// Seven periods a day, Monday to Friday.
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5, 6].map((p) => d * 100 + p));
const LANGS = ["tr", "en"];

const open = (page, server, path, { lang = "tr", day = TODAY, time } = {}) => openOnDay(page, server, path, { day, lang, time });

let school = null;
// Three teachers whose codes sort otherwise than their names; Ali teaches 9-A on four days
// and is on leave on Tuesday the 10th.
async function seed(page) {
  if (school) return school;
  await command(page, "update_school_hours", { hours: WEEK });
  await command(page, "update_institution", { input: { name: "Atatürk Lisesi", signer_name: "Ayşe Kaya", signer_title: "Müdür" } });
  const { subject, teacher, klass, lesson } = schoolMakers(page, WEEK);
  const mat = await subject("Matematik", "MAT", 4);
  const [ali, banu, cem] = [await teacher("Ali Yılmaz", "ZY"), await teacher("Banu Kara", "AK"), await teacher("Cem Demir", "MD")];
  const a9 = await klass("9-A");
  const matA = await lesson(a9, mat.id, [ali.id]);
  const schedule = await command(page, "create_schedule", { input: { name: "Bahar", effective_from: "2026-01-05", effective_to: null } });
  const items = [0, 101, 202, 303].map((hour) => ({ class_subject_id: matA.id, hour }));
  const placed = await command(page, "replace_schedule_assignments", { scheduleId: schedule.id, items });
  expect(!placed?.error_code, `placing the lessons: ${JSON.stringify(placed)}`);
  const leave = await command(page, "create_teacher_absence", {
    input: { teacher_id: ali.id, start_date: "2026-03-10", end_date: "2026-03-10", reason: "I", note: null, exclude_dates: [], from_period: null, to_period: null },
  });
  const roster = await command(page, "create_duty_schedule", { input: { name: "Kış Nöbeti", effective_from: "2026-12-07", effective_to: null } });
  await command(page, "set_duty_cycle", { dutyScheduleId: roster.id, cycle: { cycle_weeks: 2, rotation: "location" } });
  const slot = await command(page, "create_duty_time_slot", { dutyScheduleId: roster.id, name: "Öğle" });
  for (const made of [mat, ali, banu, cem, a9, matA, schedule, roster, slot]) expect(typeof made?.id === "number", `seeding: ${JSON.stringify(made)}`);
  expect(Array.isArray(leave), `the leave: ${JSON.stringify(leave)}`);
  school = { ali, banu, cem, roster };
  return school;
}

const t = runner();
const only = process.env.ORVANTA_E2E_ONLY;
const check = (name, fn) => (!only || name.includes(only)) && t.check(name, fn);

// What overflows the timesheet's grid sideways, and the totals it shows.
const gridFit = (page) =>
  page.locator("[data-puantaj-grid]").evaluate((grid) => {
    const right = grid.getBoundingClientRect().right;
    const last = [...grid.querySelectorAll("thead th")].at(-1).getBoundingClientRect().right;
    return {
      overflow: grid.scrollWidth - grid.clientWidth,
      lastInside: last <= right + 0.5,
      days: grid.querySelectorAll("[data-day-header]").length,
      sums: [...grid.querySelectorAll("[data-sum]")].map((e) => e.getAttribute("data-sum")),
    };
  });

// What of the grid's head the eye sees with the days scrolled to a share of their way
// (0 the first day, 1 the last): whether the teacher column is there, the totals whose
// heads and sums are wholly inside the grid's box, and the first and last day seen.
const inView = (page, share) =>
  page.locator("[data-puantaj-grid]").evaluate((grid, at) => {
    grid.scrollLeft = (grid.scrollWidth - grid.clientWidth) * at;
    const box = grid.getBoundingClientRect();
    const [left, right] = [box.left + grid.clientLeft, box.left + grid.clientLeft + grid.clientWidth];
    const seen = (el) => {
      const r = el.getBoundingClientRect();
      return r.left >= left - 0.5 && r.right <= right + 0.5 && document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2)?.closest("th, td") === el;
    };
    const teacherEdge = grid.querySelector("thead th").getBoundingClientRect().right;
    const heads = [...grid.querySelectorAll("thead th[title]")];
    const days = [...grid.querySelectorAll("[data-day-header]")].filter((b) => seen(b.closest("th")) && b.getBoundingClientRect().left >= teacherEdge - 0.5);
    return {
      teacher: seen(grid.querySelector("thead th")) && [...grid.querySelectorAll("[data-teacher-name]")].every(seen),
      totals: [...grid.querySelectorAll("[data-sum]")].filter((el, i) => seen(el) && seen(heads[i])).map((el) => el.getAttribute("data-sum")),
      days: days.length,
    };
  }, share);

const FULL = ["worked", "abs_R", "abs_M", "abs_I", "abs_G", "abs_D", "planned", "absent", "sub", "actual", "duties"];
const SHORT = ["worked", "absDays", "actual", "duties"];

for (const lang of LANGS) {
  check(`the timesheet shows the whole month and every total at 1366 px, the short totals in view in narrower windows (${lang})`, async ({ server, page }) => {
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, server, "/puantaj", { lang });
    await seed(page);
    await page.reload();
    await splashGone(page);
    await page.locator('[data-shown-month="2026-03"]').waitFor();
    await page.locator("[data-teacher]").nth(2).waitFor();
    const wide = await gridFit(page);
    expectEqual(wide, { overflow: 0, lastInside: true, days: 31, sums: FULL }, `the month at 1366x768 (${lang})`);
    await shot(page, `timesheet-1366-${lang}`);
    // Below the width of the whole set the short one; where even that does not fit beside
    // the month, the days scroll between the teacher column and the totals, both in view.
    // The card stack, no part of the screen, would lie over the foot row.
    await page.addStyleTag({ content: "[data-card-stack]{display:none}" });
    for (const [width, height] of [[1024, 700], [1100, 700], [1280, 720], [800, 640]]) {
      await page.setViewportSize({ width, height });
      // A grid that keeps another set fails below on what it shows.
      await page.waitForFunction((n) => document.querySelectorAll("[data-sum]").length === n, SHORT.length).catch(() => undefined);
      const fit = await gridFit(page);
      expectEqual(fit.sums, SHORT, `the totals at ${width}x${height} (${lang})`);
      for (const share of [0, 0.5, 1]) {
        const seen = await inView(page, share);
        expectEqual([seen.teacher, seen.totals], [true, SHORT], `the teacher column and the totals seen at ${width}x${height}, the days scrolled ${share * 100} % (${lang})`);
        expect(seen.days >= 20, `at least 20 days seen beside them at ${width}x${height}, the days scrolled ${share * 100} % (${lang}): ${seen.days}`);
      }
      await inView(page, 0);
      await shot(page, `timesheet-${width}-${lang}`);
    }
  });
}

check("the letters of each language: cells, totals and legend agree, on screen and in the exports' weekdays", async ({ server, page }) => {
  const want = {
    tr: { leave: "İ", reasons: ["R", "M", "İ", "G", "D"], legend: ["İ izinli", "T tatil"], weekdays: ["Pzt", "Sal", "Çar", "Per", "Cum"], pdf: "PDF", title: "Mart 2026 Puantaj Çizelgesi" },
    en: { leave: "L", reasons: ["S", "E", "L", "D", "O"], legend: ["L on leave", "H holiday"], weekdays: ["Mon", "Tue", "Wed", "Thu", "Fri"], pdf: "PDF", title: "March 2026 Timesheet" },
  };
  for (const lang of LANGS) {
    const w = want[lang];
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, server, "/puantaj", { lang });
    const s = await seed(page);
    await page.reload();
    await splashGone(page);
    await page.locator(`[data-teacher="${s.ali.id}"] td[data-date="2026-03-10"]`).getByText(w.leave, { exact: true }).waitFor();
    const heads = await page.locator("[data-puantaj-grid] thead th[title]").evaluateAll((els) => els.map((e) => e.textContent.trim()));
    expectEqual(heads.slice(1, 6), w.reasons, `the reason columns (${lang})`);
    const legend = await page.locator("[data-legend]").innerText();
    for (const part of w.legend) expect(legend.includes(part), `the legend holds "${part}" (${lang}): ${legend}`);
    if (lang === "en") expect(!/[İ]/.test(await page.locator("[data-puantaj-grid]").innerText()), "no Turkish letter in the English grid");

    // The exports name each weekday by its short name: a one-letter "P" would be Monday,
    // Thursday or Sunday in Turkish.
    const save = async (label, name) => {
      const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: label, exact: true }).click()]);
      const path = join(files, name);
      await download.saveAs(path);
      return path;
    };
    const xlsx = await save("Excel", `march-${lang}.xlsx`);
    const wb = new ExcelJS.Workbook();
    await wb.xlsx.readFile(xlsx);
    const ws = wb.getWorksheet("Puantaj");
    // Days 2 to 6 of March 2026 are Monday to Friday: columns 3 to 7.
    expectEqual([3, 4, 5, 6, 7].map((c) => ws.getCell(4, c).value), w.weekdays, `the workbook's weekdays (${lang})`);
    const totals = FULL.slice(1, 6).map((_, i) => ws.getCell(3, 34 + i).value);
    expectEqual(totals, w.reasons, `the workbook's reason columns (${lang})`);
    const pdf = await save(w.pdf, `march-${lang}.pdf`);
    const text = execFileSync("pdftotext", ["-layout", pdf, "-"]).toString("utf8");
    expect(text.includes(w.title), `the PDF's title (${lang})`);
    const dayRow = text.split("\n").find((line) => line.includes(w.weekdays[0]) && line.includes(w.weekdays[4]));
    expect(dayRow !== undefined, `the PDF's weekday row (${lang}):\n${text.slice(0, 1500)}`);
    expect(w.legend.every((part) => text.replace(/\s+/g, " ").includes(part)), `the PDF's legend (${lang})`);
    execFileSync("pdftoppm", ["-png", "-r", "80", "-f", "1", "-l", "1", "-singlefile", pdf, join(shots, `timesheet-pdf-${lang}`)]);
  }
});

check("the roster's week tabs write each language's date range; rows go by the code shown; the export names its file kind", async ({ server, page }) => {
  const want = {
    tr: { tabs: ["1. Hafta · 7–11 Ara", "2. Hafta · 14–18 Ara"], excel: "Excel", print: "Yazdır", duplicate: "Bu adda bir zaman dilimi zaten var." },
    en: { tabs: ["Week 1 · Dec 7–11", "Week 2 · Dec 14–18"], excel: "Excel", print: "Print", duplicate: "A time slot with this name already exists." },
  };
  for (const lang of ["en", "tr"]) {
    const w = want[lang];
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, server, "/", { lang, day: "2026-12-08" });
    const s = await seed(page);
    await open(page, server, `/duty-schedules/${s.roster.id}`, { lang, day: "2026-12-08" });
    await page.getByRole("tab").nth(1).waitFor();
    expectEqual(await page.getByRole("tab").allTextContents(), w.tabs, `the week tabs (${lang})`);
    await page.locator('[data-testid="duty-grid"] tbody tr').nth(2).waitFor();
    const codes = await page.locator('[data-testid="duty-grid"] tbody tr').evaluateAll((rows) => rows.map((r) => r.querySelector("th, td").textContent.trim()));
    expectEqual(codes, ["AK", "MD", "ZY"], `the rows in the order of the codes they show (${lang})`);
    expectEqual(await page.getByRole("button", { name: w.print, exact: true }).count(), 0, `no print button that saves a workbook (${lang})`);
    const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: w.excel, exact: true }).click()]);
    expect(download.suggestedFilename().endsWith(".xlsx"), `the export's file: ${download.suggestedFilename()}`);
    await shot(page, `roster-1366-${lang}`);

    // A slot named as another is refused with words about names, not codes.
    await page.getByRole("button", { name: lang === "tr" ? "Zaman Dilimleri" : "Time Slots" }).click();
    const dialog = page.locator('[data-testid="duty-slots-dialog"]');
    const field = dialog.getByPlaceholder(lang === "tr" ? "Yeni dilim adı" : "New slot name");
    await field.fill("Öğle");
    await field.press("Enter");
    await expectToast(page, w.duplicate);
    await shot(page, `roster-slot-duplicate-${lang}`, { toasts: true });
    await page.keyboard.press("Escape");
  }
});

for (const lang of LANGS) {
  check(`the absence dialog starts on its first field, offers the school's periods and saves on Enter (${lang})`, async ({ server, page }) => {
    await page.setViewportSize({ width: 1366, height: 768 });
    // Before the school day: the range offered is the whole day.
    await open(page, server, "/substitutions", { lang, time: "07:30" });
    const s = await seed(page);
    await page.reload();
    await splashGone(page);
    await page.getByRole("button", { name: lang === "tr" ? "Devamsızlık ekle" : "Add absence" }).click();
    const dialog = page.getByRole("dialog");
    await dialog.locator("select").waitFor();
    await page.waitForFunction(() => document.activeElement?.closest('[role="dialog"]'));
    expectEqual(await page.evaluate(() => document.activeElement?.tagName), "SELECT", `the focus on the teacher (${lang})`);
    await dialog.locator("select").selectOption(String(s.cem.id));
    await dialog.getByRole("checkbox").check();
    const periods = await dialog.locator('input[type="number"]').evaluateAll((els) => els.map((e) => e.value));
    expectEqual(periods, ["1", "7"], `the periods of a seven-period school (${lang})`);
    await shot(page, `absence-dialog-${lang}`);
    const note = dialog.locator("input").last();
    await note.fill(`Hasta ${lang}`);
    await note.press("Enter");
    await dialog.waitFor({ state: "detached" });
    const stored = await command(page, "list_teacher_absences", { from: TODAY, to: TODAY });
    const mine = stored.find((a) => a.note === `Hasta ${lang}`);
    expectEqual([mine?.teacher_id, mine?.from_period, mine?.to_period], [s.cem.id, 0, 6], `the absence saved by Enter (${lang})`);
    await command(page, "delete_teacher_absence", { id: mine.id });
  });
}

check("the feedback panel names the program with its suffix and closes on Escape; what's new has its help", async ({ server, page }) => {
  for (const lang of LANGS) {
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, server, "/", { lang });
    await page.locator('[data-track="feedback.open"]').click();
    const panel = page.locator("[data-feedback-panel]");
    await panel.waitFor();
    const text = await panel.innerText();
    if (lang === "tr") expect(text.includes("Brenu Orvanta'yı") && !text.includes("Orvanta'i"), `the greeting: ${text.slice(0, 200)}`);
    await shot(page, `feedback-${lang}`);
    await page.keyboard.press("Escape");
    await panel.waitFor({ state: "detached" });

    await open(page, server, "/whats-new", { lang });
    await page.getByRole("heading", { name: lang === "tr" ? "Yenilikler" : "What's new" }).first().waitFor();
    await page.locator('[data-track="help.open"]').click();
    await page.getByRole("dialog").waitFor();
    await shot(page, `whats-new-help-${lang}`);
    await page.keyboard.press("Escape");
  }
});

await runAgainstProgram(exe, t, { cleanUp: () => rmSync(files, { recursive: true, force: true }) });
