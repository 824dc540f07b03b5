// Loaded on first use: writing a file the user chose with the save dialog.
import { invoke } from "../bridge";

export function writeFile(path: string, data: Uint8Array, options: Record<string, unknown> = {}): Promise<void> {
  return invoke<void>("plugin:fs|write_file", data, {
    headers: { path: encodeURIComponent(path), options: JSON.stringify(options) },
  });
}
