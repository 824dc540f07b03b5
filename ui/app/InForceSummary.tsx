// The foot of the sidebar: which timetable and which duty roster are in force today.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { AlertTriangle } from "lucide-react";
import { Popover, PopoverContent, PopoverTrigger } from "@/components/ui/popover";
import { useSidebar } from "@/components/ui/sidebar";
import { cn } from "@/components/ui/cn";
import { useDutySchedules } from "@/lib/api/dutySchedules";
import { useInForce, useSchedules, type ValidityRef } from "@/lib/api/schedules";
import { currentLanguage } from "@/lib/i18n";
import { formatDate } from "@/lib/dateText";
import { useToday } from "@/lib/useToday";
import { Routes } from "./paths";

function Section({
  title,
  current,
  detail,
  list,
  warn,
  onFollow,
}: {
  title: string;
  current: ValidityRef | null;
  detail: (id: number) => string;
  list: string;
  warn: boolean;
  onFollow(): void;
}) {
  const { t, i18n } = useTranslation();
  return (
    <div className="space-y-1">
      <div className="text-xs font-medium text-muted-foreground">{title}</div>
      {current ? (
        <div className="text-sm">
          <Link to={detail(current.id)} onClick={onFollow} className="font-medium hover:underline">
            {current.name}
          </Link>
          {current.effective_from && (
            <span className="ml-1 text-muted-foreground">
              {t("common.validity.sinceShort", {
                date: formatDate(current.effective_from, currentLanguage(i18n), "numeric"),
              })}
            </span>
          )}
        </div>
      ) : (
        <Link to={list} onClick={onFollow} className={cn("text-sm hover:underline", warn && "text-warning")}>
          {t("common.validity.noneShort")}
        </Link>
      )}
    </div>
  );
}

export function InForceSummary() {
  const { t } = useTranslation();
  const { closeSheet } = useSidebar();
  const [open, setOpen] = useState(false);
  const today = useToday();
  const inForce = useInForce(today);
  const schedules = useSchedules();
  const duty = useDutySchedules();

  if (!inForce.isSuccess || !schedules.isSuccess) return null;
  const { schedule, duty_schedule } = inForce.data;
  const nothing = schedules.data.length === 0 && (duty.data?.length ?? 0) === 0;
  if (nothing && !schedule && !duty_schedule) return null;

  const follow = () => {
    setOpen(false);
    closeSheet();
  };
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          data-track="sidebar.in_force"
          aria-label={t("common.validity.inForce")}
          className="w-full rounded-md px-2 py-1.5 text-left text-xs hover:bg-sidebar-accent"
        >
          <div className="mb-0.5 font-medium text-muted-foreground">{t("common.validity.inForce")}</div>
          <div className="truncate" title={schedule ? schedule.name : t("common.validity.inForceNoneScheduleFull")}>
            {schedule ? (
              schedule.name
            ) : (
              <span className="inline-flex items-center gap-1 text-warning">
                <AlertTriangle className="size-3" aria-hidden />
                {t("common.validity.inForceNoneSchedule")}
              </span>
            )}
          </div>
          <div
            className={cn("truncate", !duty_schedule && "text-muted-foreground")}
            title={duty_schedule ? duty_schedule.name : t("common.validity.inForceNoneDutyFull")}
          >
            {duty_schedule ? duty_schedule.name : t("common.validity.inForceNoneDuty")}
          </div>
        </button>
      </PopoverTrigger>
      <PopoverContent side="right" align="end" className="space-y-3">
        <Section
          title={t("common.validity.inForceSchedule")}
          current={schedule}
          detail={(id) => Routes.SCHEDULE_DETAIL(id)}
          list={Routes.SCHEDULES}
          warn
          onFollow={follow}
        />
        <Section
          title={t("common.validity.inForceDuty")}
          current={duty_schedule}
          detail={(id) => Routes.DUTY_SCHEDULE_DETAIL(id)}
          list={Routes.DUTY_SCHEDULES}
          warn={false}
          onFollow={follow}
        />
      </PopoverContent>
    </Popover>
  );
}
