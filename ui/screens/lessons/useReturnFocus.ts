// A dialog opened without its own trigger element gives the focus back, when it closes,
// to whatever had it when it opened.
import { useEffect } from "react";

export function useReturnFocus(open: boolean) {
  useEffect(() => {
    if (!open) return;
    const before = document.activeElement as HTMLElement | null;
    return () => {
      setTimeout(() => {
        if (before?.isConnected) before.focus();
      }, 0);
    };
  }, [open]);
}
