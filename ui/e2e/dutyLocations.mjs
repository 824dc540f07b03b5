// End-to-end checks of the duty-locations screen in Debian's chromium against the real
// program (`--serve`) on a temporary data folder: add, bulk add by import, rename, order,
// delete and export, in Turkish and in English.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import ExcelJS from "exceljs";
import {
  artifactsDir,
  command,
  downloadFrom,
  HANG_LIMIT,
  drag,
  expectEqual,
  expectToast,
  openScreen,
  runAgainstProgram,
  runner,
  waitNames,
} from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-files-"));

// Screenshots without the notifications over the header.
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png`, style: "[data-sonner-toaster]{display:none}" });

async function add(page, name, code, button = "Ekle") {
  await page.fill("#nc-name", name);
  await page.fill("#nc-code", code);
  await page.getByRole("button", { name: button, exact: true }).click();
}

const t = runner();

t.check("a duty location is added, renamed and deleted; a code in use shows the DUPLICATE text", async ({ server, page }) => {
  await openScreen(page, server, "/duty-locations");
  await page.getByRole("heading", { name: "Nöbet Yerleri" }).waitFor();
  await page.getByText("Nöbet yeri tanımları").waitFor();
  await page.locator('label[for="nc-code"]', { hasText: "Kısa Ad" }).waitFor();
  await add(page, "Bahçe", "BHC");
  await expectToast(page, "Nöbet yeri eklendi.");
  await waitNames(page, ["Bahçe"]);
  expectEqual(await page.inputValue("#nc-name"), "", "the form is cleared after a create");

  // The code of another location: refused, the form keeps what was typed.
  await add(page, "Kantin", "BHC");
  await expectToast(page, "Bu ad veya kod zaten kullanılıyor.");
  expectEqual(await page.inputValue("#nc-name"), "Kantin", "the form keeps its values after a failure");
  await page.fill("#nc-code", "KNT");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await waitNames(page, ["Bahçe", "Kantin"]);

  // A click on the row edits it; the Turkish order puts "Ön Bahçe" after "Kantin".
  await page.locator("tbody tr[data-row-id]", { hasText: "Bahçe" }).click();
  await page.getByText("Nöbet Yeri Düzenle").waitFor();
  expectEqual(await page.inputValue("#nc-code"), "BHC", "the form holds the row");
  await page.fill("#nc-name", "Ön Bahçe");
  await page.getByRole("button", { name: "Kaydet", exact: true }).click();
  await expectToast(page, "Nöbet yeri güncellendi.");
  await waitNames(page, ["Kantin", "Ön Bahçe"]);
  await shot(page, "duty-locations");

  await page.getByRole("button", { name: "Sil: Kantin" }).click();
  await page.getByText('"Kantin" silinecek.').waitFor();
  await page.getByRole("alertdialog").getByRole("button", { name: "Sil" }).click();
  await expectToast(page, "Nöbet yeri silindi.");
  await waitNames(page, ["Ön Bahçe"]);
  const stored = await command(page, "list_duty_locations");
  expectEqual(stored.map((x) => [x.name, x.code, x.sort_order]), [["Ön Bahçe", "BHC", null]], "stored locations");
});

t.check("locations imported from a spreadsheet, reordered by dragging, exported back", async ({ server, page }) => {
  await openScreen(page, server, "/duty-locations");
  await waitNames(page, ["Ön Bahçe"]);
  const path = join(files, "nobet-yerleri.xlsx");
  const wb = new ExcelJS.Workbook();
  const sheet = wb.addWorksheet("Nöbet Yerleri");
  sheet.addRow(["Ad", "Kısa Ad"]);
  sheet.addRow(["Koridor", "KOR"]);
  sheet.addRow(["Avlu", "AVL"]);
  sheet.addRow(["Yeni Bahçe", "BHC"]); // a code in use: skipped
  sheet.addRow(["Kısa Adı Yok", ""]); // no code: skipped
  await wb.xlsx.writeFile(path);

  await page.getByRole("button", { name: "Excel" }).click();
  await page.getByRole("menuitem", { name: "İçe Aktar" }).click();
  const dialog = page.getByRole("dialog");
  await dialog.getByText("Nöbet Yerleri İçe Aktar").waitFor();
  const [chooser] = await Promise.all([
    page.waitForEvent("filechooser"),
    dialog.getByRole("button", { name: "Dosya Seç (.xlsx)" }).click(),
  ]);
  await chooser.setFiles(path);
  await dialog.locator("[data-import-table]").waitFor();
  const offered = await dialog.locator("tr[data-import-row]").evaluateAll((rows) => rows.map((r) => r.getAttribute("data-import-row")));
  expectEqual(offered.length, 2, `two candidates: ${offered}`);
  await dialog.getByRole("checkbox", { name: "Tümünü seç" }).check();
  await dialog.getByRole("button", { name: "Seçilenleri Ekle (2)" }).click();
  await expectToast(page, "2 nöbet yeri eklendi.");
  await waitNames(page, ["Avlu", "Koridor", "Ön Bahçe"]);

  await page.getByRole("button", { name: "Sırala" }).click();
  const order = page.getByRole("dialog");
  await order.getByText("Nöbet Yeri Sıralaması").waitFor();
  // On a loaded machine the drag library can miss steps of the pointer and drop the row
  // elsewhere: the list goes back to name order and the drag is made again until it lands.
  const orderNow = () => page.evaluate(() => [...document.querySelectorAll("[data-order-name]")].map((e) => e.textContent).join(","));
  for (let attempt = 0; attempt < 5; attempt++) {
    await order.getByRole("button", { name: "Ada göre (A→Z)" }).click();
    await page.waitForFunction(() => [...document.querySelectorAll("[data-order-name]")].map((e) => e.textContent).join(",") === "Avlu,Koridor,Ön Bahçe", null, { timeout: HANG_LIMIT });
    await drag(page, order.getByRole("button", { name: "Ön Bahçe — taşı" }), order.locator("[data-order-row]").first());
    await page.evaluate(
      () => new Promise((done) => {
        const settled = () => (document.getAnimations().some((a) => a.playState === "running") ? requestAnimationFrame(settled) : done());
        requestAnimationFrame(settled);
      }),
    );
    if ((await orderNow()) === "Ön Bahçe,Avlu,Koridor") break;
  }
  expectEqual(await orderNow(), "Ön Bahçe,Avlu,Koridor", "the order after the drag");
  await shot(page, "duty-locations-order");
  await order.getByRole("button", { name: "Kaydet" }).click();
  await expectToast(page, "Sıra kaydedildi.");
  await page.reload();
  await page.waitForSelector("tbody tr[data-row-id]");
  await waitNames(page, ["Ön Bahçe", "Avlu", "Koridor"]);
  const stored = await command(page, "list_duty_locations");
  expectEqual(stored.map((x) => [x.name, x.sort_order]), [["Ön Bahçe", 1], ["Avlu", 2], ["Koridor", 3]], "the stored order");

  // A location added after the order goes last.
  await add(page, "Kantin", "KNT");
  await waitNames(page, ["Ön Bahçe", "Avlu", "Koridor", "Kantin"]);

  await page.getByRole("button", { name: "Excel" }).click();
  const download = await downloadFrom(page, page.getByRole("menuitem", { name: "Dışa Aktar" }));
  expectEqual(download.suggestedFilename(), "nobet-yerleri.xlsx", "the file name");
  const out = join(files, "export.xlsx");
  await download.saveAs(out);
  const back = new ExcelJS.Workbook();
  await back.xlsx.readFile(out);
  const rows = [];
  back.worksheets[0].eachRow((row) => rows.push(row.values.slice(1)));
  expectEqual(back.worksheets[0].name, "Nöbet Yerleri", "sheet name");
  expectEqual(rows, [["Ad", "Kısa Ad"], ["Ön Bahçe", "BHC"], ["Avlu", "AVL"], ["Koridor", "KOR"], ["Kantin", "KNT"]], "exported rows");
});

t.check("deleting a location takes its roster cells with it", async ({ server, page }) => {
  await openScreen(page, server, "/duty-locations");
  await waitNames(page, ["Ön Bahçe", "Avlu", "Koridor", "Kantin"]);
  await command(page, "create_teacher", { input: { name: "Ayşe Yılmaz", code: "AY" } });
  const roster = await command(page, "create_duty_schedule", { input: { name: "Güz" } });
  const [slot] = await command(page, "list_duty_time_slots", { dutyScheduleId: roster.id });
  const avlu = (await command(page, "list_duty_locations")).find((l) => l.name === "Avlu");
  const teacher = (await command(page, "list_teachers"))[0];
  const cell = await command(page, "set_duty_assignment", {
    dutyScheduleId: roster.id,
    input: { teacher_id: teacher.id, day: 2, duty_location_id: avlu.id, time_slot_id: slot.id },
  });
  expectEqual(cell.duty_location_id, avlu.id, "the cell is stored");
  await page.getByRole("button", { name: "Sil: Avlu" }).click();
  await page.getByRole("alertdialog").getByRole("button", { name: "Sil" }).click();
  await expectToast(page, "Nöbet yeri silindi.");
  await waitNames(page, ["Ön Bahçe", "Koridor", "Kantin"]);
  expectEqual(await command(page, "list_duty_assignments", { dutyScheduleId: roster.id }), [], "the roster's cells");
});

t.check("the screen in English", async ({ server, page }) => {
  await page.addInitScript(() => localStorage.setItem("lang", "en"));
  await openScreen(page, server, "/duty-locations");
  await page.getByRole("heading", { name: "Duty Locations" }).waitFor();
  await page.locator('label[for="nc-code"]', { hasText: "Short Name" }).waitFor();
  await add(page, "Canteen", "CNT", "Add");
  await expectToast(page, "Duty location added.");
  await add(page, "Gym", "CNT", "Add");
  await expectToast(page, "This name or code is already in use.");
  await page.fill("#nc-name", "");
  await page.fill("#nc-code", "");
  await waitNames(page, ["Ön Bahçe", "Koridor", "Kantin", "Canteen"]);
  await page.getByRole("button", { name: "Order" }).click();
  await page.getByRole("dialog").getByText("Duty Location Order").waitFor();
  await page.keyboard.press("Escape");
  await shot(page, "duty-locations-en");
  await page.evaluate(() => localStorage.removeItem("lang"));
});

await runAgainstProgram(exe, t, {
  browserOptions: { acceptDownloads: true },
  cleanUp: () => rmSync(files, { recursive: true, force: true }),
});
