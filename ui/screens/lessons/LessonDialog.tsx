// Create, change or delete one lesson: subject, class or group, teachers, hours and
// pattern, classrooms, and co-taught partners in other classes.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { BookOpen, Clock, DoorOpen, UserRound, Users } from "lucide-react";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { Button } from "@/components/ui/button";
import { Dialog, DialogClose } from "@/components/ui/dialog";
import { Badge, Input, Select } from "@/components/ui/input";
import { useClassDivisions, useDeleteLesson, useSaveLesson, type Lesson } from "@/lib/api/lessons";
import { closeAfterWrite } from "@/lib/api/mutate";
import { computeClassLoad, divisionMapOf, divisionMapOfLessons, lessonLoadItem, resourceWeeklyHours } from "@/lib/classLoad";
import { defaultPattern, formatPattern, isValidPattern, parsePattern, patternChoices, weeklyHoursOf } from "@/lib/pattern";
import { ClassGroupsDialog } from "./ClassGroupsDialog";
import { EntityPicker } from "./EntityPicker";
import { Filled } from "./Filled";
import { useSchoolLists } from "./useSchoolLists";
import { nameList } from "./lessonModel";

interface State {
  classId: number | null;
  subjectId: number | null;
  groupId: number | null;
  teacherIds: number[];
  classroomIds: number[];
  hours: string;
  pattern: string;
  co: boolean;
  partners: number[];
}

const EMPTY: State = { classId: null, subjectId: null, groupId: null, teacherIds: [], classroomIds: [], hours: "", pattern: "", co: false, partners: [] };

function stateOf(l: Lesson, lessons: readonly Lesson[]): State {
  const partners = l.lesson_group_id === null ? [] : lessons.filter((x) => x.id !== l.id && x.lesson_group_id === l.lesson_group_id).map((x) => x.id);
  return {
    classId: l.class_id,
    subjectId: l.subject_id,
    groupId: l.group_id,
    teacherIds: l.teachers.map((x) => x.id),
    classroomIds: l.classrooms.map((x) => x.id),
    hours: String(l.weekly_hours),
    pattern: formatPattern(l.pattern),
    co: partners.length > 0,
    partners,
  };
}

function Section({ icon: Icon, title, children }: { icon: typeof BookOpen; title: string; children: React.ReactNode }) {
  return (
    <section className="space-y-2">
      <h3 className="flex items-center gap-2 text-sm font-semibold">
        <Icon className="size-4 text-muted-foreground" aria-hidden />
        {title}
      </h3>
      {children}
    </section>
  );
}

export function LessonDialog({
  open,
  onOpenChange,
  lessonId,
  initialClassId,
  onSwitch,
}: {
  open: boolean;
  onOpenChange(open: boolean): void;
  lessonId: number | null;
  initialClassId: number | null;
  onSwitch(lessonId: number): void;
}) {
  const { t } = useTranslation();
  const { lessonsQuery, lessons, classes, subjects, teachers, classrooms } = useSchoolLists();
  const [s, setS] = useState<State>(EMPTY);
  // What the dialog showed when it was filled; anything else is an unsaved change.
  const [baseline, setBaseline] = useState<State>(EMPTY);
  const [initFor, setInitFor] = useState<string | null>(null);
  const [groupsOpen, setGroupsOpen] = useState(false);
  const save = useSaveLesson();
  const remove = useDeleteLesson();
  const patch = (p: Partial<State>) => setS((old) => ({ ...old, ...p }));

  // Once per opening and per lesson shown; an existing lesson waits for the list.
  const initKey = open ? `${lessonId ?? "new"}` : null;
  useEffect(() => {
    if (initKey === null) {
      setInitFor(null);
      return;
    }
    if (initFor === initKey) return;
    const fill = (next: State) => {
      setS(next);
      setBaseline(next);
    };
    if (lessonId === null) {
      fill({ ...EMPTY, classId: initialClassId });
      setInitFor(initKey);
    } else if (lessonsQuery.data) {
      const l = lessonsQuery.data.find((x) => x.id === lessonId);
      if (l) fill(stateOf(l, lessonsQuery.data));
      setInitFor(initKey);
    }
  }, [initKey, initFor, lessonId, initialClassId, lessonsQuery.data]);

  const divisionsQuery = useClassDivisions(s.classId);
  const divisions = s.classId === null ? [] : (divisionsQuery.data ?? []);
  const subject = subjects.find((x) => x.id === s.subjectId) ?? null;
  const cls = classes.find((x) => x.id === s.classId) ?? null;
  const hours = weeklyHoursOf(s.hours);
  const patternOk = hours !== null && isValidPattern(s.pattern, hours);
  const group = divisions.flatMap((d) => d.groups).find((g) => g.id === s.groupId) ?? null;
  const others = lessons.filter((l) => l.id !== lessonId);
  const duplicate =
    s.classId !== null && s.subjectId !== null
      ? (others.find((l) => l.class_id === s.classId && l.subject_id === s.subjectId && l.group_id === s.groupId) ?? null)
      : null;
  const override =
    subject !== null && hours !== null && (hours !== subject.weekly_hours || s.pattern !== formatPattern(subject.pattern));
  const classOrder = new Map(classes.map((c, i) => [c.id, i]));
  const candidates = others
    .filter((l) => s.subjectId !== null && l.subject_id === s.subjectId && l.class_id !== s.classId)
    .sort((a, b) => (classOrder.get(a.class_id) ?? 1e9) - (classOrder.get(b.class_id) ?? 1e9));
  const chosenPartners = s.co ? candidates.filter((l) => s.partners.includes(l.id)) : [];
  const partnersDiffer = chosenPartners.some(
    (p) => p.weekly_hours !== hours || (patternOk && formatPattern(p.pattern) !== formatPattern(parsePattern(s.pattern))),
  );
  const current = lessonId === null ? null : (lessons.find((l) => l.id === lessonId) ?? null);

  const resources = useMemo(() => resourceWeeklyHours(lessons.map(lessonLoadItem)), [lessons]);
  const classLoads = useMemo(() => {
    const map = divisionMapOfLessons(lessons);
    return new Map(classes.map((c) => [c.id, computeClassLoad(lessons.filter((l) => l.class_id === c.id).map(lessonLoadItem), map).total]));
  }, [lessons, classes]);

  let remaining: number | null = null;
  if (cls && s.classId !== null && divisionsQuery.data && lessonsQuery.data) {
    const session = chosenPartners.length > 0 ? (current?.lesson_group_id ?? chosenPartners[0].lesson_group_id ?? -1) : null;
    const items = others.filter((l) => l.class_id === s.classId).map(lessonLoadItem);
    items.push({ id: lessonId ?? -1, group_id: s.groupId, hours: hours ?? 0, teachers: s.teacherIds, classrooms: s.classroomIds, session });
    remaining = cls.hours.length - computeClassLoad(items, divisionMapOf(divisions)).total;
  }

  const canSave =
    cls !== null && subject !== null && hours !== null && patternOk && !partnersDiffer && duplicate === null && (remaining === null || remaining >= 0) && !save.isPending;

  const submit = () => {
    if (!canSave || !cls || !subject || hours === null) return;
    save.mutate(
      {
        id: lessonId,
        class_id: cls.id,
        subject_id: subject.id,
        group_id: s.groupId,
        weekly_hours: override ? hours : null,
        pattern: override ? parsePattern(s.pattern) : null,
        teacher_ids: s.teacherIds,
        classroom_ids: s.classroomIds,
        co_class_subject_ids: s.co ? s.partners : [],
      },
      closeAfterWrite(() => onOpenChange(false)),
    );
  };

  const dirty = initFor !== null && JSON.stringify(s) !== JSON.stringify(baseline);

  const hoursText = (n: number) => t("pages.lessonPlanning.hoursShort", { count: n });
  const and = t("pages.lessonPlanning.dialog.and");
  const teacherNames = s.teacherIds.map((id) => teachers.find((x) => x.id === id)?.name ?? "?");
  const roomNames = s.classroomIds.map((id) => classrooms.find((x) => x.id === id)?.name ?? "?");
  const sentenceKey = `pages.lessonPlanning.dialog.sentence${group ? "Group" : "Whole"}${teacherNames.length === 0 ? "NoTeacher" : ""}`;
  const sentence =
    cls && subject && hours !== null ? (
      <span data-testid="lesson-sentence">
        <Filled
          text={t(sentenceKey as never)}
          values={{ teachers: nameList(teacherNames, and), class: cls.name, group: group?.name, subject: subject.name, hours: hoursText(hours) }}
        />
        {chosenPartners.length > 0 && (
          <Filled
            text={t("pages.lessonPlanning.dialog.sentenceCo")}
            values={{ classes: nameList(chosenPartners.map((p) => (p.group_name ? `${p.class_name} (${p.group_name})` : p.class_name)), and) }}
          />
        )}
        {roomNames.length > 0 && <Filled text={t("pages.lessonPlanning.dialog.sentenceRoom")} values={{ rooms: nameList(roomNames, and) }} />}
      </span>
    ) : (
      t("pages.lessonPlanning.dialog.sentenceEmpty")
    );

  const capacity =
    cls && remaining !== null && hours !== null ? (
      <p data-testid="lesson-capacity" data-over={remaining < 0 ? "true" : "false"} className={remaining < 0 ? "text-sm text-destructive" : "text-sm text-muted-foreground"}>
        <Filled text={t("pages.lessonPlanning.dialog.capacity")} values={{ class: cls.name, capacity: cls.hours.length, hours }} />{" "}
        {remaining > 0 && <Filled text={t("pages.lessonPlanning.dialog.capacityFree")} values={{ remaining: hoursText(remaining) }} />}
        {remaining === 0 && t("pages.lessonPlanning.dialog.capacityFull")}
        {remaining < 0 && <Filled text={t("pages.lessonPlanning.dialog.capacityOver")} values={{ over: hoursText(-remaining) }} />}
      </p>
    ) : (
      <span />
    );

  return (
    <>
      <Dialog
        open={open}
        onOpenChange={onOpenChange}
        dirty={dirty && !save.isPending}
        title={t(lessonId === null ? "pages.lessonPlanning.dialog.newTitle" : "pages.lessonPlanning.dialog.editTitle")}
        closeLabel={t("common.close")}
        onSubmit={submit}
        className="w-[min(46rem,calc(100vw-2rem))]"
        footer={
          <div className="flex w-full flex-wrap items-center justify-between gap-2">
            {capacity}
            <div className="flex gap-2">
              {lessonId !== null && (
                <ConfirmPopover
                  title={t("pages.lessonPlanning.dialog.deleteTitle")}
                  message={t("pages.lessonPlanning.dialog.deleteMessage")}
                  onConfirm={() => remove.mutate(lessonId, closeAfterWrite(() => onOpenChange(false)))}
                >
                  <Button variant="outline" data-track="ders_penceresi.sil">
                    {t("common.delete")}
                  </Button>
                </ConfirmPopover>
              )}
              <DialogClose>
                <Button variant="outline">{t("common.cancel")}</Button>
              </DialogClose>
              <Button disabled={!canSave} onClick={submit} data-track="ders_penceresi.kaydet">
                {t("common.save")}
              </Button>
            </div>
          </div>
        }
      >
        <div className="space-y-5" data-testid="lesson-dialog">
          <p className="rounded-md bg-muted/50 p-2 text-sm">{sentence}</p>
          <Section icon={BookOpen} title={t("pages.lessonPlanning.dialog.whichSubject")}>
            <Select
              autoFocus
              id="lesson-subject"
              aria-label={t("pages.lessonPlanning.dialog.whichSubject")}
              data-track="ders_penceresi.ders"
              value={s.subjectId ?? ""}
              onChange={(e) => {
                const sub = subjects.find((x) => x.id === Number(e.target.value)) ?? null;
                patch({ subjectId: sub?.id ?? null, hours: sub ? String(sub.weekly_hours) : "", pattern: sub ? formatPattern(sub.pattern) : "" });
              }}
            >
              <option value="">{t("pages.lessonPlanning.dialog.subjectPlaceholder")}</option>
              {subjects.map((x) => (
                <option key={x.id} value={x.id}>
                  {x.code} · {x.name}
                </option>
              ))}
            </Select>
            {duplicate && cls && subject && (
              <p className="text-sm text-destructive" data-testid="lesson-duplicate">
                {group
                  ? t("pages.lessonPlanning.dialog.duplicateGroup", { class: cls.name, group: group.name, subject: subject.name })
                  : t("pages.lessonPlanning.dialog.duplicateWhole", { class: cls.name, subject: subject.name })}{" "}
                <button type="button" className="underline" data-track="ders_penceresi.mevcudu_duzenle" onClick={() => onSwitch(duplicate.id)}>
                  {t("pages.lessonPlanning.dialog.editExisting")}
                </button>
              </p>
            )}
          </Section>
          <Section icon={Users} title={t("pages.lessonPlanning.dialog.whom")}>
            <Select
              id="lesson-class"
              aria-label={t("pages.lessonPlanning.dialog.whom")}
              data-track="ders_penceresi.sube"
              value={s.classId ?? ""}
              onChange={(e) => patch({ classId: e.target.value === "" ? null : Number(e.target.value), groupId: null })}
            >
              <option value="">{t("pages.lessonPlanning.dialog.classPlaceholder")}</option>
              {classes.map((c) => (
                <option key={c.id} value={c.id}>
                  {c.name} — {classLoads.get(c.id) ?? 0}/{c.hours.length}
                </option>
              ))}
            </Select>
            {cls && (
              <div className="flex flex-wrap items-center gap-1.5">
                {divisions.length > 0 && (
                  <>
                    <TargetButton active={s.groupId === null} onClick={() => patch({ groupId: null })} track="ders_penceresi.hedef">
                      {t("pages.lessonPlanning.dialog.wholeClass")}
                    </TargetButton>
                    {divisions.flatMap((d) =>
                      d.groups.map((g) => (
                        <TargetButton key={g.id} active={s.groupId === g.id} onClick={() => patch({ groupId: g.id })} track="ders_penceresi.hedef">
                          {g.name} <small className="text-muted-foreground">{d.name}</small>
                        </TargetButton>
                      )),
                    )}
                  </>
                )}
                <Button variant="outline" size="sm" data-track="gruplama.ac" onClick={() => setGroupsOpen(true)}>
                  {t("pages.classes.groupsButton")}
                </Button>
              </div>
            )}
            <label className="flex items-center gap-2 text-sm">
              <input
                type="checkbox"
                data-track="ders_penceresi.ortak"
                checked={s.co}
                onChange={(e) => patch({ co: e.target.checked, partners: e.target.checked ? s.partners : [] })}
              />
              {t("pages.lessonPlanning.dialog.coLabel")} <span className="text-muted-foreground">— {t("pages.lessonPlanning.dialog.coHint")}</span>
            </label>
            {s.co && (
              <div className="space-y-1 rounded-md border p-2" data-testid="lesson-partners">
                {candidates.length === 0 && <p className="text-sm text-muted-foreground">{t("pages.lessonPlanning.dialog.coEmpty")}</p>}
                {candidates.map((l) => (
                  <label key={l.id} className="flex items-center gap-2 text-sm">
                    <input
                      type="checkbox"
                      checked={s.partners.includes(l.id)}
                      onChange={(e) => patch({ partners: e.target.checked ? [...s.partners, l.id] : s.partners.filter((x) => x !== l.id) })}
                    />
                    {l.class_name} {l.group_name && <Badge>{l.group_name}</Badge>}
                    <span className="text-muted-foreground">{hoursText(l.weekly_hours)}</span>
                  </label>
                ))}
                {partnersDiffer && <p className="text-sm text-amber-600">{t("pages.lessonPlanning.dialog.coHoursDiffer")}</p>}
              </div>
            )}
          </Section>
          <Section icon={UserRound} title={t("pages.lessonPlanning.dialog.who")}>
            <EntityPicker
              entries={teachers}
              value={s.teacherIds}
              onChange={(ids) => patch({ teacherIds: ids })}
              hours={resources.teachers}
              addLabel={t("pages.lessonPlanning.dialog.addTeacher")}
              searchPlaceholder={t("pages.lessonPlanning.dialog.searchTeacher")}
              track="ders_penceresi.ogretmen_ekle"
              testId="lesson-teachers"
            />
            <p className="text-xs text-muted-foreground">{t("pages.lessonPlanning.dialog.whoHint")}</p>
          </Section>
          <Section icon={Clock} title={t("pages.lessonPlanning.dialog.howMany")}>
            <div className="flex flex-wrap items-center gap-2">
              <div className="w-24">
              <Input
                id="lesson-hours"
                aria-label={t("pages.lessonPlanning.dialog.howMany")}
                type="number"
                min={1}
                max={700}
                value={s.hours}
                onChange={(e) => patch({ hours: e.target.value, pattern: defaultPattern(weeklyHoursOf(e.target.value)) })}
              />
              </div>
              <span className="text-sm">{t("pages.lessonPlanning.dialog.splitAs")}</span>
              <div className="w-44">
              <Select
                id="lesson-pattern"
                aria-label={t("pages.lessonPlanning.pattern")}
                data-track="ders_penceresi.dagilim"
                disabled={hours === null}
                value={patternOk ? s.pattern : ""}
                onChange={(e) => patch({ pattern: e.target.value })}
              >
                {hours === null && <option value="">{t("pages.lessonPlanning.dialog.patternNeedsHours")}</option>}
                {hours !== null && !patternOk && <option value="" />}
                {patternChoices(patternOk ? s.pattern : "", hours).map((p) => (
                  <option key={p} value={p}>
                    {p}
                  </option>
                ))}
              </Select>
              </div>
              {override && subject && (
                <>
                  <Badge className="border-amber-300 bg-amber-50 text-amber-800">{t("pages.lessonPlanning.dialog.overridden")}</Badge>
                  <button
                    type="button"
                    className="text-xs text-primary underline"
                    data-track="ders_penceresi.varsayilana_don"
                    onClick={() => patch({ hours: String(subject.weekly_hours), pattern: formatPattern(subject.pattern) })}
                  >
                    {t("pages.lessonPlanning.dialog.resetToSubject", { hours: subject.weekly_hours })}
                  </button>
                </>
              )}
            </div>
            <p className="text-xs text-muted-foreground">
              {parsePattern(s.pattern).length > 0
                ? t("pages.lessonPlanning.dialog.patternHint", { count: parsePattern(s.pattern).length })
                : t("pages.lessonPlanning.dialog.patternEmptyHint")}
            </p>
          </Section>
          <Section icon={DoorOpen} title={t("pages.lessonPlanning.dialog.where")}>
            <EntityPicker
              entries={classrooms}
              value={s.classroomIds}
              onChange={(ids) => patch({ classroomIds: ids })}
              hours={resources.classrooms}
              addLabel={t("pages.lessonPlanning.dialog.addRoom")}
              searchPlaceholder={t("pages.lessonPlanning.dialog.searchRoom")}
              track="ders_penceresi.derslik_ekle"
              testId="lesson-rooms"
            />
            <p className="text-xs text-muted-foreground">{t("pages.lessonPlanning.dialog.whereHint")}</p>
          </Section>
        </div>
      </Dialog>
      {cls && <ClassGroupsDialog open={groupsOpen} onOpenChange={setGroupsOpen} classId={cls.id} />}
    </>
  );
}

export function TargetButton({ active, onClick, track, children }: { active: boolean; onClick(): void; track: string; children: React.ReactNode }) {
  return (
    <button
      type="button"
      aria-pressed={active}
      data-track={track}
      onClick={onClick}
      className={active ? "rounded-md border border-primary bg-primary/10 px-2 py-1 text-sm" : "rounded-md border px-2 py-1 text-sm hover:bg-accent"}
    >
      {children}
    </button>
  );
}
