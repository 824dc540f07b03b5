// The limits of a spreadsheet import and the reader's answer; apart from the reader so that
// the page does not load the spreadsheet library to know them.
export const MAX_FILE_BYTES = 10 * 1024 * 1024;
export const MAX_UNPACKED_BYTES = 100 * 1024 * 1024;
export const MAX_DATA_ROWS = 10_000;
export const MAX_COLUMNS = 64;

export type SheetRead =
  | { kind: "rows"; rows: string[][] }
  | { kind: "unreadable" }
  | { kind: "tooLarge" }
  | { kind: "noSheet" };
