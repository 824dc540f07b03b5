// Clock times as this program writes them: "HH:MM" on a 24-hour clock.
const TIME_PATTERN = /^([01]\d|2[0-3]):[0-5]\d$/;

export function isTime(text: string): boolean {
  return TIME_PATTERN.test(text);
}

// An unambiguous short form ("830", "8:30", "0830", "8.30") written out in full; anything
// else stays as it is, to be refused where it is checked.
export function normaliseTime(text: string): string {
  const t = text.trim();
  const m = /^(\d{1,2})[:.]?(\d{2})$/.exec(t);
  if (!m) return t;
  const full = `${m[1].padStart(2, "0")}:${m[2]}`;
  return isTime(full) ? full : t;
}
