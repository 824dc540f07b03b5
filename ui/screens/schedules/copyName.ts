// The name of a copy: the copied name with " (Kopya)", " (Kopya 2)", ... the first that no
// version has yet, cut before the tail so that it stays within the 100-character limit.
const NAME_MAX = 100;

export function copyName(name: string, existing: readonly string[], suffix: string): string {
  const taken = new Set(existing);
  const chars = [...name];
  const tail = (n: number) => (n === 1 ? ` (${suffix})` : ` (${suffix} ${n})`);
  for (let n = 1; n <= 99; n++) {
    const t = tail(n);
    const candidate = chars.slice(0, Math.max(1, NAME_MAX - [...t].length)).join("") + t;
    if (!taken.has(candidate)) return candidate;
  }
  return chars.slice(0, 90).join("") + tail(1);
}
