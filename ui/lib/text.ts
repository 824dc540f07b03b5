// Turkish text rules used in both languages: lower-casing, slugs, comparison, today's date.

export function lowerTr(text: string): string {
  return text.toLocaleLowerCase("tr-TR");
}

// An optional text field: what was typed, trimmed, or null when nothing was.
export function blankToNull(text: string): string | null {
  const trimmed = text.trim();
  return trimmed === "" ? null : trimmed;
}

export function collapseSpace(text: string): string {
  return text.replace(/\s+/g, " ").trim();
}

const FOLD: Record<string, string> = { ç: "c", ğ: "g", ı: "i", ö: "o", ş: "s", ü: "u", â: "a", î: "i", û: "u" };

export function slug(text: string): string {
  const folded = lowerTr(collapseSpace(text)).replace(/[çğıöşüâîû]/g, (c) => FOLD[c] ?? c);
  const s = folded
    .replace(/[^a-z0-9]+/g, "-")
    .replace(/^-+|-+$/g, "")
    .slice(0, 48);
  return s === "" ? "unnamed" : s;
}

const collator = new Intl.Collator("tr", { numeric: true, sensitivity: "base" });
export function compareTr(a: string, b: string): number {
  return collator.compare(a, b);
}

// Today's local calendar date as YYYY-MM-DD, built from the clock's own parts: what an
// engine's locale data write for a date is only for showing (the window's ICU writes the
// Canadian English date as 12/19/2026, Chromium's as 2026-12-19).
export function todayIso(now: Date = new Date()): string {
  const part = (n: number, width: number) => String(n).padStart(width, "0");
  return `${part(now.getFullYear(), 4)}-${part(now.getMonth() + 1, 2)}-${part(now.getDate(), 2)}`;
}
