// Every date and time the interface shows, written the one way of each language: Turkish
// as "tr-TR" writes it, English as "en-US" does. The numeric forms ("25.12.2026",
// "12/25/2026", "24.12" / "12/24") are made from the date's parts, since the engines'
// locale data write them differently (the window's ICU writes even Canadian English month
// first); Intl only names months and weekdays, writes the clock and counts back in time. A calendar day comes as its stored form "YYYY-MM-DD" (a month as "YYYY-MM"), a
// moment as an ISO instant or a Date, shown on the local clock.
import { todayIso } from "./text";

export type FieldLanguage = "tr" | "en";
type Lang = FieldLanguage;

const locale = (lang: Lang) => (lang === "tr" ? "tr-TR" : "en-US");

// A calendar day in a field: "DD.MM.YYYY" in Turkish, "MM/DD/YYYY" in English; the stored
// form is taken in both.

const pad = (n: number, width = 2) => String(n).padStart(width, "0");

export function formatDateField(iso: string, lang: FieldLanguage): string {
  const m = /^(\d{4})-(\d{2})-(\d{2})$/.exec(iso);
  if (!m) return iso;
  return lang === "tr" ? `${m[3]}.${m[2]}.${m[1]}` : `${m[2]}/${m[3]}/${m[1]}`;
}

// The stored form of a typed day, or null when the text is no real day.
export function parseDateField(text: string, lang: FieldLanguage): string | null {
  const typed = text.trim();
  let parts: [number, number, number] | null = null;
  const iso = /^(\d{4})-(\d{1,2})-(\d{1,2})$/.exec(typed);
  const tr = /^(\d{1,2})[./](\d{1,2})[./](\d{4})$/.exec(typed);
  const en = /^(\d{1,2})\/(\d{1,2})\/(\d{4})$/.exec(typed);
  if (iso) parts = [Number(iso[1]), Number(iso[2]), Number(iso[3])];
  else if (lang === "tr" && tr) parts = [Number(tr[3]), Number(tr[2]), Number(tr[1])];
  else if (lang === "en" && en) parts = [Number(en[3]), Number(en[1]), Number(en[2])];
  if (!parts) return null;
  const [y, mo, d] = parts;
  const day = new Date(Date.UTC(y, mo - 1, d));
  if (day.getUTCFullYear() !== y || day.getUTCMonth() !== mo - 1 || day.getUTCDate() !== d) return null;
  return `${pad(y, 4)}-${pad(mo)}-${pad(d)}`;
}

// A day and its month, as the language writes them where the year goes without saying:
// "24.12" in Turkish, "12/24" in English.
export function formatDayMonth(iso: string, lang: FieldLanguage): string {
  const m = /^\d{4}-(\d{2})-(\d{2})$/.exec(iso);
  if (!m) return iso;
  return lang === "tr" ? `${m[2]}.${m[1]}` : `${m[1]}/${m[2]}`;
}

// Whether a typed day is written out, so that a text that is no day may be told so: its
// three parts are there, the year's four digits last (in the stored form first, with the
// day's two last), or it has more than a day has. Anything shorter is still being typed.
export function dateTextFinished(text: string): boolean {
  const parts = text.trim().match(/\d+/g) ?? [];
  if (parts.length !== 3) return parts.length > 3;
  const [first, , last] = parts;
  return last.length >= 4 || (first.length >= 4 && last.length >= 2);
}

// How a day is written beside others: day and short month ("1 Eyl" / "Sep 1"), the same
// with the year, the numeric form of the fields, day, month's name and year ("1 Eylül
// 2025" / "September 1, 2025"), or month name and year (a month "YYYY-MM" is read as its
// first day). Read as a UTC calendar day, so no time zone moves it.
export type DateStyle = "dayMonth" | "dayMonthYear" | "numeric" | "dayMonthNameYear" | "monthYear";

const NAMED_STYLES: Record<Exclude<DateStyle, "numeric">, Intl.DateTimeFormatOptions> = {
  dayMonth: { day: "numeric", month: "short" },
  dayMonthYear: { day: "numeric", month: "short", year: "numeric" },
  dayMonthNameYear: { day: "numeric", month: "long", year: "numeric" },
  monthYear: { month: "long", year: "numeric" },
};

function utcDay(iso: string): Date | null {
  const m = /^(\d{4})-(\d{2})(?:-(\d{2}))?$/.exec(iso);
  return m ? new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, m[3] ? Number(m[3]) : 1)) : null;
}

const named = (lang: Lang, options: Intl.DateTimeFormatOptions) => new Intl.DateTimeFormat(locale(lang), { ...options, timeZone: "UTC" });

export function formatDate(iso: string, lang: Lang, style: DateStyle): string {
  const d = utcDay(iso);
  if (!d) return iso;
  if (style === "numeric") return formatDateField(iso.length === 7 ? `${iso}-01` : iso, lang);
  return named(lang, NAMED_STYLES[style]).format(d);
}

// Two days as one span, day and short month: "7 Ara", "7–11 Ara" / "Dec 7–11" within one
// month (the first day joins the last where the language writes the day), "30 Kas – 4 Ara"
// / "Nov 30 – Dec 4" across two.
export function formatDayMonthRange(first: string, last: string, lang: Lang): string {
  const [a, b] = [utcDay(first), utcDay(last)];
  if (!a || !b) return `${first} – ${last}`;
  const format = named(lang, NAMED_STYLES.dayMonth);
  if (first === last) return format.format(b);
  if (first.slice(0, 7) !== last.slice(0, 7)) return `${format.format(a)} – ${format.format(b)}`;
  return format
    .formatToParts(b)
    .map((part) => (part.type === "day" ? `${a.getUTCDate()}–${part.value}` : part.value))
    .join("");
}

// "16 Aralık 2026 Çarşamba" / "Wednesday, December 16, 2026".
export function longDate(iso: string, lang: Lang): string {
  const d = utcDay(iso);
  return d ? named(lang, { weekday: "long", day: "numeric", month: "long", year: "numeric" }).format(d) : iso;
}

export function shortWeekday(iso: string, lang: Lang): string {
  const d = utcDay(iso);
  return d ? named(lang, { weekday: "short" }).format(d) : iso;
}

export function longWeekday(iso: string, lang: Lang): string {
  const d = utcDay(iso);
  return d ? named(lang, { weekday: "long" }).format(d) : iso;
}

// The short weekday names from Monday (2024-01-01 was one).
export function weekdayNames(lang: Lang): string[] {
  return Array.from({ length: 7 }, (_, i) => shortWeekday(`2024-01-0${i + 1}`, lang));
}

// A day of the coming or past weeks, short, with its weekday: "24.12 Per" in Turkish,
// "Thu, 12/24" in English.
export function shortDay(iso: string, lang: Lang): string {
  const weekday = shortWeekday(iso, lang);
  return lang === "tr" ? `${formatDayMonth(iso, lang)} ${weekday}` : `${weekday}, ${formatDayMonth(iso, lang)}`;
}

const asMoment = (at: string | Date) => (typeof at === "string" ? new Date(at) : at);
const valid = (d: Date) => !Number.isNaN(d.getTime());

// The hour and minute of a moment on the local clock: "08:05", "23:46" / "08:05 AM", "11:46 PM".
export function formatClock(at: string | Date, lang: Lang): string {
  const d = asMoment(at);
  return valid(d) ? new Intl.DateTimeFormat(locale(lang), { hour: "2-digit", minute: "2-digit" }).format(d) : "";
}

// The local day of a moment, in a style above.
export function formatMomentDay(at: string | Date, lang: Lang, style: DateStyle): string {
  const d = asMoment(at);
  return valid(d) ? formatDate(todayIso(d), lang, style) : "";
}

// A moment as a numeric day and the clock: "25.12.2026 23:46" / "12/25/2026, 11:46 PM".
export function formatDateTime(at: string | Date, lang: Lang): string {
  const d = asMoment(at);
  if (!valid(d)) return typeof at === "string" ? at : "";
  return `${formatMomentDay(d, lang, "numeric")}${lang === "tr" ? " " : ", "}${formatClock(d, lang)}`;
}

// How long ago a moment was, within a week ("5 dakika önce" / "5 minutes ago"); older, its
// day with the year.
export function relativeTime(iso: string, lang: Lang, now = Date.now()): string {
  const at = new Date(iso).getTime();
  if (Number.isNaN(at)) return "";
  const seconds = (now - at) / 1000;
  if (seconds > 7 * 86400) return formatMomentDay(new Date(at), lang, "dayMonthYear");
  const rtf = new Intl.RelativeTimeFormat(locale(lang), { numeric: "auto" });
  if (seconds < 60) return rtf.format(0, "minute");
  if (seconds < 3600) return rtf.format(-Math.floor(seconds / 60), "minute");
  if (seconds < 86400) return rtf.format(-Math.floor(seconds / 3600), "hour");
  return rtf.format(-Math.floor(seconds / 86400), "day");
}
