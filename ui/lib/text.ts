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

// Today's local calendar date as YYYY-MM-DD, built from the clock's own parts: what an
// engine's locale data write for a date is only for showing (the window's ICU writes the
// Canadian English date as 12/19/2026, Chromium's as 2026-12-19).
export function todayIso(now: Date = new Date()): string {
  const part = (n: number, width: number) => String(n).padStart(width, "0");
  return `${part(now.getFullYear(), 4)}-${part(now.getMonth() + 1, 2)}-${part(now.getDate(), 2)}`;
}

// How a date-only value is written: day and short month ("1 Eyl"), the same with the year,
// the language's numeric form (Turkish day.month.year), or month name and year (a month
// "YYYY-MM" is read as its first day). Read as a UTC calendar day, so no time zone moves it.
export type DateStyle = "dayMonth" | "dayMonthYear" | "numeric" | "monthYear";

const DATE_STYLES: Record<DateStyle, Intl.DateTimeFormatOptions> = {
  dayMonth: { day: "numeric", month: "short" },
  dayMonthYear: { day: "numeric", month: "short", year: "numeric" },
  numeric: { day: "2-digit", month: "2-digit", year: "numeric" },
  monthYear: { month: "long", year: "numeric" },
};

function utcDay(iso: string): Date | null {
  const m = /^(\d{4})-(\d{2})(?:-(\d{2}))?$/.exec(iso);
  return m ? new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, m[3] ? Number(m[3]) : 1)) : null;
}

const dateFormat = (lang: "tr" | "en", style: DateStyle) =>
  new Intl.DateTimeFormat(lang === "tr" ? "tr-TR" : "en-US", { ...DATE_STYLES[style], timeZone: "UTC" });

export function formatDate(iso: string, lang: "tr" | "en", style: DateStyle): string {
  const d = utcDay(iso);
  return d ? dateFormat(lang, style).format(d) : iso;
}

// Two days as one span, day and short month: "7 Ara", "7–11 Ara" / "Dec 7–11" within one
// month (the first day joins the last where the language writes the day), "30 Kas – 4 Ara"
// / "Nov 30 – Dec 4" across two.
export function formatDayMonthRange(first: string, last: string, lang: "tr" | "en"): string {
  const [a, b] = [utcDay(first), utcDay(last)];
  if (!a || !b) return `${first} – ${last}`;
  const format = dateFormat(lang, "dayMonth");
  if (first === last) return format.format(b);
  if (first.slice(0, 7) !== last.slice(0, 7)) return `${format.format(a)} – ${format.format(b)}`;
  return format
    .formatToParts(b)
    .map((part) => (part.type === "day" ? `${a.getUTCDate()}–${part.value}` : part.value))
    .join("");
}
