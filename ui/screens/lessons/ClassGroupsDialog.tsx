// The divisions and groups of one class: create and delete them, copy a division to
// other classes, link group lessons to the same hours, and what they take of the week.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Copy, Link2, Trash2, X } from "lucide-react";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Badge, Input } from "@/components/ui/input";
import { useClasses } from "@/lib/api/classes";
import { useSubjects } from "@/lib/api/subjects";
import {
  useClassDivisions,
  useClearParallelLink,
  useCopyDivision,
  useCreateDivision,
  useCreateGroup,
  useDeleteDivision,
  useDeleteGroup,
  useLessons,
  useSetParallelLink,
  type ClassDivision,
  type Lesson,
} from "@/lib/api/lessons";
import { computeClassLoad, divisionMapOf, findSharedTeachers, lessonLoadItem, type DivisionLoad } from "@/lib/classLoad";
import { compareNames } from "@/lib/sorting";
import { Filled } from "./Filled";
import { nameList } from "./lessonModel";

export function GroupsButton({ classId, track = "gruplama.ac" }: { classId: number; track?: string }) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  return (
    <>
      <Button
        variant="outline"
        size="sm"
        data-track={track}
        onClick={(e) => {
          e.stopPropagation();
          setOpen(true);
        }}
      >
        {t("pages.classes.groupsButton")}
      </Button>
      <ClassGroupsDialog open={open} onOpenChange={setOpen} classId={classId} />
    </>
  );
}

// The footprint sentence of a division and whether it is a warning.
export function footprintText(load: DivisionLoad | undefined): { key: string; hours?: number; other?: number; warn: boolean } {
  if (!load || load.footprint === 0) return { key: "pages.classes.footprintEmpty", warn: false };
  if (load.footprint > load.heaviest) return { key: "pages.classes.footprintInstead", hours: load.footprint, other: load.heaviest, warn: true };
  if (load.footprint !== load.sum) return { key: "pages.classes.footprintInstead", hours: load.footprint, other: load.sum, warn: false };
  return { key: "pages.classes.footprint", hours: load.footprint, warn: false };
}

export function ClassGroupsDialog({ open, onOpenChange, classId }: { open: boolean; onOpenChange(open: boolean): void; classId: number }) {
  const { t } = useTranslation();
  const classes = useClasses().data ?? [];
  const divisions = useClassDivisions(classId).data ?? [];
  const allLessons = useLessons().data;
  const lessons = useMemo(() => (allLessons ?? []).filter((l) => l.class_id === classId), [allLessons, classId]);
  const cls = classes.find((c) => c.id === classId);
  const [newDivision, setNewDivision] = useState("");
  const [newGroup, setNewGroup] = useState<Record<number, string>>({});
  const [copyFor, setCopyFor] = useState<number | null>(null);
  const [copyTargets, setCopyTargets] = useState<number[]>([]);
  const [shownCase, setShownCase] = useState<string | null>(null);
  const [sameTimeFor, setSameTimeFor] = useState<ClassDivision | null>(null);
  const createDivision = useCreateDivision();
  const deleteDivision = useDeleteDivision();
  const createGroup = useCreateGroup();
  const deleteGroup = useDeleteGroup();
  const copyDivision = useCopyDivision();

  useEffect(() => {
    if (!open) return;
    setNewDivision("");
    setNewGroup({});
    setCopyFor(null);
    setCopyTargets([]);
    setShownCase(null);
  }, [open]);

  const map = divisionMapOf(divisions);
  const items = lessons.map(lessonLoadItem);
  const load = computeClassLoad(items, map);
  const shared = findSharedTeachers(items, map);
  const teacherName = new Map(lessons.flatMap((l) => l.teachers.map((x) => [x.id, x.name] as const)));
  const hoursText = (n: number) => t("pages.lessonPlanning.hoursShort", { count: n });
  const and = t("pages.lessonPlanning.dialog.and");

  const addDivision = () => {
    const name = newDivision.trim();
    if (name === "") return;
    createDivision.mutate({ class_id: classId, name, group_names: [] }, { onSuccess: () => setNewDivision("") });
  };
  const addGroup = (divisionId: number) => {
    const name = (newGroup[divisionId] ?? "").trim();
    if (name === "") return;
    createGroup.mutate({ division_id: divisionId, name }, { onSuccess: () => setNewGroup((g) => ({ ...g, [divisionId]: "" })) });
  };

  return (
    <>
      <Dialog
        open={open}
        onOpenChange={onOpenChange}
        title={t("pages.classes.groupsTitle", { name: cls?.name ?? "" })}
        description={t("pages.classes.groupsIntro")}
        closeLabel={t("common.close")}
        className="w-[min(52rem,calc(100vw-2rem))]"
        footer={
          <div className="flex w-full items-center justify-between gap-2">
            <p className="text-xs text-muted-foreground">{t("pages.classes.groupsFootnote")}</p>
            <Button variant="outline" onClick={() => onOpenChange(false)}>
              {t("common.close")}
            </Button>
          </div>
        }
      >
        <div className="space-y-4" data-testid="groups-dialog">
          <div className="rounded-md border border-sky-200 bg-sky-50 p-3 text-sm dark:bg-sky-950/30">
            <p className="font-medium">{t("pages.classes.groupsRule")}</p>
            <p className="text-muted-foreground">{t("pages.classes.groupsRuleExample")}</p>
          </div>
          {divisions.length === 0 && <p className="text-sm text-muted-foreground">{t("pages.classes.groupsEmpty")}</p>}
          {divisions.map((d) => {
            const dl = load.divisions.find((x) => x.divisionId === d.id);
            const fp = footprintText(dl);
            const groupLessons = (gid: number) => lessons.filter((l) => l.group_id === gid);
            const cases = shared.filter((c) => c.divisionId === d.id);
            const sharedTeachers = new Set(cases.map((c) => c.teacherId));
            const totals = d.groups.map((g) => ({ name: g.name, hours: groupLessons(g.id).reduce((a, l) => a + l.weekly_hours, 0) })).filter((g) => g.hours > 0);
            const gap = totals.length >= 2 ? Math.max(...totals.map((g) => g.hours)) - Math.min(...totals.map((g) => g.hours)) : 0;
            const divisionLessonCount = d.groups.reduce((a, g) => a + groupLessons(g.id).length, 0);
            return (
              <div key={d.id} className="space-y-2 rounded-lg border p-3" data-division={d.name}>
                <div className="flex flex-wrap items-center gap-2">
                  <span className="font-semibold">{d.name}</span>
                  <Badge>{t("pages.classes.groupCount", { count: d.groups.length })}</Badge>
                  <span className={fp.warn ? "text-sm text-amber-600" : "text-sm text-muted-foreground"} data-testid="division-footprint">
                    <Filled text={t(fp.key as never)} values={{ hours: fp.hours === undefined ? undefined : hoursText(fp.hours), other: fp.other === undefined ? undefined : hoursText(fp.other) }} />
                  </span>
                  <span className="flex-1" />
                  <Button variant="outline" size="sm" data-track="gruplama.ayni_saatte" onClick={() => setSameTimeFor(d)}>
                    <Link2 className="size-4" aria-hidden />
                    {t("pages.classSubjects.sameTime")}
                  </Button>
                  <Button
                    variant="ghost"
                    size="icon"
                    title={t("pages.classes.copyDivision")}
                    aria-label={t("pages.classes.copyDivision")}
                    onClick={() => {
                      setCopyFor(copyFor === d.id ? null : d.id);
                      setCopyTargets([]);
                    }}
                  >
                    <Copy className="size-4" aria-hidden />
                  </Button>
                  <ConfirmPopover message={t("pages.classes.deleteDivisionConfirm", { name: d.name, count: divisionLessonCount })} onConfirm={() => deleteDivision.mutate(d.id)}>
                    <Button variant="ghost" size="icon" aria-label={t("common.delete")}>
                      <Trash2 className="size-4" aria-hidden />
                    </Button>
                  </ConfirmPopover>
                </div>
                {gap > 0 && (
                  <p className="text-sm text-amber-600">
                    {t("pages.classes.groupsUnbalanced", { list: totals.map((g) => `${g.name} ${hoursText(g.hours)}`).join(" · "), gap })}
                  </p>
                )}
                <div className="grid gap-2 sm:grid-cols-2">
                  {d.groups.map((g) => {
                    const gl = groupLessons(g.id);
                    const names = [...new Map(gl.flatMap((l) => l.teachers.map((x) => [x.id, x.name] as const))).entries()];
                    return (
                      <div key={g.id} className="rounded-md border p-2 text-sm" data-group={g.name}>
                        <div className="flex items-center gap-2">
                          <span className="font-medium">{g.name}</span>
                          <span className="text-muted-foreground">{hoursText(gl.reduce((a, l) => a + l.weekly_hours, 0))}</span>
                          <span className="flex-1" />
                          <ConfirmPopover message={t("pages.classes.deleteGroupConfirm", { name: g.name, count: gl.length })} onConfirm={() => deleteGroup.mutate(g.id)}>
                            <Button variant="ghost" size="icon" aria-label={`${t("common.delete")}: ${g.name}`}>
                              <X className="size-4" aria-hidden />
                            </Button>
                          </ConfirmPopover>
                        </div>
                        <p className="text-xs text-muted-foreground">
                          {t("pages.classes.groupLessons", { count: gl.length })}
                          {names.map(([id, name], i) => (
                            <span key={id} className={sharedTeachers.has(id) ? "text-amber-600" : undefined}>
                              {i === 0 ? " · " : ", "}
                              {name}
                            </span>
                          ))}
                        </p>
                      </div>
                    );
                  })}
                </div>
                <div className="flex gap-2">
                  <Input
                    limit={30}
                    aria-label={t("pages.classes.addGroup")}
                    placeholder={t("pages.classes.newGroupPlaceholder")}
                    value={newGroup[d.id] ?? ""}
                    onChange={(e) => setNewGroup((gs) => ({ ...gs, [d.id]: e.target.value }))}
                    onKeyDown={(e) => {
                      if (e.key === "Enter") {
                        e.preventDefault();
                        addGroup(d.id);
                      }
                    }}
                  />
                  <Button variant="outline" onClick={() => addGroup(d.id)} disabled={(newGroup[d.id] ?? "").trim() === ""}>
                    {t("pages.classes.addGroup")}
                  </Button>
                </div>
                {cases.map((c) => {
                  const key = `${c.divisionId}:${c.teacherId}`;
                  const name = teacherName.get(c.teacherId) ?? "?";
                  const caseLessons = c.lessonIds.map((id) => lessons.find((l) => l.id === id)).filter((l): l is Lesson => !!l);
                  return (
                    <div key={key} className="rounded-md border border-amber-300 bg-amber-50 p-2 text-sm dark:bg-amber-950/30" data-testid="shared-teacher">
                      <p className="font-medium">
                        {c.groupIds.length === 2
                          ? t("pages.classes.sharedTeacherTitleTwo", { name })
                          : t("pages.classes.sharedTeacherTitleMany", { name, count: c.groupIds.length })}
                      </p>
                      <p>{t("pages.classes.sharedTeacherBody", { expected: dl?.heaviest ?? 0, actual: dl?.footprint ?? 0 })}</p>
                      <button type="button" className="text-xs underline" data-track="gruplama.dersleri_goster" onClick={() => setShownCase(shownCase === key ? null : key)}>
                        {shownCase === key ? t("pages.classes.hideLessons") : t("pages.classes.showLessons")}
                      </button>
                      {shownCase === key && (
                        <p className="text-xs">{nameList(caseLessons.map((l) => (l.group_name ? `${l.subject_name} (${l.group_name})` : l.subject_name)), and)}</p>
                      )}
                    </div>
                  );
                })}
                {copyFor === d.id && (
                  <div className="space-y-2 rounded-md border p-2 text-sm">
                    <p className="font-medium">{t("pages.classes.copyToClasses")}</p>
                    <p className="text-xs text-muted-foreground">{t("pages.classes.copyToClassesHint")}</p>
                    <div className="flex flex-wrap gap-3">
                      {classes
                        .filter((c) => c.id !== classId)
                        .map((c) => (
                          <label key={c.id} className="flex items-center gap-1">
                            <input
                              type="checkbox"
                              checked={copyTargets.includes(c.id)}
                              onChange={(e) => setCopyTargets(e.target.checked ? [...copyTargets, c.id] : copyTargets.filter((x) => x !== c.id))}
                            />
                            {c.name}
                          </label>
                        ))}
                    </div>
                    <Button
                      size="sm"
                      disabled={copyTargets.length === 0 || copyDivision.isPending}
                      onClick={() =>
                        copyDivision.mutate(
                          { division_id: d.id, target_class_ids: copyTargets },
                          {
                            onSuccess: () => {
                              setCopyFor(null);
                              setCopyTargets([]);
                            },
                          },
                        )
                      }
                    >
                      {t("pages.classes.copyDivision")}
                    </Button>
                  </div>
                )}
              </div>
            );
          })}
          <div className="space-y-2 rounded-lg border border-dashed p-3">
            <p className="font-medium">{t("pages.classes.newDivision")}</p>
            <p className="text-xs text-muted-foreground">{t("pages.classes.newDivisionHint")}</p>
            <div className="flex gap-2">
              <Input
                id="new-division"
                autoFocus
                limit={50}
                aria-label={t("pages.classes.newDivision")}
                placeholder={t("pages.classes.newDivisionPlaceholder")}
                value={newDivision}
                onChange={(e) => setNewDivision(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === "Enter") {
                    e.preventDefault();
                    addDivision();
                  }
                }}
              />
              <Button onClick={addDivision} disabled={newDivision.trim() === ""}>
                {t("common.create")}
              </Button>
            </div>
          </div>
          <Preview divisions={divisions} lessons={lessons} />
        </div>
      </Dialog>
      {sameTimeFor && <SameTimeDialog division={sameTimeFor} lessons={lessons} onClose={() => setSameTimeFor(null)} />}
    </>
  );
}

function Preview({ divisions, lessons }: { divisions: ClassDivision[]; lessons: Lesson[] }) {
  const { t } = useTranslation();
  const days = t("days.short", { returnObjects: true }) as string[];
  const split = divisions.find((d) => d.groups.length >= 2);
  if (!split) return null;
  const withLessons = divisions
    .map((d) => d.groups.map((g) => ({ g, l: lessons.find((l) => l.group_id === g.id) })).filter((x) => x.l))
    .find((x) => x.length >= 2);
  const picked = withLessons ? withLessons.slice(0, 2) : split.groups.slice(0, 2).map((g) => ({ g, l: undefined }));
  const whole = lessons.filter((l) => l.group_id === null);
  const strip = (x: { g: { name: string }; l?: Lesson }) => (
    <div className="flex-1 p-1">
      <div className="font-medium">{x.l?.subject_code ?? x.g.name}</div>
      <div className="text-[10px] text-muted-foreground">{x.l?.teachers[0]?.code ?? ""}</div>
    </div>
  );
  const listed = [...lessons.filter((l) => l.group_id !== null).slice(0, 3), ...whole.slice(0, 1)];
  return (
    <div className="grid gap-3 sm:grid-cols-2" data-testid="groups-preview">
      <div className="space-y-1">
        <p className="text-sm font-medium">{t("pages.classes.previewGrid")}</p>
        <table className="w-full border text-center text-xs">
          <thead>
            <tr>
              <th />
              {days.slice(0, 3).map((d) => (
                <th key={d} className="border p-1">
                  {d}
                </th>
              ))}
            </tr>
          </thead>
          <tbody>
            <tr>
              <th className="border p-1">{t("pages.classes.previewHour")}</th>
              <td className="border">
                <div className="flex divide-x divide-dashed">{picked.map((x) => <div key={x.g.name} className="flex-1">{strip(x)}</div>)}</div>
              </td>
              {[0, 1].map((i) => (
                <td key={i} className="border p-1">
                  {whole[i] && (
                    <>
                      <div className="font-medium">{whole[i].subject_code}</div>
                      <div className="text-[10px] text-muted-foreground">{whole[i].teachers[0]?.code ?? ""}</div>
                    </>
                  )}
                </td>
              ))}
            </tr>
          </tbody>
        </table>
        <p className="text-xs text-muted-foreground">{t("pages.classes.previewGridNote")}</p>
      </div>
      <div className="space-y-1">
        <p className="text-sm font-medium">{t("pages.classes.previewList")}</p>
        {listed.length === 0 ? (
          <p className="text-sm text-muted-foreground">{t("pages.classes.previewNoLessons")}</p>
        ) : (
          <ul className="space-y-1 text-sm">
            {listed.map((l) => (
              <li key={l.id} className="flex items-center gap-2">
                <span>{l.class_name}</span>
                <span>{l.subject_name}</span>
                {l.group_name ? <Badge>{l.group_name}</Badge> : <span className="text-muted-foreground">{t("pages.lessonPlanning.wholeClass")}</span>}
                <span className="text-muted-foreground">{t("pages.lessonPlanning.hoursShort", { count: l.weekly_hours })}</span>
              </li>
            ))}
          </ul>
        )}
        <p className="text-xs text-muted-foreground">{t("pages.classes.previewListNote")}</p>
      </div>
    </div>
  );
}

function SameTimeDialog({ division, lessons, onClose }: { division: ClassDivision; lessons: Lesson[]; onClose(): void }) {
  const { t } = useTranslation();
  const subjects = useSubjects().data ?? [];
  const [ticked, setTicked] = useState<number[]>([]);
  const link = useSetParallelLink();
  const clear = useClearParallelLink();
  const subjectPos = new Map(subjects.map((s, i) => [s.id, i]));
  const groupIds = new Set(division.groups.map((g) => g.id));
  const rows = lessons
    .filter((l) => l.group_id !== null && groupIds.has(l.group_id))
    .sort((a, b) => compareNames(a.group_name ?? "", b.group_name ?? "") || (subjectPos.get(a.subject_id) ?? 1e9) - (subjectPos.get(b.subject_id) ?? 1e9));
  const links = [...new Set(rows.map((l) => l.parallel_link_id).filter((x): x is number => x !== null))];
  const tickedGroups = new Set(rows.filter((l) => ticked.includes(l.id)).map((l) => l.group_id));
  return (
    <Dialog
      open
      onOpenChange={(o) => !o && onClose()}
      title={t("pages.classSubjects.sameTimeTitle", { name: division.name })}
      description={t("pages.classSubjects.sameTimeDesc")}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("common.close")}
          </Button>
          <Button disabled={ticked.length < 2 || link.isPending} onClick={() => link.mutate(ticked, { onSuccess: () => setTicked([]) })}>
            {t("pages.classSubjects.sameTimeLink")}
          </Button>
        </>
      }
    >
      <div className="space-y-3" data-testid="same-time-dialog">
        {links.map((id) => (
          <div key={id} className="flex items-center gap-2 rounded-md border p-2 text-sm" data-testid="parallel-link">
            <span className="flex-1">
              {rows
                .filter((l) => l.parallel_link_id === id)
                .map((l) => `${l.subject_code} (${l.group_name})`)
                .join(" · ")}
            </span>
            <Button variant="ghost" size="icon" aria-label={t("pages.classSubjects.sameTimeClear")} onClick={() => clear.mutate(id)}>
              <X className="size-4" aria-hidden />
            </Button>
          </div>
        ))}
        <p className="text-xs text-muted-foreground">{t("pages.classSubjects.sameTimeHint")}</p>
        {rows.length === 0 && <p className="text-sm text-muted-foreground">{t("pages.classSubjects.sameTimeNoLessons")}</p>}
        {rows.map((l, i) => {
          const disabled = l.parallel_link_id !== null || (!ticked.includes(l.id) && tickedGroups.has(l.group_id));
          return (
            <label key={l.id} className={disabled ? "flex items-center gap-2 text-sm opacity-50" : "flex items-center gap-2 text-sm"}>
              <input
                type="checkbox"
                autoFocus={i === 0}
                disabled={disabled}
                checked={ticked.includes(l.id)}
                onChange={(e) => setTicked(e.target.checked ? [...ticked, l.id] : ticked.filter((x) => x !== l.id))}
              />
              <span>{l.subject_name}</span>
              <Badge>{l.group_name}</Badge>
              <span className="text-muted-foreground">{t("pages.classSubjects.hoursShort", { count: l.weekly_hours })}</span>
            </label>
          );
        })}
      </div>
    </Dialog>
  );
}
