// A browser page that cannot reach the program (no token, or a refused one) shows one
// sentence that says why and what to do, instead of a shell whose screens would look as if
// the school had no data.
import { useSyncExternalStore, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { canReachProgram, onAccessChange } from "@/lib/bridge";

export function AccessGate({ children }: { children: ReactNode }) {
  const { t } = useTranslation();
  const reachable = useSyncExternalStore(onAccessChange, canReachProgram);
  if (reachable) return children;
  return (
    <main className="flex min-h-screen items-center justify-center bg-background p-6">
      <p role="alert" data-access="refused" className="max-w-lg text-center text-base">
        {t("access.openPrintedAddress")}
      </p>
    </main>
  );
}
