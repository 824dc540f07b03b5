// End-to-end checks of the lesson planning screens as a user fills a small school: the
// lesson dialog, the capacity sentence, divisions with a same-time link, fill a class and
// copy its lessons, the readiness check, and the list's speed with a large school.
// Debian's chromium against the real program (`--serve`) on a temporary data folder.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { splashGone, artifactsDir, callsSettled, command, expect, expectEqual, freshPages, runner, startBrowser, startServer, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "lesson-planning"));

// Commands of screens that other parts of the program bring; answered as an empty school.
const PENDING = { list_schedules: [], get_in_force: { schedule: null, duty_schedule: null, next_schedule: null, next_duty_schedule: null } };

async function standIn(page) {
  for (const [name, body] of Object.entries(PENDING)) {
    await page.route(`**/invoke/${name}`, async (r) => {
      const real = await r.fetch().catch(() => null);
      if (real && real.status() !== 404) return r.fulfill({ response: real });
      return r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(body) });
    });
  }
}

async function open(page, server, path, lang = "tr") {
  const url = `${server.origin}${path}${path.includes("?") ? "&" : "?"}token=${server.token}`;
  await page.goto(url);
  await page.evaluate((l) => localStorage.setItem("lang", l), lang);
  await page.goto(url);
  await page.waitForSelector("#content");
  await splashGone(page);
}

const expectToast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text }).first().waitFor({ timeout: HANG_LIMIT });
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));

// A small school: 9-A has a short week of 10 hours, the others the whole week.
async function seed(page) {
  await command(page, "update_school_hours", { hours: WEEK });
  const subjects = [
    ["Matematik", "MAT", 5, [2, 2, 1]],
    ["Türkçe", "TÜR", 5, [2, 2, 1]],
    ["İngilizce", "İNG", 2, [2]],
    ["Almanca", "ALM", 2, [2]],
    ["Beden Eğitimi", "BES", 2, [2]],
  ];
  for (const [name, code, weekly_hours, pattern] of subjects) await command(page, "create_subject", { input: { name, code, weekly_hours, pattern, group_name: null } });
  for (const [name, code] of [["Ayşe Matlı", "AYM"], ["Bora Kaya", "BK"], ["Cem Demir", "CD"]])
    await command(page, "create_teacher", { input: { name, code, homeroom_class_id: null, social_club: null, branch: null } });
  await command(page, "create_class", { input: { name: "9-A", hours: WEEK.slice(0, 10) } });
  for (const name of ["9-B", "9-C", "9-D"]) await command(page, "create_class", { input: { name, hours: WEEK } });
}

async function newLesson(page, { subject, klass, teachers = [], hours }) {
  await page.getByRole("button", { name: "Yeni ders" }).first().click();
  const dialog = page.locator('[data-testid="lesson-dialog"]');
  await dialog.waitFor();
  expectEqual(await page.evaluate(() => document.activeElement?.id), "lesson-subject", "the first field has the focus");
  await page.locator("#lesson-subject").selectOption({ label: subject });
  const value = await page.locator("#lesson-class").evaluate((el, k) => [...el.options].find((o) => o.text.startsWith(`${k} `))?.value, klass);
  await page.locator("#lesson-class").selectOption(value);
  // The class's groups come in after it is chosen and can move the fields below; a click
  // sent while they arrive may land beside the button.
  await callsSettled(page);
  for (const code of teachers) {
    await page.locator('[data-track="ders_penceresi.ogretmen_ekle"]').click();
    await page.getByRole("option", { name: new RegExp(code) }).click();
    await page.keyboard.press("Escape");
  }
  if (hours !== undefined) await page.locator("#lesson-hours").fill(String(hours));
  return dialog;
}

// Escape on a dialog with changes asks first; the changes are thrown away.
async function discard(page) {
  await page.keyboard.press("Escape");
  await page.getByRole("dialog", { name: "Kaydedilmemiş değişiklikler var" }).getByRole("button", { name: "Değişiklikleri at" }).click();
  await page.locator('[data-testid="lesson-dialog"]').waitFor({ state: "detached" });
}

const t = runner();

t.check("lessons go in by the dialog: one teacher, two teachers with own hours, and an overflow the save refuses", async ({ server, page }) => {
  await open(page, server, "/lesson-planning");
  await seed(page);
  await page.reload();
  await page.waitForSelector('[data-testid="lessons-empty"]');

  await newLesson(page, { subject: "MAT · Matematik", klass: "9-A", teachers: ["AYM"] });
  await page.locator('[data-testid="lesson-sentence"]', { hasText: "Ayşe Matlı, 9-A şubesine Matematik dersini haftada 5 saat okutacak." }).waitFor();
  await page.locator('[data-testid="lesson-capacity"]', { hasText: "Şubenin kalan boş saati: 5 saat." }).waitFor();
  await shot(page, "lesson-dialog-tr");
  await page.locator("#lesson-hours").press("Enter");
  await expectToast(page, "9-A Matematik kaydedildi.");
  // Focus comes back to the button that opened the dialog.
  await page.waitForFunction(() => document.activeElement?.getAttribute("data-track") === "ders_planlama.yeni");

  await newLesson(page, { subject: "TÜR · Türkçe", klass: "9-A", teachers: ["BK", "CD"], hours: 3 });
  await page.locator('[data-testid="lesson-sentence"]', { hasText: "Bora Kaya ve Cem Demir" }).waitFor();
  await page.getByText("şubeye özel").waitFor();
  await page.getByRole("button", { name: "Kaydet" }).click();
  await expectToast(page, "9-A Türkçe kaydedildi.");

  const lessons = await command(page, "list_lessons", { classId: null });
  const tur = lessons.find((l) => l.subject_code === "TÜR");
  expectEqual([tur.weekly_hours, tur.pattern, tur.overridden, tur.teachers.map((x) => x.code)], [3, [2, 1], true, ["BK", "CD"]], "the overridden lesson");

  // 8 of 10 hours are used: a 5-hour subject does not fit.
  await newLesson(page, { subject: "BES · Beden Eğitimi", klass: "9-A", hours: 5 });
  const capacity = page.locator('[data-testid="lesson-capacity"]');
  await capacity.and(page.locator('[data-over="true"]')).waitFor();
  expect((await capacity.textContent()).includes("Şube haftalık saatini 3 saat aşıyor."), "the overflow sentence");
  expect(await page.getByRole("button", { name: "Kaydet" }).isDisabled(), "save is refused on overflow");
  await shot(page, "lesson-dialog-overflow-tr");
  await discard(page);

  // Two hours fit; but another window fills the week meanwhile, and the native side
  // refuses the save with its own text, the dialog keeping its values.
  await newLesson(page, { subject: "BES · Beden Eğitimi", klass: "9-A" });
  await page.locator('[data-testid="lesson-capacity"]', { hasText: "Şubenin haftası tam dolu." }).waitFor();
  const ing = (await command(page, "list_subjects")).find((x) => x.code === "İNG");
  const meanwhile = await command(page, "save_lesson", {
    input: { id: null, class_id: tur.class_id, subject_id: ing.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [], classroom_ids: [], co_class_subject_ids: [] },
  });
  expectEqual(meanwhile.subject_code, "İNG", "the lesson added meanwhile");
  await page.getByRole("button", { name: "Kaydet" }).click();
  await expectToast(page, "9-A şubesinin haftasında yeterli yer yok: 10/10 saat dolu, bu dersle 12 saat olur.");
  await page.locator('[data-testid="lesson-sentence"]', { hasText: "Beden Eğitimi" }).waitFor();
  await discard(page);

  // Choosing a subject the class already has offers to edit it instead.
  await newLesson(page, { subject: "MAT · Matematik", klass: "9-A" });
  await page.locator('[data-testid="lesson-duplicate"]').waitFor();
  expect(await page.getByRole("button", { name: "Kaydet" }).isDisabled(), "a duplicate cannot be saved");
  await page.getByRole("button", { name: "Düzenle", exact: true }).click();
  await page.getByRole("heading", { name: "Ders", exact: true }).waitFor();
  await page.keyboard.press("Escape");
  await shot(page, "lesson-list-tr");
});

t.check("a division with two groups, a group lesson each, and a same-time link", async ({ server, page }) => {
  await open(page, server, "/classes");
  await page.locator("tr", { hasText: "9-B" }).getByRole("button", { name: "Gruplar" }).click();
  await page.locator('[data-testid="groups-dialog"]').waitFor();
  expectEqual(await page.evaluate(() => document.activeElement?.id), "new-division", "the first field has the focus");
  await page.locator("#new-division").fill("2. Yabancı Dil");
  await page.keyboard.press("Enter");
  await expectToast(page, "Gruplama eklendi.");
  const groupInput = page.getByRole("textbox", { name: "Grup ekle" });
  for (const name of ["Almanca", "Fransızca"]) {
    await groupInput.fill(name);
    await groupInput.press("Enter");
    await page.locator(`[data-group="${name}"]`).waitFor();
  }
  await shot(page, "groups-dialog-tr");
  await page.keyboard.press("Escape");

  await open(page, server, "/lesson-planning");
  for (const [subject, group] of [["ALM · Almanca", "Almanca"], ["İNG · İngilizce", "Fransızca"]]) {
    await newLesson(page, { subject, klass: "9-B", teachers: [group === "Almanca" ? "BK" : "CD"] });
    await page.getByRole("button", { name: new RegExp(`^${group}`) }).click();
    await page.locator('[data-testid="lesson-sentence"]', { hasText: `${group} grubuna` }).waitFor();
    await page.getByRole("button", { name: "Kaydet" }).click();
    await page.locator('[data-testid="lesson-dialog"]').waitFor({ state: "detached" });
  }
  await open(page, server, "/classes");
  await page.locator("tr", { hasText: "9-B" }).getByRole("button", { name: "Gruplar" }).click();
  await page.locator('[data-testid="division-footprint"]', { hasText: "Şubenin haftasından 2 saat yer — 4 saat değil" }).waitFor();
  await page.getByRole("button", { name: "Aynı saatte" }).click();
  const same = page.locator('[data-testid="same-time-dialog"]');
  for (const box of await same.getByRole("checkbox").all()) await box.check();
  await page.getByRole("button", { name: "Bağla" }).click();
  await expectToast(page, "Dersler aynı saate bağlandı.");
  await same.locator('[data-testid="parallel-link"]', { hasText: "ALM (Almanca) · İNG (Fransızca)" }).waitFor();
  await shot(page, "same-time-dialog-tr");
  const linked = (await command(page, "list_lessons", { classId: null })).filter((l) => l.parallel_link_id !== null);
  expectEqual(linked.map((l) => l.subject_code).sort(), ["ALM", "İNG"], "the linked lessons");
});

t.check("fill a class from the pool by keyboard and click, then copy its lessons to two classes", async ({ server, page }) => {
  await open(page, server, "/lesson-planning");
  await page.getByRole("button", { name: "Sınıfa toplu ders ver" }).click();
  await page.locator('[data-testid="bulk-classes"] tr[data-class="9-C"]').click();
  const search = page.getByRole("textbox", { name: "Derslerde ara" });
  await search.fill("mat");
  await search.press("Enter");
  await page.locator('[data-subject="MAT"]', { hasText: "Ekli" }).waitFor();
  await search.fill("");
  await page.locator('[data-subject="TÜR"]').getByRole("button", { name: "Ekle" }).click();
  await page.locator('[data-subject="TÜR"]', { hasText: "Ekli" }).waitFor();
  await page.locator('[data-testid="bulk-footer"]', { hasText: "10 / 30" }).waitFor();
  await shot(page, "fill-class-tr");

  await page.getByRole("button", { name: "Dersleri Kopyala" }).click();
  const dialog = page.locator('[data-testid="copy-dialog"]');
  await dialog.waitFor();
  // 9-A already has both subjects and no room left.
  await dialog.locator('tr[data-class="9-A"]', { hasText: "Hepsi var" }).waitFor();
  await dialog.getByRole("checkbox", { name: "9-B" }).check();
  await dialog.getByRole("checkbox", { name: "9-D" }).check();
  await shot(page, "copy-dialog-tr");
  await page.getByRole("button", { name: "Kopyala (2)" }).click();
  await expectToast(page, "2 sınıfa 4 ders eklendi.");
  const lessons = await command(page, "list_lessons", { classId: null });
  expectEqual(lessons.filter((l) => l.class_name === "9-D").map((l) => l.subject_code).sort(), ["MAT", "TÜR"], "the copied lessons");
  await page.getByRole("button", { name: "Bitir" }).click();
  await page.locator('[data-testid="lesson-table"]').waitFor();
});

t.check("the readiness check names the lessons without a teacher and leads to them", async ({ server, page }) => {
  // From any screen the header's warnings lead there too.
  await open(page, server, "/classes");
  await page.locator('[data-testid="warnings-badge"]').click();
  await page.getByRole("link", { name: /7 dersin öğretmeni yok/ }).click();
  await page.locator('[data-card="noTeacher"][aria-pressed="true"]').waitFor();
  expectEqual(new URL(page.url()).pathname, "/lesson-planning", "the warnings link");

  await open(page, server, "/lesson-planning?focus=overfull");
  await page.locator('[data-testid="focus-chip"]', { hasText: "Sığmayan şubeler" }).waitFor();
  expectEqual(new URL(page.url()).searchParams.get("focus"), null, "the focus left the address");
  await page.locator('[data-testid="focus-chip"]').click();
  const header = page.locator('[data-track="hazir_miyiz.ac_kapat"]');
  await header.waitFor();
  await page.waitForFunction(() => !document.querySelector('[data-track="hazir_miyiz.ac_kapat"]').disabled);
  if ((await header.getAttribute("aria-expanded")) !== "true") await header.click();
  const step = page.locator('[data-step="teachers"]');
  await step.waitFor();
  // 9-A's English, the two lessons 9-C was filled with and their four copies have no teacher.
  expect((await step.textContent()).includes("7 dersin öğretmeni yok"), `teachers step: ${await step.textContent()}`);
  await shot(page, "readiness-tr");
  await step.getByRole("button").click();
  await page.locator('[data-card="noTeacher"][aria-pressed="true"]').waitFor();
  await page.locator('[data-testid="shown-count"]', { hasText: "7 ders gösteriliyor" }).waitFor();
  await page.locator('[data-testid="lesson-table"] tbody tr').first().click();
  await page.getByRole("heading", { name: "Ders", exact: true }).waitFor();
  expectEqual(await page.locator('[data-testid="lesson-teachers"] [data-chip]').count(), 0, "the lesson shown has no teacher");
  await page.keyboard.press("Escape");
});

t.check("the screens in English", async ({ server, page }) => {
  await open(page, server, "/lesson-planning", "en");
  await page.getByRole("heading", { name: "Lesson Planning" }).waitFor();
  await shot(page, "lesson-list-en");
  await page.locator('[data-testid="lesson-table"] tbody tr').first().click();
  await page.getByRole("heading", { name: "Lesson", exact: true }).waitFor();
  await shot(page, "lesson-dialog-en");
  await page.keyboard.press("Escape");
  await page.getByRole("button", { name: "Fill a class" }).click();
  await page.getByRole("button", { name: "Finish" }).waitFor();
  await shot(page, "fill-class-en");
  await open(page, server, "/classes", "en");
  await page.locator("tr", { hasText: "9-B" }).getByRole("button", { name: "Groups" }).click();
  await page.locator('[data-testid="groups-dialog"]').waitFor();
  await shot(page, "groups-dialog-en");
});

t.check("the list stays quick with a large school: about 1,000 lessons", async ({ server, page }) => {
  await open(page, server, "/lesson-planning");
  const subjects = await command(page, "list_subjects");
  await page.evaluate(
    async ([week, subjectIds]) => {
      const call = (n, a) =>
        fetch(`/invoke/${n}`, { method: "POST", headers: { "X-Orvanta-Token": sessionStorage.getItem("orvanta-token") }, body: JSON.stringify(a) }).then((r) => r.json());
      const extra = [];
      for (let i = 0; i < 60; i++) extra.push(call("create_subject", { input: { name: `Seçmeli ${i}`, code: `S${i}`, weekly_hours: 1, pattern: [1], group_name: null } }));
      const created = await Promise.all(extra);
      const all = [...subjectIds, ...created.map((s) => s.id)];
      for (let c = 0; c < 40; c++) {
        const cls = await call("create_class", { input: { name: `L-${c}`, hours: week } });
        await Promise.all(
          all.slice(5, 30).map((sid) =>
            call("save_lesson", { input: { id: null, class_id: cls.id, subject_id: sid, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [], classroom_ids: [], co_class_subject_ids: [] } }),
          ),
        );
      }
    },
    [WEEK, subjects.map((s) => s.id)],
  );
  await page.reload();
  await page.locator('[data-testid="lesson-table"] tbody tr').nth(999).waitFor({ timeout: HANG_LIMIT });
  const total = await page.locator('[data-testid="lesson-table"] tbody tr').count();
  expect(total >= 1000, `lessons listed: ${total}`);
  // From a key typed in the search box to the list showing its result, in page time.
  const ms = await page.evaluate(async () => {
    const input = document.querySelector('[data-testid="lesson-search"]');
    const setter = Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, "value").set;
    const start = performance.now();
    setter.call(input, "S1");
    input.dispatchEvent(new Event("input", { bubbles: true }));
    await new Promise((resolve) => {
      const check = () => (document.querySelector('[data-testid="shown-count"]').textContent.startsWith("440 ") ? resolve() : requestAnimationFrame(check));
      check();
    });
    return performance.now() - start;
  });
  console.log(`search over ${total} lessons: ${ms.toFixed(0)} ms from typing to the filtered list`);
});

const server = await startServer(exe);
const browser = await startBrowser();
let ok = false;
try {
  const setup = freshPages(server, browser);
  ok = await t.run(async () => {
    const s = await setup();
    await standIn(s.page);
    return s;
  });
} finally {
  await browser.close();
  await server.stop();
}
process.exit(ok ? 0 : 1);
