// What a new absence sent in two parts left behind when its second part was refused: which
// days were stored (today's with its periods), which were not and why, and that a retry
// sends only the days not stored.
import { useTranslation } from "react-i18next";
import type { TeacherAbsence } from "@/lib/api/substitutions";
import { errorText } from "@/lib/command";
import { currentLanguage } from "@/lib/i18n";
import { datesBetween } from "@/lib/schoolDays";
import { runsOf } from "./absenceParts";
import { shortDay } from "@/lib/dateText";
import { absencePeriodsText } from "./substitutionModel";

export interface PartlyStoredAbsence {
  teacher: number;
  rows: TeacherAbsence[];
  refused: { days: string[]; error: unknown };
}

// The days the stored rows take.
export const storedDays = (p: PartlyStoredAbsence) => new Set(p.rows.flatMap((r) => datesBetween(r.start_date, r.end_date)));

export function PartlyStored({ partly, code }: { partly: PartlyStoredAbsence; code: string }) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const run = ([first, last]: [string, string]) => (first === last ? shortDay(first, lang) : `${shortDay(first, lang)} – ${shortDay(last, lang)}`);
  const stored = partly.rows.map((r) => {
    const days = run([r.start_date, r.end_date]);
    if (r.from_period === null || r.to_period === null) return days;
    return `${days} · ${absencePeriodsText(t, r.from_period, r.to_period)}`;
  });
  return (
    <div className="space-y-1 rounded-md bg-amber-100 px-3 py-2 text-xs text-amber-950" role="status" data-partly-stored>
      <p data-stored-part>{t("pages.substitutions.partStored", { code, days: stored.join("; ") })}</p>
      <p data-refused-part>
        {t("pages.substitutions.partRefused", { days: runsOf(partly.refused.days).map(run).join(", "), reason: errorText(partly.refused.error) })}
      </p>
      <p>{t("pages.substitutions.partRetry")}</p>
    </div>
  );
}
