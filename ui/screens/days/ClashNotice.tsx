// Said before an absence is changed or deleted when some of its teacher's choices as
// substitute would come back beside another lesson he was given at the same hour
// meanwhile: those lessons stay waiting for a new substitute instead.
import { useTranslation } from "react-i18next";
import { useClashingChoices } from "@/lib/api/substitutions";

export function ClashNotice({ count }: { count: number }) {
  const { t } = useTranslation();
  return (
    <p className="rounded-md bg-amber-100 px-3 py-2 text-xs text-amber-950" data-clash-warning>
      {t("pages.substitutions.clashingChoices", { count })}
    </p>
  );
}

// For the deletion of the absence; asked while it is shown.
export function DeletionClashNotice({ absenceId }: { absenceId: number }) {
  const clashing = useClashingChoices(absenceId, null, true);
  const count = clashing.data ?? 0;
  return count > 0 ? <ClashNotice count={count} /> : null;
}
