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

// Why a row of the file is not offered.
export type SkipReason =
  | "nameMissing"
  | "nameTooLong"
  | "codeMissing"
  | "codeTooLong"
  | "hoursInvalid"
  | "patternMismatch"
  | "groupTooLong"
  | "clubTooLong"
  | "branchTooLong"
  | "exists"
  | "dupInFile";

export interface SkippedRow {
  // The row's number in the sheet, its header row being 1.
  line: number;
  name: string;
  reason: SkipReason;
}

export interface ImportScan<K extends ListKey = ListKey> {
  scanned: number;
  valid: RowsByList[K][];
  headersUnrecognized: boolean;
  // The sheet row of each valid row, in the same order.
  lines?: number[];
  // The rows refused by their own values, in file order.
  refused?: SkippedRow[];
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

const orNull = (text: string) => (text === "" ? null : text);

// The first fault of a text against its limits: missing, or longer than `max`.
function lengthFault(text: string, max: number, missing: SkipReason | null, tooLong: SkipReason): SkipReason | null {
  if (missing !== null && text === "") return missing;
  return [...text].length > max ? tooLong : null;
}

function checkRow(list: ListKey, cell: (key: string) => string): RowsByList[ListKey] | SkipReason {
  const name = cell("name");
  const nameFault = lengthFault(name, list === "classes" ? 12 : 50, "nameMissing", "nameTooLong");
  if (nameFault) return nameFault;
  if (list === "classes") return { name };
  const code = cell("code");
  const codeFault = lengthFault(code, 12, "codeMissing", "codeTooLong");
  if (codeFault) return codeFault;
  switch (list) {
    case "subjects": {
      const hours = weeklyHoursOf(cell("hds"));
      if (hours === null) return "hoursInvalid";
      const group = cell("group");
      const groupFault = lengthFault(group, 30, null, "groupTooLong");
      if (groupFault) return groupFault;
      const typed = cell("pattern");
      const pattern = typed === "" ? defaultPatternBlocks(hours) : parsePattern(typed);
      if (pattern.length === 0 || pattern.reduce((a, b) => a + b, 0) !== hours) return "patternMismatch";
      return { name, code, weekly_hours: hours, pattern, group_name: orNull(group), patternText: formatPattern(pattern) };
    }
    case "teachers": {
      const club = cell("club");
      const branch = cell("branch");
      const fault = lengthFault(club, 50, null, "clubTooLong") ?? lengthFault(branch, 50, null, "branchTooLong");
      if (fault) return fault;
      return { name, code, homeroomText: cell("homeroom"), social_club: orNull(club), branch: orNull(branch) };
    }
    default:
      return { name, code };
  }
}

export function scanSheet<K extends ListKey>(list: K, rows: readonly (readonly string[])[]): ImportScan<K> {
  const none = { scanned: 0, valid: [], headersUnrecognized: true };
  if (rows.length === 0) return none;
  const columns = matchHeaders(list, rows[0]);
  if (!columns) return none;
  let scanned = 0;
  const valid: RowsByList[K][] = [];
  const lines: number[] = [];
  const refused: SkippedRow[] = [];
  rows.slice(1).forEach((row, index) => {
    const cell = (key: string) => (columns[key] === undefined ? "" : (row[columns[key]] ?? "").trim());
    // Blank rows are passed over and not counted; for classes only the name is read.
    const read = Object.keys(columns).map(cell);
    if (read.every((c) => c === "")) return;
    scanned += 1;
    const checked = checkRow(list, cell);
    if (typeof checked === "string") refused.push({ line: index + 2, name: cell("name"), reason: checked });
    else {
      valid.push(checked as RowsByList[K]);
      lines.push(index + 2);
    }
  });
  return { scanned, valid, headersUnrecognized: false, lines, refused };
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
// `onSkip` hears of each valid row left out: by its index in `valid`, and whether the list
// has it already or an earlier row of the file does.
export function chooseCandidates<K extends ListKey>(
  list: K,
  valid: readonly RowsByList[K][],
  existing: ExistingLists,
  onSkip: (index: number, reason: "exists" | "dupInFile") => void = () => {},
): CandidatesByList[K][] {
  const out: CandidatesByList[K][] = [];
  let index = -1;
  // Whether a row's keys were in the list before the file; else an earlier row took them.
  const skip = (had: boolean) => onSkip(index, had ? "exists" : "dupInFile");
  switch (list) {
    case "subjects": {
      const names = keySet((existing.subjects ?? []).map((s) => s.name));
      const codes = keySet((existing.subjects ?? []).map((s) => s.code));
      const [listed, listedCodes] = [new Set(names), new Set(codes)];
      for (const row of valid as readonly SubjectRow[]) {
        index += 1;
        const [n, c] = [sameKey(row.name), sameKey(row.code)];
        if (names.has(n) || codes.has(c)) {
          skip(listed.has(n) || listedCodes.has(c));
          continue;
        }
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
      const listed = new Set(codes);
      for (const row of valid as readonly TeacherRow[]) {
        index += 1;
        const c = sameKey(row.code);
        if (codes.has(c)) {
          skip(listed.has(c));
          continue;
        }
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
      const listed = new Set(names);
      for (const row of valid as readonly ClassRow[]) {
        index += 1;
        const n = sameKey(row.name);
        if (names.has(n)) {
          skip(listed.has(n));
          continue;
        }
        names.add(n);
        out.push(row as CandidatesByList[K]);
      }
      return out;
    }
    default: {
      const have = (list === "classrooms" ? existing.classrooms : existing.duty_locations) ?? [];
      const names = keySet(have.map((r) => r.name));
      const codes = keySet(have.map((r) => r.code));
      const [listed, listedCodes] = [new Set(names), new Set(codes)];
      for (const row of valid as readonly NameCodeRow[]) {
        index += 1;
        const [n, c] = [sameKey(row.name), sameKey(row.code)];
        if (codes.has(c) || names.has(n)) {
          skip(listed.has(n) || listedCodes.has(c));
          continue;
        }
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
