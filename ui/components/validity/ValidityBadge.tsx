// The status of one dated version or roster: draft, in use, upcoming or past, with its
// dates where there is room, and a lock while history depends on it.
import { useTranslation } from "react-i18next";
import { Lock } from "lucide-react";
import { cn } from "@/components/ui/cn";
import { currentLanguage } from "@/lib/i18n";
import { formatDate } from "@/lib/dateText";
import type { ValidityState } from "@/lib/validity";

const LOOK: Record<ValidityState["state"], string> = {
  draft: "bg-transparent text-muted-foreground",
  current: "border-emerald-500/40 bg-emerald-500/15 text-emerald-700 dark:text-emerald-300",
  upcoming: "border-sky-500/40 bg-sky-500/15 text-sky-700 dark:text-sky-300",
  past: "bg-muted text-muted-foreground",
};

export function useValidityText(v: ValidityState, withDates: boolean): string {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const day = (iso: string | null) => (iso ? formatDate(iso, lang, "dayMonth") : "—");
  switch (v.state) {
    case "draft":
      return t("common.validity.draft");
    case "current":
      if (!withDates) return t("common.validity.inForce");
      return v.shownTo
        ? t("common.validity.currentRange", { from: day(v.from), to: day(v.shownTo) })
        : t("common.validity.currentSince", { date: day(v.from) });
    case "upcoming":
      return withDates ? t("common.validity.upcomingOn", { date: day(v.from) }) : t("common.validity.upcoming");
    case "past":
      return withDates ? t("common.validity.pastRange", { from: day(v.from), to: day(v.shownTo) }) : t("common.validity.past");
  }
}

export function ValidityBadge({
  validity,
  withDates = false,
  hasHistory = false,
}: {
  validity: ValidityState;
  withDates?: boolean;
  hasHistory?: boolean;
}) {
  const { t } = useTranslation();
  const text = useValidityText(validity, withDates);
  const locked = hasHistory && validity.state !== "draft";
  return (
    <span
      data-validity={validity.state}
      className={cn(
        "inline-flex items-center gap-1 rounded-md border px-1.5 py-0.5 text-xs font-medium whitespace-nowrap",
        LOOK[validity.state],
      )}
    >
      {locked && <Lock className="size-3" aria-label={t("common.validity.locked")} role="img" />}
      {text}
    </span>
  );
}
