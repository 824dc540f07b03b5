// The strip along the bottom of the window that holds the notifications: while one shows,
// the page ends above it, and dialogs, panels, menus, floating buttons and the card stack
// keep out of it, so a notification never lies over a control, whatever the window's size
// or scroll. With no notification up the strip takes no room.
export const NOTICE_STRIP_PX = 64;

// Floating layers (menus, popovers, tooltips) turn or shift before they reach the strip.
export const clearOfNotices = { bottom: NOTICE_STRIP_PX + 8 } as const;

function setVar(name: string, px: number) {
  document.documentElement.style.setProperty(name, `${px}px`);
}

// The strip is held while the notification area has a notification in it, to the end of
// its leaving animation. Returns the stop of the watch.
export function followNotices(area: HTMLElement | null): () => void {
  setVar("--notice-strip", 0);
  if (!area) return () => {};
  const update = () => setVar("--notice-strip", area.querySelector("[data-sonner-toast]") ? NOTICE_STRIP_PX : 0);
  const watch = new MutationObserver(update);
  watch.observe(area, { childList: true, subtree: true });
  update();
  return () => watch.disconnect();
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
