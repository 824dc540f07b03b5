// Day blocks of a subject or lesson: "2+2+1" is two double hours and a single one. Forms
// keep the texts as typed and convert them only when sending.

export const MAX_WEEKLY_HOURS = 700;
const MAX_BLOCKS = 7;
const MAX_OPTIONS = 128;

// Blanks, commas and "+" separate the blocks; anything that is not a positive integer is
// dropped without a word, so "2, 2 + 1" gives [2, 2, 1].
export function parsePattern(text: string): number[] {
  return text
    .split(/[\s,+]+/)
    .map((p) => p.trim())
    .filter((p) => p !== "")
    .map(Number)
    .filter((n) => Number.isInteger(n) && n > 0);
}

export function formatPattern(blocks: readonly number[]): string {
  return blocks.join("+");
}

// The weekly hours typed in a form, or null when they are not a whole number from 1 to 700.
export function weeklyHoursOf(text: string | number): number | null {
  if (typeof text === "string" && text.trim() === "") return null;
  const n = Number(text);
  return Number.isInteger(n) && n >= 1 && n <= MAX_WEEKLY_HOURS ? n : null;
}

export function isValidPattern(text: string, hours: number | null): boolean {
  if (hours === null) return false;
  const blocks = parsePattern(text);
  return blocks.length > 0 && blocks.reduce((a, b) => a + b, 0) === hours;
}

// Double hours with one single for an odd count; when that makes more than seven blocks,
// seven blocks as equal as possible, the larger ones first.
export function defaultPatternBlocks(hours: number | null): number[] {
  if (hours === null || weeklyHoursOf(hours) === null) return [];
  const blocks: number[] = Array(Math.floor(hours / 2)).fill(2);
  if (hours % 2 === 1) blocks.push(1);
  if (blocks.length <= MAX_BLOCKS) return blocks;
  const base = Math.floor(hours / MAX_BLOCKS);
  const extra = hours % MAX_BLOCKS;
  return Array.from({ length: MAX_BLOCKS }, (_, i) => base + (i < extra ? 1 : 0));
}

export function defaultPattern(hours: number | null): string {
  return formatPattern(defaultPatternBlocks(hours));
}

const optionCache = new Map<number, string[]>();

// Every way of writing the hours as at most seven non-increasing blocks, depth first with
// the larger block first; at most 128 of them.
export function patternOptions(hours: number | null): string[] {
  if (hours === null || weeklyHoursOf(hours) === null) return [];
  const cached = optionCache.get(hours);
  if (cached) return cached;
  const out: string[] = [];
  const prefix: number[] = [];
  const walk = (left: number, max: number): boolean => {
    if (left === 0) {
      out.push(formatPattern(prefix));
      return out.length < MAX_OPTIONS;
    }
    if (prefix.length === MAX_BLOCKS) return true;
    for (let b = Math.min(left, max); b >= 1; b--) {
      // The rest must still fit into the blocks that are left.
      if (b * (MAX_BLOCKS - prefix.length) < left) break;
      prefix.push(b);
      const more = walk(left - b, b);
      prefix.pop();
      if (!more) return false;
    }
    return true;
  };
  walk(hours, hours);
  optionCache.set(hours, out);
  return out;
}

// The options of a select: the current pattern first when it is valid but not among them.
export function patternChoices(current: string, hours: number | null): string[] {
  const options = patternOptions(hours);
  if (!isValidPattern(current, hours)) return options;
  const formatted = formatPattern(parsePattern(current));
  return options.includes(formatted) ? options : [formatted, ...options];
}
