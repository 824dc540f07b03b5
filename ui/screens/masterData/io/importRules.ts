// What an import takes from a sheet: the header row is matched to the list's columns, each
// data row is checked, and the rows that are not yet in the list become candidates.
// Everything here works on the cell texts of the first sheet (row 0 is the header).
import { defaultPatternBlocks, formatPattern, parsePattern, weeklyHoursOf } from "@/lib/pattern";
import { sameKey } from "@/lib/sorting";
import { lowerTr } from "@/lib/text";
import { LISTS, type ListColumnSpec, type ListKey } from "./listDescriptors";

export interface SubjectRow {
  name: string;
  code: string;
  weekly_hours: number;
  pattern: number[];
  group_name: string | null;
  patternText: string;
}
export interface TeacherRow {
  name: string;
  code: string;
  homeroomText: string;
  social_club: string | null;
  branch: string | null;
}
export interface ClassRow {
  name: string;
}
export interface NameCodeRow {
  name: string;
  code: string;
}

export interface RowsByList {
  subjects: SubjectRow;
  teachers: TeacherRow;
  classes: ClassRow;
  classrooms: NameCodeRow;
  duty_locations: NameCodeRow;
}

export interface ImportScan<K extends ListKey = ListKey> {
  scanned: number;
  valid: RowsByList[K][];
  headersUnrecognized: boolean;
}

// Which sheet column (0-based) each list column reads; null when required ones are missing.
export function matchHeaders(list: ListKey, header: readonly string[]): Record<string, number> | null {
  const columns = LISTS[list].columns;
  const found: Record<string, number> = {};
  const texts = header.map((h) => lowerTr(h.trim()));
  const accepts = (c: ListColumnSpec, text: string) => c.accepted.includes(text);
  texts.forEach((text, index) => {
    if (text === "") return;
    if (list === "subjects" || list === "teachers") {
      const column = columns.find((c) => found[c.key] === undefined && accepts(c, text));
      if (column) found[column.key] = index;
    } else if (list === "classes") {
      if (found.name === undefined && accepts(columns[0], text)) found.name = index;
    } else {
      const [name, code] = columns;
      if (found.name === undefined && accepts(name, text)) found.name = index;
      else if (found.code === undefined && accepts(code, text)) found.code = index;
    }
  });
  return columns.every((c) => !c.required || found[c.key] !== undefined) ? found : null;
}

const within = (text: string, min: number, max: number) => [...text].length >= min && [...text].length <= max;
const orNull = (text: string) => (text === "" ? null : text);

function checkRow(list: ListKey, cell: (key: string) => string): RowsByList[ListKey] | null {
  const name = cell("name");
  switch (list) {
    case "subjects": {
      const code = cell("code");
      const hours = weeklyHoursOf(cell("hds"));
      const group = cell("group");
      if (!within(name, 1, 50) || !within(code, 1, 12) || hours === null || !within(group, 0, 30)) return null;
      const typed = cell("pattern");
      const pattern = typed === "" ? defaultPatternBlocks(hours) : parsePattern(typed);
      if (pattern.length === 0 || pattern.reduce((a, b) => a + b, 0) !== hours) return null;
      return { name, code, weekly_hours: hours, pattern, group_name: orNull(group), patternText: formatPattern(pattern) };
    }
    case "teachers": {
      const code = cell("code");
      const club = cell("club");
      const branch = cell("branch");
      if (!within(name, 1, 50) || !within(code, 1, 12) || !within(club, 0, 50) || !within(branch, 0, 50)) return null;
      return { name, code, homeroomText: cell("homeroom"), social_club: orNull(club), branch: orNull(branch) };
    }
    case "classes":
      return within(name, 1, 12) ? { name } : null;
    default: {
      const code = cell("code");
      return within(name, 1, 50) && within(code, 1, 12) ? { name, code } : null;
    }
  }
}

export function scanSheet<K extends ListKey>(list: K, rows: readonly (readonly string[])[]): ImportScan<K> {
  const none = { scanned: 0, valid: [], headersUnrecognized: true };
  if (rows.length === 0) return none;
  const columns = matchHeaders(list, rows[0]);
  if (!columns) return none;
  let scanned = 0;
  const valid: RowsByList[K][] = [];
  for (const row of rows.slice(1)) {
    const cell = (key: string) => (columns[key] === undefined ? "" : (row[columns[key]] ?? "").trim());
    // Blank rows are passed over and not counted; for classes only the name is read.
    const read = Object.keys(columns).map(cell);
    if (read.every((c) => c === "")) continue;
    scanned += 1;
    const checked = checkRow(list, cell);
    if (checked) valid.push(checked as RowsByList[K]);
  }
  return { scanned, valid, headersUnrecognized: false };
}

// ---- candidates ------------------------------------------------------------------------

export type ClearedReason = "unmatched" | "taken" | "dupInFile";

export interface TeacherCandidate extends TeacherRow {
  homeroom_class_id: number | null;
  cleared: ClearedReason | null;
}

export interface CandidatesByList {
  subjects: SubjectRow;
  teachers: TeacherCandidate;
  classes: ClassRow;
  classrooms: NameCodeRow;
  duty_locations: NameCodeRow;
}

// What the list on screen holds, as far as the choice needs it.
export interface ExistingLists {
  subjects?: readonly { name: string; code: string }[];
  teachers?: readonly { code: string; homeroom_class_id: number | null }[];
  classes?: readonly { id: number; name: string }[];
  classrooms?: readonly { name: string; code: string }[];
  duty_locations?: readonly { name: string; code: string }[];
}

function keySet(values: readonly string[]): Set<string> {
  return new Set(values.map(sameKey));
}

// In file order, the first row winning; an earlier kept row counts as existing.
export function chooseCandidates<K extends ListKey>(
  list: K,
  valid: readonly RowsByList[K][],
  existing: ExistingLists,
): CandidatesByList[K][] {
  const out: CandidatesByList[K][] = [];
  switch (list) {
    case "subjects": {
      const names = keySet((existing.subjects ?? []).map((s) => s.name));
      const codes = keySet((existing.subjects ?? []).map((s) => s.code));
      for (const row of valid as readonly SubjectRow[]) {
        const [n, c] = [sameKey(row.name), sameKey(row.code)];
        if (names.has(n) || codes.has(c)) continue;
        names.add(n);
        codes.add(c);
        out.push(row as CandidatesByList[K]);
      }
      return out;
    }
    case "teachers": {
      const codes = keySet((existing.teachers ?? []).map((t) => t.code));
      const classByName = new Map<string, number>();
      for (const c of existing.classes ?? []) if (!classByName.has(sameKey(c.name))) classByName.set(sameKey(c.name), c.id);
      const takenBefore = new Set((existing.teachers ?? []).map((t) => t.homeroom_class_id).filter((id) => id !== null));
      const takenInFile = new Set<number>();
      for (const row of valid as readonly TeacherRow[]) {
        const c = sameKey(row.code);
        if (codes.has(c)) continue;
        codes.add(c);
        let homeroom: number | null = null;
        let cleared: ClearedReason | null = null;
        if (row.homeroomText !== "") {
          const id = classByName.get(sameKey(row.homeroomText));
          if (id === undefined) cleared = "unmatched";
          else if (takenBefore.has(id)) cleared = "taken";
          else if (takenInFile.has(id)) cleared = "dupInFile";
          else {
            homeroom = id;
            takenInFile.add(id);
          }
        }
        out.push({ ...row, homeroom_class_id: homeroom, cleared } as CandidatesByList[K]);
      }
      return out;
    }
    case "classes": {
      const names = keySet((existing.classes ?? []).map((c) => c.name));
      for (const row of valid as readonly ClassRow[]) {
        const n = sameKey(row.name);
        if (names.has(n)) continue;
        names.add(n);
        out.push(row as CandidatesByList[K]);
      }
      return out;
    }
    default: {
      const have = (list === "classrooms" ? existing.classrooms : existing.duty_locations) ?? [];
      const names = keySet(have.map((r) => r.name));
      const codes = keySet(have.map((r) => r.code));
      for (const row of valid as readonly NameCodeRow[]) {
        const [n, c] = [sameKey(row.name), sameKey(row.code)];
        if (codes.has(c) || names.has(n)) continue;
        codes.add(c);
        names.add(n);
        out.push(row as CandidatesByList[K]);
      }
      return out;
    }
  }
}

// The key under which a candidate is ticked.
export function selectionKey(list: ListKey, row: { name: string; code?: string }): string {
  if (list === "classes") return row.name;
  if (list === "subjects" || list === "teachers") return row.code ?? "";
  return sameKey(row.code ?? "");
}
