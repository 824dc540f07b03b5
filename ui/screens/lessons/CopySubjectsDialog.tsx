// Copy a class's lessons to other classes, showing beforehand what each would receive and
// whether it still fits its week.
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Tooltip } from "@/components/ui/tooltip";
import { useClasses, type SchoolClass } from "@/lib/api/classes";
import {
  useClassDivisions,
  useClassroomClassSubjects,
  useClassSubjects,
  useCopyClassSubjects,
  useLessonGroups,
  type ClassDivision,
  type ClassSubject,
} from "@/lib/api/lessons";
import { useSubjects, type Subject } from "@/lib/api/subjects";
import { useTeacherClassSubjects } from "@/lib/api/teachers";
import { computeClassLoad, divisionMapOf, effectiveHours } from "@/lib/classLoad";
import { send } from "@/lib/telemetry";

export interface CopyRow {
  classId: number;
  name: string;
  used: number;
  capacity: number;
  incoming: number;
  incomingHours: number;
  over: boolean;
}

interface Links {
  teachers: ReadonlyMap<number, number[]>;
  classrooms: ReadonlyMap<number, number[]>;
  sessions: ReadonlyMap<number, number>;
}

// What each target class would receive from the source, from the class-subject rows.
export function copyPreview(
  sourceId: number,
  classes: readonly SchoolClass[],
  rows: readonly ClassSubject[],
  subjects: readonly Subject[],
  divisions: readonly ClassDivision[],
  links: Links,
): { rows: CopyRow[]; sourceCount: number; sourceHours: number } {
  const subjectById = new Map(subjects.map((s) => [s.id, s]));
  const hoursOf = (r: ClassSubject) => effectiveHours(r, subjectById.get(r.subject_id));
  const map = divisionMapOf(divisions);
  const heaviest = (d: ClassDivision) => Math.max(0, ...d.groups.map((g) => rows.filter((r) => r.group_id === g.id).reduce((a, r) => a + hoursOf(r), 0)));
  const groupRows = (d: ClassDivision) => rows.filter((r) => r.group_id !== null && d.groups.some((g) => g.id === r.group_id)).length;
  const whole = (classId: number) => rows.filter((r) => r.class_id === classId && r.group_id === null);
  const sourceWhole = whole(sourceId);
  const sourceDivisions = divisions.filter((d) => d.class_id === sourceId);
  const sourceHours = sourceWhole.reduce((a, r) => a + hoursOf(r), 0) + sourceDivisions.reduce((a, d) => a + heaviest(d), 0);
  const out = classes
    .filter((c) => c.id !== sourceId)
    .map((c) => {
      const have = new Set(whole(c.id).map((r) => r.subject_id));
      const missing = sourceWhole.filter((r) => !have.has(r.subject_id));
      const names = new Set(divisions.filter((d) => d.class_id === c.id).map((d) => d.name));
      const missingDivisions = sourceDivisions.filter((d) => !names.has(d.name));
      const incomingHours = missing.reduce((a, r) => a + hoursOf(r), 0) + missingDivisions.reduce((a, d) => a + heaviest(d), 0);
      const incoming = missing.length + missingDivisions.reduce((a, d) => a + groupRows(d), 0);
      const used = computeClassLoad(
        rows
          .filter((r) => r.class_id === c.id)
          .map((r) => ({
            id: r.id,
            group_id: r.group_id,
            hours: hoursOf(r),
            teachers: links.teachers.get(r.id) ?? [],
            classrooms: links.classrooms.get(r.id) ?? [],
            session: links.sessions.get(r.id) ?? null,
          })),
        map,
      ).total;
      return { classId: c.id, name: c.name, used, capacity: c.hours.length, incoming, incomingHours, over: used + incomingHours > c.hours.length };
    });
  // Counted as each target row counts what it receives: whole-class and group lessons.
  const sourceCount = sourceWhole.length + sourceDivisions.reduce((a, d) => a + groupRows(d), 0);
  return { rows: out, sourceCount, sourceHours };
}

function group<K, V>(pairs: readonly (readonly [K, V])[]): Map<K, V[]> {
  const m = new Map<K, V[]>();
  for (const [k, v] of pairs) m.set(k, [...(m.get(k) ?? []), v]);
  return m;
}

export function CopySubjectsDialog({ sourceClassId }: { sourceClassId: number | null }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const classes = useClasses().data ?? [];
  const rows = useClassSubjects().data ?? [];
  const source = classes.find((c) => c.id === sourceClassId) ?? null;
  const enabled = source !== null && rows.some((r) => r.class_id === source.id && r.group_id === null);
  const button = (
    <Button variant="outline" data-track="class_subjects.copy" disabled={!enabled} onClick={() => setOpen(true)}>
      {t("pages.classSubjects.copy")}
    </Button>
  );
  return (
    <>
      {enabled ? button : <Tooltip text={t("pages.classSubjects.copyDisabledHint")}><span tabIndex={0}>{button}</span></Tooltip>}
      {open && source && <CopyBody source={source} onClose={() => setOpen(false)} />}
    </>
  );
}

function CopyBody({ source, onClose }: { source: SchoolClass; onClose(): void }) {
  const { t } = useTranslation();
  const classes = useClasses().data ?? [];
  const rows = useClassSubjects().data ?? [];
  const subjects = useSubjects().data ?? [];
  const divisions = useClassDivisions(null).data ?? [];
  const groups = useLessonGroups().data ?? [];
  const teacherLinks = useTeacherClassSubjects().data ?? [];
  const roomLinks = useClassroomClassSubjects().data ?? [];
  const [ticked, setTicked] = useState<number[]>([]);
  const [copyTeachers, setCopyTeachers] = useState(false);
  const [copyClassrooms, setCopyClassrooms] = useState(false);
  const copy = useCopyClassSubjects();
  const preview = useMemo(
    () =>
      copyPreview(source.id, classes, rows, subjects, divisions, {
        teachers: group(teacherLinks.map((l) => [l.class_subject_id, l.teacher_id] as const)),
        classrooms: group(roomLinks.map((l) => [l.class_subject_id, l.classroom_id] as const)),
        sessions: new Map(groups.flatMap((g) => g.class_subject_ids.map((id) => [id, g.id] as const))),
      }),
    [source.id, classes, rows, subjects, divisions, teacherLinks, roomLinks, groups],
  );
  const selectable = (r: CopyRow) => !r.over && (r.incoming > 0 || copyTeachers || copyClassrooms);
  const chosen = preview.rows.filter((r) => selectable(r) && ticked.includes(r.classId));
  const allSelectable = preview.rows.filter(selectable);
  const allTicked = allSelectable.length > 0 && allSelectable.every((r) => ticked.includes(r.classId));
  const status = (r: CopyRow) =>
    r.over
      ? "pages.classSubjects.copyOverCapacity"
      : r.incoming > 0
        ? "pages.classSubjects.copyReady"
        : copyTeachers || copyClassrooms
          ? "pages.classSubjects.copyFillOnly"
          : "pages.classSubjects.copyNothingNew";

  const confirm = () =>
    copy.mutate(
      { source_class_id: source.id, target_class_ids: chosen.map((r) => r.classId), copy_teachers: copyTeachers, copy_classrooms: copyClassrooms },
      {
        onSuccess: (r) => {
          send("class_subjects_copy", { status: "ok", meta: { classes: r.classes, added: r.added, skipped: r.skipped, teachers: copyTeachers, classrooms: copyClassrooms } });
          onClose();
        },
      },
    );

  return (
    <Dialog
      open
      onOpenChange={(o) => !o && onClose()}
      title={t("pages.classSubjects.copyTitle", { name: source.name })}
      description={t("pages.classSubjects.copyDesc", { count: preview.sourceCount, hours: preview.sourceHours })}
      closeLabel={t("common.close")}
      footer={
        <div className="flex w-full items-center justify-between gap-2">
          <p className="text-xs text-muted-foreground">{t("pages.classSubjects.copyFootnote")}</p>
          <Button disabled={chosen.length === 0 || copy.isPending} data-track="class_subjects.copy_confirm" onClick={confirm}>
            {t("pages.classSubjects.copyConfirm")}
            {` (${chosen.length})`}
          </Button>
        </div>
      }
    >
      <div className="space-y-3" data-testid="copy-dialog">
        {preview.rows.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t("pages.classSubjects.copyNoTargets")}</p>
        ) : (
          <table className="w-full text-sm">
            <thead className="text-left text-xs text-muted-foreground">
              <tr>
                <th className="p-1">
                  <input
                    type="checkbox"
                    autoFocus
                    aria-label={t("common.all")}
                    disabled={allSelectable.length === 0}
                    checked={allTicked}
                    onChange={() => setTicked(allTicked ? [] : allSelectable.map((r) => r.classId))}
                  />
                </th>
                <th className="p-1">{t("entityType.class")}</th>
                <th className="p-1">{t("pages.classSubjects.copyIncoming")}</th>
                <th className="p-1">{t("common.hds")}</th>
              </tr>
            </thead>
            <tbody>
              {preview.rows.map((r) => {
                const can = selectable(r);
                return (
                  <tr key={r.classId} data-class={r.name} className="border-t">
                    <td className="p-1">
                      <input
                        type="checkbox"
                        aria-label={r.name}
                        disabled={!can}
                        checked={can && ticked.includes(r.classId)}
                        onChange={(e) => setTicked(e.target.checked ? [...ticked, r.classId] : ticked.filter((x) => x !== r.classId))}
                      />
                    </td>
                    <td className="p-1">
                      <span className="block">{r.name}</span>
                      <span className={`text-xs ${can ? "text-green-600" : "text-amber-600"}`} data-testid="copy-status">
                        {t(status(r))}
                      </span>
                    </td>
                    <td className="p-1">{t("pages.classSubjects.copyIncomingValue", { count: r.incoming, hours: r.incomingHours })}</td>
                    <td className="p-1">
                      {r.used}/{r.capacity}
                    </td>
                  </tr>
                );
              })}
            </tbody>
          </table>
        )}
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" checked={copyTeachers} onChange={(e) => setCopyTeachers(e.target.checked)} />
          <span>
            {t("pages.classSubjects.copyTeachers")}
            <span className="block text-xs text-muted-foreground">{t("pages.classSubjects.copyTeachersHint")}</span>
          </span>
        </label>
        <label className="flex items-start gap-2 text-sm">
          <input type="checkbox" checked={copyClassrooms} onChange={(e) => setCopyClassrooms(e.target.checked)} />
          <span>
            {t("pages.classSubjects.copyClassrooms")}
            <span className="block text-xs text-muted-foreground">{t("pages.classSubjects.copyClassroomsHint")}</span>
          </span>
        </label>
      </div>
    </Dialog>
  );
}
