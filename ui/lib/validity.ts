// The validity dates of timetable versions and duty rosters as the interface sees them:
// the state of a row within its list, the order of the list, and the check of the two
// date fields before a save. Pure functions of dates written YYYY-MM-DD, which compare as
// text; the native side applies the same rules again (and the history rules besides).

export interface ValidityRow {
  id: number;
  effective_from: string | null;
  effective_to: string | null;
}

export type ValidityStateName = "draft" | "upcoming" | "current" | "past";

export interface ValidityState {
  state: ValidityStateName;
  from: string | null;
  shownTo: string | null;
}

export type ValidityField = "effective_from" | "effective_to";
export type ValidityCode = "INVALID" | "REQUIRED" | "ORDER" | "OVERLAP";

export interface ValidityError {
  field: ValidityField;
  code: ValidityCode;
}

const DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

// The calendar day before a date, counted in UTC so that no clock change moves it.
export function dayBefore(iso: string): string {
  const m = DATE.exec(iso);
  if (!m) return iso;
  const d = new Date(Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]) - 1));
  return d.toISOString().slice(0, 10);
}

// A dated row is in force from its start until its own end or the day before the next
// dated row starts, whichever comes first.
export function validityState(row: ValidityRow, list: readonly ValidityRow[], today: string): ValidityState {
  const from = row.effective_from;
  if (!from) return { state: "draft", from: null, shownTo: null };
  let next: string | null = null;
  for (const other of list) {
    if (other.id === row.id || !other.effective_from || other.effective_from <= from) continue;
    if (next === null || other.effective_from < next) next = other.effective_from;
  }
  let shownTo = row.effective_to;
  if (next !== null) {
    const cut = dayBefore(next);
    if (shownTo === null || cut < shownTo) shownTo = cut;
  }
  if (from > today) return { state: "upcoming", from, shownTo };
  if (shownTo !== null && shownTo < today) return { state: "past", from, shownTo };
  return { state: "current", from, shownTo };
}

const RANK: Record<ValidityStateName, number> = { current: 0, upcoming: 1, draft: 2, past: 3 };

// In force first, then what comes next (soonest first), the drafts, and the past (latest
// first); otherwise the newest row first.
export function sortByValidity<T extends ValidityRow>(list: readonly T[], today: string): T[] {
  const states = new Map(list.map((r) => [r.id, validityState(r, list, today)]));
  return [...list].sort((a, b) => {
    const sa = states.get(a.id)!;
    const sb = states.get(b.id)!;
    if (sa.state !== sb.state) return RANK[sa.state] - RANK[sb.state];
    const fa = sa.from ?? "";
    const fb = sb.from ?? "";
    if (sa.state === "upcoming" && fa !== fb) return fa < fb ? -1 : 1;
    if (sa.state === "past" && fa !== fb) return fa > fb ? -1 : 1;
    return b.id - a.id;
  });
}

// The check of the form's dates; an empty start with an empty end is a draft. `editingId`
// is the row being edited, which is left out of the comparison.
export function checkValidity(
  start: string,
  end: string,
  list: readonly ValidityRow[],
  editingId: number | null,
): ValidityError | null {
  // A typed text that is no day (the date field passes it on as typed).
  if (start !== "" && !DATE.test(start)) return { field: "effective_from", code: "INVALID" };
  if (end !== "" && !DATE.test(end)) return { field: "effective_to", code: "INVALID" };
  if (start === "") return end === "" ? null : { field: "effective_from", code: "REQUIRED" };
  if (end !== "" && end < start) return { field: "effective_to", code: "ORDER" };
  for (const other of list) {
    const os = other.effective_from;
    if (other.id === editingId || !os) continue;
    if (os === start) return { field: "effective_from", code: "OVERLAP" };
    if (os > start && end !== "" && end >= os) return { field: "effective_to", code: "OVERLAP" };
    if (os < start && other.effective_to && other.effective_to >= start) return { field: "effective_from", code: "OVERLAP" };
  }
  return null;
}
