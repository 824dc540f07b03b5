// Fill a class: pick the class and the target, then add subjects from the pool with one
// click or one key each; each becomes a lesson with the subject's own hours.
import { useEffect, useMemo, useRef, useState } from "react";
import { useTranslation } from "react-i18next";
import { Check, Loader2, Trash2 } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { Button } from "@/components/ui/button";
import { Input, Select } from "@/components/ui/input";
import { useMediaQuery } from "@/components/ui/sidebar";
import { cn } from "@/components/ui/cn";
import { useClasses } from "@/lib/api/classes";
import { useClassDivisions, useDeleteLesson, useLessons, useSaveLesson } from "@/lib/api/lessons";
import { useSubjects } from "@/lib/api/subjects";
import { computeClassLoad, divisionMapOf, lessonLoadItem, type LoadItem } from "@/lib/classLoad";
import { formatPattern } from "@/lib/pattern";
import { compareNames } from "@/lib/sorting";
import { lowerTr } from "@/lib/text";
import { CopySubjectsDialog } from "./CopySubjectsDialog";
import { GroupsButton } from "./ClassGroupsDialog";
import { TargetButton } from "./LessonDialog";

interface Pending {
  key: string;
  classId: number;
  groupId: number | null;
  hours: number;
}

const lessonKey = (classId: number, subjectId: number, groupId: number | null) => `${classId}:${subjectId}:${groupId ?? "w"}`;
const remainingColour = (n: number) => (n === 0 ? "text-green-600" : n > 0 ? "text-amber-600" : "text-destructive");

export function FillClassView({ initialClassId, onFinish }: { initialClassId: number | null; onFinish(): void }) {
  const { t } = useTranslation();
  const classesQuery = useClasses();
  const classes = useMemo(() => classesQuery.data ?? [], [classesQuery.data]);
  const subjects = useSubjects().data ?? [];
  const lessonsQuery = useLessons();
  const lessons = useMemo(() => lessonsQuery.data ?? [], [lessonsQuery.data]);
  const allDivisionsQuery = useClassDivisions(null);
  const allDivisions = useMemo(() => allDivisionsQuery.data ?? [], [allDivisionsQuery.data]);
  const [classId, setClassId] = useState<number | null>(initialClassId);
  const [groupId, setGroupId] = useState<number | null>(null);
  const [search, setSearch] = useState("");
  const [highlight, setHighlight] = useState(0);
  const [pending, setPending] = useState<Pending[]>([]);
  const pendingKeys = useRef(new Set<string>());
  const save = useSaveLesson({ quiet: true });
  const remove = useDeleteLesson();
  // From 1,024 px the classes stand in a column beside the rest; the pool stands beside
  // the class's lessons only where both keep a readable width, else above them.
  const wide = useMediaQuery("(min-width: 1024px)");
  const roomy = useMediaQuery("(min-width: 1280px)");

  useEffect(() => {
    if (classId === null && classes.length > 0) setClassId(classes[0].id);
  }, [classId, classes]);
  useEffect(() => {
    setGroupId(null);
    setHighlight(0);
  }, [classId]);
  useEffect(() => setHighlight(0), [search]);

  const map = useMemo(() => divisionMapOf(allDivisions), [allDivisions]);
  const loadOf = (id: number, extra: LoadItem[] = []) => computeClassLoad([...lessons.filter((l) => l.class_id === id).map(lessonLoadItem), ...extra], map).total;
  const stats = classes.map((c) => ({ c, capacity: c.hours.length, assigned: loadOf(c.id) }));
  const cls = classes.find((c) => c.id === classId) ?? null;
  const divisions = allDivisions.filter((d) => d.class_id === classId);
  const loadKnown = cls !== null && lessonsQuery.data !== undefined && allDivisionsQuery.data !== undefined;
  const pendingItems = pending.filter((p) => p.classId === classId).map((p, i) => ({ id: -1 - i, group_id: p.groupId, hours: p.hours, teachers: [], classrooms: [], session: null }));
  const currentLoad = cls ? loadOf(cls.id, pendingItems) : 0;
  const remaining = cls ? cls.hours.length - currentLoad : 0;
  const given = new Set(lessons.map((l) => lessonKey(l.class_id, l.subject_id, l.group_id)));
  const fits = (hours: number) =>
    !loadKnown || !cls || loadOf(cls.id, [...pendingItems, { id: -999, group_id: groupId, hours, teachers: [], classrooms: [], session: null }]) <= cls.hours.length;

  const q = lowerTr(search.trim());
  const pool = subjects.filter((s) => q === "" || lowerTr(s.name).includes(q) || lowerTr(s.code).includes(q));

  const add = (subjectId: number) => {
    const s = subjects.find((x) => x.id === subjectId);
    if (!s || !cls) return;
    const key = lessonKey(cls.id, s.id, groupId);
    if (given.has(key) || !fits(s.weekly_hours) || pendingKeys.current.has(key)) return;
    pendingKeys.current.add(key);
    const entry = { key, classId: cls.id, groupId, hours: s.weekly_hours };
    setPending((p) => [...p, entry]);
    save.mutate(
      { id: null, class_id: cls.id, subject_id: s.id, group_id: groupId, weekly_hours: null, pattern: null, teacher_ids: [], classroom_ids: [], co_class_subject_ids: [] },
      {
        onSettled: () => {
          pendingKeys.current.delete(key);
          setPending((p) => p.filter((x) => x !== entry));
        },
      },
    );
  };

  const subjectPos = new Map(subjects.map((s, i) => [s.id, i]));
  const own = lessons
    .filter((l) => l.class_id === classId)
    .sort((a, b) => (subjectPos.get(a.subject_id) ?? 1e9) - (subjectPos.get(b.subject_id) ?? 1e9) || compareNames(a.group_name ?? "", b.group_name ?? ""));
  const capacity = cls?.hours.length ?? 0;
  const listRef = useRef<HTMLUListElement>(null);
  useEffect(() => {
    listRef.current?.querySelector('[data-highlighted="true"]')?.scrollIntoView({ block: "nearest" });
  }, [highlight]);

  const hoursText = (n: number) => t("pages.lessonPlanning.hoursShort", { count: n });
  return (
    <div className="space-y-4 pb-8">
      <PageHeader
        title={t("pages.lessonPlanning.bulk.title")}
        description={t("pages.lessonPlanning.bulk.description")}
        helpKey="lessonPlanning"
        actions={
          <>
            <CopySubjectsDialog sourceClassId={classId} />
            <Button data-track="toplu_ders.bitir" onClick={onFinish}>
              {t("pages.lessonPlanning.bulk.finish")}
            </Button>
          </>
        }
      />
      <div className={cn("gap-4 px-6", wide ? "flex items-start" : "space-y-4")}>
        {wide ? (
          <section className="w-[310px] shrink-0 rounded-lg border" data-testid="bulk-classes">
            <h2 className="border-b p-2 text-sm font-semibold">{t("pages.lessonPlanning.bulk.classes", { count: classes.length })}</h2>
            <table className="w-full text-sm">
              <thead className="text-xs text-muted-foreground">
                <tr>
                  <th className="p-1 text-left">{t("entityType.class")}</th>
                  <th className="p-1">{t("pages.lessonPlanning.weekly")}</th>
                  <th className="p-1">{t("pages.lessonPlanning.assigned")}</th>
                  <th className="p-1">{t("pages.lessonPlanning.remaining")}</th>
                </tr>
              </thead>
              <tbody>
                {stats.map(({ c, capacity: cap, assigned }) => {
                  const r = cap - assigned;
                  return (
                    <tr key={c.id} data-class={c.name} aria-selected={c.id === classId} className={cn("cursor-pointer hover:bg-accent", c.id === classId && "bg-primary/10")} onClick={() => setClassId(c.id)}>
                      <td className="p-1">{c.name}</td>
                      <td className="p-1 text-center">{cap}</td>
                      <td className="p-1 text-center">{assigned}</td>
                      <td className={cn("p-1 text-center", remainingColour(r))}>{r > 0 ? `+${r}` : r}</td>
                    </tr>
                  );
                })}
              </tbody>
            </table>
            <p className="flex flex-wrap gap-2 border-t p-2 text-xs">
              <span className="text-green-600">{t("pages.lessonPlanning.bulk.legendDone")}</span>
              <span className="text-amber-600">{t("pages.lessonPlanning.bulk.legendMissing")}</span>
              <span className="text-destructive">{t("pages.lessonPlanning.bulk.legendOver")}</span>
            </p>
          </section>
        ) : (
          <div className="flex items-center gap-2">
            <Select aria-label={t("entityType.class")} data-track="toplu_ders.sube" value={classId ?? ""} onChange={(e) => setClassId(Number(e.target.value))}>
              {classes.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name}
                </option>
              ))}
            </Select>
            {cls && (
              <span className="text-sm whitespace-nowrap">
                {currentLoad}/{capacity} · <span className={remainingColour(remaining)}>{hoursText(remaining)}</span>
              </span>
            )}
          </div>
        )}
        <div className="min-w-0 flex-1 space-y-4">
          <div className="flex flex-wrap items-center gap-1.5 text-sm" data-testid="bulk-target">
            <span>{t("pages.lessonPlanning.bulk.target")}</span>
            <TargetButton active={groupId === null} onClick={() => setGroupId(null)} track="toplu_ders.hedef">
              {t("pages.lessonPlanning.dialog.wholeClass")}
            </TargetButton>
            {divisions.flatMap((d) =>
              d.groups.map((g) => (
                <TargetButton key={g.id} active={groupId === g.id} onClick={() => setGroupId(g.id)} track="toplu_ders.hedef">
                  {g.name} <small className="text-muted-foreground">{d.name}</small>
                </TargetButton>
              )),
            )}
            {cls && <GroupsButton classId={cls.id} />}
            <span className="w-full text-xs text-muted-foreground">{t("pages.lessonPlanning.bulk.targetHint")}</span>
          </div>
          <div className={cn("gap-4", roomy ? "flex items-start" : "space-y-4")}>
            <section className={cn("flex flex-col rounded-lg border", roomy ? "w-[380px] shrink-0" : "h-[320px]")} data-testid="bulk-pool">
              <h2 className="border-b p-2 text-sm font-semibold">{t("pages.lessonPlanning.bulk.pool", { count: subjects.length })}</h2>
              <div className="p-2">
                <Input
                  autoFocus
                  aria-label={t("pages.lessonPlanning.bulk.searchSubject")}
                  placeholder={t("pages.lessonPlanning.bulk.searchSubject")}
                  value={search}
                  onChange={(e) => setSearch(e.target.value)}
                  onKeyDown={(e) => {
                    if (e.key === "ArrowDown") {
                      e.preventDefault();
                      setHighlight((h) => Math.min(h + 1, pool.length - 1));
                    } else if (e.key === "ArrowUp") {
                      e.preventDefault();
                      setHighlight((h) => Math.max(h - 1, 0));
                    } else if (e.key === "Enter") {
                      e.preventDefault();
                      // The search is done with once its match is added: the next one starts afresh.
                      if (pool[highlight]) {
                        add(pool[highlight].id);
                        setSearch("");
                      }
                    }
                  }}
                />
              </div>
              <ul ref={listRef} className={cn("min-h-0 flex-1 overflow-y-auto", roomy && "max-h-[28rem]")}>
                {pool.length === 0 && <li className="p-2 text-sm text-muted-foreground">{t("pages.lessonPlanning.noMatch")}</li>}
                {pool.map((s, i) => {
                  const key = cls ? lessonKey(cls.id, s.id, groupId) : "";
                  const isGiven = given.has(key);
                  const running = pending.some((p) => p.key === key);
                  const ok = fits(s.weekly_hours);
                  return (
                    <li
                      key={s.id}
                      data-subject={s.code}
                      data-highlighted={i === highlight}
                      className={cn("flex items-center gap-2 px-2 py-1 text-sm", i === highlight && "bg-accent", isGiven && "opacity-60")}
                      title={!ok && cls ? t("pages.lessonPlanning.bulk.noRoomTitle", { class: cls.name, count: Math.max(0, remaining) }) : undefined}
                    >
                      <span className="w-14 shrink-0 font-mono text-xs">{s.code}</span>
                      <span className="min-w-0 flex-1 truncate">{s.name}</span>
                      <span className={cn("text-xs", ok ? "text-muted-foreground" : "text-destructive")}>
                        {hoursText(s.weekly_hours)}
                        {!ok && ` · ${t("pages.lessonPlanning.bulk.left", { count: Math.max(0, remaining) })}`}
                      </span>
                      {isGiven ? (
                        <span className="inline-flex items-center gap-1 text-xs text-green-600">
                          <Check className="size-3" aria-hidden />
                          {t("pages.lessonPlanning.bulk.added")}
                        </span>
                      ) : running ? (
                        <Loader2 className="size-4 animate-spin" aria-label={t("common.loading")} />
                      ) : (
                        <Button size="sm" variant="outline" data-track="toplu_ders.ekle" disabled={!ok || !cls} onClick={() => add(s.id)}>
                          {t("pages.lessonPlanning.bulk.add")}
                        </Button>
                      )}
                    </li>
                  );
                })}
              </ul>
              <p className="border-t p-2 text-xs text-muted-foreground">
                {q !== "" && <span className="block">{t("pages.lessonPlanning.bulk.poolFiltered", { query: search.trim(), count: pool.length, total: subjects.length })}</span>}
                {t("pages.lessonPlanning.bulk.poolKeys")}
              </p>
            </section>
            <section className={cn("flex min-w-0 flex-1 flex-col rounded-lg border", !roomy && "h-[384px]")} data-testid="bulk-lessons">
              <h2 className="flex items-center justify-between border-b p-2 text-sm font-semibold">
                <span>{t("pages.lessonPlanning.bulk.classLessons", { name: cls?.name ?? "" })}</span>
                <span className="text-xs font-normal text-muted-foreground">
                  {t("pages.lessonPlanning.bulk.lessonCount", { count: own.length, hours: cls ? loadOf(cls.id) : 0 })}
                </span>
              </h2>
              <div className="min-h-0 flex-1 overflow-y-auto">
                {own.length === 0 ? (
                  <p className="p-3 text-sm text-muted-foreground">{t("pages.lessonPlanning.bulk.noLessons")}</p>
                ) : (
                  <table className="w-full text-sm">
                    <thead className="text-left text-xs text-muted-foreground">
                      <tr>
                        <th className="p-1">{t("entityType.subject")}</th>
                        <th className="p-1">{t("pages.lessonPlanning.groupColumn")}</th>
                        <th className="p-1">{t("common.hds")}</th>
                        <th className="p-1">{t("pages.lessonPlanning.pattern")}</th>
                        <th />
                      </tr>
                    </thead>
                    <tbody>
                      {own.map((l) => (
                        <tr key={l.id} data-lesson-id={l.id} className="border-t">
                          <td className="p-1">{l.subject_name}</td>
                          <td className="p-1">{l.group_name ?? <span className="text-muted-foreground">{t("pages.lessonPlanning.wholeClass")}</span>}</td>
                          <td className="p-1">{l.weekly_hours}</td>
                          <td className="p-1">{formatPattern(l.pattern)}</td>
                          <td className="p-1 text-right">
                            <ConfirmPopover title={t("pages.lessonPlanning.dialog.deleteTitle")} message={t("pages.lessonPlanning.dialog.deleteMessage")} onConfirm={() => remove.mutate(l.id)}>
                              <Button variant="ghost" size="icon" data-track="toplu_ders.kaldir" aria-label={`${t("common.delete")}: ${l.subject_name}`}>
                                <Trash2 className="size-4" aria-hidden />
                              </Button>
                            </ConfirmPopover>
                          </td>
                        </tr>
                      ))}
                    </tbody>
                  </table>
                )}
              </div>
              {cls && (
                <div className="flex items-center gap-2 border-t p-2 text-xs" data-testid="bulk-footer">
                  <span className="h-1.5 w-32 overflow-hidden rounded bg-muted">
                    <span
                      className={cn("block h-full", remaining < 0 ? "bg-destructive" : "bg-primary")}
                      style={{ width: capacity === 0 ? "0%" : `${Math.min(100, (currentLoad / capacity) * 100)}%` }}
                    />
                  </span>
                  <span>
                    {currentLoad} / {capacity} ·{" "}
                    <span className={remainingColour(remaining)}>
                      {remaining === 0
                        ? t("pages.lessonPlanning.bulk.full")
                        : remaining > 0
                          ? t("pages.lessonPlanning.bulk.missing", { count: remaining })
                          : t("pages.lessonPlanning.bulk.over", { count: -remaining })}
                    </span>
                  </span>
                </div>
              )}
            </section>
          </div>
        </div>
      </div>
    </div>
  );
}
