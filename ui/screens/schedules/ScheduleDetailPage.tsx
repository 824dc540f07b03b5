// "/schedules/:id": the timetable editor of the version named in the address.
import { useTranslation } from "react-i18next";
import { useParams } from "react-router";
import { Routes } from "@/app/paths";
import { MissingRecord, wellFormedId } from "@/components/MissingRecord";
import { ScheduleEditor } from "./editor/ScheduleEditor";

export default function ScheduleDetailPage() {
  const { t } = useTranslation();
  const { id } = useParams();
  const scheduleId = Number(id);
  // An address that can name no version opens no editor: its reads would go without an id
  // and each fail with an error of its own beside the page that says the record is missing.
  if (!wellFormedId(scheduleId))
    return <MissingRecord title={t("pages.schedules.missingTitle")} list={Routes.SCHEDULES} backLabel={t("pages.schedules.backToList")} />;
  return <ScheduleEditor key={scheduleId} scheduleId={scheduleId} />;
}
