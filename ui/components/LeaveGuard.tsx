// Asks before unsaved changes are thrown away: on a move to another screen of the
// interface (a dialog with stay and leave) and on a reload or close of the page (the
// browser's own question).
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { useBlocker } from "react-router";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";

export function LeaveGuard({ when }: { when: boolean }) {
  const { t } = useTranslation();
  // Only a change of screen counts; the query or the hash of the same screen may change.
  const blocker = useBlocker(({ currentLocation, nextLocation }) => when && currentLocation.pathname !== nextLocation.pathname);

  useEffect(() => {
    if (!when) return;
    const ask = (e: BeforeUnloadEvent) => {
      e.preventDefault();
      e.returnValue = "";
    };
    window.addEventListener("beforeunload", ask);
    return () => window.removeEventListener("beforeunload", ask);
  }, [when]);

  // Changes saved (or undone) while the question is open: nothing is left to lose.
  useEffect(() => {
    if (!when && blocker.state === "blocked") blocker.proceed();
  }, [when, blocker]);

  const blocked = blocker.state === "blocked";
  return (
    <Dialog
      open={blocked}
      onOpenChange={(open) => !open && blocked && blocker.reset()}
      title={t("common.unsaved.title")}
      description={t("common.unsaved.body")}
      closeLabel={t("common.close")}
      className="w-[min(28rem,calc(100vw-2rem))]"
      footer={
        <>
          <Button variant="outline" data-track="leave.stay" onClick={() => blocked && blocker.reset()}>
            {t("common.unsaved.stay")}
          </Button>
          <Button variant="destructive" data-track="leave.discard" onClick={() => blocked && blocker.proceed()}>
            {t("common.unsaved.leave")}
          </Button>
        </>
      }
    >
      {null}
    </Dialog>
  );
}
