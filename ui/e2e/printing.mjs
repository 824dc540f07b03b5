// End-to-end checks of printing a timetable version: the print page's preview, PDFs of a
// class, a teacher and the master sheet read back with poppler's pdftotext (their first
// pages kept as PNG), the template kept across a reload and never running pasted markup,
// printing where the window draws the pages itself, and the time a 200-teacher school's
// teacher PDF takes. Debian's chromium against the real program (`--serve`).
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots and page images go (default: ../build/artifacts)
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import {
  artifactsDir,
  command,
  countFramePrints,
  downloadFrom,
  expect,
  expectEqual,
  expectNothingCovered,
  holdNotifications,
  expectToast,
  presetLanguage,
  REVIEW_SIZES,
  runAgainstProgram,
  runner,
  splashGone,
  waitUntil,
  HANG_LIMIT,
} from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "printing"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-print-"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });

const DAYS = [0, 1, 2, 3, 4];
const PERIODS = [0, 1, 2, 3, 4, 5];
const WEEK = DAYS.flatMap((d) => PERIODS.map((p) => d * 100 + p));
const TIMES = PERIODS.map((p) => ({ period: p, start_time: `0${8 + p}:30`.slice(-5), end_time: `0${9 + p}:10`.slice(-5) }));
const none = { homeroom_class_id: null, social_club: null, branch: null };

// The lessons of `classes`, each placed at the hour ranges given for it.
async function place(page, scheduleId, placements) {
  const lessons = await command(page, "list_lessons", { classId: null });
  const out = placements.map(({ classId, subjectId, ranges }) => {
    const l = lessons.find((x) => x.class_id === classId && x.subject_id === subjectId);
    const hours = ranges.reduce((n, [a, b]) => n + b - a + 1, 0);
    return {
      class_lesson_id: l.id,
      class_id: classId,
      lesson_id: subjectId,
      teacher_id: l.teachers[0]?.id ?? null,
      classroom_id: null,
      teacher_ids: l.teachers.map((x) => x.id),
      classroom_ids: [],
      duration: hours,
      lesson_hours: ranges,
    };
  });
  const applied = await command(page, "apply_solve_output", { scheduleId, lessons: out, keepStatus: false });
  expect(!applied?.error_code, `placing: ${JSON.stringify(applied)}`);
}

let small = null;
// Two classes and two teachers with Turkish letters in every name; Matematik on Monday's
// first two periods and Türkçe on Tuesday's third for 9-A, the reverse teachers for 9-B.
async function seedSmallSchool(page) {
  if (small) return small;
  await command(page, "update_school_hours", { hours: WEEK });
  await command(page, "set_school_period_times", { times: TIMES });
  await command(page, "update_institution", { input: { name: "Şişli Işıkçığ Lisesi", signer_name: "Gülşen Ilıcak", signer_title: "Okul Müdürü" } });
  const mat = await command(page, "create_subject", { input: { name: "Matematik", code: "MAT", weekly_hours: 2, pattern: [2], group_name: null } });
  const tur = await command(page, "create_subject", { input: { name: "Türkçe", code: "TÜR", weekly_hours: 1, pattern: [1], group_name: null } });
  const ismail = await command(page, "create_teacher", { input: { name: "İsmail Şahin", code: "İŞ", ...none } });
  const gul = await command(page, "create_teacher", { input: { name: "Ğülay Ilgın", code: "ĞI", ...none } });
  const a = await command(page, "create_class", { input: { name: "9-A", hours: WEEK } });
  const b = await command(page, "create_class", { input: { name: "9-B", hours: WEEK } });
  const lesson = (class_id, subject_id, teacher) => ({
    input: { id: null, class_id, subject_id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teacher.id], classroom_ids: [], co_class_subject_ids: [] },
  });
  await command(page, "save_lesson", lesson(a.id, mat.id, ismail));
  await command(page, "save_lesson", lesson(a.id, tur.id, gul));
  await command(page, "save_lesson", lesson(b.id, mat.id, gul));
  await command(page, "save_lesson", lesson(b.id, tur.id, ismail));
  const schedule = await command(page, "create_schedule", { input: { name: "Güz Dönemi", effective_from: null, effective_to: null } });
  await place(page, schedule.id, [
    { classId: a.id, subjectId: mat.id, ranges: [[0, 1]] },
    { classId: a.id, subjectId: tur.id, ranges: [[102, 102]] },
    { classId: b.id, subjectId: mat.id, ranges: [[2, 3]] },
    { classId: b.id, subjectId: tur.id, ranges: [[104, 104]] },
  ]);
  small = { scheduleId: schedule.id };
  return small;
}

async function openPrint(page, server, scheduleId, kind) {
  await page.goto(server.url.replace("/?", `/schedules/${scheduleId}/print?kind=${kind}&`));
  await page.locator('[data-testid="print-page"]').waitFor({ timeout: HANG_LIMIT });
  // The start-up screen fades out on its own; a loaded machine takes its time over it.
  await splashGone(page);
}

async function start(page, server, kind) {
  if (!small) {
    await page.goto(server.url);
    await page.waitForSelector("#content");
  }
  const { scheduleId } = await seedSmallSchool(page);
  await openPrint(page, server, scheduleId, kind);
  return scheduleId;
}

// Saves the dialog's PDF of every entity of a tab and reads its text back.
async function savePdf(page, tab, name) {
  await page.getByRole("button", { name: "Baskı", exact: true }).click();
  const dialog = page.locator('[data-testid="print-dialog"]');
  await dialog.waitFor();
  if (tab) await dialog.getByRole("tab", { name: tab }).click();
  await dialog.getByRole("option").first().waitFor();
  await dialog.getByRole("button", { name: "Tümünü seç" }).click();
  const started = Date.now();
  const download = await downloadFrom(page, dialog.getByRole("button", { name: "PDF", exact: true }));
  const path = join(files, `${name}.pdf`);
  await download.saveAs(path);
  const ms = Date.now() - started;
  await page.keyboard.press("Escape");
  await dialog.waitFor({ state: "detached" });
  execFileSync("pdftoppm", ["-png", "-r", "60", "-f", "1", "-l", "1", "-singlefile", path, join(shots, `${name}-page1`)]);
  const text = execFileSync("pdftotext", ["-layout", path, "-"]).toString("utf8");
  return { text, ms, fileName: download.suggestedFilename() };
}

const t = runner();
const only = process.env.E2E_ONLY;
const check = (name, fn) =>
  (!only || name.includes(only)) &&
  t.check(name, async (args) => {
    const started = Date.now();
    await fn(args);
    console.log(`        (${Math.round((Date.now() - started) / 1000)} s)`);
  });

check("the hand preview shows every class until one is chosen", async ({ server, page }) => {
  await start(page, server, "hand");
  const caption = page.locator('[data-testid="preview-caption"]');
  await caption.filter({ hasText: "Tümü · 2 öğe" }).waitFor();
  await page.locator('iframe[title="PDF önizleme"]').waitFor({ timeout: HANG_LIMIT });
  await page.getByRole("option", { name: "9-A" }).click();
  await caption.filter({ hasText: "Sınıf - 9-A" }).waitFor();
  await page.getByRole("option", { name: "9-A" }).click();
  await caption.filter({ hasText: "Tümü · 2 öğe" }).waitFor();
  await shot(page, "hand-preview");

  await countFramePrints(page);
  await page.getByRole("button", { name: "Baskı", exact: true }).click();
  const dialog = page.locator('[data-testid="print-dialog"]');
  await dialog.getByRole("option", { name: "9-B" }).click();
  await dialog.getByRole("button", { name: "Yazdır", exact: true }).click();
  const frame = page.locator("iframe[data-print-frame]");
  await frame.waitFor({ state: "attached", timeout: HANG_LIMIT });
  expectEqual(await frame.evaluate((f) => [f.getBoundingClientRect().width, f.getBoundingClientRect().height, f.src.startsWith("blob:")]), [0, 0, true], "the print frame");
  await page.waitForFunction(() => window.__printed === 1, null, { timeout: HANG_LIMIT });
  await page.keyboard.press("Escape");
});

check("class and teacher PDFs hold the lessons, names and times of their grids", async ({ server, page, events }) => {
  await start(page, server, "hand");
  const classes = await savePdf(page, null, "classes");
  expectEqual(classes.fileName, "Sınıf_el_programlari.pdf", "the class file name");
  for (const want of ["T.C.", "Şişli Işıkçığ Lisesi", "Haftalık Ders Programı", "Pazartesi", "Salı", "08:30", "09:10", "MAT", "TÜR", "İŞ", "ĞI", "Gülşen Ilıcak", "Toplam Ders Saati: 3", "Dersin Adı"])
    expect(classes.text.includes(want), `the class PDF holds ${want}:\n${classes.text}`);
  expect(/Sınıf:\s*9-A/.test(classes.text) && /Sınıf:\s*9-B/.test(classes.text), "both class sheets");
  const teachers = await savePdf(page, "Öğretmen", "teachers");
  for (const want of ["İsmail Şahin", "Ğülay Ilgın", "MAT", "TÜR", "9-A", "9-B", "Aslını Aldım", "Sınıf Öğretmenliği"])
    expect(teachers.text.includes(want), `the teacher PDF holds ${want}:\n${teachers.text}`);
  const exports = await waitUntil(() => events().filter((e) => e.eventType === "export").map((e) => [e.name, e.status, e.meta?.entity_type, e.meta?.count]), (v) => v.length >= 2, "export events");
  expectEqual(exports, [["hand.pdf", "success", "class", 2], ["hand.pdf", "success", "teacher", 2]], "export events");
});

check("the master sheet PDF has every class in one table", async ({ server, page }) => {
  await start(page, server, "carsaf");
  await page.locator('[data-testid="preview-caption"]', { hasText: "Sınıf Çarşaf" }).waitFor();
  // In fit mode the font field shows the size the layout chose, and cannot be typed in.
  const font = page.getByLabel("Yazı boyutu (pt)");
  await page.waitForFunction(() => document.querySelector("#print-fontSize")?.value !== "5", null, { timeout: HANG_LIMIT });
  expect(await font.isDisabled(), "the chosen size is shown, not edited");
  const chosen = Number(await font.inputValue());
  expect(chosen >= 1 && chosen <= 12, `chosen font ${chosen}`);
  const sheet = await savePdf(page, null, "master");
  expectEqual(sheet.fileName, "Sınıf_carsaf.pdf", "the master file name");
  for (const want of ["HAFTALIK DERS PROGRAMI", "9-A", "9-B", "Pazartesi", "Cuma", "08:30", "MAT", "TÜR", "İŞ", "ĞI"])
    expect(sheet.text.includes(want), `the master PDF holds ${want}:\n${sheet.text}`);
  await shot(page, "master-preview");

  // The same selection as a workbook: one sheet, the days merged over their periods.
  await page.getByRole("button", { name: "Baskı", exact: true }).click();
  const dialog = page.locator('[data-testid="print-dialog"]');
  await dialog.getByRole("button", { name: "Tümünü seç" }).click();
  const download = await downloadFrom(page, dialog.getByRole("button", { name: "Excel", exact: true }));
  expectEqual(download.suggestedFilename(), "Sınıf_carsaf.xlsx", "the workbook's name");
  const path = join(files, "master.xlsx");
  await download.saveAs(path);
  const wb = new ExcelJS.Workbook();
  await wb.xlsx.readFile(path);
  const ws = wb.worksheets[0];
  expectEqual([ws.name, ws.getCell("B1").value, ws.getCell("B2").value, ws.getCell("A3").value, ws.getCell("B3").value], ["Çarşaf", "Pazartesi", 1, "9-A", "MAT\nİŞ"], "the master workbook");
});

check("template changes are kept, held to the editor's ranges and pasted markup never runs", async ({ server, page }) => {
  const id = await start(page, server, "hand");
  const margin = page.getByLabel("Kenar boşluğu (pt)");
  await margin.fill("150");
  await page.waitForFunction(() => (JSON.parse(localStorage.getItem("print-templates-v3") ?? "{}")["tr:hand:class"]?.margin ?? 0) === 120);
  expectEqual(await margin.inputValue(), "120", "a margin over the range is held to it");
  await page.getByRole("tab", { name: "Başlık" }).click();
  await page.getByLabel("Başlık 1").fill("OKUL İDARESİ");
  // A template stored with markup that would run if it were ever put into the page.
  await page.evaluate(() => {
    const all = JSON.parse(localStorage.getItem("print-templates-v3"));
    all["tr:hand:class"].bodyHtml = '<div onclick="x()">Merhaba<img src="nope" onerror="window.__ran = 1"><script>window.__ran = 2</script></div>';
    localStorage.setItem("print-templates-v3", JSON.stringify(all));
  });
  await openPrint(page, server, id, "hand");
  await page.getByRole("tab", { name: "Başlık" }).click();
  expectEqual(await page.getByLabel("Başlık 1").inputValue(), "OKUL İDARESİ", "the title after a reload");
  await page.getByRole("tab", { name: "Metin" }).click();
  const area = page.getByRole("textbox", { name: "Metin" });
  expectEqual(await area.evaluate((el) => el.innerHTML), "<div>Merhaba</div>", "only the text and its block stay");
  expectEqual(await page.evaluate(() => window.__ran ?? null), null, "nothing of the stored markup ran");
  await page.getByRole("tab", { name: "Genel" }).click();
  await page.getByLabel("Kenar boşluğu (pt)").fill("20");
});

check("where the window shows no PDF frame, pages are drawn and printed through its print dialog", async ({ server, context }) => {
  const page = await context.newPage();
  const sent = [];
  page.on("request", (req) => {
    if (req.url().endsWith("/invoke/report_telemetry_event")) sent.push(JSON.parse(req.postData() ?? "{}"));
  });
  await page.addInitScript(() => {
    window.__orvantaDrawPdfPages = true;
    window.print = () => {
      window.__printedPages = document.querySelectorAll("[data-print-pages] img").length;
    };
  });
  try {
    await start(page, server, "hand");
    await page.locator('[data-testid="pdf-pages"] canvas').first().waitFor({ timeout: HANG_LIMIT });
    expectEqual(await page.locator('iframe[title="PDF önizleme"]').count(), 0, "no PDF frame");
    await page.getByRole("button", { name: "Baskı", exact: true }).click();
    const dialog = page.locator('[data-testid="print-dialog"]');
    await dialog.getByRole("option", { name: "9-A" }).click();
    await dialog.locator('[data-testid="selected-count"]', { hasText: "1 seçili" }).waitFor();
    await dialog.getByRole("button", { name: "Yazdır", exact: true }).click();
    await page.waitForFunction(() => (window.__printedPages ?? 0) > 0, null, { timeout: HANG_LIMIT });
    await shot(page, "drawn-pages");
    await waitUntil(() => sent.some((e) => e.eventType === "export" && e.name === "hand.print"), (seen) => seen, "the print is recorded");
  } finally {
    await page.close();
  }
});

check("the page speaks English when the interface does", async ({ server, page }) => {
  await page.goto(server.url);
  await page.waitForSelector("#content");
  const { scheduleId } = await seedSmallSchool(page);
  await page.evaluate(() => localStorage.setItem("lang", "en"));
  await openPrint(page, server, scheduleId, "carsaf");
  await page.getByRole("heading", { name: "Master Sheet" }).waitFor();
  await page.locator('[data-testid="preview-caption"]', { hasText: "Class Master Sheet" }).waitFor();
  await page.getByRole("tab", { name: "Title" }).click();
  expectEqual(await page.getByLabel("Title").inputValue(), "WEEKLY TIMETABLE", "the English default title");
  await page.evaluate(() => localStorage.setItem("lang", "tr"));
});

check("a 200-teacher school's teacher PDF", async ({ server, page }) => {
  await page.goto(server.url);
  await page.waitForSelector("#content");
  await seedSmallSchool(page);
  const subjects = [];
  for (let j = 0; j < 10; j += 1)
    subjects.push(await command(page, "create_subject", { input: { name: `Ders ${j}`, code: `D${j}`, weekly_hours: 3, pattern: [3], group_name: null } }));
  const teachers = await command(page, "create_teachers_bulk", {
    inputs: Array.from({ length: 200 }, (_, i) => ({ name: `Öğretmen ${i + 1}`, code: `Ö${i + 1}`, ...none })),
  });
  const classes = await command(page, "create_classes_bulk", { inputs: Array.from({ length: 40 }, (_, c) => ({ name: `Ş${c + 1}`, hours: WEEK })) });
  const placements = [];
  const inputs = [];
  for (const [c, klass] of classes.entries()) {
    for (const [j, subject] of subjects.entries()) {
      const teacher = teachers[c * 5 + (j % 5)];
      inputs.push({ id: null, class_id: klass.id, subject_id: subject.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [teacher.id], classroom_ids: [], co_class_subject_ids: [] });
      const first = WEEK[j * 3];
      placements.push({ classId: klass.id, subjectId: subject.id, ranges: [[first, first + 2]] });
    }
  }
  // Saved a few at a time, as fast as the native side takes them.
  const failed = await page.evaluate(async (all) => {
    const token = sessionStorage.getItem("orvanta-token");
    const save = (input) =>
      fetch("/invoke/save_lesson", { method: "POST", headers: { "X-Orvanta-Token": token }, body: JSON.stringify({ input }) }).then((r) => r.json());
    let bad = 0;
    for (let i = 0; i < all.length; i += 8) bad += (await Promise.all(all.slice(i, i + 8).map(save))).filter((r) => r?.error_code).length;
    return bad;
  }, inputs);
  expectEqual(failed, 0, "lessons that failed to save");
  const big = await command(page, "create_schedule", { input: { name: "Büyük Okul", effective_from: null, effective_to: null } });
  await place(page, big.id, placements);
  await openPrint(page, server, big.id, "hand");
  // The preview's own document is made first, so the timing is the dialog's alone.
  await page.locator('iframe[title="PDF önizleme"]').waitFor({ timeout: HANG_LIMIT });
  const { text, ms } = await savePdf(page, "Öğretmen", "teachers-200");
  expect(text.includes("Öğretmen 200") && text.includes("Ş40"), "the last teacher and class are in it");
  console.log(`        teacher PDF of 202 teachers: ${ms} ms (click to saved file)`);
});

// The print page lies outside the shell: its own header keeps the notices' room, so that a
// notice lies over none of its controls ("Baskı", "Kapat", help) at any of the review sizes.
const NOTICE = {
  tr: { copy: "Öğretmene kopyala", confirm: "Kopyala", copied: "bölümü Öğretmen şablonuna kopyalandı." },
  en: { copy: "Copy to teacher", confirm: "Copy", copied: "section was copied to the Teacher template." },
};
for (const [lang, say] of Object.entries(NOTICE))
  check(`a notice on the print page lies over none of its controls at any size (${lang})`, async ({ server, page }) => {
    await presetLanguage(page, lang);
    await start(page, server, "hand");
    for (const [width, height] of REVIEW_SIZES) {
      await page.setViewportSize({ width, height });
      const release = await holdNotifications(page);
      await page.getByRole("button", { name: say.copy }).first().click();
      await page.getByRole("alertdialog").getByRole("button", { name: say.confirm, exact: true }).click();
      const notice = page.locator("[data-sonner-toast]", { hasText: say.copied }).first();
      await notice.waitFor({ timeout: HANG_LIMIT });
      await expectNothingCovered(page, `on the print page at ${width}x${height} (${lang})`);
      await shot(page, `print-notice-${lang}-${width}`);
      await release();
      // Closed if it is still there: once let go, its few seconds may be over on a loaded
      // machine before a click reached it, and that click would wait for good.
      await page.evaluate(() => document.querySelectorAll("[data-sonner-toast] [data-close-button]").forEach((b) => b.click()));
      await notice.waitFor({ state: "detached", timeout: HANG_LIMIT });
    }
  });

await runAgainstProgram(exe, t, { cleanUp: () => rmSync(files, { recursive: true, force: true }) });
