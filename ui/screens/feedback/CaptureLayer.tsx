// The full-window layer of a screenshot: drag a rectangle of at least 16 x 16 pixels; the
// region is captured and added to the draft, and the panel comes back.
import { useEffect, useRef, useState, type PointerEvent } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { Loader2 } from "lucide-react";
import { useFeedbackUi } from "@/app/shellUi";
import { useSidebar } from "@/components/ui/sidebar";
import { captureRegion, MIN_REGION, type Region } from "./capture";

function clamp(v: number, max: number) {
  return Math.max(0, Math.min(max, v));
}

export function CaptureLayer() {
  const { t } = useTranslation();
  const ui = useFeedbackUi();
  const { narrow } = useSidebar();
  const [start, setStart] = useState<{ x: number; y: number } | null>(null);
  const [rect, setRect] = useState<Region | null>(null);
  const [working, setWorking] = useState(false);
  const workingRef = useRef(false);

  useEffect(() => {
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !workingRef.current) ui.setCapturing(false);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [ui]);

  const point = (e: PointerEvent) => ({ x: clamp(e.clientX, window.innerWidth), y: clamp(e.clientY, window.innerHeight) });
  const down = (e: PointerEvent<HTMLDivElement>) => {
    if (working || e.button !== 0 || (e.target as HTMLElement).closest("[data-capture-bar]")) return;
    e.currentTarget.setPointerCapture(e.pointerId);
    const p = point(e);
    setStart(p);
    setRect({ x: p.x, y: p.y, width: 0, height: 0 });
  };
  const move = (e: PointerEvent) => {
    if (!start || working) return;
    const p = point(e);
    setRect({ x: Math.min(start.x, p.x), y: Math.min(start.y, p.y), width: Math.abs(p.x - start.x), height: Math.abs(p.y - start.y) });
  };
  const up = async () => {
    if (!start || !rect || working) return;
    setStart(null);
    if (rect.width < MIN_REGION || rect.height < MIN_REGION) {
      setRect(null);
      return;
    }
    setWorking(true);
    workingRef.current = true;
    try {
      ui.addShot(await captureRegion(rect));
    } catch (error) {
      console.error("[feedback] ekran görüntüsü alınamadı", error);
      toast.error(t("feedback.capture.failed"));
    } finally {
      workingRef.current = false;
      ui.setCapturing(false);
    }
  };

  const big = rect && rect.width >= MIN_REGION && rect.height >= MIN_REGION;
  return (
    <div
      data-feedback-ui
      data-capture-layer
      className="fixed inset-0 z-[90] cursor-crosshair select-none"
      style={{ background: rect ? undefined : "rgba(0,0,0,0.4)" }}
      onPointerDown={down}
      onPointerMove={move}
      onPointerUp={() => void up()}
    >
      {rect && (
        <div
          data-capture-rect
          className="absolute border-2 border-white"
          style={{ left: rect.x, top: rect.y, width: rect.width, height: rect.height, boxShadow: "0 0 0 9999px rgba(0,0,0,0.4)" }}
        >
          {big && (
            <span className="absolute top-full left-0 mt-1 rounded bg-black/70 px-1 text-xs text-white tabular-nums">
              {Math.round(rect.width)} × {Math.round(rect.height)}
            </span>
          )}
        </div>
      )}
      <div
        data-capture-bar
        className="absolute top-3 left-1/2 flex -translate-x-1/2 items-center gap-3 rounded-lg bg-background px-3 py-2 text-sm shadow"
      >
        {working ? (
          <span className="inline-flex items-center gap-2">
            <Loader2 className="size-4 animate-spin" aria-hidden />
            {t("feedback.capture.working")}
          </span>
        ) : (
          <>
            <span>{t("feedback.capture.hint")}</span>
            {!narrow && <span className="text-muted-foreground">{t("feedback.capture.esc")}</span>}
            <button
              type="button"
              className="rounded border px-2 py-0.5"
              data-track="feedback.capture_cancel"
              onClick={() => ui.setCapturing(false)}
            >
              {t("feedback.capture.cancel")}
            </button>
          </>
        )}
      </div>
    </div>
  );
}
