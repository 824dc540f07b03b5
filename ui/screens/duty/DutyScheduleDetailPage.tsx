// "/duty-schedules/:id": the roster editor of the roster named in the address.
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { Routes } from "@/app/paths";
import { MissingRecord, wellFormedId } from "@/components/MissingRecord";
import { DutyEditor } from "./DutyEditor";

export default function DutyScheduleDetailPage() {
  const { t } = useTranslation();
  const { id } = useParams();
  const rosterId = Number(id);
  // An address that can name no roster opens no editor: its reads would go without an id
  // and each fail with an error of its own beside the page that says the record is missing.
  if (!wellFormedId(rosterId))
    return <MissingRecord title={t("pages.dutyDetail.missingTitle")} list={Routes.DUTY_SCHEDULES} backLabel={t("pages.dutyDetail.backToList")} />;
  return <DutyEditor key={rosterId} rosterId={rosterId} />;
}
