// Loaded on first use: the application's version.
import { invoke } from "../bridge";

export function getVersion(): Promise<string> {
  return invoke<string>("plugin:app|version");
}
