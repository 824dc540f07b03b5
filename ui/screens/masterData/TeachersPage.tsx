// "/teachers": the teachers with their branch, homeroom class and club.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { PageHeader } from "@/app/PageHeader";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { FormCard } from "@/components/list/FormCard";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { OrderDialog } from "@/components/list/OrderDialog";
import { useListForm } from "@/components/list/useListForm";
import { Tooltip } from "@/components/ui/tooltip";
import { Badge, Field, Input, Select } from "@/components/ui/input";
import { useClasses } from "@/lib/api/classes";
import {
  sharedLessonCount,
  useCreateTeacher,
  useCreateTeachersBulk,
  useDeleteTeacher,
  useTeacherClassSubjects,
  useTeachers,
  useUpdateTeacher,
  type Teacher,
} from "@/lib/api/teachers";
import { distinctSorted, sortByField } from "@/lib/sorting";
import { blankToNull } from "@/lib/text";
import { exportRows } from "./io/exportList";
import { ExcelMenu } from "./io/ExcelMenu";
import type { ImportSetup } from "./io/ImportDialog";
import { SuggestInput } from "./SuggestInput";

interface TeacherForm {
  name: string;
  code: string;
  homeroom_class_id: number | null;
  social_club: string;
  branch: string;
}

const EMPTY: TeacherForm = { name: "", code: "", homeroom_class_id: null, social_club: "", branch: "" };

const fromRow = (t: Teacher): TeacherForm => ({
  name: t.name,
  code: t.code,
  homeroom_class_id: t.homeroom_class_id,
  social_club: t.social_club ?? "",
  branch: t.branch ?? "",
});

export default function TeachersPage() {
  const { t } = useTranslation();
  const teachers = useTeachers();
  const classesQuery = useClasses();
  const links = useTeacherClassSubjects();
  const rows = useMemo(() => teachers.data ?? [], [teachers.data]);
  const classes = useMemo(() => classesQuery.data ?? [], [classesQuery.data]);
  const f = useListForm("entityType.teacher", EMPTY, fromRow, {
    create: useCreateTeacher(),
    update: useUpdateTeacher(),
    remove: useDeleteTeacher(),
  });
  const bulk = useCreateTeachersBulk();

  const className = (id: number | null) =>
    id === null ? "—" : (classes.find((c) => c.id === id)?.name ?? `#${id}`);
  // Which teacher (other than the one being edited) holds each class as homeroom.
  const homeroomHolder = new Map<number, Teacher>();
  for (const r of rows) if (r.homeroom_class_id !== null && r.id !== f.editingId) homeroomHolder.set(r.homeroom_class_id, r);

  const canSubmit = f.form.name.trim() !== "" && f.form.code.trim() !== "" && !f.busy;
  const submit = () =>
    f.save({
      name: f.form.name.trim(),
      code: f.form.code.trim(),
      homeroom_class_id: f.form.homeroom_class_id,
      social_club: blankToNull(f.form.social_club),
      branch: blankToNull(f.form.branch),
    });

  const columns: Column<Teacher>[] = [
    { key: "name", header: t("common.name"), wrap: true, cell: (r) => r.name },
    { key: "code", header: t("common.shortName"), cell: (r) => <Badge>{r.code}</Badge> },
    {
      key: "branch",
      header: t("pages.teachers.branchLabel"),
      className: "hidden text-muted-foreground xl:table-cell",
      cell: (r) => r.branch || "—",
    },
    { key: "homeroom", header: t("pages.teachers.homeroomShort"), className: "hidden md:table-cell", cell: (r) => className(r.homeroom_class_id) },
    { key: "club", header: t("pages.teachers.clubShort"), className: "hidden 2xl:table-cell", cell: (r) => r.social_club || "—" },
  ];

  const importSetup: ImportSetup<"teachers"> = {
    list: "teachers",
    existing: useMemo(() => ({ teachers: rows, classes }), [rows, classes]),
    columns: [
      { header: t("common.name"), isName: true, cell: (r) => r.name },
      { header: t("common.shortName"), cell: (r) => <Badge>{r.code}</Badge> },
      {
        header: t("pages.teachers.homeroomShort"),
        cell: (r) =>
          r.homeroom_class_id !== null ? (
            r.homeroomText
          ) : r.cleared ? (
            <Tooltip text={t(`pages.teachers.io.cleared.${r.cleared}`, { name: r.homeroomText })}>
              <span tabIndex={0} data-cleared={r.cleared} className="cursor-help underline decoration-dotted">
                —
              </span>
            </Tooltip>
          ) : (
            "—"
          ),
      },
      { header: t("pages.teachers.clubShort"), cell: (r) => r.social_club ?? "—" },
    ],
    submit: (chosen) =>
      bulk.mutateAsync(
        chosen.map((r) => ({
          name: r.name,
          code: r.code,
          homeroom_class_id: r.homeroom_class_id,
          social_club: r.social_club,
          branch: r.branch,
        })),
      ),
    pending: bulk.isPending,
    footerNote: (candidates) => {
      const cleared = candidates.filter((c) => c.cleared !== null).length;
      return cleared > 0 ? t("pages.teachers.io.homeroomCleared", { count: cleared }) : undefined;
    },
  };

  const form = (
    <FormCard list="teachers" form={f} canSubmit={canSubmit} onSubmit={submit}>
      <Field id="t-name" label={t("common.name")} required>
        <Input id="t-name" limit={50} value={f.form.name} onChange={(e) => f.patch({ name: e.target.value })} />
      </Field>
      <Field id="t-code" label={t("common.shortName")} hint={t("pages.teachers.codeHint")} required>
        <Input id="t-code" limit={12} value={f.form.code} onChange={(e) => f.patch({ code: e.target.value })} />
      </Field>
      <Field id="t-branch" label={t("pages.teachers.branchLabel")} hint={t("pages.teachers.branchHint")}>
        <SuggestInput
          id="t-branch"
          limit={50}
          value={f.form.branch}
          placeholder={t("pages.teachers.branchPlaceholder")}
          suggestions={distinctSorted(rows.map((r) => r.branch))}
          onChange={(branch) => f.patch({ branch })}
        />
      </Field>
      <Field id="t-homeroom" label={t("pages.teachers.homeroomLabel")} hint={t("pages.teachers.homeroomHint")}>
        <Select
          id="t-homeroom"
          value={f.form.homeroom_class_id === null ? "" : String(f.form.homeroom_class_id)}
          onChange={(e) => f.patch({ homeroom_class_id: e.target.value === "" ? null : Number(e.target.value) })}
        >
          <option value="">{t("pages.teachers.homeroomNone")}</option>
          {classes.map((c) => {
            const holder = homeroomHolder.get(c.id);
            return (
              <option key={c.id} value={c.id} disabled={holder !== undefined}>
                {holder ? `${c.name} · ${holder.code}` : c.name}
              </option>
            );
          })}
        </Select>
      </Field>
      <Field id="t-club" label={t("pages.teachers.clubLabel")} hint={t("pages.teachers.clubHint")}>
        <SuggestInput
          id="t-club"
          limit={50}
          value={f.form.social_club}
          placeholder={t("pages.teachers.clubPlaceholder")}
          suggestions={distinctSorted(rows.map((r) => r.social_club))}
          onChange={(social_club) => f.patch({ social_club })}
        />
      </Field>
    </FormCard>
  );

  const noBranch = rows.filter((r) => (r.branch ?? "").trim() === "").length;
  return (
    <div>
      <PageHeader
        title={t("nav.teachers")}
        description={t("pages.teachers.description")}
        helpKey="teachers"
        actions={
          <>
            <OrderDialog
              kind="teacher"
              title={t("pages.teachers.orderTitle")}
              rows={rows.map((r) => ({ id: r.id, name: r.name, code: r.code, extra: r.branch }))}
              extraColumn
              presets={[
                {
                  label: t("pages.teachers.orderByBranch"),
                  track: "order_by_branch",
                  sort: (list) => sortByField(list, (r) => r.extra, (r) => r.name),
                  note: noBranch > 0 ? t("pages.teachers.orderNoBranch", { count: noBranch }) : undefined,
                },
              ]}
            />
            <ExcelMenu setup={importSetup} exportRows={() => exportRows.teachers(rows, classes)} />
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
            rowId={(r) => r.id}
            rowLabel={(r) => r.name}
            searchText={(r) =>
              [r.name, r.code, r.homeroom_class_id === null ? "" : className(r.homeroom_class_id), r.social_club ?? "", r.branch ?? ""].join(" ")
            }
            {...f.tableProps}
            deleteMessage={(r) => {
              const shared = sharedLessonCount(links.data ?? [], r.id);
              return shared > 0
                ? t("pages.teachers.deleteShared", { name: r.name, count: shared })
                : t("common.deleteX", { name: r.name });
            }}
            loading={teachers.isPending}
            emptyText={t("pages.teachers.empty")}
          />
        }
      />
    </div>
  );
}
