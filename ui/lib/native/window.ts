// Loaded on first use: control of the current window.
import { invoke } from "../bridge";

export type WindowTheme = "light" | "dark" | null;

class CurrentWindow {
  constructor(readonly label: string) {}
  show(): Promise<void> {
    return invoke<void>("plugin:window|show", { label: this.label });
  }
  setTheme(theme: WindowTheme): Promise<void> {
    return invoke<void>("plugin:window|set_theme", { label: this.label, value: theme });
  }
}

const main = new CurrentWindow("main");
export function getCurrentWindow(): CurrentWindow {
  return main;
}
