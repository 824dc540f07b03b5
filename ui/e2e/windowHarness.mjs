// What the checks in the program's own window stand on: the program started with
// --automation by Debian's WebDriver server for WebKitGTK (WebKitWebDriver), driven with
// selenium-webdriver, on a data folder of its own. The page's clock is fixed as playwright's
// page.clock fixes Chromium's: libfaketime, loaded into the window's page process alone,
// gives it a fixed wall clock, while its timers and every other process keep the real time.
// Run under a display (xvfb-run -a).
import { execFileSync, spawn } from "node:child_process";
import { existsSync, mkdirSync, readFileSync, readdirSync } from "node:fs";
import { createServer } from "node:net";
import { join } from "node:path";
import { Builder } from "selenium-webdriver";
import { HANG_LIMIT, expect, runStandIn, waitUntil } from "./harness.mjs";

const DRIVER = "/usr/bin/WebKitWebDriver";
const FAKETIME = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";
// The process of WebKit that runs the page's scripts, as libfaketime knows it.
const PAGE_PROCESS = "WebKitWebProcess";

async function freePort() {
  const server = createServer();
  await new Promise((r) => server.listen(0, "127.0.0.1", r));
  const { port } = server.address();
  await new Promise((r) => server.close(r));
  return port;
}

// The processes whose parent is `pid`, each with its command name.
export function childrenOf(pid) {
  const out = [];
  for (const name of readdirSync("/proc")) {
    if (!/^\d+$/.test(name)) continue;
    try {
      const stat = readFileSync(`/proc/${name}/stat`, "utf8");
      const close = stat.lastIndexOf(")");
      const ppid = Number(stat.slice(close + 2).split(" ")[1]);
      if (ppid === pid) out.push({ pid: Number(name), comm: stat.slice(stat.indexOf("(") + 1, close) });
    } catch {
      // gone meanwhile
    }
  }
  return out;
}

// The time a process has spent on a core, in the system's ticks (a hundred a second).
export function cpuTicks(pid) {
  const fields = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1].split(" ");
  return Number(fields[11]) + Number(fields[12]);
}

export const alive = (pid) => {
  try {
    const state = readFileSync(`/proc/${pid}/stat`, "utf8").split(") ")[1]?.[0];
    return state !== undefined && state !== "Z";
  } catch {
    return false;
  }
};

// Starts the program's window on the data folder `xdg` with its page's clock at `day` `time`
// (local time); answers the session and what the checks need of it. Files the window saves
// or prints land in `folder`.
export async function startWindow(exe, { xdg, folder, day, time = "10:00", env = {} }) {
  mkdirSync(folder, { recursive: true });
  const servers = process.env.SCHEDULER_API_SERVER ? { env: {}, stop() {} } : await runStandIn(process.env.FAKE_SERVERS_EXE);
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
    env: {
      ...process.env,
      ...servers.env,
      ...env,
      XDG_DATA_HOME: xdg,
      ORVANTA_AUTOMATION_FOLDER: folder,
      LD_PRELOAD: FAKETIME,
      FAKETIME: `${day} ${time}:00`,
      FAKETIME_ONLY_CMDS: PAGE_PROCESS,
      FAKETIME_DONT_FAKE_MONOTONIC: "1",
    },
    stdio: ["ignore", "ignore", "pipe"],
  });
  const said = [];
  driver.stderr.on("data", (d) => said.push(String(d)));
  const url = `http://127.0.0.1:${port}`;
  await waitUntil(
    () => fetch(`${url}/status`).then((r) => r.ok, () => false),
    Boolean,
    `WebKitWebDriver answers on ${port} (${said.join("")})`,
  );
  const session = await new Builder()
    .usingServer(url)
    .withCapabilities({ browserName: "brenu-orvanta", "webkitgtk:browserOptions": { binary: exe, args: ["--automation"] } })
    .build();
  await session.manage().setTimeouts({ script: HANG_LIMIT, pageLoad: HANG_LIMIT });
  const program = childrenOf(driver.pid).find((p) => p.comm === "brenu-orvanta");
  expect(program, `the program runs under the driver: ${JSON.stringify(childrenOf(driver.pid))}`);
  const guard = memoryGuard(program.pid);
  return {
    session,
    program: program.pid,
    folder,
    // What the guard ended: a process of the window that grew past its bound.
    overgrown: () => guard.ended,
    async stop() {
      guard.stop();
      await session.quit().catch(() => undefined);
      if (driver.exitCode === null) {
        const exited = new Promise((r) => driver.once("exit", r));
        driver.kill("SIGTERM");
        await exited;
      }
      servers.stop();
    },
  };
}

// A page that runs away (a loop that fills memory) would take the machine with it: each
// process of the window is ended once it holds more than MEMORY_BOUND, and the check that
// was running learns it from the page's answers that stop.
const MEMORY_BOUND = 2 * 1024 ** 3;

export function residentBytes(pid) {
  try {
    return Number(/^VmRSS:\s+(\d+) kB/m.exec(readFileSync(`/proc/${pid}/status`, "utf8"))?.[1] ?? 0) * 1024;
  } catch {
    return 0;
  }
}

function memoryGuard(programPid) {
  const ended = [];
  const timer = setInterval(() => {
    for (const { pid, comm } of [{ pid: programPid, comm: "brenu-orvanta" }, ...childrenOf(programPid)]) {
      const bytes = residentBytes(pid);
      if (bytes <= MEMORY_BOUND) continue;
      ended.push(`${comm} ${pid} held ${Math.round(bytes / 1024 ** 2)} MB`);
      try {
        process.kill(pid, "SIGKILL");
      } catch {
        // gone meanwhile
      }
    }
  }, 250);
  return { ended, stop: () => clearInterval(timer) };
}

// A command called as the page calls it in the window, through the bridge's message handler:
// its answer, or its error as the headless program answers one.
export function windowCommand(session, name, args = {}) {
  return session.executeScript(
    "return window.webkit.messageHandlers.ipc.postMessage({ cmd: arguments[0], args: arguments[1] }).then((r) => ('ok' in r ? r.ok : r.err));",
    name,
    args,
  );
}

// The window's page as the checks read it: a function and its one argument run in the page
// (its promise awaited), and an address of the interface opened with the start-up screen gone.
export function windowPage(session) {
  return {
    evaluate: (fn, arg = null) => session.executeScript(`return (${fn.toString()})(arguments[0]);`, arg),
    async open(path) {
      await session.get(`orvanta://app${path}`);
      await waitUntil(
        () =>
          session.executeScript(
            "return !!document.querySelector('#content, [data-testid=\"print-page\"]') && !document.querySelector('[data-testid=\"splash\"]');",
          ),
        Boolean,
        `${path} opened`,
      );
    },
    async screenshot(file) {
      const { writeFileSync } = await import("node:fs");
      writeFileSync(file, Buffer.from(await session.takeScreenshot(), "base64"));
    },
  };
}

// The pages of a PDF file and the size of its first, from poppler's pdfinfo.
export function pdfPages(file) {
  const info = execFileSync("pdfinfo", ["-l", "9999", file]).toString("utf8");
  const pages = Number(/^Pages:\s+(\d+)/m.exec(info)?.[1]);
  // In whole points: a printer writes the size to fewer places than the page it was given.
  const sizes = [...info.matchAll(/^Page\s+\d+ size:\s+([\d.]+) x ([\d.]+)/gm)].map((m) => [Math.round(Number(m[1])), Math.round(Number(m[2]))]);
  return { pages, sizes };
}

// Waits until `folder` holds a file whose name `ok` accepts, and it is whole (its size stays
// the same from one look to the next and it ends as a PDF does when it is one).
export async function fileIn(folder, ok, what) {
  let last = -1;
  const name = await waitUntil(
    () => {
      const found = existsSync(folder) ? readdirSync(folder).find(ok) : undefined;
      if (!found) return null;
      const bytes = readFileSync(join(folder, found));
      const whole = bytes.length > 0 && bytes.length === last && (!found.endsWith(".pdf") || bytes.includes("%%EOF"));
      last = bytes.length;
      return whole ? found : null;
    },
    Boolean,
    what,
  );
  return join(folder, name);
}

// The pixels the X display shows in `box` (screen coordinates), as the user sees them: not
// the page's own rendering, which WebDriver's screenshot reads, but what the window has
// painted of it. Answers {w, h, rgb} with three bytes a pixel, row by row.
export function displayPixels(box) {
  const rgb = execFileSync("import", ["-window", "root", "-crop", `${box.w}x${box.h}+${box.x}+${box.y}`, "+repage", "-depth", "8", "rgb:-"]);
  return { w: box.w, h: box.h, rgb };
}
