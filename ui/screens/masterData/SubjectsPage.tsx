// "/subjects": the school's subjects with their weekly hours and day blocks.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { PageHeader } from "@/app/PageHeader";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { FormCard } from "@/components/list/FormCard";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { OrderDialog } from "@/components/list/OrderDialog";
import { useListForm } from "@/components/list/useListForm";
import { Badge, Field, Input, Select } from "@/components/ui/input";
import {
  useCreateSubject,
  useCreateSubjectsBulk,
  useDeleteSubject,
  useSubjects,
  useUpdateSubject,
  type Subject,
} from "@/lib/api/subjects";
import { defaultPattern, formatPattern, isValidPattern, parsePattern, patternChoices, weeklyHoursOf } from "@/lib/pattern";
import { sortByField } from "@/lib/sorting";
import { blankToNull } from "@/lib/text";
import { DefaultSubjectsDialog } from "./DefaultSubjectsDialog";
import { exportRows } from "./io/exportList";
import { ExcelMenu } from "./io/ExcelMenu";
import type { ImportSetup } from "./io/ImportDialog";

interface SubjectForm {
  name: string;
  code: string;
  weekly_hours: string;
  pattern: string;
  group_name: string;
}

const EMPTY: SubjectForm = { name: "", code: "", weekly_hours: "", pattern: "", group_name: "" };

const fromRow = (s: Subject): SubjectForm => ({
  name: s.name,
  code: s.code,
  weekly_hours: String(s.weekly_hours),
  pattern: formatPattern(s.pattern),
  group_name: s.group_name ?? "",
});

export default function SubjectsPage() {
  const { t } = useTranslation();
  const subjects = useSubjects();
  const rows = useMemo(() => subjects.data ?? [], [subjects.data]);
  const f = useListForm("entityType.subject", EMPTY, fromRow, {
    create: useCreateSubject(),
    update: useUpdateSubject(),
    remove: useDeleteSubject(),
  });
  const bulk = useCreateSubjectsBulk();

  const hours = weeklyHoursOf(f.form.weekly_hours);
  const patternOk = isValidPattern(f.form.pattern, hours);
  const choices = patternChoices(f.form.pattern, hours);
  const canSubmit = f.form.name.trim() !== "" && f.form.code.trim() !== "" && patternOk && !f.busy;

  const submit = () => {
    if (hours === null) return;
    f.save({
      name: f.form.name.trim(),
      code: f.form.code.trim(),
      weekly_hours: hours,
      pattern: parsePattern(f.form.pattern),
      group_name: blankToNull(f.form.group_name),
    });
  };

  const columns: Column<Subject>[] = [
    { key: "name", header: t("common.name"), cell: (s) => s.name },
    { key: "code", header: t("common.shortName"), cell: (s) => <Badge>{s.code}</Badge> },
    { key: "hours", header: t("pages.subjects.hoursShort"), className: "text-center", cell: (s) => s.weekly_hours },
    { key: "pattern", header: t("pages.subjects.pattern"), className: "hidden md:table-cell", cell: (s) => formatPattern(s.pattern) },
  ];

  const importSetup: ImportSetup<"subjects"> = {
    list: "subjects",
    existing: useMemo(() => ({ subjects: rows }), [rows]),
    columns: [
      { header: t("common.name"), isName: true, cell: (r) => r.name },
      { header: t("common.shortName"), cell: (r) => <Badge>{r.code}</Badge> },
      { header: t("common.hds"), cell: (r) => r.weekly_hours },
      { header: t("pages.subjects.pattern"), cell: (r) => r.patternText },
      { header: t("pages.subjects.groupLabel"), cell: (r) => r.group_name ?? "—" },
    ],
    submit: (chosen) =>
      bulk.mutateAsync(
        chosen.map((r) => ({ name: r.name, code: r.code, weekly_hours: r.weekly_hours, pattern: r.pattern, group_name: r.group_name })),
      ),
    pending: bulk.isPending,
  };

  const form = (
    <FormCard list="subjects" form={f} canSubmit={canSubmit} onSubmit={submit}>
      <Field id="s-name" label={t("common.name")} required>
        <Input id="s-name" limit={50} value={f.form.name} onChange={(e) => f.patch({ name: e.target.value })} />
      </Field>
      <Field id="s-code" label={t("common.shortName")} hint={t("pages.subjects.codeHint")} required>
        <Input id="s-code" limit={12} value={f.form.code} onChange={(e) => f.patch({ code: e.target.value })} />
      </Field>
      <Field id="s-weekly" label={t("pages.subjects.weeklyHours")} hint={t("pages.subjects.weeklyHoursHint")} required>
        <Input
          id="s-weekly"
          type="number"
          min={1}
          max={700}
          value={f.form.weekly_hours}
          onChange={(e) => f.patch({ weekly_hours: e.target.value, pattern: defaultPattern(weeklyHoursOf(e.target.value)) })}
        />
      </Field>
      <Field id="s-pattern" label={t("pages.subjects.patternLabel")} hint={t("pages.subjects.patternHint")}>
        <Select
          id="s-pattern"
          disabled={hours === null}
          value={patternOk ? formatPattern(parsePattern(f.form.pattern)) : ""}
          onChange={(e) => f.patch({ pattern: e.target.value })}
        >
          {hours === null ? (
            <option value="">{t("pages.subjects.patternNeedsHours")}</option>
          ) : (
            <>
              {!patternOk && <option value="" />}
              {choices.map((p) => (
                <option key={p} value={p}>
                  {p}
                </option>
              ))}
            </>
          )}
        </Select>
      </Field>
      <Field id="s-group" label={t("pages.subjects.groupLabel")} hint={t("pages.subjects.groupHint")}>
        <Input
          id="s-group"
          limit={30}
          value={f.form.group_name}
          placeholder={t("pages.subjects.groupPlaceholder")}
          onChange={(e) => f.patch({ group_name: e.target.value })}
        />
      </Field>
    </FormCard>
  );

  const noGroup = rows.filter((s) => (s.group_name ?? "").trim() === "").length;
  return (
    <div>
      <PageHeader
        title={t("nav.subjects")}
        description={t("pages.subjects.description")}
        helpKey="subjects"
        actions={
          <>
            <DefaultSubjectsDialog existing={rows} />
            <OrderDialog
              kind="subject"
              title={t("pages.subjects.orderTitle")}
              rows={rows.map((s) => ({ id: s.id, name: s.name, code: s.code, extra: s.group_name }))}
              extraColumn
              presets={[
                {
                  label: t("pages.subjects.orderByGroup"),
                  track: "order_by_group",
                  sort: (list) => sortByField(list, (r) => r.extra, (r) => r.name),
                  note: noGroup > 0 ? t("pages.subjects.orderNoGroup", { count: noGroup }) : undefined,
                },
              ]}
            />
            <ExcelMenu setup={importSetup} exportRows={() => exportRows.subjects(rows)} />
          </>
        }
      />
      <ListFormLayout
        form={form}
        {...f.layoutProps}
        table={
          <EntityTable
            rows={rows}
            columns={columns}
            rowId={(s) => s.id}
            rowLabel={(s) => s.name}
            searchText={(s) => `${s.name} ${s.code}`}
            {...f.tableProps}
            deleteMessage={(s) => t("common.deleteX", { name: s.name })}
            loading={subjects.isPending}
            emptyText={t("pages.subjects.empty")}
          />
        }
      />
    </div>
  );
}
