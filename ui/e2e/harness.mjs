// What the end-to-end checks stand on: the real program serving on a temporary data
// folder, Debian's chromium on a fresh profile, and a tiny runner that prints
// "N passed, N failed".
import { spawn } from "node:child_process";
import { chmodSync, existsSync, mkdtempSync, readFileSync, rmSync, mkdirSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { basename, join } from "node:path";
import { createInterface } from "node:readline";
import { chromium } from "playwright-core";

export const CHROMIUM = "/usr/bin/chromium";
const CHROMIUM_ARGS = [
  "--headless",
  "--no-sandbox",
  "--disable-gpu",
  "--disable-quic",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

// Starts `exe --serve --port 0` on a fresh XDG_DATA_HOME (or on `xdg`, a folder prepared
// beforehand, which the stop removes too unless `keep`: a school written for other runs);
// resolves with the address it prints and a stop function.
export async function startServer(exe, { xdg = mkdtempSync(join(tmpdir(), "orvanta-e2e-data-")), keep = false } = {}) {
  const servers = await startStandIn();
  const child = spawn(exe, ["--serve", "--port", "0"], {
    env: { ...process.env, ...servers.env, XDG_DATA_HOME: xdg },
    stdio: ["ignore", "pipe", "pipe"],
  });
  const errors = [];
  child.stderr.on("data", (d) => errors.push(String(d)));
  const rl = createInterface({ input: child.stdout });
  const line = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`no serving line; stderr: ${errors.join("")}`)), 30_000);
    rl.once("line", (l) => {
      clearTimeout(timer);
      resolve(l);
    });
    child.once("exit", (code) => reject(new Error(`server exited with ${code}: ${errors.join("")}`)));
  });
  const SERVING = /^serving (http:\/\/127\.0\.0\.1:\d+)\/\?token=([0-9a-f]{64})$/;
  const m = SERVING.exec(line);
  if (!m) throw new Error(`unexpected first line: ${line}`);
  const server = {
    origin: m[1],
    token: m[2],
    url: `${m[1]}/?token=${m[2]}`,
    // Resolves once the program, restarted in place (restart_app starts it anew with the
    // same arguments), serves again; the address and token it prints then replace the old
    // ones (it keeps both, so that an open page finds it). Call it before the action that
    // restarts.
    restarted() {
      return new Promise((resolve) => {
        const next = (l) => {
          const again = SERVING.exec(l);
          if (!again) return rl.once("line", next);
          Object.assign(server, { origin: again[1], token: again[2], url: `${again[1]}/?token=${again[2]}` });
          resolve(server);
        };
        rl.once("line", next);
      });
    },
    // The program's data folder, where its database lives.
    dataDir: join(xdg, "brenu-orvanta"),
    async stop() {
      if (child.exitCode === null) {
        const exited = new Promise((r) => child.once("exit", r));
        child.kill("SIGTERM");
        await Promise.race([exited, new Promise((r) => setTimeout(r, 10_000))]);
        if (child.exitCode === null) child.kill("SIGKILL");
      }
      if (!keep) rmSync(xdg, { recursive: true, force: true });
      servers.stop();
    },
  };
  return server;
}

// The stand-in for the maker's servers (tools/fake_servers), so that the program's update
// check and feeds get answers instead of failing on an unreachable address. A suite that
// points the program elsewhere itself (SCHEDULER_API_SERVER already set) keeps its own.
//   FAKE_SERVERS_EXE   the stand-in (default: ../build/tools/fake_servers/fake-servers)
async function startStandIn() {
  const here = new URL(".", import.meta.url).pathname;
  const exe = process.env.FAKE_SERVERS_EXE ?? join(here, "../../build/tools/fake_servers/fake-servers");
  if (process.env.SCHEDULER_API_SERVER || !existsSync(exe)) return { env: {}, stop() {} };
  return runStandIn(exe);
}

// Starts the stand-in at `exe`; resolves with its base address, the environment that
// points the program at it, and a stop function.
export async function runStandIn(exe) {
  const child = spawn(exe, [], { stdio: ["ignore", "pipe", "inherit"] });
  const base = await new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error("the stand-in servers did not start")), 30_000);
    createInterface({ input: child.stdout }).once("line", (line) => {
      clearTimeout(timer);
      resolve(line.replace("listening ", ""));
    });
  });
  return {
    base,
    env: { SCHEDULER_API_SERVER: base, ORVANTA_WEB_SERVER: base, ORVANTA_OEMBED_SERVER: base },
    stop() {
      child.kill("SIGTERM");
    },
  };
}

export async function startBrowser(options = {}) {
  const profile = mkdtempSync(join(tmpdir(), "orvanta-e2e-profile-"));
  const context = await chromium.launchPersistentContext(profile, {
    executablePath: CHROMIUM,
    headless: true,
    args: CHROMIUM_ARGS,
    viewport: { width: 1280, height: 800 },
    locale: "tr-TR",
    ...options,
  });
  // A wait ends when its state is reached; the bound only keeps a broken check from hanging.
  context.setDefaultTimeout(HANG_LIMIT);
  watchTexts(context);
  return {
    context,
    async close() {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// The set-up of each check: a new page of the one browser, which keeps the usage events
// the page sends.
export function freshPages(server, browser) {
  let page;
  return async () => {
    if (page) await page.close();
    page = await browser.context.newPage();
    trackCalls(page);
    const sent = [];
    // A script error in the page is the likeliest cause of a check timing out: print it.
    page.on("pageerror", (error) => console.log(`        page error: ${String(error?.stack ?? error).split("\n").slice(0, 4).join(" | ")}`));
    // A screen's own error boundary catches a render error; React still logs it.
    page.on("console", (message) => {
      if (message.type() === "error" && !message.text().startsWith("Failed to load resource")) console.log(`        console error: ${message.text().split("\n").slice(0, 6).join(" | ")}`);
    });
    page.on("request", (req) => {
      if (req.url().endsWith("/invoke/report_telemetry_event")) {
        try {
          sent.push(JSON.parse(req.postData() ?? "{}"));
        } catch {
          // not an event
        }
      }
    });
    return { server, page, context: browser.context, events: () => sent };
  };
}

export function artifactsDir(dir) {
  mkdirSync(dir, { recursive: true });
  return dir;
}

// What the page showed when a check failed, beside the suite's own screenshots.
async function failureShot(page, index) {
  if (!page || page.isClosed() || !process.env.ORVANTA_ARTIFACTS) return;
  const dir = artifactsDir(join(process.env.ORVANTA_ARTIFACTS, "failures"));
  const file = join(dir, `${basename(process.argv[1] ?? "suite", ".mjs")}-${index + 1}.png`);
  await page.screenshot({ path: file, fullPage: true }).then(() => console.log(`        screenshot: ${file}`), () => undefined);
}

// Faults of the texts in any page of the run's browsers: the interface tells a key with no
// text and a placeholder left without its value on the console under a fixed prefix (see
// ui/lib/i18n.ts); a check fails on what its pages told while it ran, and on "{{" or "}}"
// left in the visible text of a page still open when it ends.
const TEXT_FAULT = "[texts]";
const textFaults = [];
const watchedContexts = new Set();

function watchTexts(context) {
  watchedContexts.add(context);
  context.on("close", () => watchedContexts.delete(context));
  const watch = (page) =>
    page.on("console", (message) => {
      if (message.type() === "warning" && message.text().startsWith(TEXT_FAULT)) textFaults.push(message.text());
    });
  context.pages().forEach(watch);
  context.on("page", watch);
}

// Reading each open page also lets every console line the page sent before it arrive.
async function leftoverMarks() {
  const pages = [...watchedContexts].flatMap((c) => c.pages()).filter((p) => !p.isClosed());
  for (const page of pages) {
    const left = await page
      .evaluate(() => {
        const text = document.body?.innerText ?? "";
        const at = text.search(/\{\{|\}\}/);
        return at < 0 ? null : text.slice(Math.max(0, at - 40), at + 40).replace(/\s+/g, " ");
      })
      .catch(() => null);
    if (left !== null) textFaults.push(`${TEXT_FAULT} left in the page ${page.url().replace(/\?.*/, "")}: "${left}"`);
  }
}

async function takeTextFaults() {
  await leftoverMarks();
  const told = [...new Set(textFaults)];
  textFaults.length = 0;
  return told;
}

// Checks run in order; a failing check is reported and the rest still run.
export function runner() {
  const checks = [];
  return {
    check(name, fn) {
      checks.push({ name, fn });
    },
    async run(setup) {
      let passed = 0;
      let failed = 0;
      for (const [index, { name, fn }] of checks.entries()) {
        let context;
        const started = Date.now();
        const took = () => `(${((Date.now() - started) / 1000).toFixed(1)} s)`;
        textFaults.length = 0;
        try {
          context = await setup();
          await fn(context);
          const told = await takeTextFaults();
          if (told.length > 0) throw Object.assign(new Error(`faults of the texts:\n${told.join("\n")}`), { textFaults: true });
          passed += 1;
          console.log(`ok      ${name} ${took()}`);
        } catch (error) {
          failed += 1;
          const told = error?.textFaults ? [] : await takeTextFaults();
          const also = told.length > 0 ? `\n        and the texts told:\n        ${told.join("\n        ")}` : "";
          console.log(`FAILED  ${name} ${took()}\n        ${String(error?.stack ?? error).split("\n").join("\n        ")}${also}`);
          await failureShot(context?.page, index);
        }
      }
      console.log(`${passed} passed, ${failed} failed`);
      return failed === 0;
    },
  };
}

export function expect(condition, message) {
  if (!condition) throw new Error(message);
}

export function expectEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

export const SPLASH = '[data-testid="splash"]';

// The checks wait for the state they look for, however long a loaded machine takes to reach
// it; this limit only ends a check that would otherwise hang until the suite's own.
export const HANG_LIMIT = 180_000;

// Clicks what starts a download and answers the download. The page builds the file first
// (a large PDF takes a while on a loaded machine), and the click itself must not wait for
// the navigation the download link schedules, which never finishes as a page load would.
export async function downloadFrom(page, target) {
  const [download] = await Promise.all([
    page.waitForEvent("download", { timeout: HANG_LIMIT }),
    target.click({ noWaitAfter: true }),
  ]);
  return download;
}

// Waits until the start-up screen has gone.
export function splashGone(page) {
  return page.waitForSelector(SPLASH, { state: "detached", timeout: HANG_LIMIT });
}

// Opens a screen of the shell with the run's token and waits until the start-up screen is gone.
export async function openScreen(page, server, path) {
  await page.goto(`${server.url.replace("/?", `${path}?`)}`);
  await page.waitForSelector("#content");
  await splashGone(page);
}

// Sets the interface language before the page's own script runs, in every frame that has
// local storage (about:blank and a PDF preview's frame have none).
export function presetLanguage(page, lang) {
  return page.addInitScript((l) => {
    try {
      localStorage.setItem("lang", l);
    } catch {
      // a frame without storage
    }
  }, lang);
}

// Opens a screen as on a given school day at 10:00 (or `time`), in a language, with the
// address's own query after the run's token (which stays its first parameter).
export async function openOnDay(page, server, path, { day, lang = "tr", time = "10:00" }) {
  await page.clock.setFixedTime(new Date(`${day}T${time}:00`));
  await presetLanguage(page, lang);
  const [pathname, query] = path.split("?");
  if (!query) return openScreen(page, server, pathname);
  await page.goto(server.url.replace("/?", `${pathname}?`) + `&${query}`);
  await page.waitForSelector("#content");
  await splashGone(page);
}

// Chooses the interface language on the settings screen and waits until it is taken.
export async function setLanguage(page, server, lang) {
  await openScreen(page, server, "/settings");
  await page.locator(`[data-choice="language:${lang}"]`).click();
  await page.locator(`[data-choice="language:${lang}"][aria-checked="true"]`).waitFor();
}

// Reads until `ok` accepts what `read` gives (a value on the native side, an event the
// page sent) and answers it.
export async function waitUntil(read, ok, what) {
  const end = Date.now() + HANG_LIMIT;
  let last;
  for (;;) {
    last = await read();
    if (ok(last)) return last;
    if (Date.now() > end) throw new Error(`${what}: last seen ${JSON.stringify(last)}`);
    await new Promise((r) => setTimeout(r, 50));
  }
}

// Points the program (through SCHEDULER_EXE_PATH, so call it before the program starts)
// at a wrapper of `engine` that holds each engine run, never a version probe, while the
// hold is on: a stop then finds the engine running, whatever the engine would answer.
// `held()` waits until a run is held and answers its niceness; `release()` lets it go.
// `holdVersions(on)` holds every version probe that starts while it is on, until it is off.
export function holdableEngine(engine) {
  const files = mkdtempSync(join(tmpdir(), "orvanta-e2e-engine-"));
  const holdFile = join(files, "hold");
  const heldFile = join(files, "held");
  const versionsHeldFile = join(files, "versions-held");
  const wrapper = join(files, "engine.sh");
  writeFileSync(
    wrapper,
    `#!/bin/sh\nif [ "$1" = "--version" ] && [ -e "${versionsHeldFile}" ]; then while [ -e "${versionsHeldFile}" ]; do sleep 0.05; done; fi\nif [ "$1" != "--version" ] && [ -e "${holdFile}" ]; then nice > "${heldFile}.part"; mv "${heldFile}.part" "${heldFile}"; while [ -e "${holdFile}" ]; do sleep 0.05; done; fi\nexec "${engine}" "$@"\n`,
  );
  chmodSync(wrapper, 0o755);
  process.env.SCHEDULER_EXE_PATH = wrapper;
  process.once("exit", () => rmSync(files, { recursive: true, force: true }));
  return {
    hold: () => writeFileSync(holdFile, ""),
    async held() {
      await waitUntil(() => existsSync(heldFile), Boolean, "the engine is running");
      return Number(readFileSync(heldFile, "utf8"));
    },
    release() {
      rmSync(holdFile, { force: true });
      rmSync(heldFile, { force: true });
    },
    holdVersions(on) {
      if (on) writeFileSync(versionsHeldFile, "");
      else rmSync(versionsHeldFile, { force: true });
    },
  };
}

// The window sizes a changed screen is photographed at, widest first.
export const REVIEW_SIZES = [[1366, 768], [1024, 700], [800, 640]];

// Photographs the page at each of the review sizes through `shoot(width)`, then gives it
// back its own size.
export async function shotsAtSizes(page, shoot) {
  const own = page.viewportSize();
  for (const [width, height] of REVIEW_SIZES) {
    await page.setViewportSize({ width, height });
    await drawn(page);
    await shoot(width);
  }
  if (own) await page.setViewportSize(own);
}

// The screen at each review size (the notices and the card stack left out), as
// `${dir}/${name}-${width}.png`.
export function namedShotsAtSizes(page, dir, name) {
  return shotsAtSizes(page, (width) =>
    page.screenshot({ path: `${dir}/${name}-${width}.png`, style: "[data-sonner-toaster],[data-card-stack]{display:none}" }),
  );
}

// Resolves once the page has drawn two frames: whatever an answer that has come in set off
// (a notification, a re-render) is on the screen by then.
export function drawn(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
}

// Holds every notification from the moment the toaster shows until the returned release, as
// a pointer pressed on the toaster does (its stack's timers stop while it is pressed; a
// pointer that only moves over it is forgotten whenever the stack drops to one). The press
// comes as the toaster's list is put into the page, before its first timer can even start:
// a starved renderer can let a notification's few seconds pass before a check's first look.
// Release while a notification still shows: the toaster keeps the press until it is let go
// on its list, and a later notification would stay for good.
export async function holdNotifications(page) {
  await page.evaluate(() => {
    const pressed = new WeakSet();
    const press = () => {
      const list = document.querySelector("[data-sonner-toaster]");
      if (!list || pressed.has(list)) return;
      pressed.add(list);
      // Not as far as the document, where an open dialog would read it as a press outside.
      const stop = (event) => event.stopPropagation();
      document.body.addEventListener("pointerdown", stop, { once: true });
      list.dispatchEvent(new PointerEvent("pointerdown", { bubbles: true }));
      document.body.removeEventListener("pointerdown", stop);
    };
    window.__notificationHold = new MutationObserver(press);
    window.__notificationHold.observe(document.body, { childList: true, subtree: true });
    press();
  });
  return async () => {
    const released = await page.evaluate(() => {
      window.__notificationHold?.disconnect();
      const list = document.querySelector("[data-sonner-toaster]");
      list?.dispatchEvent(new PointerEvent("pointerup", { bubbles: true }));
      return Boolean(list);
    });
    expect(released, "a notification still shows when its hold is let go");
  };
}

// Waits until every notification on the page has come to rest: no transition or animation
// runs on it and its box stays where it was for a frame. With `hold`, each look first holds
// the notifications open as a pointer moving over them does (the toaster pauses their
// timers while its stack is open, and closes the stack whenever it drops to one), so a
// loaded machine's slow looks cannot outlast them.
export function notificationsAtRest(page, { hold = false } = {}) {
  const atRest = () =>
    page.evaluate(
      (hold) =>
        new Promise((resolve) => {
          if (hold) document.querySelector("[data-sonner-toaster]")?.dispatchEvent(new MouseEvent("mousemove", { bubbles: true }));
          const boxes = () =>
            [...document.querySelectorAll("[data-sonner-toast]")].map((n) => JSON.stringify(n.getBoundingClientRect())).join();
          const moving = () =>
            [...document.querySelectorAll("[data-sonner-toaster], [data-sonner-toast]")].some((n) =>
              n.getAnimations().some((a) => a.playState === "running"),
            );
          const before = boxes();
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(!moving() && boxes() === before)));
        }),
      hold,
    );
  return waitUntil(atRest, (still) => still, "notifications at rest");
}

// The controls a notification lies over: each button, link, field or focus stop that a
// pointer reaches with the notifications out of the way and whose shown part meets one of
// theirs.
export async function controlsUnderNotifications(page) {
  return page.evaluate(() => {
    const toaster = document.querySelector("[data-sonner-toaster]");
    if (!toaster) return { notes: 0, covered: [] };
    const notes = [...document.querySelectorAll('[data-sonner-toast][data-visible="true"]')].map((n) => n.getBoundingClientRect());
    const meets = (a, b) => a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
    const spots = [[0.5, 0.5], [0.15, 0.15], [0.85, 0.15], [0.15, 0.85], [0.85, 0.85]];
    const reached = (el, r) => spots.some(([x, y]) => el.contains(document.elementFromPoint(r.left + r.width * x, r.top + r.height * y)));
    // The part of a control that shows: its box cut by every scrolling or clipping box
    // around it (a control scrolled half under the header shows only below it).
    const shown = (el) => {
      let { left, top, right, bottom } = el.getBoundingClientRect();
      for (let up = el.parentElement; up; up = up.parentElement) {
        if (getComputedStyle(up).overflow === "visible") continue;
        const c = up.getBoundingClientRect();
        [left, top, right, bottom] = [Math.max(left, c.left), Math.max(top, c.top), Math.min(right, c.right), Math.min(bottom, c.bottom)];
      }
      return { left, top, right, bottom, width: right - left, height: bottom - top };
    };
    toaster.style.visibility = "hidden";
    const covered = [];
    for (const el of document.querySelectorAll('button, a[href], input, select, textarea, [role="button"], [tabindex]:not([tabindex="-1"])')) {
      const r = shown(el);
      if (r.width > 0 && r.height > 0 && notes.some((n) => meets(n, r)) && reached(el, r))
        covered.push(el.getAttribute("aria-label") || el.textContent.trim().slice(0, 30) || el.tagName);
    }
    toaster.style.visibility = "";
    return { notes: notes.length, covered };
  });
}

export async function expectNothingCovered(page, where) {
  await notificationsAtRest(page, { hold: true }); // the notification's slide in and the stack's opening
  const { notes, covered } = await controlsUnderNotifications(page);
  expect(notes > 0, `a notification is up ${where}`);
  expectEqual(covered, [], `controls under a notification ${where}`);
}

// The command calls of each page that have been sent and not yet answered.
const callsInFlight = new WeakMap();

function trackCalls(page) {
  let open = 0;
  callsInFlight.set(page, () => open);
  const isCall = (req) => new URL(req.url()).pathname.startsWith("/invoke/");
  page.on("request", (req) => isCall(req) && (open += 1));
  page.on("requestfinished", (req) => isCall(req) && (open -= 1));
  page.on("requestfailed", (req) => isCall(req) && (open -= 1));
}

// Waits until every command the page has sent has its answer, and the page has drawn what
// the answers set off: a write sent twice has landed twice by then.
export async function callsSettled(page) {
  const open = callsInFlight.get(page);
  if (!open) throw new Error("the page's calls are not tracked: make it with freshPages");
  await drawn(page);
  await waitUntil(open, (n) => n === 0, "command calls in flight");
  await drawn(page);
}

// Calls a command as the page would: to set up data, or to check what the native side stored.
export function command(page, name, args = {}) {
  return page.evaluate(
    async ([n, a]) => {
      const res = await fetch(`/invoke/${n}`, {
        method: "POST",
        headers: { "X-Orvanta-Token": sessionStorage.getItem("orvanta-token") },
        body: JSON.stringify(a),
      });
      return res.json();
    },
    [name, args],
  );
}

// One server and one browser for the file's checks; exits with their outcome after the
// file's own clean-up.
export async function runAgainstProgram(exe, checks, { browserOptions = {}, cleanUp = () => {} } = {}) {
  const server = await startServer(exe);
  const browser = await startBrowser(browserOptions);
  const ok = await checks.run(freshPages(server, browser));
  await browser.close();
  await server.stop();
  cleanUp();
  process.exit(ok ? 0 : 1);
}

// The list screens' helpers: a notification shown, the names of a list's rows in order, and a
// drag with the real mouse in small steps, so that every element on the way sees the pointer.
export const expectToast = (page, text) =>
  page.locator("[data-sonner-toast]", { hasText: text }).first().waitFor({ timeout: HANG_LIMIT });

export async function waitNames(page, expected) {
  await page.waitForFunction(
    (want) =>
      JSON.stringify([...document.querySelectorAll("tbody tr[data-row-id] td:first-child")].map((td) => td.textContent.trim())) ===
      JSON.stringify(want),
    expected,
    { timeout: HANG_LIMIT },
  );
}

export async function drag(page, from, to) {
  const a = await from.boundingBox();
  const b = await to.boundingBox();
  await page.mouse.move(a.x + a.width / 2, a.y + a.height / 2);
  await page.mouse.down();
  await page.mouse.move(a.x + a.width / 2 + 6, a.y + a.height / 2 + 6, { steps: 3 });
  await page.mouse.move(b.x + b.width / 2, b.y + b.height / 2, { steps: 12 });
  await page.mouse.up();
  // After a drop the drag library swallows clicks until its own 50 ms timer has run.
  await page.evaluate(() => new Promise((resolve) => setTimeout(resolve, 100)));
}

// Printing hands the PDF to an invisible frame, whose window opens the print dialog. The
// headless browser has no dialog to open, and its renderer at times crashes when a PDF
// frame is printed: the frame's prints are counted in `window.__printed` instead.
export function countFramePrints(page) {
  return page.evaluate(() => {
    const own = Object.getOwnPropertyDescriptor(HTMLIFrameElement.prototype, "contentWindow");
    Object.defineProperty(HTMLIFrameElement.prototype, "contentWindow", {
      configurable: true,
      get() {
        const w = own.get.call(this);
        if (w && this.hasAttribute("data-print-frame")) w.print = () => (window.__printed = (window.__printed ?? 0) + 1);
        return w;
      },
    });
  });
}
