// A confirmation anchored at its trigger: confirm closes it, then runs the action.
import { useState, type ReactElement, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Popover, PopoverContent, PopoverTrigger } from "@/components/ui/popover";

export function ConfirmPopover({
  children,
  onConfirm,
  title,
  message,
  detail,
  confirmLabel,
  cancelLabel,
  destructive = true,
}: {
  children: ReactElement;
  onConfirm(): void;
  title?: string;
  message?: string;
  // Shown under the message, only while the question is open.
  detail?: ReactNode;
  confirmLabel?: string;
  cancelLabel?: string;
  destructive?: boolean;
}) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>{children}</PopoverTrigger>
      <PopoverContent side="bottom" align="end">
        <div role="alertdialog" aria-label={title ?? t("common.areYouSure")} className="space-y-3">
          <p className="text-sm font-medium">{title ?? t("common.areYouSure")}</p>
          {message && <p className="text-sm text-muted-foreground">{message}</p>}
          {detail}
          <div className="flex justify-end gap-2">
            <Button variant="outline" size="sm" onClick={() => setOpen(false)}>
              {cancelLabel ?? t("common.cancel")}
            </Button>
            <Button
              variant={destructive ? "destructive" : "default"}
              size="sm"
              onClick={() => {
                setOpen(false);
                onConfirm();
              }}
            >
              {confirmLabel ?? t("common.delete")}
            </Button>
          </div>
        </div>
      </PopoverContent>
    </Popover>
  );
}
