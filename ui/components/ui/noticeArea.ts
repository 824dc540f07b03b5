// The notifications show in the header bar's own free room at its right, between the
// sidebar button and the header's buttons, so the page never makes room for them and a
// notification never lies over a control. Dialogs, panels and floating layers keep out of
// the header's band at all times, so nothing moves when a notification comes or goes.
export const NOTICE_BAND_PX = 48;

// Floating layers (menus, popovers, tooltips) turn or shift before they reach the band.
export const clearOfNotices = { top: NOTICE_BAND_PX } as const;

function setVar(name: string, px: number) {
  document.documentElement.style.setProperty(name, `${px}px`);
}

// The free room of a header: its right end is the left edge of the header's buttons at its
// end, its left end the right edge of its first part (the shell's sidebar button, the print
// page's title). Followed as the window or the buttons change size; with no header the area
// keeps its default place at the top right (index.css). Returns the stop of the watch.
export function followHeaderRoom(header: HTMLElement | null, end: HTMLElement | null): () => void {
  const start = header?.firstElementChild;
  if (!header || !start || !end) return () => {};
  const root = document.documentElement.style;
  const update = () => {
    const left = start.getBoundingClientRect().right + 8;
    const right = end.getBoundingClientRect().left - 8;
    setVar("--notice-right", Math.max(8, window.innerWidth - right));
    setVar("--notice-width", Math.max(0, Math.min(576, right - left)));
  };
  // The buttons at the right change width as they change (a name for "sign in"); where
  // sizes cannot be watched (a page without layout), the window's resizing is enough.
  const watch = typeof ResizeObserver === "function" ? new ResizeObserver(update) : null;
  for (const el of [header, start, end]) watch?.observe(el);
  window.addEventListener("resize", update);
  update();
  return () => {
    watch?.disconnect();
    window.removeEventListener("resize", update);
    root.removeProperty("--notice-right");
    root.removeProperty("--notice-width");
  };
}

// The room the card stack of a wide window takes from the foot of the content: its own
// height and its gap to the window's edge while it shows a card, none otherwise (and in a
// narrow window, where the stack is a strip below the content).
export function followCardStack(stack: HTMLElement | null): () => void {
  setVar("--card-stack", 0);
  if (!stack) return () => {};
  const update = () => setVar("--card-stack", stack.offsetHeight > 0 ? stack.offsetHeight + 24 : 0);
  const watch = new ResizeObserver(update);
  watch.observe(stack);
  update();
  return () => {
    watch.disconnect();
    setVar("--card-stack", 0);
  };
}
