// "/duty-schedules": the duty rosters in the shared list of dated versions.
import { useEffect } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { Routes } from "@/app/paths";
import { VersionListPage } from "@/components/validity/VersionListPage";
import {
  useCreateDutySchedule,
  useDeleteDutySchedule,
  useDutySchedules,
  useUpdateDutySchedule,
  type DutySchedule,
} from "@/lib/api/dutySchedules";

export default function DutySchedulesPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  // The editor's code is fetched while the list is read, not after the click.
  useEffect(() => {
    void import("./DutyScheduleDetailPage");
  }, []);
  const query = useDutySchedules();
  const mutations = { create: useCreateDutySchedule(), update: useUpdateDutySchedule(), remove: useDeleteDutySchedule() };
  return (
    <VersionListPage<DutySchedule>
      list="duty_schedules"
      nameFieldId="duty-schedule-name"
      kind="dutySchedule"
      historyKind="duty"
      entity="entityType.dutySchedule"
      title={t("nav.dutySchedules")}
      description={t("pages.dutySchedules.desc")}
      helpKey="dutySchedules"
      emptyText={t("pages.dutySchedules.empty")}
      deleteMessage={(r) => t("pages.dutySchedules.deleteMessage", { name: r.name })}
      query={query}
      mutations={mutations}
      onOpen={(r) => navigate(Routes.DUTY_SCHEDULE_DETAIL(r.id))}
    />
  );
}
