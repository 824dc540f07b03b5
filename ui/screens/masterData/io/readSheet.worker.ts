// Reads a spreadsheet off the page's thread, so that a slow or hostile file never freezes
// the screen; the page may end this worker at any time.
import { readFirstSheet } from "./readSheet";

self.onmessage = async (e: MessageEvent<Uint8Array>) => {
  const result = await readFirstSheet(e.data);
  self.postMessage(result);
};
