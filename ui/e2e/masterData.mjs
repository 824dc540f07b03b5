// End-to-end checks of the master-data, school-week and institution screens and the list
// import and export, in Debian's chromium against the real program (`--serve`) on a
// temporary data folder, worked the way a user works them.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import JSZip from "jszip";
import { artifactsDir, command, downloadFrom, expect, expectEqual, openScreen, presetLanguage, runAgainstProgram, runner, shotsAtSizes, waitUntil, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-files-"));


const toast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text });

async function expectToast(page, text) {
  await toast(page, text).first().waitFor({ timeout: HANG_LIMIT });
}

function tableNames(page) {
  return page.$$eval("tbody tr[data-row-id] td:first-child", (tds) => tds.map((td) => td.textContent.trim()));
}

async function waitNames(page, expected) {
  await page.waitForFunction(
    (want) =>
      JSON.stringify([...document.querySelectorAll("tbody tr[data-row-id] td:first-child")].map((td) => td.textContent.trim())) ===
      JSON.stringify(want),
    expected,
    { timeout: HANG_LIMIT },
  );
}

function waitEvent(events, match) {
  return waitUntil(() => events().find(match), (found) => found !== undefined, "a usage event");
}

// A drag with the real mouse, in small steps so that every cell on the way sees the pointer.
async function drag(page, from, to) {
  const a = await from.boundingBox();
  const b = await to.boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 6, a.y + a.height / 2 + 6, { steps: 3 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 12 });
  await page.mouse.up();
  // After a drop the drag library swallows clicks until its own 50 ms timer has run (so that
  // the drop is not also a click); a page timer set later with a longer delay runs after it.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
}

async function pickFile(page, trigger, path) {
  const [chooser] = await Promise.all([page.waitForEvent("filechooser"), trigger()]);
  await chooser.setFiles(path);
}

async function openImport(page) {
  await page.getByRole("button", { name: "Excel" }).click();
  await page.getByRole("menuitem", { name: "İçe Aktar" }).click();
  return page.getByRole("dialog");
}

async function teachersWorkbook(path) {
  const wb = new ExcelJS.Workbook();
  const ws = wb.addWorksheet("Öğretmenler");
  ws.addRow(["AD SOYAD", "Kısa Ad", "Branş", "Şube", "SOCIAL CLUB"]);
  ws.addRow(["Zeynep Kaya", "Z.KAYA", "Fizik", "9-b", "Bilim"]);
  ws.addRow(["Ömer Çelik", "O.CELIK", "Tarih", "9-B", ""]);
  ws.addRow([]);
  ws.addRow(["İpek Şahin", "I.SAHIN", { richText: [{ text: "Mate" }, { text: "matik" }] }, "12-Z", ""]);
  ws.addRow(["Kod Yok", "", "", "", ""]);
  ws.addRow(["Çok Uzun Kod", "ABCDEFGHIJKLMN", "", "", ""]);
  ws.addRow(["Mevcut Kod", "  M.DEMIR ", "", "", ""]);
  await wb.xlsx.writeFile(path);
}

// ORVANTA_E2E_ONLY=word runs only the checks whose name holds the word (the first check,
// which makes the data the others use, always runs).
const all = runner();
const only = process.env.ORVANTA_E2E_ONLY;
let firstCheck = true;
const t = {
  check(name, fn) {
    if (!only || firstCheck || name.includes(only)) all.check(name, fn);
    firstCheck = false;
  },
  run: (setup) => all.run(setup),
};

t.check("a teacher is created, edited and deleted; a code in use shows the DUPLICATE text", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  await page.getByText("Henüz öğretmen eklenmemiş.").waitFor();
  await page.fill("#t-name", "Mehmet Demir");
  await page.fill("#t-code", "M.DEMIR");
  await page.fill("#t-branch", "Matematik");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await expectToast(page, "Öğretmen eklendi.");
  await waitNames(page, ["Mehmet Demir"]);
  expectEqual(await page.inputValue("#t-name"), "", "the form is cleared after a create");

  // Another teacher with the same code: refused, the form keeps what was typed.
  await page.fill("#t-name", "Mehmet Demirci");
  await page.fill("#t-code", "M.DEMIR");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await expectToast(page, "Bu ad veya kod zaten kullanılıyor.");
  expectEqual(await page.inputValue("#t-name"), "Mehmet Demirci", "the form keeps its values after a failure");
  await page.fill("#t-name", "");
  await page.fill("#t-code", "");

  // Editing: a click on the row fills the form.
  await page.locator("tbody tr[data-row-id]").first().click();
  await page.getByText("Öğretmen Düzenle").waitFor();
  expectEqual(await page.inputValue("#t-code"), "M.DEMIR", "the form holds the row");
  await page.fill("#t-name", "Mehmet Ali Demir");
  await page.getByRole("button", { name: "Kaydet", exact: true }).click();
  await expectToast(page, "Öğretmen güncellendi.");
  await waitNames(page, ["Mehmet Ali Demir"]);
  await page.screenshot({ path: `${shots}/teachers.png` });

  // A second teacher to delete.
  await page.fill("#t-name", "Silinecek Öğretmen");
  await page.fill("#t-code", "SIL");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await waitNames(page, ["Mehmet Ali Demir", "Silinecek Öğretmen"]);
  await page.getByRole("button", { name: "Sil: Silinecek Öğretmen" }).click();
  await page.getByText('"Silinecek Öğretmen" silinecek.').waitFor();
  await page.screenshot({ path: `${shots}/teachers-delete-confirm.png` });
  await page.getByRole("alertdialog").getByRole("button", { name: "Sil" }).click();
  await expectToast(page, "Öğretmen silindi.");
  await waitNames(page, ["Mehmet Ali Demir"]);
  const stored = await command(page, "list_teachers");
  expectEqual(stored.map((x) => [x.name, x.code, x.branch]), [["Mehmet Ali Demir", "M.DEMIR", "Matematik"]], "stored teachers");
});

// Screenshots without the notifications over the header.
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png`, style: "[data-sonner-toaster]{display:none}" });

t.check("a class is created with hours dragged on its grid, edited and deleted; a name in use is said to be taken", async ({ server, page }) => {
  await openScreen(page, server, "/classes");
  const week = (await command(page, "get_school_hours")).hours;
  expect(week.includes(0) && week.includes(402), `the seeded school week: ${week}`);
  await page.fill("#c-name", "9-A");
  const grid = page.locator("[data-hour-grid]");
  // A new class starts with the whole week; dragging over Monday..Wednesday, periods 1..3
  // takes those nine cells out.
  const nine = [0, 1, 2, 100, 101, 102, 200, 201, 202];
  await page.getByTestId("class-hours-count").getByText(`${week.length} saat seçili`).waitFor();
  await drag(page, grid.locator('[data-hour="0"]'), grid.locator('[data-hour="202"]'));
  await page.getByTestId("class-hours-count").getByText(`${week.length - 9} saat seçili`).waitFor();
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await expectToast(page, "Sınıf eklendi.");
  await waitNames(page, ["9-A"]);
  const [created] = await command(page, "list_classes");
  expectEqual(created.hours, week.filter((h) => !nine.includes(h)), "the hours stored");

  // A class has no code: the name is what is taken.
  await page.fill("#c-name", "9-A");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await expectToast(page, "Bu sınıf adı zaten kullanılıyor.");
  await shotsAtSizes(page, (width) => page.screenshot({ path: `${shots}/class-name-taken-${width}.png` }));
  await page.fill("#c-name", "");

  await page.getByRole("button", { name: "Düzenle: 9-A" }).click();
  await page.getByText("Sınıf Düzenle").waitFor();
  // Dragging again over part of that rectangle: it flips against the start of the drag.
  await drag(page, grid.locator('[data-hour="1"]'), grid.locator('[data-hour="102"]'));
  await page.getByTestId("class-hours-count").getByText(`${week.length - 5} saat seçili`).waitFor();
  await page.fill("#c-name", "9-B");
  await page.getByRole("button", { name: "Kaydet", exact: true }).click();
  await expectToast(page, "Sınıf güncellendi.");
  await waitNames(page, ["9-B"]);
  const five = [0, 100, 200, 201, 202];
  expectEqual((await command(page, "list_classes"))[0].hours, week.filter((h) => !five.includes(h)), "the edited hours");
  await page.fill("#c-name", "10-A");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await waitNames(page, ["9-B", "10-A"]);
  await shot(page, "classes");

  await page.getByRole("button", { name: "Sil: 10-A" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Sil" }).click();
  await expectToast(page, "Sınıf silindi.");
  await waitNames(page, ["9-B"]);
});

t.check("classrooms reordered by dragging keep their order after a reload", async ({ server, page, events }) => {
  await openScreen(page, server, "/classrooms");
  for (const [name, code] of [["Kimya Lab", "KLAB"], ["Spor Salonu", "SPOR"], ["Atölye", "ATL"]]) {
    await page.fill("#nc-name", name);
    await page.fill("#nc-code", code);
    await page.getByRole("button", { name: "Ekle", exact: true }).click();
    await page.locator("tbody tr[data-row-id]", { hasText: name }).waitFor();
  }
  // Rows without a stored order come by name.
  await waitNames(page, ["Atölye", "Kimya Lab", "Spor Salonu"]);
  await page.getByRole("button", { name: "Sırala" }).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByText("Derslik Sıralaması").waitFor();
  const save = dialog.getByRole("button", { name: "Kaydet" });
  expect(await save.isDisabled(), "save is off while the order is unchanged");
  // "Spor Salonu" onto the first row.
  await drag(page, dialog.getByRole("button", { name: "Spor Salonu — taşı" }), dialog.locator("[data-order-row]").first());
  await page.waitForFunction(
    () => [...document.querySelectorAll("[data-order-name]")].map((e) => e.textContent).join(",") === "Spor Salonu,Atölye,Kimya Lab",
  );
  await shot(page, "order-dialog");
  await save.click();
  await expectToast(page, "Sıra kaydedildi.");
  await waitNames(page, ["Spor Salonu", "Atölye", "Kimya Lab"]);
  await page.reload();
  await page.waitForSelector("tbody tr[data-row-id]");
  await waitNames(page, ["Spor Salonu", "Atölye", "Kimya Lab"]);
  await shot(page, "classrooms");
  expect(await waitEvent(events, (e) => e.eventType === "ui_click" && e.name === "classroom.order_save"), "the save click is recorded");
});

t.check("the order preset by name puts 9-B before 10-C", async ({ server, page }) => {
  await openScreen(page, server, "/classes");
  await page.fill("#c-name", "10-C");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await waitNames(page, ["9-B", "10-C"]);
  await page.getByRole("button", { name: "Sırala" }).click();
  const dialog = page.getByRole("dialog");
  await drag(page, dialog.getByRole("button", { name: "10-C — taşı" }), dialog.locator("[data-order-row]").first());
  await page.waitForFunction(() => document.querySelector("[data-order-name]")?.textContent === "10-C");
  const order = () => page.$$eval("[data-order-name]", (x) => x.map((y) => y.textContent).join(","));
  expectEqual(await order(), "10-C,9-B", "after the drag");
  // Once the drop has settled (no row moved by the drag any more), the preset sorts.
  await page.waitForFunction(() =>
    [...document.querySelectorAll("[data-order-row]")].every((r) => !r.style.transform || r.style.transform === "none"),
  );
  await dialog.getByRole("button", { name: "Ada göre (A→Z)" }).click();
  await page.waitForFunction(
    () => [...document.querySelectorAll("[data-order-name]")].map((e) => e.textContent).join(",") === "9-B,10-C",
    null,
    { timeout: HANG_LIMIT },
  );
  expect(await dialog.getByRole("button", { name: "Kaydet" }).isDisabled(), "back to the stored order: nothing to save");
});

t.check("the school week is set by dragging over the hour grid, with period times, and kept", async ({ server, page }) => {
  await openScreen(page, server, "/school-hours");
  const grid = page.locator("[data-hour-grid]");
  await grid.waitFor();
  const before = (await command(page, "get_school_hours")).hours;
  expect(!before.some((h) => Math.floor(h / 100) === 5), "no Saturday hours at first");
  // Saturday, periods 1..3 on; then Friday's last period of the seeded week off.
  await drag(page, grid.locator('[data-hour="500"]'), grid.locator('[data-hour="502"]'));
  const fridayLast = Math.max(...before.filter((h) => Math.floor(h / 100) === 4));
  await grid.locator(`[data-hour="${fridayLast}"]`).click();
  await page.getByLabel("1. saat başlangıcı").fill("08:30");
  await page.getByLabel("1. saat bitişi").fill("09:10");
  await shot(page, "school-hours");
  await page.getByRole("button", { name: "Kaydet", exact: true }).click();
  await expectToast(page, "Okul ders saatleri kaydedildi.");
  const want = [...before.filter((h) => h !== fridayLast), 500, 501, 502].sort((a, b) => a - b);
  expectEqual((await command(page, "get_school_hours")).hours, want, "the stored week");
  const times = await command(page, "get_school_period_times");
  expectEqual(times.find((x) => x.period === 0), { period: 0, start_time: "08:30", end_time: "09:10" }, "period 1's times");
  await page.reload();
  await page.locator("[data-hour-grid]").waitFor();
  expectEqual(await page.inputValue('[aria-label="1. saat başlangıcı"]'), "08:30", "start after a reload");
  expectEqual(await page.locator('[data-hour="501"][data-selected]').count(), 1, "Saturday stays selected");
  expect(await page.getByRole("button", { name: "Kaydet", exact: true }).isDisabled(), "nothing to save after a reload");
});

t.check("the institution record is saved and kept", async ({ server, page }) => {
  await openScreen(page, server, "/institution");
  const save = page.getByRole("button", { name: "Kaydet", exact: true });
  await page.fill("#institution-name", "Atatürk Anadolu Lisesi");
  await page.fill("#signer-name", "Ayşe Yılmaz");
  await page.fill("#signer-title", "Okul Müdürü");
  await save.click();
  await expectToast(page, "Kurum bilgileri kaydedildi.");
  expectEqual(await command(page, "get_institution"), {
    name: "Atatürk Anadolu Lisesi",
    signer_name: "Ayşe Yılmaz",
    signer_title: "Okul Müdürü",
  }, "stored record");
  await page.fill("#institution-name", "Atatürk Anadolu Lisesi   ");
  expect(await save.isDisabled(), "trailing blanks are no change");
  await page.reload();
  await page.waitForFunction(() => document.querySelector("#institution-name")?.value === "Atatürk Anadolu Lisesi");
  await shot(page, "institution");
});

t.check("a subject takes the default pattern of its hours", async ({ server, page }) => {
  await openScreen(page, server, "/subjects");
  await page.fill("#s-name", "Matematik");
  await page.fill("#s-code", "MAT");
  await page.fill("#s-weekly", "5");
  expectEqual(await page.inputValue("#s-pattern"), "2+2+1", "the default pattern");
  await page.selectOption("#s-pattern", "3+2");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await expectToast(page, "Ders eklendi.");
  const [subject] = await command(page, "list_subjects");
  expectEqual([subject.weekly_hours, subject.pattern], [5, [3, 2]], "stored hours and pattern");
  await page.fill("#s-weekly", "701");
  expect(await page.locator("#s-pattern").isDisabled(), "the pattern waits for valid hours");
  await page.fill("#s-weekly", "");
  await shot(page, "subjects");
});

t.check("a spreadsheet of teachers made here is imported, and the list exported back", async ({ server, page, events }) => {
  await openScreen(page, server, "/teachers");
  await waitNames(page, ["Mehmet Ali Demir"]);
  const path = join(files, "ogretmen-listesi.xlsx");
  await teachersWorkbook(path);
  const dialog = await openImport(page);
  await dialog.getByText("Öğretmenler İçe Aktar").waitFor();
  await pickFile(page, () => dialog.getByRole("button", { name: "Dosya Seç (.xlsx)" }).click(), path);
  await dialog.locator("[data-import-table]").waitFor();
  const offered = await dialog.locator("tr[data-import-row]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-import-row")));
  expectEqual(offered, ["Z.KAYA", "O.CELIK", "I.SAHIN"], "candidates in file order");
  // 6 rows scanned (the blank one is not counted); the one without a code, the long code
  // and the existing code are skipped.
  await dialog.getByText("6 satırdan 3 tanesi atlandı").waitFor();
  await dialog.getByText("2 satırda sınıf öğretmeni boş bırakıldı").waitFor();
  const reasons = await dialog.locator("[data-cleared]").evaluateAll((els) => els.map((e) => e.dataset.cleared));
  expectEqual(reasons, ["dupInFile", "unmatched"], "why homerooms were dropped");
  await dialog.locator('[data-cleared="unmatched"]').hover();
  await page.getByRole("tooltip").getByText('"12-Z" adlı şube bulunamadı — boş bırakıldı.').waitFor();
  await shot(page, "import-teachers");
  await dialog.getByRole("checkbox", { name: "Tümünü seç" }).check();
  await dialog.getByRole("button", { name: "Seçilenleri Ekle (3)" }).click();
  await expectToast(page, "3 öğretmen eklendi.");
  // Without a stored order the list goes by name, the Turkish way.
  await waitNames(page, ["İpek Şahin", "Mehmet Ali Demir", "Ömer Çelik", "Zeynep Kaya"]);
  const stored = await command(page, "list_teachers");
  expectEqual(stored.map((x) => x.branch), ["Matematik", "Matematik", "Tarih", "Fizik"], "branches, rich text read");
  expectEqual(stored.map((x) => x.social_club), [null, null, null, null], "SOCIAL CLUB in capitals is no club column");
  const ev = await waitEvent(events, (e) => e.eventType === "import");
  expectEqual(ev && [ev.name, ev.status, ev.meta], ["teachers", "ok", { count: 3 }], "the import event");

  const nineB = (await command(page, "list_classes")).find((c) => c.name === "9-B").id;
  expectEqual(stored.map((x) => x.homeroom_class_id), [null, null, null, nineB], "the first row takes 9-B");
  await shot(page, "teachers-imported");

  // Export: the list in its order, homerooms by class name.
  await page.getByRole("button", { name: "Excel" }).click();
  const download = await downloadFrom(page, page.getByRole("menuitem", { name: "Dışa Aktar" }));
  expectEqual(download.suggestedFilename(), "ogretmenler.xlsx", "the file name");
  const out = join(files, "export.xlsx");
  await download.saveAs(out);
  const wb = new ExcelJS.Workbook();
  await wb.xlsx.readFile(out);
  const ws = wb.worksheets[0];
  expectEqual(ws.name, "Öğretmenler", "sheet name");
  const rows = [];
  ws.eachRow((row) => rows.push(row.values.slice(1).map((v) => v ?? "")));
  expectEqual(rows, [
    ["Ad", "Kısa Ad", "Branş", "Sınıf Öğretmeni", "Sosyal Kulübü"],
    ["İpek Şahin", "I.SAHIN", "Matematik", "", ""],
    ["Mehmet Ali Demir", "M.DEMIR", "Matematik", "", ""],
    ["Ömer Çelik", "O.CELIK", "Tarih", "", ""],
    ["Zeynep Kaya", "Z.KAYA", "Fizik", "9-B", ""],
  ], "exported rows");
  expect(ws.getRow(1).getCell(1).font?.bold === true, "the header row is bold");
  const exp = await waitEvent(events, (e) => e.eventType === "export");
  expectEqual(exp && [exp.name, exp.status, exp.meta], ["teachers.xlsx", "success", { count: 4 }], "the export event");

  // The exported file imported back offers nothing: every code exists.
  const again = await openImport(page);
  await pickFile(page, () => again.getByRole("button", { name: "Dosya Seç (.xlsx)" }).click(), out);
  await again.getByText("Uygun satır bulunamadı.").waitFor();
  await again.getByText("4 satır tarandı").waitFor();
});

t.check("a broken, foreign, huge or packed-up file gives a clear message and adds nothing", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  await page.waitForSelector("tbody tr[data-row-id]");
  const before = (await command(page, "list_teachers")).length;
  const valid = join(files, "valid.xlsx");
  await teachersWorkbook(valid);
  const bytes = readFileSync(valid);
  const cases = [];
  const add = (name, data, text) => {
    writeFileSync(join(files, name), data);
    cases.push([name, text]);
  };
  add("not-a-sheet.xlsx", "Ad;Kısa Ad\nAli;AL\n", "Dosya okunamadı");
  add("broken.xlsx", bytes.subarray(0, Math.floor(bytes.length / 2)), "Dosya okunamadı");
  add("huge.xlsx", Buffer.alloc(11 * 1024 * 1024, 7), "Dosya içe aktarmak için çok büyük");
  const bomb = new JSZip();
  bomb.file("[Content_Types].xml", "<Types/>");
  bomb.file("xl/worksheets/sheet1.xml", Buffer.alloc(120 * 1024 * 1024, 32));
  add("bomb.xlsx", await bomb.generateAsync({ type: "nodebuffer", compression: "DEFLATE" }), "Dosya içe aktarmak için çok büyük");
  const empty = new ExcelJS.Workbook();
  empty.addWorksheet("Sayfa1").addRow(["Sütun", "Başka"]);
  await empty.xlsx.writeFile(join(files, "headers.xlsx"));
  cases.push(["headers.xlsx", "Başlıklar tanınamadı."]);

  const dialog = await openImport(page);
  let first = true;
  for (const [name, text] of cases) {
    const button = first ? "Dosya Seç (.xlsx)" : "Başka Dosya Seç";
    await pickFile(page, () => dialog.getByRole("button", { name: button }).click(), join(files, name));
    await dialog.getByText(text).waitFor({ timeout: HANG_LIMIT });
    if (name === "bomb.xlsx") await shot(page, "import-refused");
    first = false;
  }
  expectEqual((await command(page, "list_teachers")).length, before, "no teacher was added");
});

t.check("a failed export shows the error text and sends no export event", async ({ server, page, events }) => {
  await openScreen(page, server, "/classrooms");
  await page.waitForSelector("tbody tr[data-row-id]");
  await page.evaluate(() => {
    URL.createObjectURL = () => {
      throw new Error("Disk dolu");
    };
  });
  await page.getByRole("button", { name: "Excel" }).click();
  await page.getByRole("menuitem", { name: "Dışa Aktar" }).click();
  await expectToast(page, "Disk dolu");
  const dialogTemplate = await openImport(page);
  await page.waitForFunction(() => document.querySelectorAll("[data-sonner-toast]").length === 0, null, { timeout: HANG_LIMIT });
  await dialogTemplate.getByRole("button", { name: "Şablon İndir" }).click();
  await expectToast(page, "Disk dolu");
  expectEqual(events().filter((e) => e.eventType === "export").length, 0, "no export event");
});

// A teacher deleted elsewhere (another window) while this screen still lists it: saving its
// open form, or deleting its row, says that the record no longer exists, closes the form and
// reads the list again. Turkish in a wide window, English in a narrow one, where the form is
// a sheet.
const GONE = {
  tr: { size: [1366, 768], gone: "Bu kayıt artık yok: başka bir yerde silinmiş olabilir.", notFound: "Kayıt bulunamadı.", edit: "Öğretmen Düzenle", save: "Kaydet", del: "Sil" },
  en: { size: [800, 640], gone: "This record no longer exists: it may have been deleted elsewhere.", notFound: "Record not found.", edit: "Edit Teacher", save: "Save", del: "Delete" },
};
for (const [lang, say] of Object.entries(GONE)) {
  t.check(`a teacher deleted elsewhere: its form closes, the list is read again and says it is gone (${lang})`, async ({ server, page }) => {
    await presetLanguage(page, lang);
    await page.setViewportSize({ width: say.size[0], height: say.size[1] });
    await openScreen(page, server, "/teachers");
    const teacher = (name, code) => command(page, "create_teacher", { input: { name, code, homeroom_class_id: null, social_club: null, branch: null } });
    const kept = await teacher(`Kalan ${lang}`, `K${lang}`);
    const doomed = await teacher(`Gidecek ${lang}`, `G${lang}`);
    const other = await teacher(`Silinecek ${lang}`, `S${lang}`);
    await page.reload();
    const row = (name) => page.locator("tbody tr[data-row-id]").filter({ has: page.getByText(name, { exact: true }) });
    await row(`Gidecek ${lang}`).waitFor();

    // The form holds the teacher, and another window deletes it.
    await row(`Gidecek ${lang}`).click();
    await page.getByText(say.edit).first().waitFor();
    await page.fill("#t-name", `Gidecek ${lang} 2`);
    expectEqual(await command(page, "delete_teacher", { id: doomed.id }), null, "deleted elsewhere");
    await page.getByRole("button", { name: say.save, exact: true }).click();
    await expectToast(page, say.gone);
    await row(`Gidecek ${lang}`).waitFor({ state: "detached" });
    expectEqual(await page.getByText(say.edit).count(), 0, "the form left editing");
    if (say.size[0] < 1024) expectEqual(await page.locator("#t-name").count(), 0, "the sheet closed");
    else expectEqual(await page.inputValue("#t-name"), "", "the new form is empty");
    await shotsAtSizes(page, (width) => page.screenshot({ path: `${shots}/teacher-gone-${lang}-${width}.png` }));
    await page.setViewportSize({ width: say.size[0], height: say.size[1] });

    // Its row deleted elsewhere too: the delete says so and the row goes.
    expectEqual(await command(page, "delete_teacher", { id: other.id }), null, "deleted elsewhere");
    await page.getByRole("button", { name: `${say.del}: Silinecek ${lang}` }).click();
    await page.getByRole("alertdialog").getByRole("button", { name: say.del }).click();
    await expectToast(page, say.gone);
    await row(`Silinecek ${lang}`).waitFor({ state: "detached" });
    expectEqual(await page.locator("[data-sonner-toast]", { hasText: say.notFound }).count(), 0, "no bare not-found text");
    await row(`Kalan ${lang}`).waitFor();
    expectEqual(await command(page, "delete_teacher", { id: kept.id }), null, "clean up");
  });
}

t.check("every screen in English and in a narrow window", async ({ server, page }) => {
  await page.addInitScript(() => localStorage.setItem("lang", "en"));
  await openScreen(page, server, "/teachers");
  await page.getByRole("heading", { name: "Teachers" }).waitFor();
  await shot(page, "teachers-en");
  await page.setViewportSize({ width: 800, height: 800 });
  await page.getByRole("button", { name: "Add", exact: true }).click();
  await page.locator("#t-name").waitFor();
  await shot(page, "teachers-narrow-form");
  await page.keyboard.press("Escape");
  await page.evaluate(() => localStorage.removeItem("lang"));
});

await runAgainstProgram(exe, t, {
  browserOptions: { acceptDownloads: true },
  cleanUp: () => rmSync(files, { recursive: true, force: true }),
});
