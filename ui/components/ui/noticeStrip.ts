// The strip along the bottom of the window that holds the notifications and nothing else:
// the page ends above it, and dialogs, panels, menus and floating buttons keep out of it,
// so a notification never lies over a control, whatever the window's size or scroll.
export const NOTICE_STRIP_PX = 64;

// Floating layers (menus, popovers, tooltips) turn or shift before they reach the strip.
export const clearOfNotices = { bottom: NOTICE_STRIP_PX + 8 } as const;

export function reserveNoticeStrip() {
  document.documentElement.style.setProperty("--notice-strip", `${NOTICE_STRIP_PX}px`);
}
