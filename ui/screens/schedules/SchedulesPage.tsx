// "/schedules": the timetable versions, which one is in force, and their dates. A row
// opens its editor; the form beside the table creates, renames and re-dates; the row menu
// copies; a version with history is neither deleted nor has its start moved.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate } from "react-router";
import { MoreHorizontal } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { Routes } from "@/app/paths";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { FormCard } from "@/components/list/FormCard";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { useListForm } from "@/components/list/useListForm";
import { Button } from "@/components/ui/button";
import { Field, Input } from "@/components/ui/input";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import { HistoryLockDialog, type HistoryReason } from "@/components/validity/HistoryLockDialog";
import { ValidityBadge } from "@/components/validity/ValidityBadge";
import { ValidityFields } from "@/components/validity/ValidityFields";
import {
  useCreateSchedule,
  useDeleteSchedule,
  useSchedules,
  useUpdateSchedule,
  type Schedule,
  type ScheduleInput,
} from "@/lib/api/schedules";
import { currentLanguage } from "@/lib/i18n";
import { blankToNull, formatDate } from "@/lib/text";
import { useToday } from "@/lib/useToday";
import { checkValidity, sortByValidity, validityState } from "@/lib/validity";
import { CopyScheduleDialog } from "./CopyScheduleDialog";

const NAME_MAX = 100;

interface ScheduleForm {
  name: string;
  start: string;
  end: string;
}

const fromRow = (r: Schedule): ScheduleForm => ({ name: r.name, start: r.effective_from ?? "", end: r.effective_to ?? "" });

export default function SchedulesPage() {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const navigate = useNavigate();
  const today = useToday();
  // A version is opened from this list: its editor's code is fetched while the list is read,
  // not after the click.
  useEffect(() => {
    void import("./ScheduleDetailPage");
  }, []);
  const query = useSchedules();
  const rows = useMemo(() => query.data ?? [], [query.data]);
  const sorted = useMemo(() => sortByValidity(rows, today), [rows, today]);
  const defaultStart = rows.some((r) => r.effective_from) ? "" : today;
  const f = useListForm<Schedule, ScheduleForm, ScheduleInput>(
    "entityType.schedule",
    { name: "", start: defaultStart, end: "" },
    fromRow,
    { create: useCreateSchedule(), update: useUpdateSchedule(), remove: useDeleteSchedule() },
  );
  const [copying, setCopying] = useState<Schedule | null>(null);
  const [locked, setLocked] = useState<{ row: Schedule; reason: HistoryReason } | null>(null);

  // The new form's start follows the list until the user types one.
  const { editing, refill } = f;
  const untouchedStart = f.form.start === f.baseline.start;
  useEffect(() => {
    if (!editing && untouchedStart && f.form.start !== defaultStart) refill({ start: defaultStart });
  }, [defaultStart, editing, untouchedStart, f.form.start, refill]);

  const edited = f.editingId === null ? undefined : rows.find((r) => r.id === f.editingId);
  const hasHistory = edited?.has_history ?? false;
  const error = checkValidity(f.form.start, f.form.end, rows, f.editingId);
  const name = f.form.name.trim();
  const canSubmit = name !== "" && error === null && !f.busy;
  const submit = () => {
    f.save({ name, effective_from: blankToNull(f.form.start), effective_to: blankToNull(f.form.end) });
  };
  const day = (iso: string | null) => (iso ? formatDate(iso, lang, "dayMonthYear") : "—");

  const columns: Column<Schedule>[] = [
    { key: "name", header: t("common.name"), wrap: true, cell: (r) => r.name },
    {
      key: "status",
      header: t("common.validity.status"),
      cell: (r) => <ValidityBadge validity={validityState(r, rows, today)} hasHistory={r.has_history} />,
    },
    { key: "from", header: t("common.validity.from"), className: "hidden lg:table-cell", cell: (r) => day(r.effective_from) },
    {
      key: "to",
      header: t("common.validity.to"),
      className: "hidden lg:table-cell",
      cell: (r) => day(validityState(r, rows, today).shownTo),
    },
  ];

  const form = (
    <FormCard list="schedules" form={f} canSubmit={canSubmit} onSubmit={submit} addLabel={t("common.create")}>
      <Field id="schedule-name" label={t("common.name")} required>
        <Input
          id="schedule-name"
          limit={NAME_MAX}
          value={f.form.name}
          onChange={(e) => f.patch({ name: e.target.value })}
        />
      </Field>
      <ValidityFields
        kind="schedule"
        start={f.form.start}
        end={f.form.end}
        onChange={f.patch}
        error={error}
        hasHistory={hasHistory}
        storedStart={edited?.effective_from ?? null}
        isNew={!f.editing}
        today={today}
        onLockedStart={() => edited && setLocked({ row: edited, reason: "start" })}
      />
    </FormCard>
  );

  return (
    <div>
      <PageHeader title={t("nav.schedules")} description={t("pages.schedules.desc")} helpKey="schedules" />
      <ListFormLayout
        form={form}
        {...f.layoutProps}
        table={
          <EntityTable
            rows={sorted}
            columns={columns}
            rowId={(r) => r.id}
            rowLabel={(r) => r.name}
            searchText={(r) => r.name}
            {...f.tableProps}
            onSelect={(r) => navigate(Routes.SCHEDULE_DETAIL(r.id))}
            deleteMessage={(r) => t("pages.schedules.deleteMessage", { name: r.name })}
            deleteLocked={(r) => r.has_history}
            onDeleteLocked={(r) => setLocked({ row: r, reason: "delete" })}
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
            loading={query.isPending}
            emptyText={t("pages.schedules.empty")}
            searchPlaceholder={t("common.searchX", { name: t("entityType.schedule") })}
          />
        }
      />
      <CopyScheduleDialog source={copying} all={rows} onClose={() => setCopying(null)} />
      <HistoryLockDialog
        kind="schedule"
        reason={locked?.reason ?? "delete"}
        target={locked ? { id: locked.row.id, name: locked.row.name } : null}
        onClose={() => setLocked(null)}
      />
    </div>
  );
}
