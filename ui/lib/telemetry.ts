// Usage events: page views, clicks, errors, a heartbeat and the screens' named actions. All
// go to "report_telemetry_event" straight through the bridge (not the command wrapper);
// sending never throws, never waits and never reports its own failure.
import type { i18n as I18n } from "i18next";
import { invoke } from "./bridge";
import { collapseSpace, slug } from "./text";

export interface EventOptions {
  name?: string;
  context?: string;
  status?: string;
  errorCode?: string;
  durationMs?: number;
  meta?: Record<string, unknown>;
}

const NAME_RULE = /^[A-Za-z0-9_.:/-]{1,64}$/;

let currentContext = "/";
export function getContext(): string {
  return currentContext;
}
export function setContext(pattern: string): void {
  currentContext = pattern;
}

export function send(eventType: string, options: EventOptions = {}): void {
  try {
    const args: Record<string, unknown> = { eventType, context: options.context ?? currentContext };
    if (options.name !== undefined && NAME_RULE.test(options.name)) args.name = options.name;
    if (options.status !== undefined) args.status = options.status;
    if (options.errorCode !== undefined) args.errorCode = options.errorCode;
    if (options.durationMs !== undefined) args.durationMs = options.durationMs;
    if (options.meta !== undefined) args.meta = options.meta;
    invoke("report_telemetry_event", args).catch(() => {});
  } catch {
    // never let reporting disturb the caller
  }
}

export function click(name: string, meta?: Record<string, unknown>): void {
  send("ui_click", { name, meta });
}

// ---- errors ---------------------------------------------------------------------------

const ERROR_REPEAT_MS = 60_000;
const ERROR_LIMIT = 20;
const errorSeen = new Map<string, number>();
let errorCount = 0;

function cut(text: string, max: number): string {
  return text.length > max ? `${text.slice(0, max - 1)}…` : text;
}

function messageOf(error: unknown): string {
  if (error instanceof Error) return error.message || error.name;
  if (typeof error === "string") return error;
  try {
    const json = JSON.stringify(error);
    return json === undefined ? String(error) : json;
  } catch {
    return String(error);
  }
}

function stackTop(error: Error): string | undefined {
  if (!error.stack) return undefined;
  let lines = error.stack
    .split("\n")
    .map((l) => l.trim())
    .filter((l) => l !== "");
  if (lines.length > 0 && lines[0].startsWith(error.name)) lines = lines.slice(1);
  const origin = typeof location !== "undefined" ? location.origin : "";
  const top = lines.slice(0, 3).map((l) => (origin && origin !== "null" ? l.split(origin).join("") : l));
  return top.length > 0 ? cut(top.join(" | "), 300) : undefined;
}

export function reportError(
  code: string,
  error: unknown,
  options: { name?: string; meta?: Record<string, unknown> } = {},
  now: number = Date.now(),
): void {
  try {
    const message = cut(messageOf(error), 200);
    const key = `${code}|${message}`;
    const last = errorSeen.get(key);
    if ((last !== undefined && now - last < ERROR_REPEAT_MS) || errorCount >= ERROR_LIMIT) return;
    errorSeen.set(key, now);
    errorCount += 1;
    const meta: Record<string, unknown> = { message };
    const top = error instanceof Error ? stackTop(error) : undefined;
    if (top !== undefined) meta.stack_top = top;
    Object.assign(meta, options.meta);
    send("error", { errorCode: code, name: options.name, meta });
  } catch {
    // reporting must never raise a second error
  }
}

export function resetErrorReporting(): void {
  errorSeen.clear();
  errorCount = 0;
}

export function installErrorListeners(target: Window = window): void {
  target.addEventListener("error", (e: ErrorEvent) => {
    const file = (e.filename ?? "").split(/[?#]/)[0].split("/").pop() ?? "";
    reportError("JS_ERROR", e.error ?? e.message, { meta: { source: cut(file, 80), line: e.lineno } });
  });
  target.addEventListener("unhandledrejection", (e: PromiseRejectionEvent) => {
    reportError("UNHANDLED_REJECTION", e.reason);
  });
}

// ---- page views -----------------------------------------------------------------------

export function routePattern(paths: readonly (string | undefined)[]): string {
  const joined = `/${paths.filter((p): p is string => !!p).join("/")}`.replace(/\/+/g, "/");
  return joined.length > 1 && joined.endsWith("/") ? joined.slice(0, -1) : joined;
}

interface RouterLike {
  state: {
    navigation: { state: string };
    matches: readonly { route: { path?: string } }[];
    location: { search: string };
  };
  subscribe(fn: (state: RouterLike["state"]) => void): () => void;
}

export function trackPageViews(router: RouterLike, clock: () => number = Date.now): () => void {
  let previous: string | undefined;
  let previousAt = 0;
  const onState = (state: RouterLike["state"]) => {
    if (state.navigation.state !== "idle") return;
    const pattern = routePattern(state.matches.map((m) => m.route.path));
    if (pattern === previous) return;
    const now = clock();
    const meta: Record<string, unknown> = {};
    if (previous !== undefined) {
      meta.from = previous;
      meta.from_ms = now - previousAt;
    }
    const kind = new URLSearchParams(state.location.search).get("kind");
    if (kind === "hand" || kind === "carsaf") meta.kind = kind;
    previous = pattern;
    previousAt = now;
    setContext(pattern);
    send("page_view", { context: pattern, meta: Object.keys(meta).length > 0 ? meta : undefined });
  };
  onState(router.state);
  return router.subscribe(onState);
}

// ---- clicks ---------------------------------------------------------------------------

let catalogueTexts: Set<string> = new Set();
let catalogueLanguage: string | undefined;

function collectTexts(value: unknown, into: Set<string>) {
  if (typeof value === "string") into.add(collapseSpace(value));
  else if (Array.isArray(value)) value.forEach((v) => collectTexts(v, into));
  else if (value && typeof value === "object") Object.values(value).forEach((v) => collectTexts(v, into));
}

function textsOf(texts: I18n): Set<string> {
  if (catalogueLanguage !== texts.language) {
    const set = new Set<string>();
    collectTexts(texts.getResourceBundle(texts.language, "translation"), set);
    catalogueTexts = set;
    catalogueLanguage = texts.language;
  }
  return catalogueTexts;
}

const CLICKABLE =
  'button, [role="button"], a[href], [role="tab"], [role="menuitem"], [role="menuitemradio"], [role="menuitemcheckbox"], [role="option"]';

export function clickName(target: Element, texts: I18n): string | undefined {
  const el = target.closest(CLICKABLE);
  if (!el) return undefined;
  if (el.closest("[data-track-ignore]")) return undefined;
  if ((el as HTMLButtonElement).disabled || el.getAttribute("aria-disabled") === "true") return undefined;
  const tracked = el.closest("[data-track]");
  if (tracked) {
    const v = (tracked.getAttribute("data-track") ?? "").trim();
    return v === "" ? undefined : v;
  }
  const known = textsOf(texts);
  const label = collapseSpace(el.getAttribute("aria-label") ?? "");
  if (label !== "" && known.has(label)) return `label:${slug(label)}`;
  const text = collapseSpace(el.textContent ?? "");
  if (text !== "" && text.length <= 32 && known.has(text)) return `label:${slug(text)}`;
  return undefined;
}

const CLICK_REPEAT_MS = 500;

export function installClickTracking(texts: I18n, doc: Document = document, clock: () => number = Date.now): () => void {
  let lastName: string | undefined;
  let lastAt = -Infinity;
  const onClick = (e: MouseEvent) => {
    try {
      if (!(e.target instanceof Element)) return;
      const name = clickName(e.target, texts);
      if (name === undefined) return;
      const now = clock();
      if (name === lastName && now - lastAt < CLICK_REPEAT_MS) return;
      lastName = name;
      lastAt = now;
      send("ui_click", { name });
    } catch {
      // a click must never fail because of tracking
    }
  };
  doc.addEventListener("click", onClick, true);
  return () => doc.removeEventListener("click", onClick, true);
}

// ---- heartbeat and ready ----------------------------------------------------------------

export const HEARTBEAT_MS = 300_000;

export function startHeartbeat(): () => void {
  const id = setInterval(() => {
    send("heartbeat", { meta: { focused: document.hasFocus(), visible: document.visibilityState === "visible" } });
  }, HEARTBEAT_MS);
  return () => clearInterval(id);
}

export function sendReady(locale: string, theme: string | null): void {
  send("app_ready", {
    meta: { locale, theme: theme ?? "system", screen: `${window.screen.width}x${window.screen.height}` },
  });
}
