// Asks before unsaved changes are thrown away: on a move to another screen of the
// interface (a dialog with stay and leave) and on a reload or close of the page (the
// browser's own question).
import { useEffect } from "react";
import { useBlocker } from "react-router";
import { UnsavedQuestion } from "./UnsavedQuestion";

export function LeaveGuard({ when }: { when: boolean }) {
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
    <UnsavedQuestion open={blocked} leaving onStay={() => blocked && blocker.reset()} onDiscard={() => blocked && blocker.proceed()} />
  );
}
