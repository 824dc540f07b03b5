// The start-up screen: shows the window at once, covers everything while the first screen
// draws beneath it, fades from 2.6 s and is gone at 3 s. It never waits for data.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { loadWindowModule } from "@/lib/native";

export const SPLASH_FADE_MS = 2600;
export const SPLASH_GONE_MS = 3000;

export function Splash() {
  const { t } = useTranslation();
  const [phase, setPhase] = useState<"shown" | "fading" | "gone">("shown");

  useEffect(() => {
    loadWindowModule()
      .then((m) => m.getCurrentWindow().show())
      .catch((error) => console.log("[splash] window.show() başarısız", error));
    const fade = setTimeout(() => setPhase("fading"), SPLASH_FADE_MS);
    const gone = setTimeout(() => setPhase("gone"), SPLASH_GONE_MS);
    return () => {
      clearTimeout(fade);
      clearTimeout(gone);
    };
  }, []);

  if (phase === "gone") return null;
  return (
    <div
      data-testid="splash"
      aria-busy="true"
      className="fixed inset-0 z-[100] flex flex-col items-center justify-center gap-4 bg-background transition-opacity duration-500"
      style={{ opacity: phase === "fading" ? 0 : 1 }}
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
