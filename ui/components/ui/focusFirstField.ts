// After a save a form starts again at its first field: its save button turns disabled as
// nothing is left to save, and a disabled button drops the focus to the page body. A dialog
// opens on its first field the same way. A field that cannot take the focus (hidden, like a
// file input behind its button) is passed over. Answers whether a field took the focus.
const FIELDS = "input:not([type=hidden]):not([disabled]), select:not([disabled]), textarea:not([disabled])";

export function focusFirstField(form: HTMLElement | null | undefined): boolean {
  for (const field of form?.querySelectorAll<HTMLElement>(FIELDS) ?? []) {
    field.focus();
    if (document.activeElement === field) return true;
  }
  return false;
}

// A layer's opening (Radix's auto focus) on its first field in place of the first thing that
// takes the focus, its close button; a field that has taken the focus itself (autoFocus)
// keeps it, and a layer without a field is left to Radix.
export function openOnFirstField(layer: { current: HTMLElement | null }) {
  return (e: Event) => {
    if (focusFirstField(layer.current)) e.preventDefault();
  };
}
