// The mark of a duty whose teacher is absent: the desk and the staff-room board show it
// beside the duty, since nobody is assigned to the place in the teacher's stead.
import { useTranslation } from "react-i18next";
import type { DutyAbsence } from "./substitutionModel";

export function AbsentDutyMark({ absence }: { absence: DutyAbsence }) {
  const { t } = useTranslation();
  return (
    <span
      className="ml-1 inline-block rounded bg-red-100 px-1.5 py-0.5 text-xs font-medium text-red-800 dark:bg-red-950 dark:text-red-300"
      data-absent-duty={absence}
    >
      {t(`pages.substitutions.absentDuty.${absence}`)}
    </span>
  );
}
