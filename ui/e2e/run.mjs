// End-to-end checks of the interface in Debian's chromium against the real program's
// headless shell (`brenu-orvanta --serve`) on a temporary data folder.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, callsSettled, expect, expectEqual, HANG_LIMIT, presetLanguage, runAgainstProgram, runner, shotsAtSizes, splashGone, startBrowser, waitUntil } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const shots = artifactsDir(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"));

const FRAME = '[data-sidebar="frame"]';

// Records, from the document's start, what the start-up screen does: what the first draw of
// the interface holds (the start-up screen over the whole window, the shell beneath it),
// whether it faded (and the fade ran to its end) before it went, and what is left once it has
// gone. Nothing here is timed: a loaded machine may take any time over each step.
function watchSplash() {
  const s = (window.__splash = { first: null, fadedBeforeGone: false, fadeEnded: false, gone: false, after: null });
  // The fade drawn to its end: the browser ends a transition only once it has drawn it.
  window.addEventListener(
    "transitionend",
    (e) => {
      if (!s.gone && e.propertyName === "opacity" && e.target instanceof Element && e.target.matches('[data-testid="splash"]')) s.fadeEnded = true;
    },
    true,
  );
  const look = () => {
    const root = document.getElementById("root");
    const el = document.querySelector('[data-testid="splash"]');
    if (s.first === null && root && root.childElementCount > 0) {
      const box = el?.getBoundingClientRect();
      const top = document.elementFromPoint(window.innerWidth / 2, window.innerHeight / 2);
      s.first = {
        splash: !!el,
        text: el?.textContent ?? "",
        covers: !!box && box.left <= 0 && box.top <= 0 && box.right >= window.innerWidth && box.bottom >= window.innerHeight,
        onTop: !!el && !!top && el.contains(top),
        shellBeneath: !!document.querySelector("[data-nav-group]"),
      };
    }
    if (s.first === null || s.gone) return;
    if (el && el.style.opacity === "0") s.fadedBeforeGone = true;
    if (!el) {
      s.gone = true;
      s.after = { shell: !!document.querySelector("[data-nav-group]"), content: !!document.getElementById("content") };
    }
  };
  new MutationObserver(look).observe(document, { subtree: true, childList: true, attributes: true, attributeFilter: ["style"] });
}

const IN_FORCE = {
  schedule: { id: 3, name: "2026-2027 Güz Dönemi", effective_from: "2026-09-14", effective_to: null },
  duty_schedule: null,
  next_schedule: null,
  next_duty_schedule: null,
};

// Stands in for the timetable commands, so that a check can choose what they answer.
async function fakeTimetables(page, inForce) {
  await page.route("**/invoke/get_in_force", (r) =>
    inForce.error
      ? r.fulfill({ status: 400, contentType: "application/json", body: JSON.stringify(inForce.error) })
      : r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify(inForce) }),
  );
  await page.route("**/invoke/list_schedules", (r) =>
    r.fulfill({ status: 200, contentType: "application/json", body: JSON.stringify([{ id: 3, name: IN_FORCE.schedule.name }]) }),
  );
  await page.route("**/invoke/list_duty_schedules", (r) =>
    r.fulfill({ status: 200, contentType: "application/json", body: "[]" }),
  );
}

async function shellReady(page) {
  await page.waitForSelector("[data-nav-group]");
  await splashGone(page);
}

const t = runner();

t.check("the page loads from the program, keeps the token for the tab and drops it from the address", async ({ server, page }) => {
  await page.goto(server.url);
  await page.waitForSelector("[data-nav-group]");
  expectEqual(new URL(page.url()).search, "", "query after start-up");
  expectEqual(await page.evaluate(() => sessionStorage.getItem("orvanta-token")), server.token, "kept token");
  expectEqual(await page.evaluate(() => document.documentElement.lang), "tr", "interface language");
  // Reloading the tab works without the token in the address.
  await page.reload();
  await page.waitForSelector("[data-nav-group]");
  const consent = await page.evaluate(async (h) => {
    const res = await fetch("/invoke/get_consent", {
      method: "POST",
      headers: { [h]: sessionStorage.getItem("orvanta-token") },
      body: "{}",
    });
    return [res.status, await res.json()];
  }, "X-Orvanta-Token");
  expectEqual(consent, [200, "unanswered"], "a command with the kept token");
  const refused = await page.evaluate(async () => (await fetch("/invoke/get_consent", { method: "POST", body: "{}" })).status);
  expectEqual(refused, 403, "a command without the token");
  const route = await page.evaluate(async () => {
    const res = await fetch("/teachers");
    return [res.status, res.headers.get("content-type"), (await res.text()).includes('<div id="root">')];
  });
  expectEqual(route, [200, "text/html; charset=utf-8", true], "a router address answers the entry page");
});

// What a tab that cannot reach the program says, in each language.
const NO_ACCESS = {
  tr: "Bu sekme programa bağlanamıyor, çünkü programın başlarken yazdığı adresle açılmadı ya da o adres artık geçerli değil: programın yazdığı adresi (?token= içeren) açın.",
  en: "This tab cannot reach the program because it was not opened from the address the program printed when it started, or that address is no longer valid: open the address the program printed (the one with ?token=).",
};

// The one sentence alone, with no shell around it, however often the tab reloads.
async function saysOpenThePrintedAddress(tab, lang) {
  const alert = tab.getByRole("alert").filter({ hasText: NO_ACCESS[lang] });
  await alert.waitFor();
  expectEqual(await tab.locator("[data-nav-group]").count(), 0, "a shell beside the message");
}

for (const lang of ["tr", "en"]) {
  t.check(`a tab without the token, or with a refused one, says to open the printed address (${lang})`, async ({ server, page, context }) => {
    // The first tab is in: a second one from a bookmark is not, and the first stays in.
    await page.goto(server.url);
    await shellReady(page);
    const second = await context.newPage();
    try {
    await presetLanguage(second, lang);
    await second.goto(`${server.origin}/substitutions`);
    await saysOpenThePrintedAddress(second, lang);
    await shotsAtSizes(second, (width) => second.screenshot({ path: `${shots}/no-token-${lang}-${width}.png` }));
    await second.reload();
    await saysOpenThePrintedAddress(second, lang);
    // A token the program refuses (one of an earlier run) says the same once it is refused.
    await second.evaluate(() => sessionStorage.setItem("orvanta-token", "0".repeat(64)));
    await second.reload();
    await saysOpenThePrintedAddress(second, lang);
    // The printed address brings the tab in.
    await second.goto(server.url.replace("/?", "/substitutions?"));
    await second.waitForSelector("[data-nav-group]");
    expectEqual(await second.getByRole("alert").filter({ hasText: NO_ACCESS[lang] }).count(), 0, "the message after the printed address");
    await second.close();
    await page.reload();
    await shellReady(page);
    } finally {
      // The language chosen here is the origin's: the checks after this one read Turkish.
      if (!second.isClosed()) await second.close();
      await page.evaluate(() => localStorage.removeItem("lang"));
    }
  });
}

t.check("the start-up screen covers the first screen and fades out once the shell is ready", async ({ server, page }) => {
  await page.addInitScript(watchSplash);
  await page.goto(server.url);
  await page.waitForFunction(() => window.__splash.gone, null, { timeout: HANG_LIMIT });
  const s = await page.evaluate(() => window.__splash);
  expect(s.first.splash, "the first draw holds the start-up screen");
  expect(s.first.text.includes("Brenu Orvanta'ya Hoş Geldiniz") && s.first.text.includes("Yükleniyor..."), `splash text: ${s.first.text}`);
  expect(s.first.covers && s.first.onTop, `the start-up screen covers the window: ${JSON.stringify(s.first)}`);
  // The shell draws beneath it from the start.
  expect(s.first.shellBeneath, "the shell is drawn under the start-up screen");
  expect(s.fadedBeforeGone, "the start-up screen fades before it goes");
  expect(s.fadeEnded, "the start-up screen's fade is drawn to its end before it goes");
  expectEqual(s.after, { shell: true, content: true }, "what is left once it has gone");
  expect(await page.isVisible("[data-nav-group]"), "the shell is visible");
});

// A busy machine runs timers late, and the fade and the end, both due by then, in one turn:
// the page's clock is held and then moved past both at once, as such a machine would.
t.check("the start-up screen still fades out when its fade and its end fall due in one turn", async ({ server }) => {
  // A browser of its own: a page's clock holds for every page of its browser.
  const own = await startBrowser();
  try {
    const page = await own.context.newPage();
    await page.addInitScript(watchSplash);
    const start = new Date("2026-03-16T08:00:00");
    await page.clock.install({ time: start });
    // An hour ahead, which no loaded machine reaches before the clock is held.
    await page.clock.pauseAt(new Date(start.getTime() + 3_600_000));
    await page.goto(server.url);
    await page.waitForFunction(() => window.__splash.first !== null, null, { timeout: HANG_LIMIT });
    await page.clock.runFor(5000);
    await page.waitForFunction(() => window.__splash.gone, null, { timeout: HANG_LIMIT });
    const s = await page.evaluate(() => window.__splash);
    expect(s.fadedBeforeGone, "the start-up screen fades before it goes");
    expect(s.fadeEnded, "the start-up screen's fade is drawn to its end before it goes");
  } finally {
    await own.close();
  }
});

t.check("the sidebar shows home and its three groups", async ({ server, page }) => {
  await page.goto(server.url);
  await shellReady(page);
  const groups = await page.$$eval("[data-nav-group] h2", (hs) => hs.map((h) => h.textContent));
  expectEqual(groups, ["Temel Veriler", "Planlama", "Sistem"], "group labels");
  const entries = await page.$$eval("[data-nav-group]", (gs) => gs.map((g) => g.querySelectorAll("li").length));
  expectEqual(entries, [8, 6, 4], "entries per group");
  const home = page.getByRole("link", { name: "Ana Sayfa" });
  expectEqual(await home.getAttribute("aria-current"), "page", "home is active on /");
  expectEqual(await home.getAttribute("data-track"), "nav.home", "home's click name");
});

t.check("Ctrl+B collapses and opens the sidebar", async ({ server, page }) => {
  await page.goto(server.url);
  await shellReady(page);
  const state = () => page.getAttribute(FRAME, "data-state");
  expectEqual(await state(), "expanded", "at start");
  await page.keyboard.press("Control+B");
  await page.waitForFunction((f) => document.querySelector(f).dataset.state === "collapsed", FRAME);
  // It slides out of view.
  await page.waitForFunction(() => document.querySelector("nav").getBoundingClientRect().right <= 0);
  await page.keyboard.press("Control+B");
  await page.waitForFunction((f) => document.querySelector(f).dataset.state === "expanded", FRAME);
  await page.getByRole("button", { name: "Kenar çubuğunu aç / kapat" }).click();
  expectEqual(await state(), "collapsed", "the header's toggle");
});

t.check("a narrow window turns the sidebar into a sheet that the header's toggle opens", async ({ server, page }) => {
  await page.setViewportSize({ width: 900, height: 700 });
  await page.goto(server.url);
  await splashGone(page);
  expectEqual(await page.locator(FRAME).count(), 0, "no wide sidebar");
  await page.getByRole("button", { name: "Kenar çubuğunu aç / kapat" }).click();
  const sheet = page.locator('[data-sidebar="sheet"]');
  await sheet.waitFor();
  expectEqual(await sheet.locator("[data-nav-group]").count(), 3, "groups in the sheet");
  await page.screenshot({ path: `${shots}/shell-narrow.png` });
  // A link to a screen leaves the sheet open.
  await sheet.getByRole("link", { name: "Ana Sayfa" }).click();
  expect(await sheet.isVisible(), "the sheet stays open after a screen link");
  await page.keyboard.press("Control+B");
  await sheet.waitFor({ state: "detached" });
});

t.check("an old lesson address redirects and replaces its history entry", async ({ server, page }) => {
  await page.goto(server.url);
  await shellReady(page);
  await page.goto(`${server.origin}/assignments/teachers`);
  await page.waitForURL(`${server.origin}/lesson-planning`);
  await page.goBack();
  await page.waitForURL(`${server.origin}/`);
  expectEqual(new URL(page.url()).pathname, "/", "back skips the old address");
});

t.check("a screen that throws shows the error card and is reported", async ({ server, page, events }) => {
  await page.goto(server.url);
  await shellReady(page);
  await page.evaluate(() => sessionStorage.setItem("orvanta-render-probe", "/"));
  await page.reload();
  const card = page.getByRole("alert");
  await card.waitFor();
  const text = await card.textContent();
  expect(text.includes("Bu sayfada beklenmeyen bir hata oluştu") && text.includes("Verileriniz etkilenmedi."), text);
  expect(await page.isVisible("[data-nav-group]"), "the sidebar stays");
  await splashGone(page);
  await page.screenshot({ path: `${shots}/error-boundary.png` });
  await page.waitForFunction(() => true);
  const e = await waitUntil(
    () => events().find((x) => x.eventType === "error" && x.errorCode === "JS_RENDER_ERROR"),
    (x) => x !== undefined,
    "a JS_RENDER_ERROR event was sent",
  );
  expect(e.meta.message === "render probe at /" && e.meta.component_stack.length > 0, JSON.stringify(e.meta));
  // The card's reload brings the screen back once the cause is gone.
  await page.evaluate(() => sessionStorage.removeItem("orvanta-render-probe"));
  await page.getByRole("button", { name: "Sayfayı yenile" }).click();
  await page.waitForSelector("[data-nav-group]");
  await page.waitForFunction(() => !document.querySelector('[role="alert"]'));
});

t.check("the theme choice is applied and kept across a reload", async ({ server, page, context }) => {
  await page.goto(server.url);
  await shellReady(page);
  const root = () => page.evaluate(() => [document.documentElement.className, document.documentElement.style.colorScheme]);
  await page.evaluate(() => localStorage.setItem("theme", "dark"));
  await page.reload();
  await page.waitForSelector("[data-nav-group]");
  expectEqual(await root(), ["dark", "dark"], "dark after reload");
  await page.reload();
  await page.waitForSelector("[data-nav-group]");
  expectEqual(await root(), ["dark", "dark"], "dark after a second reload");
  // Another window of the same origin changes it: this one follows without a reload.
  const other = await context.newPage();
  await other.goto(server.origin + "/");
  await other.evaluate(() => localStorage.setItem("theme", "light"));
  await page.waitForFunction(() => document.documentElement.className === "light");
  await other.close();
  // "system" follows the operating system's preference.
  await page.evaluate(() => localStorage.setItem("theme", "system"));
  await page.emulateMedia({ colorScheme: "dark" });
  await page.reload();
  await page.waitForSelector("[data-nav-group]");
  expectEqual(await root(), ["dark", "dark"], "system in a dark desktop");
  await page.emulateMedia({ colorScheme: "light" });
  await page.waitForFunction(() => document.documentElement.className === "light");
  await page.evaluate(() => localStorage.removeItem("theme"));
});

t.check("a command failure shows its Turkish error text and is reported", async ({ server, page, events }) => {
  await fakeTimetables(page, { error: { error_code: "NO_SCHEDULE_IN_FORCE" } });
  await page.goto(server.url);
  await shellReady(page);
  const toast = page.getByText("Bu tarihte kullanımda ders programı yok. Programa Ders Programları sayfasından Başlangıç tarihi verin.");
  await toast.waitFor();
  expectEqual(await page.getByRole("button", { name: "Kullanımda", exact: true }).count(), 0, "in-force summaries shown");
  const e = await waitUntil(() => events().find((x) => x.eventType === "error" && x.name === "get_in_force"), Boolean, "the error event");
  expectEqual(e && [e.errorCode, e.meta], ["NO_SCHEDULE_IN_FORCE", { command: "get_in_force" }], "the error event");
});

t.check("screenshots of the shell in light and dark", async ({ server, page }) => {
  await fakeTimetables(page, IN_FORCE);
  await page.goto(server.url);
  await shellReady(page);
  await page.getByText(IN_FORCE.schedule.name).waitFor();
  await page.evaluate(() => localStorage.setItem("theme", "light"));
  await page.reload();
  await shellReady(page);
  await page.getByText(IN_FORCE.schedule.name).waitFor();
  await page.screenshot({ path: `${shots}/shell-light.png` });
  await page.getByRole("button", { name: "Kullanımda" }).click();
  await page.getByText("(14.09.2026 itibarıyla)").waitFor();
  await page.screenshot({ path: `${shots}/shell-in-force.png` });
  await page.keyboard.press("Escape");
  await page.evaluate(() => localStorage.setItem("theme", "dark"));
  await page.reload();
  await shellReady(page);
  await page.getByText(IN_FORCE.schedule.name).waitFor();
  expectEqual(await page.evaluate(() => document.documentElement.className), "dark", "dark class");
  await page.screenshot({ path: `${shots}/shell-dark.png` });
  await page.evaluate(() => localStorage.removeItem("theme"));
});

t.check("usage events of start-up: app_ready and the first page view", async ({ server, page, events }) => {
  await page.goto(server.url);
  await shellReady(page);
  const ready = await waitUntil(() => events().find((e) => e.eventType === "app_ready"), Boolean, "app_ready");
  expect(ready && ready.meta.locale === "tr" && ready.meta.theme === "system" && /^\d+x\d+$/.test(ready.meta.screen),
    JSON.stringify(ready));
  const view = await waitUntil(() => events().find((e) => e.eventType === "page_view"), Boolean, "page_view");
  expectEqual(view && view.context, "/", "page view context");
  await page.getByRole("link", { name: "Ana Sayfa" }).click();
  const clicks = () => events().filter((e) => e.eventType === "ui_click" && e.name === "nav.home");
  await waitUntil(clicks, (c) => c.length > 0, "the home entry's click event");
  // A second event for the one click would have gone out with the first.
  await callsSettled(page);
  expectEqual(clicks().length, 1, "one click event for the home entry");
});

// Last, since it stores a version in the run's database.
t.check("a fresh start shows the in-force indicator from the program with no error notification", async ({ server, page, events }) => {
  const names = ["get_in_force", "list_schedules", "list_duty_schedules"];
  const answers = names.map((name) => page.waitForResponse((r) => r.url().endsWith(`/invoke/${name}`)));
  await page.goto(server.url);
  await shellReady(page);
  expectEqual(await Promise.all(answers.map(async (a) => (await a).status())), [200, 200, 200], "answers of " + names);
  const quiet = async (what) => {
    await callsSettled(page);
    expectEqual(await page.locator("[data-sonner-toast]").count(), 0, `notifications ${what}`);
    expectEqual(events().filter((e) => e.eventType === "error").length, 0, `error events ${what}`);
  };
  await quiet("on a fresh start");

  const stored = await page.evaluate(async () => {
    const d = new Date();
    const today = `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, "0")}-${String(d.getDate()).padStart(2, "0")}`;
    const res = await fetch("/invoke/create_schedule", {
      method: "POST",
      headers: { "X-Orvanta-Token": sessionStorage.getItem("orvanta-token") },
      body: JSON.stringify({ input: { name: "Bu Dönem", effective_from: today } }),
    });
    return res.status;
  });
  expectEqual(stored, 200, "create_schedule");
  await page.reload();
  await shellReady(page);
  await page.getByRole("button", { name: "Kullanımda" }).getByText("Bu Dönem").waitFor();
  await quiet("with a version in force");
});

await runAgainstProgram(exe, t);
