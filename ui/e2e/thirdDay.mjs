// End-to-end checks of what a new user meets on the third day, from lesson planning to the
// solved timetable: help on every screen in both languages, an armed lesson's warned hours
// drawn amber, the card stack over the content in the window's corner, decimals in the
// interface language, a class's hours counted one way, the focus after the institution
// form's save, the pre-check's time, and the program's name with its Turkish suffix.
// Debian's chromium against the real program (`--serve`) on a temporary data folder, with
// the program's own engine.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   SCHEDULER_EXE_PATH the engine (default: ../build/engine/scheduler.exe)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, command, expect, expectEqual, expectNothingCovered, holdNotifications, openScreen, runAgainstProgram, runner, splashGone, HANG_LIMIT } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
process.env.SCHEDULER_EXE_PATH ??= resolve(here, "../../build/engine/scheduler.exe");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "third-day"));

const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const toast = (page, text) => page.locator("[data-sonner-toast]", { hasText: text }).first();
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5].map((p) => d * 100 + p));
const none = { homeroom_class_id: null, social_club: null, branch: null };
const LANGS = ["tr", "en"];

let school = null;

// Two classes of a 30-hour week: 5-A with Matematik and Türkçe, 5-B with Matematik and a
// language division whose groups G1 and G2 share their 2 hours. Four versions: "Güz" to
// solve, "Kış" whose locks leave 5-A too few hours (the pre-check stops it), "Bahar" with a
// school-wide blocked hour, "Yaz" placed by hand with teachers' gaps of 1 and 4 hours.
async function seed(page) {
  if (school) return school;
  const c = (name, args) => command(page, name, args);
  await c("update_school_hours", { hours: WEEK });
  const subject = (name, code) => c("create_subject", { input: { name, code, weekly_hours: 2, pattern: [], group_name: null } });
  const mat = await subject("Matematik", "MAT");
  const trk = await subject("Türkçe", "TRK");
  const alm = await subject("Almanca", "ALM");
  const fra = await subject("Fransızca", "FRA");
  const teacher = (name, code) => c("create_teacher", { input: { name, code, ...none } });
  const ay = await teacher("Ayşe Yılmaz", "AY");
  const bk = await teacher("Bora Kaya", "BK");
  const cd = await teacher("Cem Demir", "CD");
  const a5 = await c("create_class", { input: { name: "5-A", hours: WEEK } });
  const b5 = await c("create_class", { input: { name: "5-B", hours: WEEK } });
  const dil = await c("create_class_division", { input: { class_id: b5.id, name: "Dil", group_names: ["G1", "G2"] } });
  const lesson = (klass, subj, t, group_id = null) =>
    c("save_lesson", {
      input: { id: null, class_id: klass.id, subject_id: subj.id, group_id, weekly_hours: null, pattern: null, teacher_ids: [t.id], classroom_ids: [], co_class_subject_ids: [] },
    });
  await lesson(a5, mat, ay);
  await lesson(a5, trk, bk);
  await lesson(b5, mat, ay);
  await lesson(b5, alm, cd, dil.groups[0].id);
  await lesson(b5, fra, bk, dil.groups[1].id);
  const lessons = await c("list_class_subjects", { classId: null });
  const find = (k, s) => lessons.find((l) => l.class_id === k.id && l.subject_id === s.id).id;
  const version = (name) => c("create_schedule", { input: { name, effective_from: null, effective_to: null } });
  const guz = await version("Güz");
  const kis = await version("Kış");
  await c("bulk_set_schedule_class_locks", { scheduleId: kis.id, classId: a5.id, hours: WEEK.slice(3) });
  const bahar = await version("Bahar");
  await c("bulk_set_schedule_blocked_hours", { scheduleId: bahar.id, hours: [0] });
  const yaz = await version("Yaz");
  for (const [cs, hour] of [[find(a5, mat), 0], [find(a5, mat), 2], [find(b5, fra), 100], [find(b5, fra), 105]])
    await c("create_schedule_assignment", { scheduleId: yaz.id, input: { class_subject_id: cs, hour } });
  school = { a5, b5, versions: { guz, kis, bahar, yaz }, matA: find(a5, mat) };
  return school;
}

// Opens a screen in a language; the data is there from the first visit on.
async function open(page, server, path, lang = "tr") {
  await page.addInitScript((l) => {
    // Also run on the blank page before the first address, which has no storage.
    try {
      localStorage.setItem("lang", l);
    } catch {}
  }, lang);
  if (!school) {
    await openScreen(page, server, "/");
    await seed(page);
  }
  const s = school;
  const address = typeof path === "function" ? path(s) : path;
  if (!address.endsWith("/print")) await openScreen(page, server, address);
  else {
    // The print page is drawn outside the shell.
    await page.goto(server.url.replace("/?", `${address}?`));
    await splashGone(page);
  }
  return s;
}

// Hides the usage-data question so that it lies over nothing the later checks click.
const answerConsent = (page) => command(page, "set_consent", { state: "denied" });

const t = runner();
const only = process.env.ORVANTA_E2E_ONLY;
const check = (name, fn) => (!only || name.includes(only)) && t.check(name, fn);

check("the card stack lies over the content, 16 px from the bottom-right corner, and the page keeps the window's height", async ({ server, page }) => {
  for (const lang of LANGS) {
    await page.setViewportSize({ width: 1366, height: 768 });
    await open(page, server, "/settings", lang);
    const stack = page.locator("[data-card-stack]");
    await page.locator('[data-stack-card="consent"]').waitFor();
    const box = await stack.boundingBox();
    const style = await stack.evaluate((el) => getComputedStyle(el).position);
    expectEqual(style, "fixed", `the stack's position (${lang})`);
    expectEqual([Math.round(1366 - box.x - box.width), Math.round(768 - box.y - box.height), Math.round(box.width)], [16, 16, 288], `the stack's gap to the right and bottom, and its width (${lang})`);
    const content = await page.locator("#content").boundingBox();
    expectEqual(Math.round(content.y + content.height), 768, `the content's foot with no notification up (${lang})`);
    // What the cards cover is scrolled clear of them: the usage-data choice is reachable.
    const choice = page.locator('[data-choice="usage-data:off"]');
    await page.locator("#content").evaluate((el) => el.scrollTo(0, el.scrollHeight));
    const reached = await choice.evaluate((el) => {
      const r = el.getBoundingClientRect();
      return el.contains(document.elementFromPoint(r.left + r.width / 2, r.top + r.height / 2));
    });
    expect(reached, `the usage-data choice is reachable beside the cards (${lang})`);
    await shot(page, `card-stack-settings-1366-${lang}`);

    // A notification shows in the header; the stack and the content stay where they are.
    await open(page, server, "/institution", lang);
    await page.locator("#institution-name").fill(`Atatürk Ortaokulu ${lang}`);
    await page.locator('[data-track="institution.save"]').click();
    await page.locator("[data-sonner-toast]").first().waitFor();
    const still = await stack.boundingBox();
    expectEqual(Math.round(768 - still.y - still.height), 16, `the stack's gap to the bottom while a notification shows (${lang})`);
    const during = await page.locator("#content").boundingBox();
    expectEqual(Math.round(during.y + during.height), 768, `the content's foot while a notification shows (${lang})`);
    await shot(page, `card-stack-notification-1366-${lang}`);

    // A narrow window: a strip below the content with a top border.
    await page.setViewportSize({ width: 800, height: 640 });
    await open(page, server, "/settings", lang);
    await page.locator('[data-stack-card="consent"]').waitFor();
    const strip = await stack.evaluate((el) => ({ position: getComputedStyle(el).position, border: getComputedStyle(el).borderTopWidth }));
    expectEqual(strip, { position: "static", border: "1px" }, `the narrow stack (${lang})`);
    const narrowContent = await page.locator("#content").boundingBox();
    const narrowStack = await stack.boundingBox();
    expect(narrowContent.y + narrowContent.height <= narrowStack.y + 1, `the content ends above the narrow strip (${lang})`);
    await shot(page, `card-stack-settings-800-${lang}`);
  }
  await page.setViewportSize({ width: 1280, height: 800 });
  await answerConsent(page);
});

// The notifications show in the header's band; a dialog, however tall, stays out of it (and
// as nothing in the layout reads whether a notification is up, it does not move when one
// comes or goes, so a button is not moved away under the pointer).
check("a dialog stays clear of the header's band, where notifications show", async ({ server, page }) => {
  for (const [width, height] of [[1366, 768], [800, 640]]) {
    await page.setViewportSize({ width, height });
    await open(page, server, "/settings");
    await page.locator('[data-track="help.open"]').first().click();
    const dialog = page.getByRole("dialog");
    await dialog.waitFor();
    const box = await dialog.boundingBox();
    const header = await page.locator("header").boundingBox();
    expect(box.y >= header.y + header.height + 8, `the dialog begins below the header at ${width}x${height}: ${JSON.stringify(box)}`);
    expect(box.y + box.height <= height - 8, `the dialog ends inside the window at ${width}x${height}: ${JSON.stringify(box)}`);
    await page.keyboard.press("Escape");
    await dialog.waitFor({ state: "detached" });
  }
});

// The layout's parts that must keep the window's full height: the content, the column of
// the header and the content, and the sidebar where it shows.
function frameFeet(page) {
  return page.evaluate(() => {
    const foot = (el) => (el && el.getBoundingClientRect().width > 0 ? Math.round(el.getBoundingClientRect().bottom) : null);
    const content = document.querySelector("#content");
    return { content: foot(content), column: foot(content.parentElement), sidebar: foot(document.querySelector('[data-sidebar="frame"] > nav[aria-hidden="false"]')) };
  });
}

// Where a notification shows: inside the header, between its first button and its buttons
// at the right.
function noticePlace(page) {
  return page.evaluate(() => {
    const header = document.querySelector("header");
    const h = header.getBoundingClientRect();
    const first = header.firstElementChild.getBoundingClientRect();
    const last = header.lastElementChild.getBoundingClientRect();
    const n = document.querySelector('[data-sonner-toast][data-visible="true"]').getBoundingClientRect();
    return {
      inHeader: n.top >= h.top && n.bottom <= h.bottom,
      rightOfFirst: n.left >= first.right,
      leftOfLast: n.right <= last.left,
      nearTheRight: Math.round(last.left - n.right),
    };
  });
}

check("a notification takes no room: the program keeps the window's height, the notice sits in the header's free room at the top right over no control, at three window sizes", async ({ server, page }) => {
  for (const lang of LANGS) {
    for (const [width, height] of [[1366, 768], [1024, 700], [800, 640]]) {
      const size = `at ${width}x${height} (${lang})`;
      await page.setViewportSize({ width, height });
      await open(page, server, "/institution", lang);
      const before = await frameFeet(page);
      expectEqual([before.column, before.sidebar ?? height], [height, height], `the column's and the sidebar's foot before a notification ${size}`);
      await page.locator("#institution-name").fill(`Atatürk Ortaokulu ${lang} ${width}`);
      const release = await holdNotifications(page);
      await page.locator('[data-track="institution.save"]').click();
      await page.locator('[data-sonner-toast][data-visible="true"]').first().waitFor({ timeout: HANG_LIMIT });
      await expectNothingCovered(page, size);
      expectEqual(await frameFeet(page), before, `the frame's feet while a notification shows ${size}`);
      expectEqual(await noticePlace(page), { inHeader: true, rightOfFirst: true, leftOfLast: true, nearTheRight: 8 }, `the notice's place ${size}`);
      await shot(page, `notification-header-${width}-${lang}`);
      await release();
      await page.evaluate(() => document.querySelector("[data-sonner-toast] [data-close-button]")?.click());
      await page.waitForFunction(() => !document.querySelector("[data-sonner-toast]"), null, { timeout: HANG_LIMIT });
      expectEqual(await frameFeet(page), before, `the frame's feet once the notification is gone ${size}`);
    }
  }
  await page.setViewportSize({ width: 1280, height: 800 });
});

// The help dialog of each screen: [address, the page title it waits for, the help title].
const HELP_SCREENS = {
  tr: [
    ["/", "Ana Sayfa", "Ana Sayfa"],
    ["/settings", "Ayarlar", "Ayarlar"],
    ["/subjects", "Dersler", "Dersler"],
    ["/teachers", "Öğretmenler", "Öğretmenler"],
    ["/classes", "Sınıflar", "Sınıflar"],
    ["/classrooms", "Derslikler", "Derslikler"],
    ["/institution", "Kurum Bilgileri", "Kurum Bilgileri"],
    ["/school-hours", "Okul Ders Saatleri", "Okul Ders Saatleri"],
    ["/lesson-planning", "Ders Planlama", "Ders Planlama"],
    ["/schedules", "Ders Programları", "Ders Programları"],
    [(s) => `/schedules/${s.versions.guz.id}`, "Güz", "Ders Programı Düzenleyici"],
    [(s) => `/schedules/${s.versions.guz.id}/print`, "El Programı", "Yazdırma"],
  ],
  en: [
    ["/", "Home", "Home"],
    ["/settings", "Settings", "Settings"],
    ["/subjects", "Subjects", "Subjects"],
    ["/teachers", "Teachers", "Teachers"],
    ["/classes", "Classes", "Classes"],
    ["/classrooms", "Classrooms", "Classrooms"],
    ["/institution", "Institution", "Institution"],
    ["/school-hours", "School Hours", "School hours"],
    ["/lesson-planning", "Lesson Planning", "Lesson planning"],
    ["/schedules", "Timetables", "Timetables"],
    [(s) => `/schedules/${s.versions.guz.id}`, "Güz", "Timetable editor"],
    [(s) => `/schedules/${s.versions.guz.id}/print`, "Individual Timetable", "Printing"],
  ],
};

check("every screen with a help button has slides, in Turkish and in English", async ({ server, page }) => {
  await open(page, server, "/");
  await answerConsent(page);
  for (const lang of LANGS) {
    const empty = [];
    for (const [path, heading, title] of HELP_SCREENS[lang]) {
      await open(page, server, path, lang);
      await page.locator("h1", { hasText: heading }).first().waitFor();
      await page.locator('[data-track="help.open"]').first().click();
      const dialog = page.getByRole("dialog", { name: title, exact: true });
      await dialog.waitFor();
      const slide = dialog.locator("[data-help-slide]");
      const text = { title: (await slide.locator("h3").allTextContents()).join(""), paragraphs: (await slide.locator("p").allTextContents()).join("") };
      if (!text.title.trim() || !text.paragraphs.trim()) empty.push(title);
      if (typeof path === "function") await shot(page, `help-${title.replace(/\s+/g, "-").toLowerCase()}-${lang}`);
      await page.keyboard.press("Escape");
      await dialog.waitFor({ state: "detached" });
    }
    expectEqual(empty, [], `screens whose help has no slides (${lang})`);
  }
});

check("an armed lesson's hours that break a rule are drawn amber, in the sheet and in the week grid", async ({ server, page }) => {
  for (const lang of LANGS) {
    await page.setViewportSize({ width: 1366, height: 768 });
    const s = await open(page, server, (x) => `/schedules/${x.versions.bahar.id}`, lang);
    await answerConsent(page);
    // The sheet: arming from the unplaced panel marks the row's targets.
    await page.locator('[data-testid="schedule-sheet"]').waitFor();
    await page.locator('[data-testid="unplaced-chip"]').first().click();
    await page.locator('[data-testid="schedule-sheet"] td[data-target="warned"]').first().waitFor();
    const sheet = await page.evaluate(() => {
      const colour = (sel) => {
        const el = document.querySelector(`[data-testid="schedule-sheet"] ${sel}`);
        return el ? getComputedStyle(el).outlineColor : null;
      };
      return { warned: colour('td[data-target="warned"]'), free: colour('td[data-target="free"]') };
    });
    expect(sheet.warned !== null && sheet.free !== null && sheet.warned !== sheet.free, `the sheet's warned and free targets differ: ${JSON.stringify(sheet)}`);
    await shot(page, `armed-sheet-${lang}`);
    await page.keyboard.press("Escape");

    // The week grid of a class: the warned hour has the legend's amber, a free one its green.
    await page.getByRole("tab", { name: lang === "tr" ? "Sınıf" : "Class", exact: true }).click();
    await page.locator('[data-testid="entity-list"]').getByRole("button", { name: "5-A", exact: true }).click();
    await page.locator(`[data-testid="lesson-chip"][data-lesson="${s.matA}"]`).click();
    await page.locator('[data-testid="week-grid"] [data-target="warned"]').first().waitFor();
    const grid = await page.evaluate(() => {
      const colour = (el) => (el ? getComputedStyle(el).borderTopColor : null);
      const legend = [...document.querySelectorAll('[data-testid="paint-legend"] span')];
      return {
        warned: colour(document.querySelector('[data-testid="week-grid"] [data-target="warned"]')),
        free: colour(document.querySelector('[data-testid="week-grid"] [data-target="free"]')),
        legendFree: colour(legend[0]),
        legendWarned: colour(legend[1]),
        hour: document.querySelector('[data-testid="week-grid"] [data-target="warned"]')?.getAttribute("data-hour"),
      };
    });
    expectEqual(grid.hour, "0", `the warned hour is the blocked one (${lang})`);
    expectEqual([grid.warned, grid.free], [grid.legendWarned, grid.legendFree], `the targets' colours are the legend's (${lang})`);
    expect(grid.warned !== grid.free, `warned and free targets differ (${lang})`);
    await shot(page, `armed-grid-${lang}`);
  }
  await page.setViewportSize({ width: 1280, height: 800 });
});

check("the audit's decimals follow the interface language", async ({ server, page }) => {
  for (const lang of LANGS) {
    const s = await open(page, server, (x) => `/schedules/${x.versions.yaz.id}`, lang);
    const report = await command(page, "audit_schedule", { scheduleId: s.versions.yaz.id });
    const avg = report.teachers.reduce((sum, r) => sum + r.free_hours, 0) / report.teachers.length;
    const expected = avg.toFixed(1).replace(".", lang === "tr" ? "," : ".");
    expect(!Number.isInteger(avg * 1), `a fractional average in the fixture (${avg})`);
    await page.locator('[data-track="schedule.solve_menu"]').click();
    await page.getByRole("menuitem", { name: lang === "tr" ? "Denetle" : "Audit" }).click();
    await page.getByRole("tab", { name: lang === "tr" ? "Göstergeler" : "Indicators" }).click();
    const note = page.getByRole("dialog").locator("p", { hasText: expected });
    await note.first().waitFor();
    await shot(page, `audit-indicators-${lang}`);
    await page.keyboard.press("Escape");
  }
});

check("a class's hours count its division once everywhere; lesson hours are named as such", async ({ server, page }) => {
  for (const lang of LANGS) {
    // Lesson planning: the school's class hours, 4 for each class.
    await open(page, server, "/lesson-planning", lang);
    const total = page.locator("button, div", { hasText: lang === "tr" ? "Toplam sınıf saati" : "Class hours in all" }).last();
    await total.waitFor();
    expect((await total.textContent()).includes("8"), `the school's class hours: ${await total.textContent()}`);
    await shot(page, `lesson-planning-total-${lang}`);

    // The editor's class cards: 5-B's 4 hours, beside its 4 in the class list.
    await open(page, server, (x) => `/schedules/${x.versions.guz.id}`, lang);
    await page.getByRole("tab", { name: lang === "tr" ? "Sınıf" : "Class", exact: true }).click();
    await page.getByRole("button", { name: lang === "tr" ? "Kartlar" : "Cards" }).click();
    const card = page.locator('[data-testid="entity-card"]', { hasText: "5-B" });
    await card.waitFor();
    // Solved in the Turkish round.
    if (lang === "tr") expect((await card.textContent()).includes("0/4"), `5-B's card before solving: ${await card.textContent()}`);
    const listed = await page.locator('[data-testid="entity-list"] [role="row"]', { hasText: "5-B" }).textContent();
    expect(listed.includes("4"), `5-B in the class list: ${listed}`);

    if (lang === "tr") {
      // Solved: the notice counts lesson hours (10, the division's two lessons apart).
      await page.locator('[data-track="schedule.solve"]').click();
      await toast(page, "Çözüm uygulandı — 10 ders saati yerleşti.").waitFor({ timeout: HANG_LIMIT });
      await page.locator('[data-testid="entity-card"]', { hasText: "4/4" }).filter({ hasText: "5-B" }).waitFor();
    } else await page.locator('[data-testid="entity-card"]', { hasText: "4/4" }).filter({ hasText: "5-B" }).waitFor();
    await shot(page, `class-cards-${lang}`);
  }
});

check("after saving the institution form the focus is back on its first field", async ({ server, page }) => {
  for (const lang of LANGS) {
    await open(page, server, "/institution", lang);
    await page.locator("#institution-name").fill(`Cumhuriyet Lisesi ${lang}`);
    await page.locator('[data-track="institution.save"]').click();
    await page.waitForFunction(() => document.activeElement?.id === "institution-name");
    await page.locator('[data-track="institution.save"]:disabled').waitFor();
    expectEqual(await page.evaluate(() => document.activeElement?.id), "institution-name", `the focus after the save (${lang})`);
    await shot(page, `institution-saved-${lang}`);
  }
});

check("when the pre-check stops a solve, the time shown is the pre-check's", async ({ server, page }) => {
  for (const lang of LANGS) {
    await open(page, server, (x) => `/schedules/${x.versions.kis.id}`, lang);
    await page.locator('[data-track="schedule.solve"]').click();
    const blocked = page.getByRole("dialog", { name: lang === "tr" ? "Bu programın çözümü mümkün değil" : "This timetable cannot be solved" });
    await blocked.waitFor({ timeout: HANG_LIMIT });
    await page.keyboard.press("Escape");
    await blocked.waitFor({ state: "detached" });
    const label = lang === "tr" ? "Ön Kontrol Süresi" : "Pre-check Time";
    const tile = page.locator("div.rounded-lg", { has: page.getByText(label, { exact: true }) }).locator("div.text-lg");
    await tile.waitFor();
    const text = await tile.textContent();
    const unit = lang === "tr" ? /^\d+,\d+ sn$/ : /^\d+\.\d+ s$/;
    expect(unit.test(text) && !/^0[,.]0+ /.test(text), `the pre-check's time (${lang}): ${text}`);
    await shot(page, `precheck-time-${lang}`);
  }
});

// The start-up screen's welcome is read at its first paint by the shell's checks, which
// see it however fast the page loads; here the same name form in what's new.
check("the program's name takes its Turkish suffix in what's new", async ({ server, page }) => {
  await page.addInitScript(() => {
    try {
      localStorage.setItem("lang", "tr");
    } catch {}
  });
  await page.goto(server.url);
  await splashGone(page);
  await open(page, server, "/whats-new", "tr");
  await page.getByText("Brenu Orvanta'ya gelen yenilikler ve düzeltmeler").waitFor();
  await shot(page, "whats-new-tr");
  await open(page, server, "/whats-new", "en");
  await page.getByText("New features and fixes in Brenu Orvanta").waitFor();
  await shot(page, "whats-new-en");
});

await runAgainstProgram(exe, t);
