// "/schedules": the timetable versions in the shared list of dated versions; the row menu
// copies a version.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { MoreHorizontal } from "lucide-react";
import { Routes } from "@/app/paths";
import { Button } from "@/components/ui/button";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import { VersionListPage } from "@/components/validity/VersionListPage";
import { useCreateSchedule, useDeleteSchedule, useSchedules, useUpdateSchedule, type Schedule } from "@/lib/api/schedules";
import { CopyScheduleDialog } from "./CopyScheduleDialog";

export default function SchedulesPage() {
  const { t } = useTranslation();
  const navigate = useNavigate();
  // A version is opened from this list: its editor's code is fetched while the list is read,
  // not after the click.
  useEffect(() => {
    void import("./ScheduleDetailPage");
  }, []);
  const query = useSchedules();
  const mutations = { create: useCreateSchedule(), update: useUpdateSchedule(), remove: useDeleteSchedule() };
  const [copying, setCopying] = useState<Schedule | null>(null);

  return (
    <>
      <VersionListPage<Schedule>
        list="schedules"
        nameFieldId="schedule-name"
        kind="schedule"
        historyKind="schedule"
        entity="entityType.schedule"
        title={t("nav.schedules")}
        description={t("pages.schedules.desc")}
        helpKey="schedules"
        emptyText={t("pages.schedules.empty")}
        deleteMessage={(r) => t("pages.schedules.deleteMessage", { name: r.name })}
        query={query}
        mutations={mutations}
        onOpen={(r) => navigate(Routes.SCHEDULE_DETAIL(r.id))}
        rowMenu={(r) => (
          <Menu>
            <MenuTrigger asChild>
              <Button variant="ghost" size="icon" aria-label={t("pages.schedules.rowMenu")} data-track="schedules.row_menu">
                <MoreHorizontal className="size-4" aria-hidden />
              </Button>
            </MenuTrigger>
            <MenuContent>
              <MenuItem track="schedules.copy" onSelect={() => setCopying(r)}>
                {t("pages.schedules.copyAction")}
              </MenuItem>
            </MenuContent>
          </Menu>
        )}
      />
      <CopyScheduleDialog source={copying} all={query.data ?? []} onClose={() => setCopying(null)} />
    </>
  );
}
