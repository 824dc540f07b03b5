// Where the notifications start: at the top right, but below the header bar and below the
// current screen's page header, so that a notification never lies over an action (and,
// kept up while hovered, never holds one hidden). The page header reports its edge here.
import { useEffect, useSyncExternalStore, type RefObject } from "react";

const GAP = 8;
// The header bar's height until a page header reports.
const HEADER_BAR = 40;

let top = HEADER_BAR + GAP;
const listeners = new Set<() => void>();

function publish(next: number) {
  if (next === top) return;
  top = next;
  for (const l of listeners) l();
}

function subscribe(listener: () => void) {
  listeners.add(listener);
  return () => {
    listeners.delete(listener);
  };
}

export function useNotificationTop(): number {
  return useSyncExternalStore(subscribe, () => top);
}

// Follows the page header's lower edge as it wraps, the window resizes or the screen
// scrolls; never higher than the header bar.
export function useReportPageHeader(ref: RefObject<HTMLElement | null>) {
  useEffect(() => {
    const el = ref.current;
    if (!el) return;
    const measure = () => {
      const bar = document.querySelector("header")?.getBoundingClientRect().bottom ?? HEADER_BAR;
      publish(Math.round(Math.max(bar, el.getBoundingClientRect().bottom)) + GAP);
    };
    measure();
    const resized = new ResizeObserver(measure);
    resized.observe(el);
    window.addEventListener("resize", measure);
    document.addEventListener("scroll", measure, { capture: true, passive: true });
    return () => {
      resized.disconnect();
      window.removeEventListener("resize", measure);
      document.removeEventListener("scroll", measure, { capture: true });
      publish(HEADER_BAR + GAP);
    };
  }, [ref]);
}
