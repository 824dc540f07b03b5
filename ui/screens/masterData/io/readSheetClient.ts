// The page's side of the spreadsheet reader: one worker per file, ended after its answer
// or after a time limit.
import type { SheetRead } from "./readLimits";

const READ_LIMIT_MS = 30_000;

export function readSheetInWorker(bytes: Uint8Array): Promise<SheetRead> {
  return new Promise((resolve) => {
    let worker: Worker;
    try {
      worker = new Worker(new URL("./readSheet.worker.ts", import.meta.url), { type: "module" });
    } catch {
      resolve({ kind: "unreadable" });
      return;
    }
    const done = (result: SheetRead) => {
      clearTimeout(timer);
      worker.terminate();
      resolve(result);
    };
    const timer = setTimeout(() => done({ kind: "unreadable" }), READ_LIMIT_MS);
    worker.onmessage = (e: MessageEvent<SheetRead>) => done(e.data);
    worker.onerror = () => done({ kind: "unreadable" });
    worker.postMessage(bytes, [bytes.buffer]);
  });
}
