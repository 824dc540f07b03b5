import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";
import { adoptTokenFromAddress, invoke, TOKEN_HEADER } from "@/lib/bridge";
import { Channel } from "@/lib/channel";

const fetchMock = vi.fn();

function answer(status: number, body: string) {
  return new Response(body === "" && status === 204 ? null : body, { status });
}

beforeEach(() => {
  vi.stubGlobal("fetch", fetchMock);
  fetchMock.mockReset();
  window.history.replaceState(null, "", "/");
});
afterEach(() => {
  vi.unstubAllGlobals();
  delete window.webkit;
});

describe("the token", () => {
  it("is taken from the address once, kept for the tab and removed from the address", async () => {
    window.history.replaceState(null, "", "/teachers?token=abc123&focus=all#top");
    adoptTokenFromAddress();
    expect(window.location.pathname + window.location.search + window.location.hash).toBe("/teachers?focus=all#top");
    expect(sessionStorage.getItem("orvanta-token")).toBe("abc123");

    adoptTokenFromAddress(); // a reload without it keeps the stored one
    expect(sessionStorage.getItem("orvanta-token")).toBe("abc123");

    fetchMock.mockResolvedValue(answer(200, '"granted"'));
    await expect(invoke("get_consent")).resolves.toBe("granted");
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe("/invoke/get_consent");
    expect(init).toMatchObject({ method: "POST", body: "{}" });
    expect(init.headers[TOKEN_HEADER]).toBe("abc123");
  });
});

describe("the browser road", () => {
  it.each([
    ["a result", 200, "[1,2]", { resolves: [1, 2] }],
    ["no result", 200, "", { resolves: null }],
    ["no answer", 204, "", { resolves: null }],
    ["an AppError", 400, '{"error_code":"DUPLICATE","field":"name"}', { rejects: { error_code: "DUPLICATE", field: "name" } }],
    ["a refusal text", 400, '"invalid args `id`"', { rejects: "invalid args `id`" }],
    ["an unknown command", 404, "Command nope not found", { rejects: "Command nope not found" }],
    ["a wrong token", 403, "", { rejects: "403 " }],
  ])("passes on %s", async (_name, status, body, outcome) => {
    fetchMock.mockResolvedValue(answer(status, body));
    const p = invoke("cmd", { a: 1 });
    if ("resolves" in outcome) await expect(p).resolves.toEqual(outcome.resolves);
    else await expect(p).rejects.toEqual(outcome.rejects);
  });

  it("sends a channel as its id", async () => {
    fetchMock.mockResolvedValue(answer(200, "null"));
    const ch = new Channel();
    await invoke("install_engine", { onProgress: ch });
    expect(JSON.parse(fetchMock.mock.calls[0][1].body)).toEqual({ onProgress: `__CHANNEL__:${ch.id}` });
    ch.close();
  });

  it("answers the framework's commands with their nearest equivalent", async () => {
    await expect(invoke("plugin:dialog|save", { options: { defaultPath: "/x/Ders Programı.pdf" } })).resolves.toBe(
      "Ders Programı.pdf",
    );
    const created = vi.fn(() => "blob:1");
    vi.stubGlobal("URL", Object.assign(URL, { createObjectURL: created, revokeObjectURL: vi.fn() }));
    const clicked = vi.spyOn(HTMLAnchorElement.prototype, "click").mockImplementation(() => {});
    await invoke("plugin:fs|write_file", new Uint8Array([1, 2]), { headers: { path: encodeURIComponent("a/b ç.xlsx") } });
    expect(clicked).toHaveBeenCalledTimes(1);
    expect((clicked.mock.contexts[0] as HTMLAnchorElement).download).toBe("b ç.xlsx");

    const opened = vi.spyOn(window, "open").mockImplementation(() => null);
    await invoke("plugin:opener|open_url", { url: "https://example.org/x" });
    expect(opened).toHaveBeenCalledWith("https://example.org/x", "_blank", "noopener,noreferrer");
    await expect(invoke("plugin:opener|open_url", { url: "javascript:alert(1)" })).rejects.toMatch(/refused/);
    await expect(invoke("plugin:window|show", { label: "main" })).resolves.toBeNull();
    expect(fetchMock).not.toHaveBeenCalled();
  });
});

describe("the window road", () => {
  it("posts {cmd, args} to the message handler and unwraps the reply", async () => {
    const postMessage = vi.fn(async (m: { cmd: string }) =>
      m.cmd === "bad" ? { err: { error_code: "NOT_FOUND" } } : { ok: { got: m } },
    );
    window.webkit = { messageHandlers: { ipc: { postMessage } } };
    const ch = new Channel();
    await expect(invoke("good", { onProgress: ch, n: 1 })).resolves.toEqual({
      got: { cmd: "good", args: { onProgress: `__CHANNEL__:${ch.id}`, n: 1 } },
    });
    await expect(invoke("bad")).rejects.toEqual({ error_code: "NOT_FOUND" });
    await expect(invoke("plugin:app|version")).resolves.toMatchObject({ got: { cmd: "plugin:app|version" } });
    ch.close();
  });

  it("sends raw bytes to the window's own scheme", async () => {
    window.webkit = { messageHandlers: { ipc: { postMessage: vi.fn() } } };
    fetchMock.mockResolvedValue(answer(200, '{"ok":null}'));
    await invoke("plugin:fs|write_file", new Uint8Array([7]), { headers: { path: "%2Ftmp%2Fa", options: "{}" } });
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe("/__ipc/plugin%3Afs%7Cwrite_file");
    expect(init.headers).toMatchObject({ path: "%2Ftmp%2Fa", options: "{}" });
    expect(Array.from(init.body as Uint8Array)).toEqual([7]);
  });
});

describe("reaching the program", () => {
  // A fresh bridge for each case: a refusal stays with the page that met it.
  async function freshBridge(stored: string | null) {
    sessionStorage.clear();
    if (stored !== null) sessionStorage.setItem("orvanta-token", stored);
    vi.resetModules();
    return import("@/lib/bridge");
  }

  it.each([
    ["a tab with no token", null, false],
    ["a tab with the printed token", "abc123", true],
  ])("%s", async (_name, stored, reachable) => {
    const bridge = await freshBridge(stored);
    expect(bridge.canReachProgram()).toBe(reachable);
  });

  it("is lost once the program refuses the token, and the page is told", async () => {
    const bridge = await freshBridge("stale");
    const told = vi.fn();
    bridge.onAccessChange(told);
    fetchMock.mockResolvedValue(answer(403, '"forbidden"'));
    await expect(bridge.invoke("get_consent")).rejects.toBe("forbidden");
    expect(bridge.canReachProgram()).toBe(false);
    expect(told).toHaveBeenCalledTimes(1);
  });

  it("always holds in the window, which needs no token", async () => {
    const bridge = await freshBridge(null);
    window.webkit = { messageHandlers: { ipc: { postMessage: vi.fn() } } };
    expect(bridge.canReachProgram()).toBe(true);
  });
});
