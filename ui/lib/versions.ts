// Version order and the progress display shared by the update cards.
import type { DownloadProgress } from "./api/updates";
import { formatDecimal } from "./numberFormat";

// Parts compared one by one as numbers; a part that is not a number counts 0, a missing
// one 0; equal versions are not older.
export function compareVersions(a: string, b: string): number {
  const pa = a.split(".");
  const pb = b.split(".");
  for (let i = 0; i < Math.max(pa.length, pb.length); i += 1) {
    const x = Number.parseInt(pa[i] ?? "0", 10);
    const y = Number.parseInt(pb[i] ?? "0", 10);
    const nx = Number.isFinite(x) && /^\d+$/.test(pa[i] ?? "0") ? x : 0;
    const ny = Number.isFinite(y) && /^\d+$/.test(pb[i] ?? "0") ? y : 0;
    if (nx !== ny) return nx < ny ? -1 : 1;
  }
  return 0;
}

export function isOlder(installed: string, other: string): boolean {
  return compareVersions(installed, other) < 0;
}

export function releaseKey(kind: string, version: string): string {
  return `${kind}-${version}`;
}

const MB = 1_048_576;

export type ProgressLine =
  | { key: "gates.starting" }
  | { key: "gates.installing" | "gates.appUpdate.installingRestart" }
  | { key: "gates.downloadingPct"; pct: number; downloaded: string; total: string };

// What the bar and the line show for the last message; `last` is the phase that ends
// the download ("extract" for the engine, "install" for the application).
export function progressView(
  progress: DownloadProgress | null,
  last: "extract" | "install",
  language?: string,
): { pct: number; line: ProgressLine } {
  if (!progress) return { pct: 0, line: { key: "gates.starting" } };
  if (progress.phase === last)
    return { pct: 100, line: { key: last === "install" ? "gates.appUpdate.installingRestart" : "gates.installing" } };
  const pct = progress.total > 0 ? Math.min(100, Math.round((progress.downloaded / progress.total) * 100)) : 0;
  return {
    pct,
    line: {
      key: "gates.downloadingPct",
      pct,
      downloaded: formatDecimal(progress.downloaded / MB, 1, language),
      total: formatDecimal(progress.total / MB, 1, language),
    },
  };
}

// Release notes may link only to these schemes; an address without one (which would open
// inside the window) is dropped with the rest.
const SAFE_SCHEMES = /^(https?|ircs?|mailto|xmpp):/i;

export function safeLink(url: string): string {
  return SAFE_SCHEMES.test(url.trim()) ? url.trim() : "";
}
