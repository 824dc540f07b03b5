// End-to-end checks in the program's own window, in WebKitGTK's engine (the one a school
// runs), driven through WebDriver: every screen opens without an error; a deputy head's day
// on a timetable the program's engine solved gives the same answers as in Chromium; the
// date fields of today show today; the absence dialog lists past lessons, starts today at the
// period in progress, says what a partly stored absence stored, and writes its days and says
// a wrong date as each language does; printing to a file gives a sheet a page in the
// orientation asked; the print page's preview shows its pages; closing the window ends every process of
// the program. The school is written once by the headless program (`--serve`) and each run
// starts on a copy of it; the page's clock stands on Monday 21 December 2026.
//   ORVANTA_EXE         the program (default: ../build/app/brenu-orvanta)
//   SCHEDULER_EXE_PATH  the program's engine, which solves the timetable
//   ORVANTA_ARTIFACTS   where the screenshots go (default: ../build/artifacts), in window/
import { execFileSync } from "node:child_process";
import { cpSync, mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join, resolve } from "node:path";
import { artifactsDir, expect, expectEqual, notificationsAtRest, presetLanguage, runner, startBrowser, startServer, waitUntil } from "./harness.mjs";
import { dragImagesSeen, expectWholeDragImages, watchDragImages } from "./dragImage.mjs";
import { cutGlyphs, glyphWatched, TITLES, unownedFonts } from "./glyphRoom.mjs";
import { pageSteps } from "./pageSteps.mjs";
import { alive, childrenOf, cpuTicks, displayPixels, fileIn, pdfPages, residentBytes, startWindow, windowCommand, windowPage } from "./windowHarness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "window"));
const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-window-"));

const TODAY = "2026-12-21"; // a Monday
const SHOWN_TODAY = "21.12.2026";
const EARLY = "07:30";
const WEEK = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5, 6, 7].map((p) => d * 100 + p));
const at = (minutes) => `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;

// The school, written through the headless program's commands into a data folder that every
// run then copies: five teachers, two classes over eight periods a day, and the timetable in
// force since September, solved by the program's engine.
async function writeSchool() {
  const xdg = mkdtempSync(join(files, "school-"));
  const server = await startServer(exe, { xdg, keep: true });
  const call = async (name, args = {}) => {
    const res = await fetch(`${server.origin}/invoke/${name}`, { method: "POST", headers: { "X-Orvanta-Token": server.token }, body: JSON.stringify(args) });
    const body = await res.json();
    expect(res.ok, `${name}: ${JSON.stringify(body)}`);
    return body;
  };
  await call("update_school_hours", { hours: WEEK });
  await call("set_school_period_times", { times: [0, 1, 2, 3, 4, 5, 6, 7].map((p) => ({ period: p, start_time: at(510 + p * 50), end_time: at(550 + p * 50) })) });
  await call("update_institution", { input: { name: "Şişli Işık Lisesi", signer_name: "Gülşen Ilıcak", signer_title: "Okul Müdürü" } });
  const subject = (name, code, weekly_hours) => call("create_subject", { input: { name, code, weekly_hours, pattern: Array(weekly_hours).fill(1), group_name: null } });
  const teacher = (name, code) => call("create_teacher", { input: { name, code, homeroom_class_id: null, social_club: null, branch: null } });
  const subjects = [await subject("Matematik", "MAT", 5), await subject("Türkçe", "TUR", 4), await subject("Fizik", "FİZ", 3), await subject("Beden Eğitimi", "BED", 2)];
  const teachers = [];
  for (const [name, code] of [["Ali Yılmaz", "AY"], ["Banu Kara", "BK"], ["Cem Demir", "CD"], ["Deniz Ak", "DA"], ["Eda Su", "ES"]]) teachers.push(await teacher(name, code));
  const [ali, banu, cem, deniz] = teachers;
  const lessons = [[ali, banu, cem, deniz], [deniz, banu, cem, ali]];
  for (const [i, name] of ["9-A", "9-B"].entries()) {
    const klass = await call("create_class", { input: { name, hours: WEEK } });
    for (const [j, s] of subjects.entries())
      await call("save_lesson", {
        input: { id: null, class_id: klass.id, subject_id: s.id, group_id: null, weekly_hours: null, pattern: null, teacher_ids: [lessons[i][j].id], classroom_ids: [], co_class_subject_ids: [] },
      });
  }
  const schedule = await call("create_schedule", { input: { name: "Güz Dönemi", effective_from: "2026-09-07", effective_to: null } });
  const placed = await call("solve_schedule", { scheduleId: schedule.id, timeLimitSeconds: 180 });
  expectEqual(placed, 28, "the engine places every lesson");
  await server.stop();
  return { xdg, scheduleId: schedule.id };
}

const school = await writeSchool();
const copyOfSchool = () => {
  const xdg = mkdtempSync(join(files, "data-"));
  cpSync(school.xdg, xdg, { recursive: true });
  return xdg;
};

// A window on a copy of the school, in Turkish (or `lang`), at `time` of the day; `use` gets it.
async function inWindow(use, { time = EARLY, empty = false, lang: language = "tr" } = {}) {
  const xdg = empty ? mkdtempSync(join(files, "empty-")) : copyOfSchool();
  const folder = mkdtempSync(join(files, "out-"));
  const win = await startWindow(exe, { xdg, folder, day: TODAY, time });
  const page = windowPage(win.session);
  const opened = page.open;
  let lang = false;
  page.open = async (path) => {
    if (!lang) {
      await opened("/");
      await page.evaluate((l) => localStorage.setItem("lang", l), language);
      lang = true;
    }
    await opened(path);
  };
  // The program's processes as they are now: what the window leaves behind is ended below.
  const family = () => [win.program, ...childrenOf(win.program).map((p) => p.pid)];
  let seen = family();
  try {
    return await use({ win, page, steps: pageSteps(page), command: (n, a) => windowCommand(win.session, n, a), seen: () => (seen = family()) });
  } catch (error) {
    const ended = win.overgrown();
    throw ended.length ? new Error(`the window ran away: ${ended.join(", ")}\n${error?.message ?? error}`) : error;
  } finally {
    seen = [...new Set([...seen, ...family()])];
    await win.stop();
    for (const pid of seen) if (alive(pid)) process.kill(pid, "SIGKILL");
    rmSync(xdg, { recursive: true, force: true });
    rmSync(folder, { recursive: true, force: true });
  }
}

const shot = (page, name) => page.screenshot(join(shots, `${name}.png`));

// The window at the review sizes, photographed as `${name}-${width}.png`; its own size after.
// The narrow size is the smallest the window takes (1024 x 640), not a browser's 800.
async function shotsAtSizes(win, page, name) {
  const own = await win.session.manage().window().getRect();
  for (const [width, height] of [[1366, 768], [1024, 640]]) {
    await win.session.manage().window().setRect({ width, height });
    await waitUntil(() => page.evaluate(() => [innerWidth, innerHeight]), ([w]) => w === width, `the window ${width} wide`);
    await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
    await shot(page, `${name}-${width}`);
  }
  await win.session.manage().window().setRect({ width: own.width, height: own.height });
}
const content = "#content";

// Every screen of the sidebar and of the timetable, reached as the page's own links reach
// them (the router follows the address without loading the page again).
const ROUTES = [
  "/", "/institution", "/school-hours", "/calendar", "/subjects", "/classes", "/teachers", "/classrooms", "/duty-locations",
  "/lesson-planning", "/schedules", `/schedules/${school.scheduleId}`, `/schedules/${school.scheduleId}/print`, "/duty-schedules",
  "/substitutions", "/puantaj", "/monitor", "/backup", "/settings", "/whats-new",
];

const suite = runner();
const only = process.env.E2E_ONLY;
const t = { check: (name, fn) => (!only || name.includes(only)) && suite.check(name, fn) };

t.check("every screen opens in the window with no page error, no error notice and no text cut", async () =>
  inWindow(async ({ win, page, steps }) => {
    await page.open("/");
    await page.evaluate(() => {
      window.__pageErrors = [];
      window.addEventListener("error", (e) => window.__pageErrors.push(String(e.message)));
      window.addEventListener("unhandledrejection", (e) => window.__pageErrors.push(String(e.reason?.message ?? e.reason)));
    });
    const faults = [];
    for (const route of ROUTES) await openRoute(route).catch((error) => Promise.reject(new Error(`${route}: ${error.message}`)));
    expectEqual(faults, [], "screens with an error");
    // The teachers' picker of a new lesson lists their codes, set in the font the program names.
    await openRoute("/lesson-planning");
    await steps.click({ sel: '[data-track="ders_planlama.yeni"]' });
    await steps.click({ sel: '[data-track="ders_penceresi.ogretmen_ekle"]' });
    await steps.shows({ sel: '[role="listbox"] [role="option"]' });
    await page.evaluate(() => document.fonts.ready.then(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r)))));
    const picker = { cut: await page.evaluate(cutGlyphs, '[role="dialog"]'), fonts: await page.evaluate(unownedFonts, "body") };
    await shotsAtSizes(win, page, "lesson-teacher-picker");
    expectEqual(picker, { cut: [], fonts: [] }, "the teachers' picker: lines cut and fonts the program does not bring");

    async function openRoute(route) {
      await page.evaluate((to) => {
        history.pushState(null, "", to);
        dispatchEvent(new PopStateEvent("popstate"));
      }, route);
      await steps.shows({ sel: `${content} h1, ${content} h2, [data-testid="print-page"]` });
      // A screen that is still loading says so; one that never ends does not pass.
      await steps.gone({ sel: `${content} *`, text: "Yükleniyor…" });
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      const seen = await page.evaluate(() => ({
        errors: window.__pageErrors.splice(0),
        card: document.querySelector('#content [role="alert"] h2')?.textContent ?? null,
        notices: [...document.querySelectorAll('[data-sonner-toast][data-type="error"]')].map((n) => n.textContent),
        raw: (document.querySelector("#content")?.innerText.match(/\b[A-Z]+_[A-Z_]+\b/g) ?? []).filter((w) => w.length > 6),
      }));
      seen.cut = await page.evaluate(cutGlyphs, "body");
      if (!seen.cut.length) delete seen.cut;
      seen.fonts = await page.evaluate(unownedFonts, "body");
      if (!seen.fonts.length) delete seen.fonts;
      if (seen.errors.length || seen.card || seen.notices.length || seen.raw.length || seen.cut || seen.fonts) faults.push(`${route}: ${JSON.stringify(seen)}`);
      await shot(page, `route${route.replaceAll("/", "-") || "-home"}`);
    }
  }),
);

// The forms of a new timetable and a new roster start on today where none has a start yet
// (a new school); the absence dialog starts on the desk's day.
t.check("every date field of today shows today as GG.AA.YYYY", async () => {
  const shown = {};
  await inWindow(
    async ({ page, steps }) => {
      for (const route of ["/schedules", "/duty-schedules"]) {
        await page.open(route);
        // The form fills its start after its first render.
        shown[`${route} start`] = await waitUntil(() => steps.value({ sel: "#validity-from" }), Boolean, `${route}: the start filled`);
      }
      await shot(page, "roster-form");
    },
    { empty: true },
  );
  await inWindow(async ({ page, steps }) => {
    await page.open("/substitutions");
    try {
      await steps.click({ sel: "button", text: "Devamsızlık ekle" });
      await steps.shows({ sel: '[role="dialog"]' });
      shown["absence start"] = await steps.value({ within: '[role="dialog"]', label: "Başlangıç" });
      shown["absence end"] = await steps.value({ within: '[role="dialog"]', label: "Bitiş" });
    } catch (error) {
      shown["absence start"] = shown["absence end"] = error.message;
    }
    await shot(page, "absence-dialog");
  });
  expectEqual(shown, { "/schedules start": SHOWN_TODAY, "/duty-schedules start": SHOWN_TODAY, "absence start": SHOWN_TODAY, "absence end": SHOWN_TODAY }, "today's fields");
});

const FRIDAY = "2026-12-18";
const DIALOG = '[role="dialog"]';

// Ali away on `date` and Deniz chosen for a lesson of his then, chosen that day: on Friday
// 18 December, a lesson of a day already past that Deniz covered.
async function denizCovers(command, date = FRIDAY) {
  const teachers = await command("list_teachers");
  const [ali, deniz] = ["AY", "DA"].map((code) => teachers.find((x) => x.code === code));
  const [away] = await command("create_teacher_absence", {
    input: { teacher_id: ali.id, start_date: date, end_date: date, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null },
  });
  const day = await command("get_substitution_day", { date, today: date });
  const row = day.rows.find((r) => r.candidates.some((c) => c.teacher_id === deniz.id));
  expect(row, `a lesson of Ali's on ${date} that Deniz can take: ${JSON.stringify(day.rows)}`);
  const chosen = await command("set_substitution", {
    input: { absence_id: away.id, date, hour: row.hour, class_subject_id: row.class_subject_id, status: "assigned", substitute_teacher_id: deniz.id, today: date },
  });
  expectEqual(chosen?.substitute_teacher_id, deniz.id, `Deniz covers Ali's lesson on ${date}`);
}

// Opens the absence dialog with its button `add` and chooses the teacher shown as `option`.
async function absenceDialogFor(steps, add, option) {
  await steps.click({ sel: "button", text: add });
  await steps.shows({ sel: DIALOG });
  const [id] = await waitUntil(() => steps.attr({ within: DIALOG, sel: "select option", text: option }, "value"), (v) => v.length === 1, `${option} to choose`);
  await steps.fill({ within: DIALOG, sel: "select" }, id);
}

// The absence dialog as the day goes, in the window: a sick report of a day already past
// lists the lessons its teacher covered then, none said to be given; an absence of several
// days from today, recorded after the day began, starts today at the period in progress
// (at 11:00, the fourth).
t.check("the absence dialog lists past lessons and starts today at the period in progress", async () => {
  const read = {};
  await inWindow(
    async ({ page, steps, command }) => {
      await denizCovers(command);
      const open = async (code, name, start, end) => {
        await absenceDialogFor(steps, "Devamsızlık ekle", `${code} ${name}`);
        await steps.fill({ within: DIALOG, label: "Başlangıç" }, start);
        await steps.fill({ within: DIALOG, label: "Bitiş" }, end);
      };
      await page.open("/substitutions");
      await open("DA", "Deniz Ak", "18.12.2026", "18.12.2026");
      read.past = await steps.textsWhen({ within: DIALOG, sel: "[data-past-block]" }, (v) => v.length > 0);
      read.pastTicked = await page.evaluate(() => [...document.querySelectorAll("[data-past-block] input")].map((e) => e.checked));
      read.hint = await steps.texts({ within: "[data-past-blocks]", sel: "p" });
      read.warning = await steps.texts({ within: DIALOG, sel: "[data-held-warning]" });
      await shot(page, "absence-past-lessons");
      await steps.escape();
      await steps.gone({ sel: DIALOG });

      await open("ES", "Eda Su", SHOWN_TODAY, "22.12.2026");
      await steps.shows({ within: DIALOG, sel: "[data-today-from]" });
      read.todayFrom = {
        ticked: await page.evaluate(() => document.querySelector("[data-today-from] input[type=checkbox]")?.checked ?? null),
        first: await steps.value({ within: "[data-today-from]", label: "İlk ders" }),
      };
      await shot(page, "absence-today-from");
    },
    { time: "11:00" },
  );
  expectEqual(read.past.length, 1, `one lesson of Friday to confirm: ${JSON.stringify(read.past)}`);
  expect(read.past[0].startsWith("18.12 Cum · ") && read.past[0].endsWith(" · verdi"), `the lesson as listed: ${read.past[0]}`);
  expectEqual(read.pastTicked, [false], "none said to be given");
  expectEqual(read.hint, ["DA bu derslere vekil seçilmişti. Yine de verilen dersleri işaretleyin: işaretsiz ders o gün vekilsiz geçmiş sayılır ve ödenmez."], "what an unticked lesson comes to");
  expectEqual(read.warning, ["DA geçmiş günlerde 1 derse vekil seçilmişti: verildiği işaretlenmezse bu ders o gün vekilsiz geçmiş sayılır ve ödenmez"], "the warning says the same of it");
  expectEqual(read.todayFrom, { ticked: true, first: "4" }, "today from the period in progress");
});

// Monday 11:00: Eda, already away on Tuesday, is recorded from today to Wednesday. Today
// from the fourth period is stored, the days after refused for the overlap: the dialog says
// what was stored and what was not, and the retry with Tuesday unticked stores Wednesday.
t.check("a partly stored absence says in the window what it stored, and its retry stores the rest", async () => {
  const [TUESDAY, WEDNESDAY] = ["2026-12-22", "2026-12-23"];
  const read = {};
  await inWindow(
    async ({ win, page, steps, command }) => {
      const eda = (await command("list_teachers")).find((x) => x.code === "ES");
      await command("create_teacher_absence", {
        input: { teacher_id: eda.id, start_date: TUESDAY, end_date: TUESDAY, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null },
      });
      await page.open("/substitutions");
      await absenceDialogFor(steps, "Devamsızlık ekle", "ES Eda Su");
      await steps.fill({ within: DIALOG, label: "Bitiş" }, "23.12.2026");
      await steps.shows({ within: DIALOG, sel: "[data-today-from]" });
      await steps.click({ within: DIALOG, sel: "button", text: "Oluştur" });
      await steps.shows({ sel: '[data-sonner-toast][data-type="error"]' });
      await steps.shows({ within: DIALOG, sel: "button:not([disabled])", text: "Oluştur" });
      read.said = await steps.texts({ within: DIALOG, sel: "[data-partly-stored] p" });
      read.storedChips = await steps.attr({ within: DIALOG, sel: "[data-day-stored]" }, "data-day-stored");
      expectEqual(read.said.length, 3, `what was stored and what was not, said: ${JSON.stringify(read.said)}`);
      await shotsAtSizes(win, page, "absence-partly-stored");
      await steps.click({ within: DIALOG, sel: `[data-day-toggle="${TUESDAY}"]` });
      await steps.click({ within: DIALOG, sel: "button", text: "Oluştur" });
      await steps.gone({ sel: DIALOG });
      const rows = await command("list_teacher_absences", { from: TODAY, to: WEDNESDAY });
      read.stored = rows.filter((a) => a.teacher_id === eda.id).map((a) => [a.start_date, a.end_date, a.from_period, a.to_period]).sort();
    },
    { time: "11:00" },
  );
  expectEqual(
    read.said,
    ["ES için kaydedildi: 21.12 Pzt · 4-8. ders.", "Kaydedilmedi: 22.12 Sal – 23.12 Çar. Bu öğretmenin bu tarihlerde zaten bir devamsızlık kaydı var.", "Oluştur yalnız kaydedilmeyen günleri gönderir."],
    "what was stored and what was not",
  );
  expectEqual(read.storedChips, [TODAY], "today's chip stored");
  expectEqual(read.stored, [[TODAY, TODAY, 3, 7], [TUESDAY, TUESDAY, null, null], [WEDNESDAY, WEDNESDAY, null, null]], "today from period 4, Tuesday as it was, Wednesday by the retry");
});

// The absence dialog in each language, in the window: its days as the language writes
// them (the chips and a past lesson's line), a date that is no day and an end before the
// start said beside the field, the past lessons' hint and the warning above it, which tells
// a past day's lesson (uncovered that day, unpaid) from today's (waiting for a new substitute).
t.check("the absence dialog writes its days and says a wrong date as each language does", async () => {
  const say = {
    en: {
      add: "Add absence",
      start: "Start",
      end: "End",
      day: (iso) => `${iso.slice(5, 7)}/${iso.slice(8)}/${iso.slice(0, 4)}`,
      // A day typed the Turkish way.
      noDayText: "24.12.2026",
      noDay: "Invalid date. The day does not exist, or the end is before the start. Write the date as MM/DD/YYYY.",
      endBefore: "Invalid date. The day does not exist, or the end is before the start.",
      chips: ["12/21 Mon", "12/22 Tue", "12/23 Wed"],
      pastDay: "Fri, 12/18 · ",
      hint: "DA was chosen as substitute for these lessons. Tick those that were given all the same: an unticked lesson counts as not covered that day and is not paid.",
      warning: "DA was chosen as substitute for 1 lesson on past days: unless ticked as given, it counts as not covered that day and is not paid",
      coming: "DA covers 1 lesson on these days as substitute: it will wait for a new substitute",
    },
    tr: {
      add: "Devamsızlık ekle",
      start: "Başlangıç",
      end: "Bitiş",
      day: (iso) => `${iso.slice(8)}.${iso.slice(5, 7)}.${iso.slice(0, 4)}`,
      noDayText: "31.02.2027",
      noDay: "Tarih geçersiz. Gün takvimde yok ya da bitiş tarihi başlangıçtan önce. Tarihi GG.AA.YYYY biçiminde yazın.",
      endBefore: "Tarih geçersiz. Gün takvimde yok ya da bitiş tarihi başlangıçtan önce.",
      chips: ["21.12 Pzt", "22.12 Sal", "23.12 Çar"],
      pastDay: "18.12 Cum · ",
      hint: "DA bu derslere vekil seçilmişti. Yine de verilen dersleri işaretleyin: işaretsiz ders o gün vekilsiz geçmiş sayılır ve ödenmez.",
      warning: "DA geçmiş günlerde 1 derse vekil seçilmişti: verildiği işaretlenmezse bu ders o gün vekilsiz geçmiş sayılır ve ödenmez",
      coming: "DA bu günlerde 1 derste vekil: bu ders yeniden vekil bekleyecek",
    },
  };
  for (const lang of ["en", "tr"]) {
    const w = say[lang];
    const read = {};
    await inWindow(
      async ({ win, page, steps, command }) => {
        await denizCovers(command);
          const fault = () => steps.texts({ within: DIALOG, sel: "[data-range-fault]" });
        await page.open("/substitutions");
        await absenceDialogFor(steps, w.add, "DA Deniz Ak");

        await steps.fill({ within: DIALOG, label: w.start }, w.noDayText);
        read.noDay = await steps.textsWhen({ within: DIALOG, sel: "[data-range-fault]" }, (v) => v.length > 0);
        await shotsAtSizes(win, page, `absence-wrong-date-${lang}`);
        await steps.fill({ within: DIALOG, label: w.start }, w.day("2026-12-23"));
        await steps.fill({ within: DIALOG, label: w.end }, w.day("2026-12-22"));
        read.endBefore = await steps.textsWhen({ within: DIALOG, sel: "[data-range-fault]" }, (v) => v.length > 0);

        await steps.fill({ within: DIALOG, label: w.start }, w.day(TODAY));
        await steps.fill({ within: DIALOG, label: w.end }, w.day("2026-12-23"));
        read.chips = await steps.textsWhen({ within: DIALOG, sel: "[data-day-toggle]" }, (v) => v.length === 3);
        read.fixed = await fault();
        await shotsAtSizes(win, page, `absence-days-${lang}`);

        await steps.fill({ within: DIALOG, label: w.start }, w.day(FRIDAY));
        await steps.fill({ within: DIALOG, label: w.end }, w.day(FRIDAY));
        read.past = await steps.textsWhen({ within: DIALOG, sel: "[data-past-block]" }, (v) => v.length > 0);
        read.hint = await steps.texts({ within: "[data-past-blocks]", sel: "p" });
        read.warning = await steps.texts({ within: DIALOG, sel: "[data-held-warning]" });
        await shotsAtSizes(win, page, `absence-past-lessons-${lang}`);

        // Deniz also covers a lesson of today, still to come: from Friday to today the
        // warning tells the two apart.
        await denizCovers(command, TODAY);
        await steps.fill({ within: DIALOG, label: w.end }, w.day(TODAY));
        read.both = await steps.textsWhen({ within: DIALOG, sel: "[data-held-warning]" }, (v) => v.length === 1 && v[0] !== read.warning[0]);
        await shotsAtSizes(win, page, `absence-past-and-today-${lang}`);
      },
      { time: "07:30", lang },
    );
    expectEqual(read.noDay, [w.noDay], `${lang}: a date that is no day`);
    expectEqual(read.endBefore, [w.endBefore], `${lang}: an end before the start`);
    expectEqual(read.fixed, [], `${lang}: a right range says nothing`);
    // The chip's two lines, as the window lays them out.
    expectEqual(read.chips.map((c) => c.replace(/\s+/g, " ")), w.chips, `${lang}: the days`);
    expect(read.past.length === 1 && read.past[0].startsWith(w.pastDay), `${lang}: the past lesson's day: ${JSON.stringify(read.past)}`);
    expectEqual(read.hint, [w.hint], `${lang}: the hint`);
    expectEqual(read.warning, [w.warning], `${lang}: the warning above it`);
    expectEqual(read.both, [`${w.coming} ${w.warning}`], `${lang}: today's lesson and the past one, each as it goes`);
  }
});

// The deputy head's day as the desk, the timesheet, the calendar, the new-year dialog and the
// board show it, read the same way in either engine. `out` saves the day's plan as a PDF
// and prints it, and answers the files (the print's, where the engine makes one).
async function deputyDay({ steps, shot: photo, out }) {
  const read = {};
  const dialog = '[role="dialog"]';
  const absence = async (name, { periods } = {}) => {
    await steps.click({ sel: "button", text: "Devamsızlık ekle" });
    await steps.shows({ sel: dialog });
    const [teacher] = await waitUntil(() => steps.attr({ within: dialog, sel: "select option", text: name }, "value"), (v) => v.length === 1, `${name} to choose`);
    await steps.fill({ within: dialog, sel: "select" }, teacher);
    await steps.click({ within: dialog, sel: "button", text: "Raporlu" });
    if (periods) {
      await steps.click({ within: dialog, sel: 'input[type="checkbox"]' });
      await steps.fill({ within: dialog, label: "İlk ders" }, String(periods[0]));
      await steps.fill({ within: dialog, label: "Son ders" }, String(periods[1]));
    }
    await steps.click({ within: dialog, sel: "button", text: "Oluştur" });
    await steps.gone({ sel: dialog });
  };
  const rows = () => steps.texts({ sel: "[data-row]" });

  await steps.open("/substitutions");
  await steps.shows({ sel: "h1", text: "Vekil Öğretmen" });
  read.empty = await steps.texts({ sel: `${content} p` });
  await absence("AY Ali Yılmaz");
  await absence("BK Banu Kara");
  await steps.textsWhen({ sel: "[data-absence]" }, (v) => v.length === 2);
  read.absences = await steps.texts({ sel: "[data-absence]" });
  read.rows = await steps.textsWhen({ sel: "[data-row]" }, (v) => v.length > 0);
  await steps.click({ sel: "button", text: "Günü doldur" });
  await steps.gone({ sel: '[data-row][data-status="pending"]' });
  read.filled = await rows();
  await photo("day-filled");
  read.files = await out();

  await absence("CD Cem Demir", { periods: [5, 8] });
  await steps.textsWhen({ sel: "[data-absence]" }, (v) => v.length === 3);
  read.afternoon = { absences: await steps.texts({ sel: "[data-absence]" }), rows: await rows() };
  await photo("day-afternoon");

  await steps.open("/puantaj");
  await steps.shows({ sel: "[data-shown-month]" });
  await steps.gone({ sel: `${content} *`, text: "Yükleniyor…" });
  read.timesheet = { month: await steps.attr({ sel: "[data-shown-month]" }, "data-shown-month"), table: await steps.texts({ sel: `${content} table tr` }) };
  await photo("timesheet");

  await steps.open("/calendar");
  await steps.shows({ sel: "[data-month]" });
  read.calendar = await steps.attr({ sel: "[data-month]" }, "data-month");
  await photo("calendar");

  await steps.click({ sel: "nav button, aside button, button", text: "Yeni Öğretim Yılı" });
  await steps.shows({ within: dialog, sel: "[data-box]" });
  read.newYear = { boxes: await steps.texts({ within: dialog, sel: "[data-box]" }), months: await steps.texts({ within: dialog, sel: "[data-unlocked-months] [data-month]" }) };
  await photo("new-year");
  await steps.escape();
  await steps.gone({ sel: dialog });

  await steps.open("/monitor");
  await steps.shows({ sel: "[data-card]" });
  await steps.shows({ sel: "[data-header-side]", text: null });
  read.monitor = { header: await steps.texts({ sel: "[data-header-side]" }), cards: await steps.texts({ sel: "[data-card]" }), status: await steps.texts({ sel: "[data-status]" }) };
  await photo("monitor");

  await steps.open("/schedules");
  read.schedules = await steps.textsWhen({ sel: "tbody tr[data-row-id] [data-validity]" }, (v) => v.length === 1);
  return read;
}

const pdfText = (path) => execFileSync("pdftotext", ["-layout", path, "-"]).toString("utf8");

// The same day in Debian's chromium against the headless program on another copy of the
// school, the page's clock fixed by playwright.
async function deputyDayInChromium() {
  const server = await startServer(exe, { xdg: copyOfSchool() });
  const browser = await startBrowser();
  try {
    const page = await browser.context.newPage();
    await page.clock.setFixedTime(new Date(`${TODAY}T${EARLY}:00`));
    await presetLanguage(page, "tr");
    // Printing goes to pages the page draws itself, which the print dialog only counts.
    await page.addInitScript(() => {
      window.__orvantaDrawPdfPages = true;
      window.print = () => undefined;
    });
    const glyphs = glyphWatched(
      {
        evaluate: (fn, arg) => page.evaluate(fn, arg),
        async open(path) {
          await page.goto(server.url.replace("/?", `${path}?`));
          await page.waitForSelector("#content");
          await page.waitForSelector('[data-testid="splash"]', { state: "detached" });
        },
      },
      TITLES,
    );
    const read = await deputyDay({
      steps: pageSteps(glyphs.page),
      shot: (name) => page.screenshot({ path: join(shots, `chromium-${name}.png`) }),
      async out() {
        const [download] = await Promise.all([page.waitForEvent("download"), page.getByRole("button", { name: "PDF", exact: true }).click()]);
        const path = join(files, basename(download.suggestedFilename()));
        await download.saveAs(path);
        return { pdf: download.suggestedFilename(), text: pdfText(path) };
      },
    });
    return { read, titles: await glyphs.read() };
  } finally {
    await browser.close();
    await server.stop();
  }
}

t.check("a deputy head's day in the window gives the same answers as in Chromium", async () => {
  let printed = null;
  let windowTitles = null;
  const inTheWindow = await inWindow(async ({ win, page, steps }) => {
    const glyphs = glyphWatched(page, TITLES);
    const read = await deputyDay({
      steps: pageSteps(glyphs.page),
      shot: (name) => shot(page, `day-${name}`),
      async out() {
        await steps.click({ sel: "button", text: "PDF" });
        const saved = await fileIn(win.folder, (f) => f.endsWith(".pdf") && !f.startsWith("print-"), "the plan saved as a PDF");
        await steps.shows({ sel: "[data-sonner-toast] [data-title]", text: `Kaydedildi: ${saved}` });
        await notificationsAtRest(page);
        await shot(page, "day-saved-notice");
        await steps.click({ sel: "button", text: "Yazdır" });
        printed = pdfPages(await fileIn(win.folder, (f) => /^print-\d+\.pdf$/.test(f), "the plan printed to a file"));
        return { pdf: basename(saved), text: pdfText(saved), pages: pdfPages(saved) };
      },
    });
    windowTitles = await glyphs.read();
    return read;
  });
  const { read: inChromium, titles: chromiumTitles } = await deputyDayInChromium();
  // Every notice and dialog title of the day drawn whole, in either engine's own font: the
  // window's notices say where the day's plan was saved, whose name is in capitals.
  for (const [engine, titles] of [["the window", windowTitles], ["Chromium", chromiumTitles]]) {
    expect(titles.texts.some((x) => x.includes("GÜNLÜK VEKİL ÇİZELGESİ")) || engine === "Chromium", `${engine}: the saved plan's notice read: ${JSON.stringify(titles.texts)}`);
    expect(titles.texts.includes("Devamsızlık eklendi."), `${engine}: the absences' notices read: ${JSON.stringify(titles.texts)}`);
    expectEqual(titles.cut, [], `${engine}: title lines whose glyphs are cut (of ${JSON.stringify(titles.texts)})`);
  }
  const { pages, ...windowAnswers } = inTheWindow.files;
  expectEqual(printed, pages, "the printed plan's sheets are the saved plan's pages");
  expectEqual({ ...inTheWindow, files: windowAnswers }, inChromium, "the day's answers, window against Chromium");
  expect(inTheWindow.rows.length > 0 && inTheWindow.newYear.months.length > 0 && inTheWindow.calendar.length > 0, `the day has rows, unlocked months and a calendar: ${JSON.stringify(inTheWindow)}`);
});

// The print page's dialog: every item of the tab chosen and printed; answers the file.
async function printAll(steps, folder, n) {
  await steps.click({ sel: "button", text: "Baskı" });
  const dialog = '[data-testid="print-dialog"]';
  await steps.shows({ within: dialog, sel: '[role="option"]' });
  await steps.click({ within: dialog, sel: "button", text: "Tümünü seç" });
  await steps.click({ within: dialog, sel: "button", text: "Yazdır" });
  const file = await fileIn(folder, (f) => f === `print-${n}.pdf`, `print ${n} in the folder`);
  await steps.escape();
  await steps.gone({ sel: dialog });
  return pdfPages(file);
}

const portrait = ([w, h]) => w < h;

t.check("printing to a file gives one sheet a page, in the orientation asked", async () =>
  inWindow(async ({ win, page, steps }) => {
    await page.open(`/schedules/${school.scheduleId}/print?kind=hand`);
    await steps.shows({ sel: '[data-testid="print-page"]' });
    const hand = await printAll(steps, win.folder, 1);
    expectEqual([hand.pages, hand.sizes.map(portrait)], [2, [true, true]], "the class pages: one portrait sheet a class");
    await page.open(`/schedules/${school.scheduleId}/print?kind=carsaf`);
    await steps.shows({ sel: "#print-paper" });
    await steps.fill({ sel: "#print-paper" }, "A4");
    const master = await printAll(steps, win.folder, 2);
    expectEqual([master.pages, master.sizes.map(portrait)], [1, [false]], "the master sheet on A4 landscape");
    const [w, h] = master.sizes[0];
    expectEqual([Math.round(w), Math.round(h)], [842, 595], "an A4 landscape sheet in points");
  }),
);

// The preview's pane, a frame of the engine's PDF viewer or the pages the page draws itself.
const PREVIEW = 'iframe[title="PDF önizleme"], [data-testid="pdf-pages"]';

// How far the shown part of the preview's pane is from one even colour: a pane with pages
// drawn has ink on it, an empty one none.
async function previewInk(page, file) {
  const box = await page.evaluate((sel) => {
    const r = document.querySelector(sel)?.getBoundingClientRect();
    if (!r) return null;
    const [x, y] = [Math.max(0, r.x), Math.max(0, r.y)];
    const [w, h] = [Math.min(innerWidth, r.right) - x, Math.min(innerHeight, r.bottom) - y];
    return w > 8 && h > 8 ? { x: Math.round(x), y: Math.round(y), w: Math.round(w), h: Math.round(h) } : null;
  }, PREVIEW);
  if (!box) return 0;
  await page.screenshot(file);
  const spread = execFileSync("convert", [file, "-crop", `${box.w}x${box.h}+${box.x}+${box.y}`, "-colorspace", "Gray", "-format", "%[fx:standard_deviation]", "info:"]).toString();
  return Number(spread);
}

t.check("the print page's preview shows the pages", async () =>
  inWindow(async ({ page, steps }) => {
    await page.open(`/schedules/${school.scheduleId}/print?kind=hand`);
    await steps.shows({ sel: '[data-testid="preview-caption"]', text: "Tümü · 2 öğe" });
    await steps.shows({ sel: PREVIEW });
    const file = join(shots, "print-preview.png");
    await waitUntil(() => previewInk(page, file), (ink) => ink > 0.02, "ink in the preview's frame");
  }),
);

// What the window's page processes hold in memory, together: WebKit may keep a spare one.
const pageProcessBytes = (program) =>
  childrenOf(program)
    .filter((p) => p.comm.startsWith("WebKitWebProc"))
    .reduce((sum, p) => sum + residentBytes(p.pid), 0);

// Runs in the page: from now on, each print page that leaves the page and each page its
// preview drew is counted as it goes and again once the engine's collector has freed it.
function countPrintPagesFreed() {
  const counts = (window.__printFreed = { left: 0, freed: 0, canvases: 0, canvasesFreed: 0 });
  const freed = new FinalizationRegistry((what) => (what === "page" ? (counts.freed += 1) : (counts.canvasesFreed += 1)));
  const watch = (canvas) => {
    if (canvas.__watched) return;
    canvas.__watched = true;
    counts.canvases += 1;
    freed.register(canvas, "canvas");
  };
  new MutationObserver((changes) => {
    for (const change of changes) {
      for (const n of change.addedNodes) if (n.nodeType === 1) [n, ...n.querySelectorAll("canvas")].filter((e) => e.tagName === "CANVAS").forEach(watch);
      for (const n of change.removedNodes) {
        if (n.nodeType !== 1) continue;
        const page = n.matches('[data-testid="print-page"]') ? n : n.querySelector('[data-testid="print-page"]');
        if (!page) continue;
        counts.left += 1;
        freed.register(page, "page");
      }
    }
  }).observe(document.body, { childList: true, subtree: true });
}

// Runs in the page: work for the collector (short-lived arrays), and the counts so far.
function churn() {
  for (let i = 0; i < 100; i += 1) new Array(100_000).fill(i);
  return window.__printFreed;
}

// Runs in the page: work for the collector until it has freed an object made at the start,
// that is until one of its cycles has run to the end, however long the machine takes.
function collectOnce() {
  return new Promise((resolve) => {
    let done = false;
    const registry = new FinalizationRegistry(() => {
      done = true;
      resolve(true);
    });
    registry.register({}, "gone");
    window.__collecting = registry;
    const spin = () => {
      if (done) return;
      for (let i = 0; i < 20; i += 1) new Array(100_000).fill(i);
      setTimeout(spin, 0);
    };
    spin();
  });
}

// What the page processes hold once they have given back what they give back. WebKit looks
// at the page process's memory every 30 s and, above its thresholds, gives back what it can:
// caches, the collector's garbage, the allocator's free pages. It is asked for: the page's
// collector runs cycles to their end, and their garbage leaves the process above WebKit's
// strict threshold, so that its next look gives back all it can. Then the value is read until
// two of WebKit's looks have passed with no fall. A busy machine only makes the release
// come later; what is compared is what stays after it.
const WEBKIT_LOOK = 30_000;
const COLLECTOR_CYCLES = 3;
async function givenBackBytes(win, page) {
  for (let i = 0; i < COLLECTOR_CYCLES; i += 1) await page.evaluate(collectOnce);
  let least = pageProcessBytes(win.program);
  let lastFall = Date.now();
  while (Date.now() - lastFall < 2 * WEBKIT_LOOK) {
    await new Promise((r) => setTimeout(r, 1000));
    const now = pageProcessBytes(win.program);
    if (now < least - 1024 ** 2) lastFall = Date.now();
    least = Math.min(least, now);
  }
  return least;
}

// A day's printing opens and leaves the print page again and again, as the page's own links
// do (the page is not loaded anew): nothing the page or its preview made may stay once it
// is left. Every print page left, and every page its preview drew, is freed by the engine's
// collector; and the page process, which keeps what it once took for its heap rather than
// give it back, holds after the last visit less than twice what it held after the first
// visits had loaded the renderer and the fonts. Nor may it keep a few MB of every visit: once
// it has given back what it gives back, it holds less than a budget more than it held after
// the fifth visit (15 visits that each kept 7 MB would hold 105 MB more).
const VISITS = 20;
const WARM_VISITS = 3;
const SETTLED_VISITS = 5;
const KEPT_BUDGET = 48 * 1024 ** 2;

t.check("the print page's memory goes with it when it is left, visit after visit", async () =>
  inWindow(async ({ win, page, steps }) => {
    const detail = `/schedules/${school.scheduleId}`;
    const go = (to) =>
      page.evaluate((path) => {
        history.pushState(null, "", path);
        dispatchEvent(new PopStateEvent("popstate"));
      }, to);
    await page.open(detail);
    await page.evaluate(countPrintPagesFreed);
    const held = [];
    for (let visit = 1; visit <= VISITS; visit += 1) {
      await go(`${detail}/print?kind=hand`);
      await steps.shows({ sel: '[data-testid="pdf-pages"] canvas[data-pdf-page]' });
      if (visit === 1) await shot(page, "print-visits");
      if (visit === VISITS) await shot(page, "print-visits-last");
      await go(detail);
      await steps.gone({ sel: '[data-testid="print-page"]' });
      await steps.shows({ sel: `${content} h1` });
      held.push(pageProcessBytes(win.program));
    }
    const mb = (b) => Math.round(b / 1024 ** 2);
    console.log(`        the page process after each visit: ${held.map(mb).join(" ")} MB`);
    const counts = await waitUntil(() => page.evaluate(churn), (c) => c.freed === c.left && c.canvasesFreed === c.canvases, "every print page left and its drawn pages freed");
    expect(counts.left === VISITS && counts.canvases >= VISITS, `every visit seen: ${JSON.stringify(counts)}`);
    const warm = held[WARM_VISITS - 1];
    expect(held[VISITS - 1] <= 2 * warm, `the page process held ${mb(held[VISITS - 1])} MB after ${VISITS} visits, ${mb(warm)} MB after ${WARM_VISITS}`);
    const settled = held[SETTLED_VISITS - 1];
    const left = await givenBackBytes(win, page);
    console.log(`        given back: ${mb(left)} MB, ${mb(settled)} MB after the ${SETTLED_VISITS}th visit`);
    expect(
      left - settled < KEPT_BUDGET,
      `the page process held ${mb(left)} MB once it had given back what it gives back, ${mb(settled)} MB after the ${SETTLED_VISITS}th visit: ${mb(KEPT_BUDGET)} MB more allowed`,
    );
    // What it gave back is nothing the page needs: the preview draws again, as before.
    await go(`${detail}/print?kind=hand`);
    await steps.shows({ sel: '[data-testid="pdf-pages"] canvas[data-pdf-page]' });
    await shot(page, "print-visits-given-back");
  }),
);

// The timetable's week grid of the first teacher (AY) in `theme`, its drag images watched.
async function openTeacherGrid(page, steps, theme) {
  await page.open("/");
  await page.evaluate((th) => localStorage.setItem("theme", th), theme);
  await page.open(`/schedules/${school.scheduleId}`);
  await page.evaluate(() => [...document.querySelectorAll("button")].find((b) => b.textContent.trim() === "Kartlar").click());
  await steps.shows({ sel: '[data-testid="entity-list"]' });
  await page.evaluate(() => [...document.querySelectorAll('[data-testid="entity-list"] button')].find((b) => b.textContent.trim().startsWith("AY")).click());
  await steps.shows({ sel: '[data-testid="week-grid"] [data-state="assigned"]' });
  await page.evaluate(watchDragImages);
}

t.check("in the dark theme a lesson is dragged from a cell of the week grid with an image wholly opaque", async () =>
  inWindow(async ({ win, page, steps }) => {
    await openTeacherGrid(page, steps, "dark");
    // A real drag of the window's own: pressed on the cell, moved, held, let go on the title.
    const from = await win.session.findElement({ css: '[data-testid="week-grid"] [data-state="assigned"]' });
    const title = await win.session.findElement({ css: '[data-testid="entity-title"]' });
    await win.session.actions({ async: true }).move({ origin: from }).press().move({ origin: from, x: 8, y: 8 }).move({ origin: from, x: 16, y: 16 }).perform();
    await waitUntil(() => page.evaluate(dragImagesSeen), (seen) => seen.length > 0, "the drag started");
    await shot(page, "dragging-dark");
    await win.session.actions({ async: true }).move({ origin: title }).release().perform();
    expectWholeDragImages(await page.evaluate(dragImagesSeen), 1, "the window");
  }),
);

// What the X display shows of each of `cells` (page boxes) in the window `rect` on the screen.
const cellsOnDisplay = (rect, cells) => cells.map((c) => displayPixels({ x: rect.x + c.x, y: rect.y + c.y, w: c.w, h: c.h }));

// The share of a cell's pixels that differ from how it looked before, by more than a
// rounding of the display's colours.
function changedShare(before, after) {
  let changed = 0;
  for (let i = 0; i < before.rgb.length; i += 3)
    if (Math.max(...[0, 1, 2].map((k) => Math.abs(before.rgb[i + k] - after.rgb[i + k]))) > 24) changed += 1;
  return changed / (before.rgb.length / 3);
}

// A lesson dragged by the display's pointer down its day and along the last period, and held
// still: every cell its image has passed over and left looks as it did before the drag, in
// both themes, and no text of the grid is selected, while held or after the drop. What is
// compared is what the display shows, the window's painting, not the page's own rendering
// that WebDriver photographs.
t.check("a lesson dragged across the week grid and held leaves the cells it passed over painted and no text selected", async () => {
  for (const theme of ["light", "dark"])
    await inWindow(async ({ win, page, steps }) => {
      await openTeacherGrid(page, steps, theme);
      await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
      // Every cell of the grid, and a path from the first placed lesson down its day and along
      // the last period to the last day.
      const cells = await page.evaluate(() =>
        [...document.querySelectorAll('[data-testid="week-grid"] [role="gridcell"]')].map((c) => {
          const r = c.getBoundingClientRect();
          return { hour: Number(c.getAttribute("data-hour")), state: c.getAttribute("data-state"), x: Math.round(r.x) + 2, y: Math.round(r.y) + 2, w: Math.round(r.width) - 4, h: Math.round(r.height) - 4 };
        }),
      );
      const start = cells.find((c) => c.state === "assigned");
      const lastPeriod = Math.max(...cells.map((c) => c.hour % 100));
      const down = cells.filter((c) => Math.floor(c.hour / 100) === Math.floor(start.hour / 100) && c.hour > start.hour);
      const along = cells.filter((c) => c.hour % 100 === lastPeriod && c.hour > start.hour && Math.floor(c.hour / 100) > Math.floor(start.hour / 100));
      const path = [start, ...down, ...along];
      const end = path.at(-1);
      expect(path.length >= 4, `a path with room to drag along: ${JSON.stringify(path)}`);
      const rect = await win.session.manage().window().getRect();
      // Every cell but the lesson's own and the one the image lies over at the end, with room.
      const apart = (a, b) => Math.abs(a.x - b.x) > a.w + 8 || Math.abs(a.y - b.y) > a.h + 8;
      const looked = cells.filter((c) => c !== start && apart(c, end));
      const passed = path.filter((c) => looked.includes(c)).map((c) => c.hour);
      const before = cellsOnDisplay(rect, looked);
      // A user's drag: the display's own pointer, which the drag image follows, pressed on the
      // lesson and moved a few pixels at a time along the path.
      const centre = (c) => [rect.x + c.x + Math.round(c.w / 2), rect.y + c.y + Math.round(c.h / 2)];
      const pointer = (...args) => execFileSync("xdotool", args.map(String));
      await page.evaluate(() => addEventListener("dragend", () => (window.__dragEnded = true), { once: true }));
      pointer("mousemove", ...centre(start));
      pointer("mousedown", 1);
      for (let step = 1; step <= 4; step += 1) pointer("mousemove", centre(start)[0] + 2 * step, centre(start)[1] + 2 * step);
      await waitUntil(() => page.evaluate(dragImagesSeen), (seen) => seen.length > 0, "the drag started");
      for (let i = 1; i < path.length; i += 1) {
        const [x0, y0] = centre(path[i - 1]);
        const [x1, y1] = centre(path[i]);
        for (let step = 1; step <= 10; step += 1) {
          pointer("mousemove", Math.round(x0 + ((x1 - x0) * step) / 10), Math.round(y0 + ((y1 - y0) * step) / 10));
          await new Promise((r) => setTimeout(r, 15));
        }
      }
      await new Promise((r) => setTimeout(r, 1000));
      const held = cellsOnDisplay(rect, looked);
      execFileSync("import", ["-window", "root", join(shots, `dragging-held-${theme}.png`)]);
      const selectedWhileHeld = await page.evaluate(() => getSelection().toString());
      pointer("mouseup", 1);
      await waitUntil(() => page.evaluate(() => window.__dragEnded === true), Boolean, "the drag ended");
      const selectedAfter = await page.evaluate(() => getSelection().toString());
      const changed = looked.map((c, i) => [c.hour, Math.round(changedShare(before[i], held[i]) * 100)]).filter(([, share]) => share > 2);
      expectEqual(
        { changed, selectedWhileHeld, selectedAfter },
        { changed: [], selectedWhileHeld: "", selectedAfter: "" },
        `${theme}: cells the display shows changed while the drag over ${passed.join(" ")} was held (hour, % of pixels), and text selected`,
      );
    });
});

t.check("closing the window ends every process of the program, a page stuck in a script too", async () => {
  for (const how of ["a page at rest", "a page stuck in a script"])
    await inWindow(async ({ win, page, seen }) => {
      await page.open("/");
      const processes = seen();
      if (how === "a page stuck in a script") {
        // The script never answers: the page is stuck once its process has spent a second
        // of its own time in it.
        const web = childrenOf(win.program).find((p) => p.comm.startsWith("WebKitWebProc"));
        const before = cpuTicks(web.pid);
        win.session.executeScript("for (;;);").catch(() => undefined);
        await waitUntil(() => cpuTicks(web.pid) - before, (spent) => spent >= 100, "the page stuck in its script");
      }
      expect(processes.length >= 3, `${how}: the program and its WebKit processes: ${JSON.stringify(childrenOf(win.program))}`);
      // The window's close as a user's: WebDriver asks the view, whose answer closes the window;
      // a stuck page cannot answer, and the program is asked to end as the desktop asks it.
      if (how === "a page at rest") await win.session.close();
      else process.kill(win.program, "SIGTERM");
      await waitUntil(() => alive(win.program), (on) => !on, `${how}: the program ends`);
      // What the program leaves goes on under the system's first process: each must end.
      const parentOf = (pid) => readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1]?.split(" ")[1];
      await waitUntil(
        () => processes.filter(alive).map((pid) => `${pid} (parent ${parentOf(pid)})`),
        (left) => left.length === 0,
        `${how}: the program's processes end with it`,
      );
    });
});

const ok = await suite.run(async () => ({}));
rmSync(school.xdg, { recursive: true, force: true });
rmSync(files, { recursive: true, force: true });
process.exit(ok ? 0 : 1);
