// The start-up screen: shows the window at once, covers everything while the first screen
// draws beneath it, fades from 2.6 s and goes when its fade has ended, which is at 3 s where
// the fade is drawn in time. It never waits for data. Its end follows the fade itself, not a
// clock of its own: on a busy machine two timers fall due in one turn, and the screen would
// vanish without ever being drawn fading.
import { useEffect, useRef, useState, type TransitionEvent } from "react";
import { useTranslation } from "react-i18next";
import { loadWindowModule } from "@/lib/native";

export const SPLASH_FADE_MS = 2600;
// The fade's length, so that a fade drawn in time ends at 3 s.
export const SPLASH_FADE_LENGTH_MS = 400;

export function Splash() {
  const { t } = useTranslation();
  const [phase, setPhase] = useState<"shown" | "fading" | "gone">("shown");
  const screen = useRef<HTMLDivElement>(null);

  useEffect(() => {
    loadWindowModule()
      .then((m) => m.getCurrentWindow().show())
      .catch((error) => console.log("[splash] window.show() başarısız", error));
    const fade = setTimeout(() => {
      // A screen whose style was never worked out (no frame drawn yet on a busy machine)
      // would turn transparent without a transition, and no end would come: reading its
      // style first makes the fade start from the opaque screen.
      if (screen.current) void getComputedStyle(screen.current).opacity;
      setPhase("fading");
    }, SPLASH_FADE_MS);
    return () => clearTimeout(fade);
  }, []);

  const faded = (e: TransitionEvent<HTMLDivElement>) => {
    if (e.target === e.currentTarget && e.propertyName === "opacity") setPhase("gone");
  };

  if (phase === "gone") return null;
  return (
    <div
      ref={screen}
      data-testid="splash"
      aria-busy="true"
      className="fixed inset-0 z-[100] flex flex-col items-center justify-center gap-4 bg-background transition-opacity"
      style={{ opacity: phase === "fading" ? 0 : 1, transitionDuration: `${SPLASH_FADE_LENGTH_MS}ms` }}
      onTransitionEnd={faded}
      onTransitionCancel={faded}
    >
      <img src="/logo.svg" alt={t("common.appName")} className="invert-on-dark size-24 rounded-2xl" />
      <h1 className="text-2xl font-semibold tracking-tight">{t("splash.welcome")}</h1>
      <p className="text-sm text-muted-foreground">{t("splash.tagline")}</p>
      <div className="h-1.5 w-56 overflow-hidden rounded-full bg-muted" role="progressbar">
        <div className="h-full w-1/3 animate-splash-progress rounded-full bg-primary" />
      </div>
      <p className="text-xs text-muted-foreground">{t("splash.loading")}</p>
    </div>
  );
}
