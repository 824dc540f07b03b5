// Name order of the interface: Turkish collation with digit runs by value, ignoring case
// and accents (so 9-A comes before 10-A, and ç after c).
import { compareTr, lowerTr } from "./text";

export function compareNames(a: string, b: string): number {
  return compareTr(a.trim(), b.trim());
}

export function sortByName<T>(rows: readonly T[], name: (row: T) => string): T[] {
  return [...rows].sort((a, b) => compareNames(name(a), name(b)));
}

// By a field that may be empty: empty ones last, the others like names, ties by the name.
export function sortByField<T>(
  rows: readonly T[],
  field: (row: T) => string | null | undefined,
  name: (row: T) => string,
): T[] {
  return [...rows].sort((a, b) => {
    const fa = (field(a) ?? "").trim();
    const fb = (field(b) ?? "").trim();
    if (fa === "" && fb !== "") return 1;
    if (fb === "" && fa !== "") return -1;
    return (fa === "" ? 0 : compareNames(fa, fb)) || compareNames(name(a), name(b));
  });
}

// The distinct non-empty trimmed values, in name order.
export function distinctSorted(values: readonly (string | null | undefined)[]): string[] {
  const seen = new Set<string>();
  for (const v of values) {
    const t = (v ?? "").trim();
    if (t !== "") seen.add(t);
  }
  return [...seen].sort(compareNames);
}

// The key under which two texts count as the same name or code: trimmed, Turkish lower case.
export function sameKey(text: string): string {
  return lowerTr(text.trim());
}
