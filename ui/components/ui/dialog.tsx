// A centred modal dialog (Radix dialog) with a title, an optional description and a footer.
// A dialog with unsaved changes (`dirty`) asks before it closes, however it is closed
// (Escape, a click outside, its close or cancel button), and before the screen is left
// or the page reloaded while it is open. Closed, it gives the focus back to what opened it.
// It opens with the focus on its first field (on its first button when it has none), and a
// dialog with one main action (`onSubmit`) runs it on Enter in any of its fields.
import { Dialog as D } from "radix-ui";
import { useRef, type KeyboardEvent, type ReactElement, type ReactNode } from "react";
import { X } from "lucide-react";
import { LeaveGuard } from "../LeaveGuard";
import { useDiscardGuard } from "../UnsavedQuestion";
import { cn } from "./cn";
import { openOnFirstField } from "./focusFirstField";
import { sealedLayer } from "./layer";
import { useReturnFocus } from "./returnFocus";

// A button that closes the dialog it is in, through the dialog's own question.
export function DialogClose({ children }: { children: ReactElement }) {
  return <D.Close asChild>{children}</D.Close>;
}

// Enter in a field of the dialog itself: not on a button or link (which act on it), not in
// a text area (a new line), not once a field has used the key, and not from a layer opened
// over the dialog (a picker's list), whose keys reach here through React's tree.
function submitsOnEnter(e: KeyboardEvent<HTMLElement>): boolean {
  const target = e.target as HTMLElement;
  if (e.key !== "Enter" || e.defaultPrevented || e.shiftKey || e.ctrlKey || e.altKey || e.metaKey || e.nativeEvent.isComposing) return false;
  return e.currentTarget.contains(target) && !["BUTTON", "TEXTAREA", "A"].includes(target.tagName);
}

export function Dialog({
  open,
  onOpenChange,
  title,
  description,
  children,
  footer,
  className,
  closeLabel,
  dirty = false,
  onSubmit,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  title: string;
  description?: string;
  children: ReactNode;
  footer?: ReactNode;
  className?: string;
  closeLabel: string;
  dirty?: boolean;
  // The dialog's one main action, run on Enter in a field; it checks itself whether it can run.
  onSubmit?: () => void;
}) {
  const { guard, prompt } = useDiscardGuard(dirty);
  const returnFocus = useReturnFocus(open);
  const content = useRef<HTMLDivElement>(null);
  return (
    <D.Root open={open} onOpenChange={(next) => (next ? onOpenChange(true) : guard(() => onOpenChange(false)))}>
      <D.Portal>
        <D.Overlay className="fixed inset-0 z-50 bg-black/40" {...sealedLayer} />
        <D.Content
          {...sealedLayer}
          onCloseAutoFocus={returnFocus}
          ref={content}
          onOpenAutoFocus={openOnFirstField(content)}
          onKeyDown={
            onSubmit &&
            ((e) => {
              if (!submitsOnEnter(e)) return;
              e.preventDefault();
              onSubmit();
            })
          }
          className={cn(
            // Centred in the window and never reaching into the header's band, where the
            // notifications show (noticeArea.ts).
            "fixed top-1/2 left-1/2 z-50 flex max-h-[calc(100vh-2*var(--notice-band))] w-[min(42rem,calc(100vw-2rem))] -translate-x-1/2 -translate-y-1/2 flex-col",
            "rounded-xl border bg-background shadow-xl outline-none",
            className,
          )}
        >
          <div className="flex items-start justify-between gap-3 border-b px-5 py-4">
            <div className="min-w-0">
              <D.Title className="text-base font-semibold">{title}</D.Title>
              {description ? (
                <D.Description className="mt-1 text-sm text-muted-foreground">{description}</D.Description>
              ) : (
                <D.Description className="sr-only">{title}</D.Description>
              )}
            </div>
            <D.Close className="rounded-md p-1 text-muted-foreground hover:bg-accent" aria-label={closeLabel}>
              <X className="size-4" aria-hidden />
            </D.Close>
          </div>
          <div className="min-h-0 flex-1 overflow-y-auto px-5 py-4">{children}</div>
          {footer && <div className="flex flex-wrap items-center justify-end gap-2 border-t px-5 py-3">{footer}</div>}
        </D.Content>
      </D.Portal>
      {dirty && open && <LeaveGuard when />}
      {dirty && prompt}
    </D.Root>
  );
}
