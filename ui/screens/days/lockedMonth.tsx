// A day the lock of its month's timesheet covers: the timesheet keeps the month as it was
// stored, so what the desk changes there would no longer reach it and the two would
// disagree. The desk says so on such a day, and asks before an absence or a choice is
// changed there; elsewhere `ask` runs the change at once.
import { createContext, useCallback, useContext, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { usePuantajLocks, type PuantajLockInfo } from "@/lib/api/puantaj";
import { formatDate } from "@/lib/dateText";
import { currentLanguage } from "@/lib/i18n";

export function lockCovering(locks: readonly PuantajLockInfo[], date: string): PuantajLockInfo | null {
  return locks.find((l) => l.month === date.slice(0, 7) && date <= l.locked_through) ?? null;
}

type Ask = (change: () => void) => void;
const AskContext = createContext<Ask>((change) => change());

// What a control that changes an absence or a choice calls with its change.
export const useAskOnLockedDay = () => useContext(AskContext);

export function LockedDayGuard({ date, children }: { date: string; children: ReactNode }) {
  const { t, i18n } = useTranslation();
  const lock = lockCovering(usePuantajLocks().data ?? [], date);
  const [pending, setPending] = useState<(() => void) | null>(null);
  const ask = useCallback<Ask>((change) => (lock ? setPending(() => change) : change()), [lock]);
  const month = lock ? formatDate(lock.month, currentLanguage(i18n), "monthYear") : "";
  const go = () => {
    const change = pending;
    setPending(null);
    change?.();
  };
  return (
    <AskContext.Provider value={ask}>
      {children}
      <Dialog
        open={pending !== null}
        onOpenChange={(open) => !open && setPending(null)}
        title={t("pages.substitutions.lockedAskTitle")}
        closeLabel={t("common.close")}
        footer={
          <>
            <Button variant="outline" onClick={() => setPending(null)}>
              {t("common.cancel")}
            </Button>
            <Button onClick={go} data-locked-go>
              {t("pages.substitutions.lockedAskGo")}
            </Button>
          </>
        }
      >
        <p className="text-sm" data-locked-ask>
          {t("pages.substitutions.lockedMonth", { month })}
        </p>
      </Dialog>
    </AskContext.Provider>
  );
}

// The desk's word on such a day; nothing elsewhere.
export function LockedDayNote({ date }: { date: string }) {
  const { t, i18n } = useTranslation();
  const lock = lockCovering(usePuantajLocks().data ?? [], date);
  if (!lock) return null;
  return (
    <p className="rounded-md bg-amber-100 px-3 py-2 text-sm text-amber-950" data-banner="timesheet-locked">
      {t("pages.substitutions.lockedMonth", { month: formatDate(lock.month, currentLanguage(i18n), "monthYear") })}
    </p>
  );
}
