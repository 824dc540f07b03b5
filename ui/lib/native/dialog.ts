// Loaded on first use: the native save dialog.
import { invoke } from "../bridge";

export interface SaveOptions {
  defaultPath?: string;
  filters?: { name: string; extensions: string[] }[];
  title?: string;
}

// The chosen path, or null when the user cancelled.
export function save(options: SaveOptions = {}): Promise<string | null> {
  return invoke<string | null>("plugin:dialog|save", { options: Object.freeze({ ...options }) });
}
