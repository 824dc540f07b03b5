// The one question asked before unsaved changes are thrown away, whether the screen is
// left or a dialog or form is closed: stay keeps them, discard goes on.
import { useCallback, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";

export function UnsavedQuestion({
  open,
  leaving,
  onStay,
  onDiscard,
}: {
  open: boolean;
  // Leaving the screen, or closing what holds the changes.
  leaving: boolean;
  onStay(): void;
  onDiscard(): void;
}) {
  const { t } = useTranslation();
  return (
    <Dialog
      open={open}
      onOpenChange={(o) => !o && onStay()}
      title={t("common.unsaved.title")}
      description={t(leaving ? "common.unsaved.body" : "common.unsaved.closeBody")}
      closeLabel={t("common.close")}
      className="w-[min(28rem,calc(100vw-2rem))]"
      footer={
        <>
          <Button variant="outline" data-track="leave.stay" onClick={onStay}>
            {t("common.unsaved.stay")}
          </Button>
          <Button variant="destructive" data-track="leave.discard" onClick={onDiscard}>
            {t(leaving ? "common.unsaved.leave" : "common.unsaved.discard")}
          </Button>
        </>
      }
    >
      {null}
    </Dialog>
  );
}

// Runs an action that would drop unsaved changes only after the question, when there
// are changes; `prompt` is the question to render.
export function useDiscardGuard(dirty: boolean) {
  const [pending, setPending] = useState<(() => void) | null>(null);
  const guard = useCallback(
    (action: () => void) => {
      if (dirty) setPending(() => action);
      else action();
    },
    [dirty],
  );
  const prompt = (
    <UnsavedQuestion
      open={pending !== null}
      leaving={false}
      onStay={() => setPending(null)}
      onDiscard={() => {
        const action = pending;
        setPending(null);
        action?.();
      }}
    />
  );
  return { guard, prompt };
}
