// After a save a form starts again at its first field: its save button turns disabled as
// nothing is left to save, and a disabled button drops the focus to the page body.
export function focusFirstField(form: HTMLElement | null | undefined) {
  form?.querySelector<HTMLElement>("input, select, textarea")?.focus();
}
