// A list of dated versions (timetables or duty rosters): which one is in force, and their
// dates. A row opens its editor; the form beside the table creates, renames and re-dates;
// a version with history is neither deleted nor has its start moved.
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import type { UseMutationResult, UseQueryResult } from "@tanstack/react-query";
import { PageHeader } from "@/app/PageHeader";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { FormCard, type EntityWord } from "@/components/list/FormCard";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { useListForm } from "@/components/list/useListForm";
import { Field, Input } from "@/components/ui/input";
import { HistoryLockDialog, type HistoryKind, type HistoryReason } from "@/components/validity/HistoryLockDialog";
import { ValidityBadge } from "@/components/validity/ValidityBadge";
import { ValidityFields, type ValidityKind } from "@/components/validity/ValidityFields";
import type { ScheduleInput } from "@/lib/api/schedules";
import { currentLanguage } from "@/lib/i18n";
import { formatDate } from "@/lib/dateText";
import { blankToNull } from "@/lib/text";
import { useToday } from "@/lib/useToday";
import { checkValidity, sortByValidity, validityState } from "@/lib/validity";

const NAME_MAX = 100;

export interface VersionRow {
  id: number;
  name: string;
  effective_from: string | null;
  effective_to: string | null;
  has_history: boolean;
}

interface VersionForm {
  name: string;
  start: string;
  end: string;
}

const fromRow = (r: VersionRow): VersionForm => ({ name: r.name, start: r.effective_from ?? "", end: r.effective_to ?? "" });

export interface VersionListConfig<Row extends VersionRow> {
  // The list's word in usage events and element ids.
  list: string;
  nameFieldId: string;
  kind: ValidityKind;
  historyKind: HistoryKind;
  entity: EntityWord;
  title: string;
  description: string;
  helpKey: string;
  emptyText: string;
  deleteMessage(row: Row): string;
  query: UseQueryResult<Row[]>;
  mutations: {
    create: UseMutationResult<unknown, unknown, ScheduleInput>;
    update: UseMutationResult<unknown, unknown, { id: number; input: ScheduleInput }>;
    remove: UseMutationResult<unknown, unknown, number>;
  };
  onOpen(row: Row): void;
  rowMenu?(row: Row, all: Row[]): ReactNode;
}

export function VersionListPage<Row extends VersionRow>(config: VersionListConfig<Row>) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const today = useToday();
  const rows = useMemo(() => config.query.data ?? [], [config.query.data]);
  const sorted = useMemo(() => sortByValidity(rows, today), [rows, today]);
  const defaultStart = rows.some((r) => r.effective_from) ? "" : today;
  const f = useListForm<Row, VersionForm, ScheduleInput>(config.entity, { name: "", start: defaultStart, end: "" }, fromRow, config.mutations);
  const [locked, setLocked] = useState<{ row: Row; reason: HistoryReason } | null>(null);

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

  const columns: Column<Row>[] = [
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

  const nameId = config.nameFieldId;
  const form = (
    <FormCard list={config.list} form={f} canSubmit={canSubmit} onSubmit={submit} addLabel={t("common.create")}>
      <Field id={nameId} label={t("common.name")} required>
        <Input id={nameId} limit={NAME_MAX} value={f.form.name} onChange={(e) => f.patch({ name: e.target.value })} />
      </Field>
      <ValidityFields
        kind={config.kind}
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
      <PageHeader title={config.title} description={config.description} helpKey={config.helpKey} />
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
            onSelect={config.onOpen}
            deleteMessage={config.deleteMessage}
            deleteLocked={(r) => r.has_history}
            onDeleteLocked={(r) => setLocked({ row: r, reason: "delete" })}
            rowMenu={config.rowMenu ? (r) => config.rowMenu!(r, rows) : undefined}
            loading={config.query.isPending}
            emptyText={config.emptyText}
            searchPlaceholder={t("common.searchX", { name: t(config.entity) })}
          />
        }
      />
      <HistoryLockDialog
        kind={config.historyKind}
        reason={locked?.reason ?? "delete"}
        target={locked ? { id: locked.row.id, name: locked.row.name } : null}
        onClose={() => setLocked(null)}
      />
    </div>
  );
}
