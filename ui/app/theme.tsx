// The theme: "light", "dark" or "system" (the default), kept under "theme" and applied as
// the class "light" or "dark" on the root element with the matching colour scheme.
import { createContext, useCallback, useContext, useEffect, useMemo, useState, type ReactNode } from "react";
import { loadWindowModule } from "@/lib/native";
import { prefs, type Theme } from "@/lib/prefs";

const DARK_QUERY = "(prefers-color-scheme: dark)";

function systemIsDark(): boolean {
  return typeof window !== "undefined" && !!window.matchMedia && window.matchMedia(DARK_QUERY).matches;
}

export function applyTheme(theme: Theme, dark: boolean = systemIsDark()): "light" | "dark" {
  const effective = theme === "system" ? (dark ? "dark" : "light") : theme;
  const root = document.documentElement;
  root.classList.remove("light", "dark");
  root.classList.add(effective);
  root.style.colorScheme = effective;
  return effective;
}

interface ThemeState {
  theme: Theme;
  effective: "light" | "dark";
  setTheme(theme: Theme): void;
}

const ThemeContext = createContext<ThemeState | null>(null);

export function useTheme(): ThemeState {
  const v = useContext(ThemeContext);
  if (!v) throw new Error("useTheme must be used inside ThemeProvider");
  return v;
}

export function ThemeProvider({ children }: { children: ReactNode }) {
  const [theme, setThemeState] = useState<Theme>(() => prefs.theme.read());
  const [systemDark, setSystemDark] = useState(systemIsDark);

  useEffect(() => {
    if (!window.matchMedia) return;
    const mq = window.matchMedia(DARK_QUERY);
    const on = () => setSystemDark(mq.matches);
    mq.addEventListener("change", on);
    return () => mq.removeEventListener("change", on);
  }, []);

  // Another window of the same origin changed the choice.
  useEffect(() => {
    const on = (e: StorageEvent) => {
      if (e.key === prefs.theme.key) setThemeState(prefs.theme.read());
    };
    window.addEventListener("storage", on);
    return () => window.removeEventListener("storage", on);
  }, []);

  const effective = theme === "system" ? (systemDark ? "dark" : "light") : theme;
  useEffect(() => {
    applyTheme(theme, systemDark);
  }, [theme, systemDark]);

  const setTheme = useCallback((next: Theme) => {
    prefs.theme.write(next);
    setThemeState(next);
  }, []);

  const value = useMemo(() => ({ theme, effective, setTheme }), [theme, effective, setTheme]);
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}

// Keeps the native window's own theme (title bar) with the choice; "system" lets the
// window follow the desktop. Best effort.
export function WindowThemeFollower() {
  const { theme } = useTheme();
  useEffect(() => {
    loadWindowModule()
      .then((m) => m.getCurrentWindow().setTheme(theme === "system" ? null : theme))
      .catch(() => {});
  }, [theme]);
  return null;
}
