// "/lesson-planning": every lesson of the school in one list, the lesson dialog, the
// fill-a-class view and the readiness check.
import { useDeferredValue, useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { useLocation, useNavigate, useSearchParams } from "react-router";
import { PageHeader } from "@/app/PageHeader";
import { Button } from "@/components/ui/button";
import { Badge, Input, Select } from "@/components/ui/input";
import { NARROW_QUERY, useMediaQuery } from "@/components/ui/sidebar";
import { type Lesson } from "@/lib/api/lessons";
import { divisionMapOfLessons, lessonLoadItem, simpleLoad } from "@/lib/classLoad";
import { formatPattern } from "@/lib/pattern";
import { FOCUS_VALUES, type Focus } from "@/lib/readiness";
import { cn } from "@/components/ui/cn";
import { FillClassView } from "./FillClassView";
import { LessonDialog } from "./LessonDialog";
import { filterLessons, sortLessons } from "./lessonModel";
import { ReadinessPanel, useReadiness } from "./ReadinessPanel";
import { useSchoolLists } from "./useSchoolLists";

type DialogState = { open: false } | { open: true; lessonId: number | null };

export default function LessonPlanningPage() {
  const { t } = useTranslation();
  const narrow = useMediaQuery(NARROW_QUERY);
  const { lessonsQuery, lessons, classes, subjects, teachers, classrooms } = useSchoolLists();
  const { result: readiness } = useReadiness();
  const [focus, setFocus] = useState<Focus>("all");
  const [search, setSearch] = useState("");
  const deferredSearch = useDeferredValue(search);
  const [classId, setClassId] = useState<number | null>(null);
  const [teacherId, setTeacherId] = useState<number | null>(null);
  const [classroomId, setClassroomId] = useState<number | null>(null);
  const [dialog, setDialog] = useState<DialogState>({ open: false });
  const [params, setParams] = useSearchParams();
  const location = useLocation();
  const navigate = useNavigate();
  // The fill view is an entry of the history of its own, so that Back leaves it for the
  // list it was opened from.
  const filling = params.get("view") === "fill";
  const startFilling = () => {
    const next = new URLSearchParams(params);
    next.set("view", "fill");
    setParams(next, { state: { fromList: true } });
  };
  const finishFilling = () => {
    if ((location.state as { fromList?: boolean } | null)?.fromList) void navigate(-1);
    else {
      const next = new URLSearchParams(params);
      next.delete("view");
      setParams(next, { replace: true });
    }
  };

  // A focus in the address is taken once and removed from it.
  useEffect(() => {
    const value = params.get("focus");
    if (value === null) return;
    if ((FOCUS_VALUES as readonly string[]).includes(value)) setFocus(value as Focus);
    const next = new URLSearchParams(params);
    next.delete("focus");
    setParams(next, { replace: true, state: location.state });
  }, [params, setParams, location.state]);

  const classOrder = useMemo(() => classes.map((c) => c.id), [classes]);
  const subjectOrder = useMemo(() => subjects.map((s) => s.id), [subjects]);
  const sorted = useMemo(() => sortLessons(lessons, classOrder, subjectOrder), [lessons, classOrder, subjectOrder]);
  const shown = useMemo(
    () => filterLessons(sorted, { classId, teacherId, classroomId, focus, search: deferredSearch }, readiness),
    [sorted, classId, teacherId, classroomId, focus, deferredSearch, readiness],
  );

  if (filling) return <FillClassView initialClassId={classId} onFinish={finishFilling} />;

  // The classes' weeks summed as the class-load module counts them: groups of a division
  // share their hours.
  const groupDivision = divisionMapOfLessons(lessons);
  const schoolLoad = classes.reduce((a, c) => a + simpleLoad(lessons.filter((l) => l.class_id === c.id).map(lessonLoadItem), groupDivision), 0);
  const toggle = (f: Focus) => setFocus(focus === f ? "all" : f);
  const cards: { label: string; value: number; focus?: Focus; amber?: boolean }[] = [
    { label: t("pages.lessonPlanning.totalLessons"), value: lessons.length, focus: "all" },
    { label: t("pages.lessonPlanning.noTeacher"), value: lessons.filter((l) => l.teachers.length === 0).length, focus: "noTeacher", amber: true },
    { label: t("pages.lessonPlanning.noRoom"), value: lessons.filter((l) => l.classrooms.length === 0).length, focus: "noRoom" },
    { label: t("pages.lessonPlanning.grouped"), value: lessons.filter((l) => l.group_id !== null).length, focus: "grouped" },
    { label: t("pages.lessonPlanning.totalHours"), value: schoolLoad },
  ];
  const chosenClass = classes.find((c) => c.id === classId) ?? null;
  const classLoad = chosenClass
    ? simpleLoad(
        lessons.filter((l) => l.class_id === chosenClass.id).map(lessonLoadItem),
        groupDivision,
      )
    : 0;
  const left = chosenClass ? chosenClass.hours.length - classLoad : 0;
  const open = (l: Lesson) => setDialog({ open: true, lessonId: l.id });

  return (
    <div className="space-y-4 pb-8">
      <PageHeader
        title={t("nav.lessonPlanning")}
        description={t("pages.lessonPlanning.description")}
        helpKey="lessonPlanning"
        actions={
          <>
            <Button variant="outline" data-track="ders_planlama.toplu" onClick={startFilling}>
              {t("pages.lessonPlanning.bulk.enter")}
            </Button>
            <Button data-track="ders_planlama.yeni" onClick={() => setDialog({ open: true, lessonId: null })}>
              {t("pages.lessonPlanning.newLesson")}
            </Button>
          </>
        }
      />
      <div className="space-y-4 px-6">
        <div className="grid grid-cols-2 gap-2 sm:grid-cols-5">
          {cards.map((c) => {
            const body = (
              <>
                <span className="block text-xs text-muted-foreground">{c.label}</span>
                <span className={cn("text-xl font-semibold", c.amber && c.value > 0 && "text-amber-600")}>{c.value}</span>
              </>
            );
            return c.focus ? (
              <button
                key={c.label}
                type="button"
                aria-pressed={focus === c.focus}
                data-track={`ders_planlama.suz_${c.focus}`}
                data-card={c.focus}
                onClick={() => toggle(c.focus!)}
                className={cn("rounded-lg border p-3 text-left hover:bg-accent", focus === c.focus && "border-primary bg-primary/5")}
              >
                {body}
              </button>
            ) : (
              <div key={c.label} className="rounded-lg border p-3" data-card="hours">
                {body}
              </div>
            );
          })}
        </div>
        <ReadinessPanel focus={focus} onFocus={setFocus} />
        <div className="flex flex-wrap items-center gap-2">
          <div className="w-[260px]">
          <Input
            aria-label={t("pages.lessonPlanning.searchPlaceholder")}
            placeholder={t("pages.lessonPlanning.searchPlaceholder")}
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            data-testid="lesson-search"
          />
          </div>
          <FilterSelect label={t("entityType.class")} value={classId} onChange={setClassId} items={classes.map((c) => ({ id: c.id, text: c.name }))} testId="filter-class" />
          <FilterSelect label={t("entityType.teacher")} value={teacherId} onChange={setTeacherId} items={teachers.map((x) => ({ id: x.id, text: `${x.code} · ${x.name}` }))} testId="filter-teacher" />
          <FilterSelect
            label={t("entityType.classroom")}
            value={classroomId}
            onChange={setClassroomId}
            items={classrooms.map((x) => ({ id: x.id, text: x.code ? `${x.code} · ${x.name}` : x.name }))}
            testId="filter-classroom"
          />
          {(focus === "underfull" || focus === "overfull" || focus === "sharedTeacher" || focus === "overloaded") && (
            <button type="button" className="rounded-full border bg-muted px-3 py-1 text-xs" data-track="ders_planlama.suzgec_temizle" data-testid="focus-chip" onClick={() => setFocus("all")}>
              {t(`pages.lessonPlanning.ready.filter_${focus}`)} ✕
            </button>
          )}
          <span className="ml-auto text-sm text-muted-foreground" data-testid="shown-count">
            {t("pages.lessonPlanning.shownCount", { count: shown.length })}
          </span>
        </div>
        {chosenClass && (
          <div className="flex flex-wrap items-center gap-4 rounded-lg border bg-muted/30 px-3 py-2 text-sm" data-testid="class-summary">
            <span className="font-semibold">{chosenClass.name}</span>
            <span>
              {t("pages.lessonPlanning.weekly")}: <b>{chosenClass.hours.length}</b>
            </span>
            <span>
              {t("pages.lessonPlanning.assigned")}: <b>{classLoad}</b>
            </span>
            <span className={left > 0 ? "text-amber-600" : left < 0 ? "text-destructive" : "text-muted-foreground"}>
              {t("pages.lessonPlanning.remaining")}: <b>{t("pages.lessonPlanning.hoursShort", { count: left })}</b>
            </span>
          </div>
        )}
        {narrow ? <LessonCards lessons={shown} onOpen={open} /> : <LessonTable lessons={shown} onOpen={open} />}
        {shown.length === 0 && (
          <p className="py-6 text-center text-sm text-muted-foreground" data-testid="lessons-empty">
            {lessonsQuery.isPending ? t("common.loading") : lessons.length === 0 ? t("pages.lessonPlanning.empty") : t("pages.lessonPlanning.noMatch")}
          </p>
        )}
      </div>
      <LessonDialog
        open={dialog.open}
        lessonId={dialog.open ? dialog.lessonId : null}
        initialClassId={classId}
        onOpenChange={(o) => !o && setDialog({ open: false })}
        onSwitch={(id) => setDialog({ open: true, lessonId: id })}
      />
    </div>
  );
}

function FilterSelect({
  label,
  value,
  onChange,
  items,
  testId,
}: {
  label: string;
  value: number | null;
  onChange(v: number | null): void;
  items: { id: number; text: string }[];
  testId: string;
}) {
  return (
    <div className="w-44">
    <Select aria-label={label} value={value ?? ""} onChange={(e) => onChange(e.target.value === "" ? null : Number(e.target.value))} data-testid={testId}>
      <option value="">{label}</option>
      {items.map((i) => (
        <option key={i.id} value={i.id}>
          {i.text}
        </option>
      ))}
    </Select>
    </div>
  );
}

function codes(refs: { code: string; name: string }[]) {
  return { text: refs.map((r) => r.code).join(", "), title: refs.map((r) => r.name).join(", ") };
}

function LessonTable({ lessons, onOpen }: { lessons: Lesson[]; onOpen(l: Lesson): void }) {
  const { t } = useTranslation();
  return (
    <table className="w-full text-sm" data-testid="lesson-table">
      <thead className="text-left text-xs text-muted-foreground">
        <tr className="border-b">
          <th className="p-2">{t("entityType.class")}</th>
          <th className="p-2">{t("entityType.subject")}</th>
          <th className="p-2">{t("pages.lessonPlanning.groupColumn")}</th>
          <th className="p-2">{t("pages.lessonPlanning.weekly")}</th>
          <th className="p-2">{t("pages.lessonPlanning.pattern")}</th>
          <th className="p-2">{t("entityType.teacher")}</th>
          <th className="p-2">{t("entityType.classroom")}</th>
        </tr>
      </thead>
      <tbody>
        {lessons.map((l) => {
          const tc = codes(l.teachers);
          const rc = codes(l.classrooms);
          return (
            // A row is a focus stop of its own: it opens its lesson by Enter too, and the
            // closed dialog gives the focus back to it.
            <tr
              key={l.id}
              data-lesson-id={l.id}
              data-track="ders_planlama.satir"
              tabIndex={0}
              className="cursor-pointer border-b hover:bg-accent/50 focus-visible:outline-2 focus-visible:outline-ring"
              onClick={() => onOpen(l)}
              onKeyDown={(e) => {
                if (e.key === "Enter" || e.key === " ") {
                  e.preventDefault();
                  onOpen(l);
                }
              }}
            >
              <td className="p-2">
                {l.class_name} {l.lesson_group_id !== null && <Badge>{t("pages.lessonPlanning.coTaughtShort")}</Badge>}
              </td>
              <td className="p-2">{l.subject_name}</td>
              <td className="p-2">{l.group_name ? <Badge>{l.group_name}</Badge> : <span className="text-muted-foreground">{t("pages.lessonPlanning.wholeClass")}</span>}</td>
              <td className="p-2">
                {l.weekly_hours}
                {l.overridden && <span className="ml-1 inline-block size-1.5 rounded-full bg-amber-500 align-middle" title={t("pages.lessonPlanning.overriddenHint")} />}
              </td>
              <td className="p-2">{formatPattern(l.pattern)}</td>
              <td className="p-2" title={tc.title}>
                {l.teachers.length > 0 ? tc.text : <span className="text-amber-600">{t("pages.lessonPlanning.noTeacherShort")}</span>}
              </td>
              <td className="p-2" title={rc.title}>
                {l.classrooms.length > 0 ? rc.text : "—"}
              </td>
            </tr>
          );
        })}
      </tbody>
    </table>
  );
}

function LessonCards({ lessons, onOpen }: { lessons: Lesson[]; onOpen(l: Lesson): void }) {
  const { t } = useTranslation();
  return (
    <div className="space-y-2" data-testid="lesson-cards">
      {lessons.map((l) => (
        <button key={l.id} type="button" data-lesson-id={l.id} data-track="ders_planlama.satir" className="block w-full rounded-lg border p-3 text-left text-sm" onClick={() => onOpen(l)}>
          <span className="flex items-center gap-2">
            <span className="font-medium">{l.subject_name}</span>
            {l.group_name && <Badge>{l.group_name}</Badge>}
            <span className="ml-auto">{t("pages.lessonPlanning.hoursShort", { count: l.weekly_hours })}</span>
          </span>
          <span className="mt-1 flex flex-wrap items-center gap-2 text-xs text-muted-foreground">
            <span>{l.class_name}</span>
            {l.co_class_names.length > 0 && <Badge>{t("pages.lessonPlanning.coTaught", { classes: l.co_class_names.join(" · ") })}</Badge>}
            <span>{l.teachers.length > 0 ? codes(l.teachers).text : <span className="text-amber-600">{t("pages.lessonPlanning.noTeacherShort")}</span>}</span>
            <span>{l.classrooms.length > 0 ? codes(l.classrooms).text : "—"}</span>
          </span>
        </button>
      ))}
    </div>
  );
}
