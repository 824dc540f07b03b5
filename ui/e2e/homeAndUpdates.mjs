// End-to-end checks of the home page, the settings, the update cards with their progress,
// what's new with its paging, help and the training video dialog, in both languages.
// Debian's chromium against the real program (`--serve`) whose API server is the stand-in
// in tools/fake_servers.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   FAKE_SERVERS_EXE   the stand-in (default: ../build/tools/fake_servers/fake-servers)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { execFileSync, spawn } from "node:child_process";
import { chmodSync, copyFileSync, existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { createInterface } from "node:readline";
import { join, resolve } from "node:path";
import JSZip from "jszip";
import {
  artifactsDir,
  callsSettled,
  command,
  expect,
  expectEqual,
  openScreen,
  presetLanguage,
  runAgainstProgram,
  runner,
  shotsAtSizes,
  splashGone,
  startServer,
  HANG_LIMIT,
  waitUntil,
} from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const fakeExe = process.env.FAKE_SERVERS_EXE ?? resolve(here, "../../build/tools/fake_servers/fake-servers");
// The program as the tests sign its updates for, the signing tool and the tests' secret key.
//   ORVANTA_TEST_KEY_EXE     (default: ../build/tests/brenu-orvanta-test-key)
//   MINISIGN_EXE             (default: minisign)
//   ORVANTA_TEST_UPDATE_KEY  (default: ../build/tests/engine-test-key/minisign.key)
const testKeyExe = process.env.ORVANTA_TEST_KEY_EXE ?? resolve(here, "../../build/tests/brenu-orvanta-test-key");
const minisign = process.env.MINISIGN_EXE ?? "minisign";
const updateKey = process.env.ORVANTA_TEST_UPDATE_KEY ?? resolve(here, "../../build/tests/engine-test-key/minisign.key");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "home-updates"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });
const toasts = (page, text) => page.locator("[data-sonner-toast]", { hasText: text });

// The stand-in, started before the program so that the program's environment names it.
const fake = spawn(fakeExe, [], { stdio: ["ignore", "pipe", "inherit"] });
const fakeBase = await new Promise((ok, fail) => {
  const timer = setTimeout(() => fail(new Error("the stand-in did not start")), 30_000);
  createInterface({ input: fake.stdout }).once("line", (line) => {
    clearTimeout(timer);
    ok(line.replace("listening ", ""));
  });
});
process.env.SCHEDULER_API_SERVER = fakeBase;
process.env.ORVANTA_OEMBED_SERVER = fakeBase;
const script = (routes) =>
  fetch(`${fakeBase}/_control/script`, { method: "POST", body: JSON.stringify(routes) }).then((r) => expect(r.ok, "script"));

const t = runner();
const only = process.env.E2E_ONLY;
const check = (name, fn) => (!only || name.includes(only)) && t.check(name, fn);

check("the usage-data card asks once and the answer is stored", async ({ server, page }) => {
  await openScreen(page, server, "/");
  const card = page.locator('[data-stack-card="consent"]');
  await card.waitFor();
  await shot(page, "consent-card-tr");
  await card.getByRole("button", { name: "Onayla" }).click();
  await card.waitFor({ state: "detached" });
  expectEqual(await command(page, "get_consent"), "granted", "the stored answer");
});

check("home shows the counts, the versions and the setup badge that leads through the steps", async ({ server, page }) => {
  await openScreen(page, server, "/");
  for (const [name, code] of [["Matematik", "MAT"], ["Fizik", "FİZ"]])
    await command(page, "create_subject", { input: { name, code, weekly_hours: 2, pattern: [2], group_name: null } });
  await page.reload();
  await page.locator('[data-tile="/subjects"] [data-count]', { hasText: "2" }).waitFor();
  await page.locator('[data-tile="/teachers"] [data-count]', { hasText: "0" }).waitFor();
  await page.getByText("kurulu değil").waitFor();
  // The seeded school week and two subjects: 2 of 7, the classes next.
  const badge = page.getByRole("button", { name: "Kurulum rehberi: 2/7 adım tamam" });
  await badge.waitFor();
  await badge.click();
  const dialog = page.getByRole("dialog", { name: "Okulunuzu tanıtalım" });
  await dialog.waitFor();
  expectEqual(await dialog.locator('[data-step][data-done="1"]').count(), 2, "steps done");
  expect(await dialog.locator('[data-step="classes"] .font-semibold').count() === 1, "the classes are the next step");
  await shot(page, "setup-dialog-tr");
  await dialog.locator('[data-step="classes"]').click();
  await page.waitForURL(/\/classes$/);
  expectEqual(await dialog.count(), 0, "the dialog closes on a step");
  await openScreen(page, server, "/");
  await shot(page, "home-tr");
});

check("an offered update shows its card, its progress and its failure", async ({ server, page }) => {
  await script({
    "GET /api/v1/updates/app/*": {
      body: { version: "99.0.0", notes: "Yeni", url: `${fakeBase}/packages/p.zip`, signature: "eA==", size: 4 },
    },
    "GET /packages/p.zip": { body: "PK.." },
  });
  await openScreen(page, server, "/");
  const card = page.locator('[data-stack-card="app-update"]');
  await card.getByText("v99.0.0").waitFor();
  await shot(page, "update-card-tr");
  // The browser shell carries no progress channel: the messages the native side sends are
  // handed to the page's channel, then the real command answers.
  await page.route("**/invoke/install_app_update", async (route) => {
    const channel = Number(String(JSON.parse(route.request().postData()).onProgress).split(":")[1]);
    const deliver = (index, message) =>
      page.evaluate(([id, p]) => window.__orvantaIpc.deliver(id, p), [channel, { index, message }]);
    await deliver(0, { phase: "download", downloaded: 1_048_576, total: 2_097_152 });
    await card.getByText("İndiriliyor… %50 (1,0/2,0 MB)").waitFor();
    await shot(page, "update-progress-tr");
    await deliver(1, { phase: "install", downloaded: 0, total: 0 });
    await card.getByText("Kuruluyor, yeniden başlatılıyor…").waitFor();
    await route.continue();
  });
  await card.getByRole("button", { name: "Güncelle" }).click();
  await toasts(page, "Güncelleme indirilemedi").first().waitFor({ timeout: HANG_LIMIT });
  await card.getByRole("button", { name: "Tekrar dene" }).waitFor();
  await shot(page, "update-failed-tr");
  await page.unroute("**/invoke/install_app_update");
  await script({ "GET /api/v1/updates/app/*": { status: 204 } });
});

// A copy of the program in a folder the update may write, and a release for it signed with
// the tests' key, whose program marks that it ran and then runs the program again: the run
// after the restart is the installed release.
async function updatableProgram() {
  const dir = mkdtempSync(join(tmpdir(), "orvanta-e2e-update-"));
  const folder = join(dir, "brenu-orvanta");
  mkdirSync(folder);
  const program = join(folder, "brenu-orvanta");
  copyFileSync(testKeyExe, program);
  chmodSync(program, 0o755);
  const ran = join(dir, "installed-release-ran");
  const zip = new JSZip();
  zip.file("brenu-orvanta", `#!/bin/sh\ntouch '${ran}'\nexec '${testKeyExe}' "$@"\n`, { unixPermissions: 0o755 });
  const bytes = await zip.generateAsync({ type: "nodebuffer", platform: "UNIX" });
  const pkg = join(dir, "package.zip");
  writeFileSync(pkg, bytes);
  execFileSync(minisign, ["-S", "-s", updateKey, "-m", pkg, "-x", `${pkg}.minisig`], { stdio: "ignore" });
  const release = { version: "99.0.0", notes: "Yeni", url: `${fakeBase}/packages/p.zip`, signature: readFileSync(`${pkg}.minisig`).toString("base64"), size: bytes.length };
  return { program, pkg, release, ran: () => existsSync(ran), remove: () => rmSync(dir, { recursive: true, force: true }) };
}

const shotsNamed = (page, name) => shotsAtSizes(page, (width) => page.screenshot({ path: `${shots}/${name}-${width}.png` }));

const UPDATE_TEXTS = {
  tr: { update: "Güncelle", appVersion: "Uygulama", available: "Güncelleme var" },
  en: { update: "Update", appVersion: "Application", available: "Update available" },
};

for (const lang of ["tr", "en"]) {
  check(`an installed update restarts the program and the page loads itself anew on the new run (${lang})`, async ({ page }) => {
    const update = await updatableProgram();
    const served = await startServer(update.program);
    try {
      await script({
        "GET /api/v1/updates/app/*": { body: update.release },
        "GET /packages/p.zip": { body_file: update.pkg, content_type: "application/zip" },
      });
      await presetLanguage(page, lang);
      await openScreen(page, served, "/");
      const card = page.locator('[data-stack-card="app-update"]');
      await card.getByText("v99.0.0").waitFor();
      await page.getByText(UPDATE_TEXTS[lang].available, { exact: true }).waitFor();
      await page.evaluate(() => (window.__pageBeforeUpdate = true));
      // The install answers once the installed program is restarting; from then on the
      // maker's server offers nothing newer, as it does to the release just installed.
      await page.route("**/invoke/install_app_update", async (route) => {
        const response = await route.fetch({ timeout: HANG_LIMIT });
        await script({ "GET /api/v1/updates/app/*": { status: 204 } });
        await shotsNamed(page, `update-installing-${lang}`);
        await route.fulfill({ response });
      });
      const restarted = served.restarted();
      await card.getByRole("button", { name: UPDATE_TEXTS[lang].update }).click();
      await restarted;
      expect(update.ran(), "the restart ran the installed release");
      // The page waited for the new run and loaded what it serves.
      await page.waitForFunction(() => window.__pageBeforeUpdate === undefined, null, { timeout: HANG_LIMIT });
      await page.waitForSelector("#content");
      await splashGone(page);
      await callsSettled(page);
      expectEqual(await card.count(), 0, "a card that offers the release just installed");
      expectEqual(await page.getByText(UPDATE_TEXTS[lang].available, { exact: true }).count(), 0, "an update still offered on the home page");
      const running = (await command(page, "check_app_update")).current_version;
      await page.locator(`[data-version="${UPDATE_TEXTS[lang].appVersion}"]`, { hasText: `v${running}` }).waitFor();
      await shotsNamed(page, `update-installed-home-${lang}`);
    } finally {
      await page.unroute("**/invoke/install_app_update");
      await script({ "GET /api/v1/updates/app/*": { status: 204 } });
      await served.stop();
      update.remove();
    }
  });
}

check("what's new loads pages until the named release, scrolls to it and clears the dot", async ({ server, page }) => {
  await openScreen(page, server, "/");
  const dot = page.getByRole("status", { name: "Yeni sürüm notu var" });
  await dot.waitFor();
  await page.getByRole("link", { name: "Yenilikler" }).click();
  await page.locator("#release-app-1\\.0\\.26").waitFor();
  await dot.waitFor({ state: "detached" });
  await page.locator('[data-roadmap="known_bug"]').getByText("Uzun sınıf adları").waitFor();
  // A note's script link is dropped, its web link kept.
  expectEqual(await page.locator('#release-app-1\\.0\\.26 a[href^="javascript"]').count(), 0, "script links");
  expectEqual(await page.locator('#release-app-1\\.0\\.26 a[href="https://example.com"]').count(), 1, "web links");
  // Three pages down: asked for page by page, then scrolled to, and the parameter goes.
  // The run's token is kept for the tab: the address can carry the parameter alone.
  await page.goto(`${server.origin}/whats-new?v=app-1.0.16`);
  await page.locator("#release-app-1\\.0\\.16").waitFor({ timeout: HANG_LIMIT });
  await page.waitForURL((url) => !url.search.includes("v="), { timeout: HANG_LIMIT });
  await page.locator("#release-app-1\\.0\\.16.ring-2").waitFor();
  await shot(page, "whats-new-tr");
  const asked = await fetch(`${fakeBase}/_control/requests`).then((r) => r.json());
  const cursors = asked.requests.filter((r) => r.path === "/api/v1/changelog").map((r) => r.query);
  expect(cursors.includes("limit=10&cursor=c20"), `the third page was asked for: ${cursors.join(" | ")}`);
});

check("help opens from its button and F1, steps through its slides and plays the training video", async ({ server, page, events }) => {
  await page.route("https://www.youtube-nocookie.com/**", (route) => route.fulfill({ body: "<p>player</p>", contentType: "text/html" }));
  await openScreen(page, server, "/");
  await page.getByRole("button", { name: "Yardım" }).click();
  const help = page.getByRole("dialog", { name: "Ana Sayfa" });
  await help.waitFor();
  await help.getByRole("button", { name: "Slayt 2" }).waitFor();
  expect(await help.getByRole("button", { name: "Geri" }).isDisabled(), "back is disabled on the first slide");
  await page.keyboard.press("ArrowRight");
  await help.getByText("Kurulum rehberi").waitFor();
  expect(await help.getByRole("button", { name: "İleri" }).isDisabled(), "next is disabled on the last slide");
  await shot(page, "help-tr");
  await help.getByRole("button", { name: "Eğitim Videosu" }).click();
  const video = page.getByRole("dialog", { name: "Brenu Orvanta'ya giriş" });
  const player = video.locator('iframe[data-video-state="player"]');
  await player.waitFor();
  expectEqual(await player.getAttribute("src"), "https://www.youtube-nocookie.com/embed/aqz-KE-bpKQ?rel=0", "the player's address");
  await shot(page, "video-tr");
  await script({ "GET /oembed": { status: 404 } });
  await page.keyboard.press("Escape");
  await video.waitFor({ state: "detached" });
  await help.getByRole("button", { name: "Eğitim Videosu" }).click();
  await video.getByText("YouTube'a ulaşılamıyor").waitFor();
  await video.getByRole("button", { name: "YouTube'da Aç" }).waitFor();
  await shot(page, "video-unreachable-tr");
  await page.keyboard.press("Escape");
  await page.keyboard.press("Escape");
  await help.waitFor({ state: "detached" });
  await page.keyboard.press("F1");
  await help.waitFor();
  // The page sends its event beside opening the dialog: wait for the second to arrive.
  const vias = await waitUntil(() => events().filter((e) => e.eventType === "help").map((e) => e.meta?.via), (v) => v.length >= 2, "the help events");
  expectEqual(vias, ["button", "f1"], "the help events");
  await script({ "GET /oembed": { body: { title: "x" } } });
});

check("settings change the theme and the language; every screen reads in English then", async ({ server, page }) => {
  await openScreen(page, server, "/settings");
  await page.locator('[data-choice="theme:dark"]').click();
  await page.waitForFunction(() => document.documentElement.classList.contains("dark"));
  await page.locator('[data-choice="usage-data:off"]').click();
  await page.locator('[data-choice="usage-data:off"][aria-checked="true"]').waitFor();
  expectEqual(await command(page, "get_consent"), "denied", "the stored answer");
  await page.getByRole("button", { name: "Güncellemeleri kontrol et" }).click();
  await shot(page, "settings-tr-dark");
  await page.locator('[data-choice="theme:light"]').click();
  await page.locator('[data-choice="language:en"]').click();
  await page.getByRole("heading", { name: "Settings" }).waitFor();
  await page.getByText("not installed").first().waitFor();
  await shot(page, "settings-en");
  await openScreen(page, server, "/");
  await page.getByRole("button", { name: "Setup guide: 2/7 steps done" }).waitFor();
  await page.getByRole("heading", { name: "Links" }).waitFor();
  await shot(page, "home-en");
  await openScreen(page, server, "/whats-new");
  await page.getByRole("heading", { name: "Release notes" }).waitFor();
  await page.locator('[data-roadmap="planned"]').getByText("Planned").waitFor();
  await shot(page, "whats-new-en");
});

await runAgainstProgram(exe, t, { cleanUp: () => fake.kill("SIGTERM") });
