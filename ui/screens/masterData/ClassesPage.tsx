// "/classes": the classes with the hours in which each may have lessons.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { PageHeader } from "@/app/PageHeader";
import { HourGrid } from "@/components/HourGrid";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { FormCard } from "@/components/list/FormCard";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { OrderDialog } from "@/components/list/OrderDialog";
import { useListForm } from "@/components/list/useListForm";
import { Field, Input } from "@/components/ui/input";
import {
  useClasses,
  useCreateClass,
  useCreateClassesBulk,
  useDeleteClass,
  useUpdateClass,
  type SchoolClass,
} from "@/lib/api/classes";
import { useClassDivisions, useLessons } from "@/lib/api/lessons";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { divisionMapOfLessons, lessonLoadItem, simpleLoad } from "@/lib/classLoad";
import { sortedHours } from "@/lib/hours";
import { GroupsButton } from "../lessons/ClassGroupsDialog";
import { SchoolHoursDialog } from "../schoolWeek/SchoolHoursDialog";
import { exportRows } from "./io/exportList";
import { ExcelMenu } from "./io/ExcelMenu";
import type { ImportSetup } from "./io/ImportDialog";

interface ClassForm {
  name: string;
  // null until the hours are touched: a new class has every school hour, as an imported
  // one does.
  hours: number[] | null;
}

const EMPTY: ClassForm = { name: "", hours: null };
const fromRow = (c: SchoolClass): ClassForm => ({ name: c.name, hours: sortedHours(c.hours) });

export default function ClassesPage() {
  const { t } = useTranslation();
  const classes = useClasses();
  const schoolHoursQuery = useSchoolHours();
  const rows = useMemo(() => classes.data ?? [], [classes.data]);
  const schoolHours = useMemo(() => schoolHoursQuery.data?.hours ?? [], [schoolHoursQuery.data]);
  const f = useListForm("entityType.class", EMPTY, fromRow, {
    create: useCreateClass(),
    update: useUpdateClass(),
    remove: useDeleteClass(),
  });
  const bulk = useCreateClassesBulk();
  const lessons = useLessons().data;
  const divisions = useClassDivisions(null).data;
  // What a class's deletion takes with it, counted as the lesson screens count.
  const deleteMessage = (c: SchoolClass) => {
    const own = (lessons ?? []).filter((l) => l.class_id === c.id);
    const ownDivisions = (divisions ?? []).filter((d) => d.class_id === c.id);
    const groups = ownDivisions.reduce((a, d) => a + d.groups.length, 0);
    const head = t("common.deleteX", { name: c.name });
    if (own.length === 0 && ownDivisions.length === 0) return `${head} ${t("pages.classes.deleteTakesNothing")}`;
    const hours = simpleLoad(own.map(lessonLoadItem), divisionMapOfLessons(own));
    return `${head} ${t("pages.classes.deleteTakes", {
      lessons: t("pages.classes.deleteLessons", { count: own.length }),
      hours: t("pages.classes.deleteHours", { count: hours }),
      groups: t("pages.classes.deleteGroups", { divisions: ownDivisions.length, groups }),
    })}`;
  };
  const [weekOpen, setWeekOpen] = useState(false);
  const { patch } = f;

  // Hours that stopped being school hours leave the form's selection at once.
  const formHours = f.form.hours;
  const hours = formHours ?? schoolHours;
  useEffect(() => {
    if (!schoolHoursQuery.data || formHours === null) return;
    const allowed = new Set(schoolHours);
    if (formHours.some((h) => !allowed.has(h))) patch({ hours: formHours.filter((h) => allowed.has(h)) });
  }, [schoolHours, schoolHoursQuery.data, formHours, patch]);

  const canSubmit = f.form.name.trim() !== "" && !f.busy;
  const submit = () => f.save({ name: f.form.name.trim(), hours: sortedHours(hours) });

  const columns: Column<SchoolClass>[] = [
    { key: "name", header: t("common.name"), cell: (c) => c.name },
    { key: "hours", header: t("pages.classes.weeklyHours"), className: "text-center", cell: (c) => c.hours.length },
    { key: "groups", header: t("pages.classes.groupsButton"), cell: (c) => <GroupsButton classId={c.id} /> },
  ];

  const hoursNote = (
    <p className="rounded-lg border border-amber-300/60 bg-amber-50 p-3 text-sm dark:bg-amber-950/30" data-testid="classes-hours-note">
      {schoolHours.length > 0
        ? t("pages.classes.io.hoursNote", { count: schoolHours.length })
        : t("pages.classes.io.hoursNoteEmpty")}
    </p>
  );
  const importSetup: ImportSetup<"classes"> = {
    list: "classes",
    existing: useMemo(() => ({ classes: rows }), [rows]),
    columns: [{ header: t("common.name"), isName: true, cell: (r) => r.name }],
    submit: (chosen) => bulk.mutateAsync(chosen.map((r) => ({ name: r.name, hours: [...schoolHours] }))),
    pending: bulk.isPending,
    note: hoursNote,
  };

  const form = (
    <FormCard list="classes" form={f} canSubmit={canSubmit} onSubmit={submit}>
      <Field id="c-name" label={t("common.name")} required>
        <Input id="c-name" limit={12} value={f.form.name} onChange={(e) => f.patch({ name: e.target.value })} />
      </Field>
      <Field
        label={t("pages.classes.lessonHours")}
        aside={
          <span className="text-xs text-muted-foreground" data-testid="class-hours-count">
            {t("pages.classes.hoursSelected", { count: hours.length })}
          </span>
        }
        hint={schoolHours.length > 0 ? t("pages.classes.lessonHoursHint") : t("pages.classes.defineSchoolHoursFirst")}
      >
        {schoolHours.length > 0 && (
          <HourGrid
            available={schoolHours}
            value={hours}
            onChange={(next) => f.patch({ hours: next })}
            size="small"
            label={t("pages.classes.lessonHours")}
          />
        )}
      </Field>
      <button type="button" className="text-xs text-primary underline underline-offset-2" onClick={() => setWeekOpen(true)} data-track="classes.edit_school_hours">
        {t("common.editSchoolHours")}
      </button>
    </FormCard>
  );

  return (
    <div>
      <PageHeader
        title={t("nav.classes")}
        description={t("pages.classes.description")}
        helpKey="classes"
        actions={
          <>
            <OrderDialog kind="class" title={t("pages.classes.orderTitle")} rows={rows.map((c) => ({ id: c.id, name: c.name }))} />
            <ExcelMenu setup={importSetup} exportRows={() => exportRows.classes(rows)} />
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
            rowId={(c) => c.id}
            rowLabel={(c) => c.name}
            searchText={(c) => c.name}
            {...f.tableProps}
            deleteMessage={deleteMessage}
            loading={classes.isPending}
          />
        }
      />
      <SchoolHoursDialog open={weekOpen} onOpenChange={setWeekOpen} />
    </div>
  );
}
