// The one road to the native side, whichever way the interface is shown.
// - In the desktop window the page has the script message handler "ipc": a command goes
//   out as {cmd, args} and the reply is {ok: value} or {err: error}. Raw bytes (file
//   writes) cannot travel as a message, so they are POSTed to the window's own scheme.
// - In a browser, served by the headless shell, a command is POST /invoke/NAME with the
//   run's token, which the page took from its address once and keeps for the tab.
// The framework's own commands ("plugin:...") are answered natively in the window; in a
// browser their nearest equivalent runs here.
import { deliverToChannel, type ChannelPacket } from "./channel";

export type RawBody = Uint8Array | ArrayBuffer;
export type Args = Record<string, unknown>;
export interface InvokeOptions {
  headers?: Record<string, string>;
}

type IpcHandler = { postMessage(message: unknown): Promise<unknown> };

declare global {
  interface Window {
    webkit?: { messageHandlers?: { ipc?: IpcHandler } };
    __orvantaIpc?: { deliver(id: number, packet: ChannelPacket): void };
  }
}

export const TOKEN_HEADER = "X-Orvanta-Token";
const TOKEN_KEY = "orvanta-token";
// The path under the window's scheme that takes raw-body commands.
const RAW_IPC_PATH = "/__ipc/";

function ipc(): IpcHandler | undefined {
  return typeof window === "undefined" ? undefined : window.webkit?.messageHandlers?.ipc;
}

export function isDesktop(): boolean {
  return ipc() !== undefined;
}

// Takes "token" out of the address, keeps it for this tab and rewrites the address without
// it, so that it is neither bookmarked nor shown. Later loads of the tab find it stored.
export function adoptTokenFromAddress(): void {
  if (typeof window === "undefined") return;
  const url = new URL(window.location.href);
  const token = url.searchParams.get("token");
  if (token === null) return;
  try {
    window.sessionStorage.setItem(TOKEN_KEY, token);
  } catch {
    memoryToken = token;
  }
  url.searchParams.delete("token");
  window.history.replaceState(window.history.state, "", url.pathname + url.search + url.hash);
}

let memoryToken: string | null = null;

function token(): string {
  try {
    return window.sessionStorage.getItem(TOKEN_KEY) ?? memoryToken ?? "";
  } catch {
    return memoryToken ?? "";
  }
}

// Whether this page can reach the native side at all. In the window it always can. In a
// browser it needs the run's token: a tab opened without the printed address (a second
// tab, a bookmark) holds none, and a token the program refused (one kept from an earlier
// run) never works again. The token is deliberately not shared between tabs: a tab gets it
// only from the address the program printed, so such a page can only say so.
let refused = false;
const accessListeners = new Set<() => void>();

export function canReachProgram(): boolean {
  return isDesktop() || (token() !== "" && !refused);
}

export function onAccessChange(listener: () => void): () => void {
  accessListeners.add(listener);
  return () => accessListeners.delete(listener);
}

function refuseAccess(): void {
  if (refused) return;
  refused = true;
  accessListeners.forEach((listener) => listener());
}

function isRaw(args: unknown): args is RawBody {
  return args instanceof Uint8Array || args instanceof ArrayBuffer;
}

// Channels and other objects with toJSON become plain JSON before they leave the page.
function plain(args: Args): unknown {
  return JSON.parse(JSON.stringify(args));
}

async function readAnswer(res: Response): Promise<unknown> {
  const text = await res.text();
  if (text === "") return null;
  try {
    return JSON.parse(text);
  } catch {
    return text;
  }
}

async function invokeDesktop(cmd: string, args: Args | RawBody, options?: InvokeOptions): Promise<unknown> {
  let reply: unknown;
  if (isRaw(args)) {
    const res = await fetch(`${RAW_IPC_PATH}${encodeURIComponent(cmd)}`, {
      method: "POST",
      body: args instanceof Uint8Array ? new Uint8Array(args) : args,
      headers: { "Content-Type": "application/octet-stream", ...options?.headers },
    });
    reply = await readAnswer(res);
  } else {
    reply = await ipc()!.postMessage({ cmd, args: plain(args) });
  }
  if (reply && typeof reply === "object" && "err" in reply) throw (reply as { err: unknown }).err;
  if (reply && typeof reply === "object" && "ok" in reply) return (reply as { ok: unknown }).ok;
  throw `invalid answer to ${cmd}`;
}

async function invokeHttp(cmd: string, args: Args): Promise<unknown> {
  const res = await fetch(`/invoke/${encodeURIComponent(cmd)}`, {
    method: "POST",
    headers: { "Content-Type": "application/json", [TOKEN_HEADER]: token() },
    body: JSON.stringify(args),
  });
  // The token or the page's address was refused before anything ran.
  if (res.status === 403) refuseAccess();
  const answer = await readAnswer(res);
  if (res.ok) return answer;
  // The shell answers an error value (an AppError object or a refusal text); anything else
  // is passed on as text.
  throw answer ?? `${res.status} ${res.statusText}`;
}

// What stands in for the framework's commands in a browser.
type BrowserPlugin = (args: Args | RawBody, options?: InvokeOptions) => Promise<unknown>;

function baseName(path: string): string {
  const parts = path.split(/[\\/]/);
  return parts[parts.length - 1] || "download";
}

function download(bytes: RawBody, fileName: string): void {
  const blob = new Blob([bytes instanceof Uint8Array ? new Uint8Array(bytes) : bytes]);
  const url = URL.createObjectURL(blob);
  const a = document.createElement("a");
  a.href = url;
  a.download = fileName;
  a.rel = "noopener";
  a.style.display = "none";
  document.body.appendChild(a);
  a.click();
  a.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60_000);
}

const browserPlugins: Record<string, BrowserPlugin> = {
  "plugin:app|version": async () => __APP_VERSION__,
  // No dialog in a browser: the suggested name comes back as the "path", and the write
  // below turns into a download under that name.
  "plugin:dialog|save": async (args) => {
    const options = (args as Args).options as { defaultPath?: string } | undefined;
    return baseName(options?.defaultPath ?? "download");
  },
  "plugin:fs|write_file": async (args, options) => {
    if (!isRaw(args)) throw "write_file needs the file's bytes";
    const path = decodeURIComponent(options?.headers?.path ?? "download");
    download(args, baseName(path));
    return null;
  },
  "plugin:opener|open_url": async (args) => {
    const url = String((args as Args).url ?? "");
    if (!/^(https?:|mailto:)/i.test(url)) throw `refused to open ${url}`;
    window.open(url, "_blank", "noopener,noreferrer");
    return null;
  },
  "plugin:window|show": async () => null,
  "plugin:window|set_theme": async () => null,
};

// Sends one named command with one argument object (or raw bytes) and gives its answer.
// A failure rejects with what the native side sent: an AppError object or a text.
export async function invoke<T = unknown>(cmd: string, args: Args | RawBody = {}, options?: InvokeOptions): Promise<T> {
  if (isDesktop()) return (await invokeDesktop(cmd, args, options)) as T;
  const plugin = browserPlugins[cmd];
  if (plugin) return (await plugin(args, options)) as T;
  if (isRaw(args)) throw `${cmd} takes no raw body in a browser`;
  return (await invokeHttp(cmd, args)) as T;
}

if (typeof window !== "undefined") {
  window.__orvantaIpc = { deliver: deliverToChannel };
}
