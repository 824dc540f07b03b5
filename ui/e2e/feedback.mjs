// End-to-end checks of the feedback panel, in both languages: signed out it offers the
// sign-in; signed in, a new ticket with a screenshot of a dragged region, the support's
// answer with its dot, the seen mark and a reply. Whatever the server writes shows as
// text. Debian's chromium against the real program (`--serve`) whose API server is the
// stand-in in tools/fake_servers, which keeps the tickets.
//   ORVANTA_EXE        the program (default: ../build/app/brenu-orvanta)
//   FAKE_SERVERS_EXE   the stand-in (default: ../build/tools/fake_servers/fake-servers)
//   ORVANTA_ARTIFACTS  where the screenshots go (default: ../build/artifacts)
import { resolve } from "node:path";
import { artifactsDir, command, expect, expectEqual, HANG_LIMIT, openScreen, runAgainstProgram, runner, runStandIn, setLanguage, waitUntil } from "./harness.mjs";

const here = new URL(".", import.meta.url).pathname;
const exe = process.env.ORVANTA_EXE ?? resolve(here, "../../build/app/brenu-orvanta");
const fakeExe = process.env.FAKE_SERVERS_EXE ?? resolve(here, "../../build/tools/fake_servers/fake-servers");
const shots = artifactsDir(resolve(process.env.ORVANTA_ARTIFACTS ?? resolve(here, "../../build/artifacts"), "feedback"));
const shot = (page, name) => page.screenshot({ path: `${shots}/${name}.png` });

const standIn = await runStandIn(fakeExe);
Object.assign(process.env, standIn.env);
const fakeBase = standIn.base;
const post = (path, body) => fetch(`${fakeBase}${path}`, { method: "POST", body: JSON.stringify(body) });
const ticketsOf = async (email) =>
  (await (await fetch(`${fakeBase}/_control/feedback`)).json()).tickets.filter((t) => t.owner === email);

const t = runner();
const only = process.env.E2E_ONLY;
const check = (name, fn) => (!only || name.includes(only)) && t.check(name, fn);

const panel = (page) => page.locator("[data-feedback-panel]");
const MARKUP = '<img src=x onerror="document.title=\'owned\'">';

for (const [lang, texts] of [
  ["tr", { login: "Giriş Yap", typeError: "Bir tip seçin", titleError: "Başlık en az 5 karakter olmalı", sent: "Bildiriminiz bize ulaştı. Teşekkür ederiz!", you: "Siz", answered: "Cevaplandı" }],
  ["en", { login: "Sign in", typeError: "Choose a type", titleError: "The title must be at least 5 characters", sent: "Your report reached us. Thank you!", you: "You", answered: "Answered" }],
]) {
  check(`signed out, the panel offers the sign-in (${lang})`, async ({ server, page }) => {
    await setLanguage(page, server, lang);
    await command(page, "bridge_logout");
    await openScreen(page, server, "/");
    await page.locator('[data-track="feedback.open"]').click();
    await panel(page).locator('[data-track="feedback.login"]', { hasText: texts.login }).waitFor();
    expectEqual(await panel(page).locator('[data-track="feedback.new"]').count(), 0, "no new ticket without an account");
    await page.locator('[data-track="feedback.close"]').click();
    await panel(page).waitFor({ state: "detached" });
  });

  check(`a ticket with a screenshot, its answer as text, the seen mark and a reply (${lang})`, async ({ server, page }) => {
    const email = `geri.${lang}@okul.tr`;
    await post("/api/v1/auth/register", { email, password: "parola123", name: "Ayşe Kaya", institution: "Okul", phone: "05551234567" });
    await post("/_control/verify", { email });
    await setLanguage(page, server, lang);
    await openScreen(page, server, "/");
    expectEqual(await command(page, "bridge_login", { email, password: "parola123" }), { logged_in: true, email }, "signed in");
    await page.reload();
    await page.locator('[data-track="account.menu"]').waitFor();

    await page.locator('[data-track="feedback.open"]').click();
    await panel(page).locator('[data-track="feedback.new"]').click();
    // A title of four letters and no type: both refused, nothing sent.
    await page.locator("#feedback-title").fill("  Kısa ");
    await page.locator("#feedback-message").fill("dokuz har");
    await page.locator('[data-track="feedback.send"]').click();
    await panel(page).getByText(texts.typeError).waitFor();
    await panel(page).getByText(texts.titleError).waitFor();
    expectEqual((await ticketsOf(email)).length, 0, "nothing sent");

    await page.locator('[data-track="feedback.type_bug"]').click();
    await page.locator("#feedback-title").fill("Yazdırmada son sütun kesiliyor");
    await page.locator("#feedback-message").fill("Birinci satır\nİkinci satır");

    // A region of the window, dragged on the capture layer.
    await page.locator('[data-track="feedback.capture_start"]').click();
    await page.locator("[data-capture-layer]").waitFor();
    expectEqual(await panel(page).count(), 0, "the panel hides while capturing");
    await page.mouse.move(600, 150);
    await page.mouse.down();
    await page.mouse.move(610, 300, { steps: 3 }); // 10 px wide: dropped, capture goes on
    await page.mouse.up();
    await page.locator("[data-capture-layer]").waitFor();
    expectEqual(await page.locator("[data-capture-rect]").count(), 0, "a small rectangle is dropped");
    await page.mouse.move(500, 120);
    await page.mouse.down();
    await page.mouse.move(900, 420, { steps: 5 });
    await page.mouse.up();
    await panel(page).locator("[data-shot]").waitFor({ timeout: HANG_LIMIT });
    await shot(page, `new-ticket-${lang}`);

    await page.locator('[data-track="feedback.send"]').click();
    await page.locator("[data-sonner-toast]", { hasText: texts.sent }).waitFor();
    await panel(page).locator("[data-feedback-title]", { hasText: "Yazdırmada son sütun kesiliyor" }).waitFor();
    const [stored] = await ticketsOf(email);
    expectEqual(stored.client.os, "linux", "the ticket says where it runs");
    expectEqual(stored.client.platform, "desktop", "the platform");
    const attachment = panel(page).locator("img[data-attachment]");
    await attachment.waitFor();
    expect((await attachment.getAttribute("src")).startsWith("data:image/png;base64,iVBORw0KGgo"), "the screenshot shows as a PNG");
    const mine = panel(page).locator("[data-message-body]").first();
    expectEqual(await mine.innerText(), "Birinci satır\nİkinci satır", "the message keeps its line breaks");

    // The support answers with markup: the dot shows once the list is read again.
    await page.locator('[data-track="feedback.back"]').click();
    expect((await post("/_control/feedback/answer", { body: `${MARKUP}\nikinci satır` })).ok, "answered");
    await page.locator('[data-track="feedback.close"]').click();
    await page.locator('[data-track="feedback.open"]').click();
    await page.locator("[data-feedback-dot]").waitFor();
    const row = panel(page).locator('[data-ticket-row][data-unread="true"]');
    await row.locator(`[data-ticket-status="answered"]`, { hasText: texts.answered }).waitFor();
    await row.click();
    const answer = panel(page).locator("[data-message-body]", { hasText: "ikinci satır" });
    await answer.waitFor();
    expectEqual(await answer.innerText(), `${MARKUP}\nikinci satır`, "the answer shows as its characters");
    expectEqual(await panel(page).locator("[data-message-body] img").count(), 0, "no markup became an element");
    expect((await page.title()) !== "owned", "no script ran");
    // Opening it marks it seen: the dot goes without waiting for the next list, so before
    // the mark has reached the server, which is waited for.
    await page.locator("[data-feedback-dot]").waitFor({ state: "detached" });
    await waitUntil(async () => (await ticketsOf(email))[0].unread, (unread) => unread === false, "seen on the server");
    await shot(page, `ticket-${lang}`);

    // A reply, sent with Enter.
    await page.locator("#feedback-reply").fill("Teşekkürler, oldu.");
    await page.locator("#feedback-reply").press("Enter");
    await panel(page).locator("[data-message-body]", { hasText: "Teşekkürler, oldu." }).waitFor();
    expectEqual(await page.locator("#feedback-reply").inputValue(), "", "the box empties");
    expectEqual((await ticketsOf(email))[0].messages.length, 3, "the reply reached the server");
    await command(page, "bridge_logout");
  });
}

await runAgainstProgram(exe, t, { cleanUp: () => standIn.stop() });
