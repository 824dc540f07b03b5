// A dialog or panel gives the focus back, when it closes, to what had it when it opened:
// the button, row or field that opened it, whether or not that is the layer's own trigger
// (the layer's library knows only its trigger, and otherwise leaves the focus on the page).
import { useLayoutEffect, useRef } from "react";

export function useReturnFocus(open: boolean): (event: Event) => void {
  const opener = useRef<HTMLElement | null>(null);
  // Before the layer moves the focus into itself, which it does after the layout is done.
  useLayoutEffect(() => {
    if (!open) return;
    const active = document.activeElement;
    opener.current = active instanceof HTMLElement && active !== document.body ? active : null;
  }, [open]);
  return (event) => {
    const el = opener.current;
    opener.current = null;
    if (!el?.isConnected) return;
    event.preventDefault();
    el.focus();
  };
}
