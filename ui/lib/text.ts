// Turkish text rules used in both languages: lower-casing, slugs, comparison, dates.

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

// Today's local calendar date as YYYY-MM-DD (the Canadian English format is exactly that).
export function todayIso(now: Date = new Date()): string {
  return new Intl.DateTimeFormat("en-CA", { year: "numeric", month: "2-digit", day: "2-digit" }).format(now);
}

// A date-only value shown short: day and month in the interface language.
export function formatShortDate(iso: string, lang: "tr" | "en"): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso);
  if (!m) return iso;
  const d = new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  return new Intl.DateTimeFormat(lang === "tr" ? "tr-TR" : "en-US", { day: "numeric", month: "long" }).format(d);
}
