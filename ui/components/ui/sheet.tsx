// A panel over a dimmed page (Radix dialog): from the left for the navigation, from the
// bottom for a list screen's form in a narrow window.
import { Dialog } from "radix-ui";
import { useRef, type ReactNode } from "react";
import { X } from "lucide-react";
import { cn } from "./cn";
import { openOnFirstField } from "./focusFirstField";
import { sealedLayer } from "./layer";
import { useReturnFocus } from "./returnFocus";

const SIDES = {
  left: "top-0 bottom-0 left-0 flex flex-col border-r bg-sidebar shadow-lg",
  bottom: "inset-x-0 bottom-0 max-h-[85vh] overflow-y-auto rounded-t-xl border-t bg-background p-3 shadow-xl",
};

export function Sheet({
  open,
  onOpenChange,
  title,
  children,
  className,
  side = "left",
  closeLabel,
  opensOnField = false,
}: {
  open: boolean;
  onOpenChange: (open: boolean) => void;
  title: string;
  children: ReactNode;
  className?: string;
  side?: "left" | "bottom";
  // With a label, a close button in the top-right corner.
  closeLabel?: string;
  // A sheet that holds a form opens on its first field, as a dialog does.
  opensOnField?: boolean;
}) {
  const returnFocus = useReturnFocus(open);
  const content = useRef<HTMLDivElement>(null);
  return (
    <Dialog.Root open={open} onOpenChange={onOpenChange}>
      <Dialog.Portal>
        <Dialog.Overlay className="fixed inset-0 z-50 bg-black/40" {...sealedLayer} />
        <Dialog.Content
          {...sealedLayer}
          onCloseAutoFocus={returnFocus}
          ref={content}
          onOpenAutoFocus={opensOnField ? openOnFirstField(content) : undefined}
          className={cn("fixed z-50", SIDES[side], closeLabel && side === "bottom" && "pt-11", className)}
          aria-describedby={undefined}
          data-sheet={side}
        >
          <Dialog.Title className="sr-only">{title}</Dialog.Title>
          {closeLabel && (
            <Dialog.Close
              className="absolute top-2 right-2 z-10 rounded-md p-1.5 text-muted-foreground hover:bg-accent"
              aria-label={closeLabel}
            >
              <X className="size-4" aria-hidden />
            </Dialog.Close>
          )}
          {children}
        </Dialog.Content>
      </Dialog.Portal>
    </Dialog.Root>
  );
}
