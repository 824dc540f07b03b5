// The page's side of the spreadsheet reader: one worker per file, ended after its answer
// or after a time limit. Where no worker can be started (or its script does not load),
// the same reader runs on the page, with the same limits.
import type { SheetRead } from "./readLimits";

const READ_LIMIT_MS = 30_000;

async function readOnPage(bytes: Uint8Array): Promise<SheetRead> {
  const { readFirstSheet } = await import("./readSheet");
  return readFirstSheet(bytes);
}

export function readSheetInWorker(bytes: Uint8Array): Promise<SheetRead> {
  return new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL("./readSheet.worker.ts", import.meta.url), { type: "module" });
    } catch {
      resolve(readOnPage(bytes));
      return;
    }
    let settled = false;
    const done = (result: SheetRead | Promise<SheetRead>) => {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      worker.terminate();
      resolve(result);
    };
    const timer = setTimeout(() => done({ kind: "unreadable" }), READ_LIMIT_MS);
    worker.onmessage = (e: MessageEvent<SheetRead>) => done(e.data);
    // The reader answers every failure of a file itself; an error here is the worker's own.
    worker.onerror = (e) => {
      e.preventDefault();
      done(readOnPage(bytes));
    };
    // A copy goes to the worker, so that the page still has the bytes if it must read them.
    worker.postMessage(bytes.slice());
  });
}
