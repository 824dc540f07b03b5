// End-to-end checks of what a new user meets on the first day with the master-data
// screens: double submits, clock times, notifications over actions, the first hours of a
// class, leaving unsaved changes, the institution form, cells that wrap, addresses without
// a screen, the hour grid from the keyboard and the narrow layout. Debian's chromium
// against the real program (`--serve`) on a temporary data folder.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, callsSettled, command, expect, expectEqual, notificationsAtRest, openScreen, presetLanguage, runAgainstProgram, runner, splashGone, startBrowser, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "first-day"));


// Commands of screens that other parts of the program bring; until they are there, the
// checks answer them as an empty school would, so that only this build's faults show.
const PENDING = {
  get_in_force: { schedule: null, duty_schedule: null, next_schedule: null, next_duty_schedule: null },
  list_schedules: [],
  list_duty_schedules: [],
  list_teacher_class_subjects: [],
};

async function missingCommands(page, server) {
  const missing = [];
  for (const name of Object.keys(PENDING)) {
    const status = await page.evaluate(
      async ([n, token]) => (await fetch(`/invoke/${n}`, { method: "POST", headers: { "X-Orvanta-Token": token }, body: "{}" })).status,
      [name, server.token],
    );
    if (status === 404) missing.push(name);
  }
  return missing;
}

async function standInForPending(page, names) {
  for (const name of names) {
    await page.route(`**/invoke/${name}`, (r) =>
      r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(PENDING[name]) }),
    );
  }
}

const toast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text });
const expectToast = (page, text) => toast(page, text).first().waitFor({ timeout: HANG_LIMIT });
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });

async function waitNames(page, expected) {
  await page.waitForFunction(
    (want) =>
      JSON.stringify([...document.querySelectorAll("tbody tr[data-row-id] td:first-child")].map((td) => td.textContent.trim())) ===
      JSON.stringify(want),
    expected,
    { timeout: HANG_LIMIT },
  );
}

async function addNameCode(page, name, code) {
  await page.fill("#nc-name", name);
  await page.fill("#nc-code", code);
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await page.locator("tbody tr[data-row-id]", { hasText: name }).waitFor();
}

// ORVANTA_E2E_ONLY=word runs only the checks whose name holds the word.
const all = runner();
const only = process.env.ORVANTA_E2E_ONLY;
const t = { check: (name, fn) => (!only || name.includes(only)) && all.check(name, fn), run: (setup) => all.run(setup) };

t.check("a fresh start and every built screen show no error notification and no console error", async ({ server, page }) => {
  await page.goto(server.url);
  const missing = await missingCommands(page, server);
  if (missing.length > 0) console.log(`        (not in this build yet, answered empty: ${missing.join(", ")})`);
  await standInForPending(page, missing);
  const consoleErrors = [];
  page.on("console", (m) => m.type() === "error" && consoleErrors.push(m.text()));
  page.on("pageerror", (e) => consoleErrors.push(String(e)));
  for (const path of ["/", "/institution", "/school-hours", "/subjects", "/classes", "/teachers", "/classrooms"]) {
    await openScreen(page, server, path);
    await page.waitForLoadState("networkidle");
    await callsSettled(page);
    const errors = await page.locator('[data-sonner-toast][data-type="error"]').allTextContents();
    expectEqual(errors, [], `error notifications on ${path}`);
    await shot(page, `fresh${path === "/" ? "-home" : path.replace("/", "-")}`);
  }
  expectEqual(consoleErrors, [], "console errors");
});

t.check("a double click on Ekle sends one create and shows no DUPLICATE", async ({ server, page }) => {
  await openScreen(page, server, "/classrooms");
  let creates = 0;
  page.on("request", (r) => r.url().endsWith("/invoke/create_classroom") && (creates += 1));
  await page.fill("#nc-name", "Fizik Lab");
  await page.fill("#nc-code", "FLAB");
  // Both clicks land before the page has drawn anything in between, as a quick double
  // click can.
  await page.evaluate(() => {
    const add = [...document.querySelectorAll("button[type=submit]")].find((b) => b.textContent.trim() === "Ekle");
    add.click();
    add.click();
  });
  await expectToast(page, "Derslik eklendi.");
  await page.waitForLoadState("networkidle");
  expectEqual(creates, 1, "create requests");
  expectEqual(await toast(page, "Bu ad veya kod zaten kullanılıyor.").count(), 0, "DUPLICATE notifications");
  expectEqual((await command(page, "list_classrooms")).length, 1, "stored classrooms");
});

t.check("a notification stays clear of the header's actions", async ({ server, page }) => {
  await openScreen(page, server, "/classrooms");
  await addNameCode(page, "Resim Atölyesi", "RES");
  // Measured once the notification has come to rest: it slides in, and under load its
  // place below the header is set a frame or two after it appears.
  await toast(page, "Derslik eklendi.").first().waitFor();
  // The pointer goes onto the notification at once: resting there holds it open, so a
  // loaded machine's slow steps below cannot outlast its display time.
  await toast(page, "Derslik eklendi.").first().hover();
  await notificationsAtRest(page);
  const box = await toast(page, "Derslik eklendi.").first().boundingBox();
  const actions = await page.$$eval("header button, header a, [data-page-header] button, [data-page-header] a", (els) =>
    els.map((e) => {
      const r = e.getBoundingClientRect();
      return { name: e.textContent.trim() || e.getAttribute("aria-label"), x: r.x, y: r.y, w: r.width, h: r.height };
    }),
  );
  const overlaps = actions.filter((a) => a.x < box.x + box.width && box.x < a.x + a.w && a.y < box.y + box.height && box.y < a.y + a.h);
  await shot(page, "notification-below-header");
  expectEqual(overlaps.map((a) => a.name), [], "actions under the notification");
  // While the pointer rests on the notification, the actions stay clickable.
  await page.getByRole("button", { name: "Sırala" }).click({ timeout: HANG_LIMIT });
  await page.getByRole("dialog").getByText("Derslik Sıralaması").waitFor();
  await page.keyboard.press("Escape");
});

t.check("a new class starts with every school hour, so a class added by hand gets the whole week", async ({ server, page }) => {
  await openScreen(page, server, "/classes");
  const week = (await command(page, "get_school_hours")).hours;
  await page.getByTestId("class-hours-count").getByText(`${week.length} saat seçili`).waitFor();
  expectEqual(await page.locator("[data-hour-grid] [data-selected]").count(), week.length, "selected cells");
  await page.fill("#c-name", "12-B");
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  await expectToast(page, "Sınıf eklendi.");
  const [made] = await command(page, "list_classes");
  expectEqual(made.hours, week, "the stored hours");
  // The form after the save starts afresh with the whole week again.
  await page.getByTestId("class-hours-count").getByText(`${week.length} saat seçili`).waitFor();
});

t.check("period times are HH:MM on a 24-hour clock; an end before its start is refused on the field", async ({ server }) => {
  // A browser in English with the interface in Turkish: the time field must not follow it.
  const english = await startBrowser({ locale: "en-US" });
  try {
    const page = await english.context.newPage();
    await page.addInitScript(() => localStorage.setItem("lang", "tr"));
    await openScreen(page, server, "/school-hours");
    const start = page.getByLabel("1. saat başlangıcı");
    const end = page.getByLabel("1. saat bitişi");
    await start.fill("13:10");
    await end.fill("8:5");
    await start.fill("8:30");
    await end.focus();
    expectEqual(await start.inputValue(), "08:30", "a short time written out in full");
    expectEqual(await start.getAttribute("type"), "text", "no browser time field");
    expectEqual(await start.getAttribute("placeholder"), "SS:DD", "the placeholder");
    await end.fill("08:10");
    await start.focus();
    await page.getByText("Bitiş saati başlangıçtan sonra olmalı.").waitFor();
    expectEqual(await end.getAttribute("aria-invalid"), "true", "the end is marked");
    const save = page.getByRole("button", { name: "Kaydet", exact: true });
    expect(await save.isDisabled(), "no save while a time is refused");
    await end.fill("25:00");
    await page.getByText("Saati SS:DD biçiminde, 24 saat düzeninde yazın (örn. 08:30).").waitFor();
    await shot(page, "period-times-refused");
    await end.fill("13:10");
    await start.focus();
    expect(!(await save.isDisabled()), "a good time can be saved");
    await save.click();
    await expectToast(page, "Okul ders saatleri kaydedildi.");
    const times = await command(page, "get_school_period_times");
    expectEqual(times.find((x) => x.period === 0), { period: 0, start_time: "08:30", end_time: "13:10" }, "period 1");
    await shot(page, "period-times-24h");
  } finally {
    await english.close();
  }
});

t.check("leaving unsaved changes asks first: stay keeps them, leave drops them", async ({ server, page }) => {
  await openScreen(page, server, "/school-hours");
  const grid = page.locator("[data-hour-grid]");
  await grid.locator('[data-hour="600"]').click();
  await page.getByRole("link", { name: "Öğretmenler" }).click();
  const ask = page.getByRole("dialog", { name: "Kaydedilmemiş değişiklikler var" });
  await ask.waitFor();
  await shot(page, "leave-unsaved");
  await ask.getByRole("button", { name: "Sayfada kal" }).click();
  await ask.waitFor({ state: "detached" });
  expectEqual(new URL(page.url()).pathname, "/school-hours", "stayed");
  expectEqual(await grid.locator('[data-hour="600"][data-selected]').count(), 1, "the change is kept");
  await page.getByRole("link", { name: "Öğretmenler" }).click();
  await ask.getByRole("button", { name: "Değişiklikleri at ve ayrıl" }).click();
  await page.waitForURL(/\/teachers$/);
  expect(!(await command(page, "get_school_hours")).hours.includes(600), "nothing was saved");

  // A list form typed into but not saved asks as well; an empty one does not.
  await page.fill("#t-name", "Yarım Kalan");
  await page.getByRole("link", { name: "Derslikler" }).click();
  await ask.waitFor();
  await ask.getByRole("button", { name: "Değişiklikleri at ve ayrıl" }).click();
  await page.waitForURL(/\/classrooms$/);
  await page.getByRole("link", { name: "Dersler" }).click();
  await page.waitForURL(/\/subjects$/);
});

t.check("the institution form saves with Enter and Tab runs from the last field to its save", async ({ server, page }) => {
  await openScreen(page, server, "/institution");
  await page.fill("#institution-name", "Gazi Mesleki ve Teknik Anadolu Lisesi");
  await page.fill("#signer-name", "Ali Veli");
  await page.fill("#signer-title", "Okul Müdürü");
  await page.press("#signer-title", "Tab");
  expectEqual(
    await page.evaluate(() => [document.activeElement?.tagName, document.activeElement?.textContent?.trim()]),
    ["BUTTON", "Kaydet"],
    "the focus after the last field",
  );
  await page.press("#signer-name", "Enter");
  await expectToast(page, "Kurum bilgileri kaydedildi.");
  expectEqual((await command(page, "get_institution")).name, "Gazi Mesleki ve Teknik Anadolu Lisesi", "stored name");
  await shot(page, "institution-form");
});

t.check("no code or class name in the teachers table wraps", async ({ server, page }) => {
  await openScreen(page, server, "/teachers");
  const find12B = async () => (await command(page, "list_classes")).find((c) => c.name === "12-B");
  if (!(await find12B())) await command(page, "create_class", { input: { name: "12-B", hours: [] } });
  const twelveB = (await find12B()).id;
  await command(page, "create_teacher", {
    input: { name: "Ayşe Nur Yılmaz Karaosmanoğlu", code: "A.N.YILMAZ", homeroom_class_id: twelveB, social_club: null, branch: "Türk Dili ve Edebiyatı" },
  });
  await page.reload();
  await page.locator("tbody tr[data-row-id]").first().waitFor();
  await splashGone(page);
  // The lines a cell's text takes: the distinct tops of the boxes of its text.
  const lines = await page.$$eval("tbody tr[data-row-id] td", (tds) =>
    tds.map((td) => {
      const tops = new Set();
      const walk = document.createTreeWalker(td, NodeFilter.SHOW_TEXT);
      for (let n = walk.nextNode(); n; n = walk.nextNode()) {
        const range = document.createRange();
        range.selectNodeContents(n);
        for (const r of range.getClientRects()) if (r.width > 0) tops.add(Math.round(r.top));
      }
      return [td.textContent.trim(), tops.size];
    }),
  );
  const wrapped = lines.filter(([text, n]) => text !== "" && n > 1 && (text === "12-B" || text === "A.N.YILMAZ"));
  await shot(page, "teachers-no-wrap");
  expectEqual(wrapped, [], "cells on more than one line");
});

t.check("an unknown address goes home inside the shell", async ({ server, page }) => {
  await page.goto(server.url);
  await standInForPending(page, await missingCommands(page, server));
  const consoleErrors = [];
  page.on("console", (m) => m.type() === "error" && consoleErrors.push(m.text()));
  await openScreen(page, server, "/yok-boyle-bir-sayfa");
  await page.waitForURL(`${server.origin}/`);
  expect(await page.isVisible("[data-nav-group]"), "the shell at home");
  expectEqual(await page.getByText("Unexpected Application Error").count(), 0, "the router's page");
  expectEqual(consoleErrors, [], "console errors");
});

t.check("the hour grid is one Tab stop; arrows move and Space toggles", async ({ server, page }) => {
  await openScreen(page, server, "/school-hours");
  const grid = page.locator("[data-hour-grid]");
  await grid.waitFor();
  expectEqual(await grid.locator('[tabindex="0"]').count(), 1, "cells in the Tab order");
  await grid.locator('[tabindex="0"]').focus();
  const focused = () => page.evaluate(() => Number(document.activeElement?.getAttribute("data-hour")));
  expectEqual(await focused(), 0, "the first cell");
  await page.keyboard.press("ArrowRight");
  expectEqual(await focused(), 100, "Tuesday, period 1");
  await page.keyboard.press("ArrowDown");
  await page.keyboard.press("ArrowDown");
  expectEqual(await focused(), 102, "Tuesday, period 3");
  const before = await grid.locator('[data-hour="102"][data-selected]').count();
  await page.keyboard.press("Space");
  expectEqual(await grid.locator('[data-hour="102"][data-selected]').count(), 1 - before, "Space flips the cell");
  expectEqual(await grid.locator('[tabindex="0"]').count(), 1, "still one Tab stop");
  // Tab leaves the grid at once, to the period times.
  await page.keyboard.press("Tab");
  expectEqual(await page.evaluate(() => document.activeElement?.getAttribute("aria-label")), "1. saat başlangıcı", "after the grid");
  await page.keyboard.press("Space");
  await shot(page, "hour-grid-keyboard");
});

t.check("the narrow form sheet closes, shows its Ekle, and the floating Ekle leaves the last row free", async ({ server, page }) => {
  await page.setViewportSize({ width: 800, height: 640 });
  await openScreen(page, server, "/classrooms");
  for (let i = 1; i <= 14; i++) await command(page, "create_classroom", { input: { name: `Derslik ${i}`, code: `D${i}` } });
  await page.reload();
  await page.locator("tbody tr[data-row-id]").nth(13).waitFor();
  await splashGone(page);
  // The last row scrolled into view: its delete button is what a click there reaches.
  const lastDelete = page.locator("tbody tr[data-row-id]").last().getByRole("button", { name: /^Sil: / });
  await page.locator("#content").evaluate((el) => el.scrollTo(0, el.scrollHeight));
  const b = await lastDelete.boundingBox();
  const hit = await page.evaluate(([x, y]) => document.elementFromPoint(x, y)?.closest("button")?.getAttribute("aria-label"), [b.x + b.width / 2, b.y + b.height / 2]);
  await shot(page, "narrow-last-row");
  expectEqual(hit, await lastDelete.getAttribute("aria-label"), "what the last row's delete button shows");

  // The subjects form is the longest; the sheet takes at most 85 % of the height.
  await page.goto(`${server.origin}/subjects`);
  await page.getByRole("button", { name: "Ekle", exact: true }).click();
  const sheet = page.getByRole("dialog");
  await sheet.locator("#s-name").waitFor();
  const submit = sheet.getByRole("button", { name: "Ekle", exact: true });
  const s = await submit.boundingBox();
  const viewport = page.viewportSize();
  await shot(page, "narrow-sheet");
  const shown = await sheet.boundingBox();
  expect(
    s && s.y >= shown.y && s.y + s.height <= Math.min(viewport.height, shown.y + shown.height),
    `the sheet's Ekle in sight: ${JSON.stringify(s)} in ${JSON.stringify(shown)}`,
  );
  await sheet.getByRole("button", { name: "Kapat" }).click();
  await sheet.waitFor({ state: "detached" });
});

// Every list screen's form sheet of the narrow window opens on its first field, as every
// dialog does, and not on the sheet's close button.
const FORM_SHEETS = [
  ["/duty-locations", { tr: "Yeni Nöbet Yeri", en: "New Duty Location" }],
  ["/teachers", { tr: "Yeni Öğretmen", en: "New Teacher" }],
  ["/classes", { tr: "Yeni Sınıf", en: "New Class" }],
  ["/subjects", { tr: "Yeni Ders", en: "New Subject" }],
  ["/classrooms", { tr: "Yeni Derslik", en: "New Classroom" }],
  ["/schedules", { tr: "Yeni Program", en: "New Timetable" }],
  ["/duty-schedules", { tr: "Yeni Çizelge", en: "New Roster" }],
  ["/backup", { tr: "Yedek Al", en: "Back up" }],
];

for (const lang of ["tr", "en"]) {
  t.check(`the narrow add sheets open on their first field (${lang})`, async ({ server, page }) => {
    await page.setViewportSize({ width: 800, height: 640 });
    await presetLanguage(page, lang);
    try {
      for (const [path, titles] of FORM_SHEETS) {
        await openScreen(page, server, path);
        await page.getByRole("button", { name: lang === "tr" ? "Ekle" : "Add", exact: true }).click();
        const sheet = page.getByRole("dialog", { name: titles[lang], exact: true });
        await sheet.waitFor();
        await page.waitForFunction(() => document.querySelector("[data-sheet=bottom]")?.contains(document.activeElement));
        const focus = await page.evaluate(() => {
          const shown = document.querySelector("[data-sheet=bottom]");
          const first = [...shown.querySelectorAll("input:not([type=hidden]):not([disabled]), select, textarea")].find((f) => f.offsetParent !== null);
          const at = document.activeElement;
          return { first: at === first, what: at.id || at.getAttribute("aria-label") || at.tagName };
        });
        if (path === "/duty-locations") await shot(page, `narrow-add-sheet-${lang}`);
        expect(focus.first, `${titles[lang]} opens on its first field at 800x640 (${lang}), not on "${focus.what}"`);
        await page.keyboard.press("Escape");
        await sheet.waitFor({ state: "detached" });
      }
    } finally {
      await page.evaluate(() => localStorage.removeItem("lang"));
    }
  });
}

await runAgainstProgram(exe, t);
