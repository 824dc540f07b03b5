// The four forms of the rules dialog. A save always sends the whole record of its scope
// with the changed field's new value; a teacher, subject or class-subject record whose
// values are all empty is deleted rather than stored as a row of nulls.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Select } from "@/components/ui/input";
import {
  EMPTY_GLOBAL,
  EMPTY_TEACHER,
  setBlockedHours,
  useBlockedHoursRefresh,
  useSaveClassSubjectConfig,
  useSaveGlobalConfig,
  useSaveSubjectConfig,
  useSaveTeacherConfig,
  type ClassSubjectConfigInput,
  type GlobalConfig,
  type SubjectConfigInput,
  type TeacherConfigInput,
} from "@/lib/api/scheduleRules";
import { BlockedHoursEditor } from "./BlockedHoursEditor";
import { buildMaps, classSubjectKey, scopeArgs, type BlockedScope } from "./blockedHours";
import { CheckRule, minOverMax, NumberRule, TriRule } from "./fields";
import { useOldEngine } from "./engineAge";
import { NoSplitPicker } from "./NoSplitPicker";
import type { RulesSelection } from "./RulesDialog";
import type { RulesData } from "./useRulesData";

function FormHead({ title, canReset, onReset }: { title: string; canReset: boolean; onReset(): void }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center justify-between gap-2 border-b pb-2">
      <h3 className="font-semibold" data-testid="rules-form-title">
        {title}
      </h3>
      <Button size="sm" variant="outline" disabled={!canReset} onClick={onReset}>
        {t("schedule.config.reset")}
      </Button>
    </div>
  );
}

function useClearBlocked(scheduleId: number) {
  const refresh = useBlockedHoursRefresh(scheduleId);
  return async (scopes: BlockedScope[]) => {
    await Promise.all(scopes.map((s) => setBlockedHours(scheduleId, scopeArgs(s), [])));
    await refresh();
  };
}

const Section = ({ title, children }: { title: string; children: React.ReactNode }) => (
  <section className="space-y-3">
    <h4 className="text-sm font-semibold text-muted-foreground">{title}</h4>
    {children}
  </section>
);

export function GeneralForm({ scheduleId, data }: { scheduleId: number; data: RulesData }) {
  const { t } = useTranslation();
  const oldEngine = useOldEngine();
  const save = useSaveGlobalConfig(scheduleId);
  const clear = useClearBlocked(scheduleId);
  // Exactly the twelve rule keys: the stored record also carries its ids and stamps.
  const g = Object.fromEntries(Object.keys(EMPTY_GLOBAL).map((k) => [k, data.global[k as keyof GlobalConfig]])) as unknown as GlobalConfig;
  const maps = buildMaps(data.blocked).all;
  const put = (patch: Partial<GlobalConfig>) => save.mutateAsync({ ...g, ...patch }).catch(() => undefined);
  const num = (key: keyof GlobalConfig, label: string, extra: { warning?: string } = {}) => (
    <NumberRule label={t(`schedule.config.global.${label}` as never)} hint={t(`schedule.config.global.${label}Hint` as never)} value={g[key] as number | null} onSave={(v) => put({ [key]: v })} {...extra} />
  );
  const check = (key: keyof GlobalConfig, label: string) => (
    <CheckRule label={t(`schedule.config.global.${label}` as never)} hint={t(`schedule.config.global.${label}Hint` as never)} value={g[key] as boolean} onSave={(v) => void put({ [key]: v })} />
  );
  const warn = minOverMax(g.teacher_daily_min_lesson_hour, g.teacher_daily_max_lesson_hour);
  const canReset = JSON.stringify(g) !== JSON.stringify(EMPTY_GLOBAL) || maps.global.length > 0;
  return (
    <div className="space-y-5" data-testid="general-form">
      <FormHead
        title={t("schedule.config.generalSettings")}
        canReset={canReset}
        onReset={() => {
          void put(EMPTY_GLOBAL);
          if (maps.global.length > 0) void clear([{ kind: "global" }]);
        }}
      />
      <Section title={t("schedule.config.global.sectionTeacher")}>
        {num("teacher_max_gap", "teacherMaxGap")}
        {num("teacher_daily_max_lesson_hour", "dailyMax")}
        {num("teacher_daily_min_lesson_hour", "dailyMin", { warning: warn ? t("schedule.config.dailyMinOverMax", warn) : undefined })}
        {num("teacher_min_days", "minDays")}
        {num("teacher_max_days", "maxDays")}
        {num("teacher_weekly_max_free", "weeklyMaxFree")}
        {check("teacher_no_consecutive_days", "noConsecutiveDays")}
      </Section>
      <Section title={t("schedule.config.global.sectionClass")}>
        <div>
          <p className="text-sm font-medium">{t("schedule.config.global.blockedHours")}</p>
          <p className="mb-1 text-xs text-muted-foreground">{t("schedule.config.global.blockedHoursHint")}</p>
          <BlockedHoursEditor oldEngine={oldEngine} scheduleId={scheduleId} scope={{ kind: "global" }} selectable={data.schoolHours} rows={data.blocked} label={t("schedule.config.global.blockedHours")} />
        </div>
      </Section>
      <Section title={t("schedule.config.global.sectionLessons")}>
        {num("pattern_min_gap", "patternMinGap")}
        {check("split_class_same_teacher_lessons", "splitSameTeacher")}
        {check("split_class_lesson_groups", "splitLessonGroups")}
        {check("split_two_hour_blocks", "splitTwoHour")}
        <div>
          <p className="text-sm font-medium">{t("schedule.config.global.noSplitHours")}</p>
          <p className="mb-1 text-xs text-muted-foreground">{t("schedule.config.global.noSplitHoursHint")}</p>
          <NoSplitPicker available={data.schoolHours} value={g.no_split_lesson_hours} onChange={(v) => void put({ no_split_lesson_hours: v })} />
        </div>
      </Section>
    </div>
  );
}

const allNull = (o: object) => Object.values(o).every((v) => v === null);

export function TeacherForm({ scheduleId, data, teacherId }: { scheduleId: number; data: RulesData; teacherId: number }) {
  const { t } = useTranslation();
  const oldEngine = useOldEngine();
  const save = useSaveTeacherConfig(scheduleId);
  const clear = useClearBlocked(scheduleId);
  const teacher = data.teachers.find((x) => x.id === teacherId);
  const stored = data.teacherConfigs.find((c) => c.teacher_id === teacherId);
  const current: TeacherConfigInput = { ...EMPTY_TEACHER, ...(stored ? Object.fromEntries(Object.keys(EMPTY_TEACHER).map((k) => [k, stored[k as keyof TeacherConfigInput]])) : {}) };
  const own = buildMaps(data.blocked).all.byTeacher.get(teacherId) ?? [];
  const put = (patch: Partial<TeacherConfigInput>) => {
    const next = { ...current, ...patch };
    if (allNull(next)) return stored ? save.mutateAsync({ teacherId, input: null }).catch(() => undefined) : undefined;
    return save.mutateAsync({ teacherId, input: next }).catch(() => undefined);
  };
  const g = data.global;
  const dflt = (v: number | null) => (v === null ? undefined : t("schedule.config.defaultValue", { value: v }));
  const num = (key: keyof TeacherConfigInput, label: string, placeholder?: string, warning?: string) => (
    <NumberRule label={t(`schedule.config.teacher.${label}` as never)} value={current[key] as number | null} placeholder={placeholder} warning={warning} onSave={(v) => put({ [key]: v })} />
  );
  const warn = minOverMax(current.teacher_daily_min_lesson_hour ?? g.teacher_daily_min_lesson_hour, current.teacher_daily_max_lesson_hour ?? g.teacher_daily_max_lesson_hour);
  const tri = (key: keyof TeacherConfigInput, label: string, words: [string, string, string]) => (
    <TriRule label={t(`schedule.config.teacher.${label}` as never)} value={current[key] as boolean | null} words={words} onSave={(v) => void put({ [key]: v })} />
  );
  const w = (k: string) => String(t(`schedule.config.tri.${k}` as never));
  return (
    <div className="space-y-4" data-testid="teacher-form">
      <FormHead
        title={teacher?.code || teacher?.name || `#${teacherId}`}
        canReset={(stored !== undefined && !allNull(current)) || own.length > 0}
        onReset={() => {
          if (stored) void save.mutateAsync({ teacherId, input: null }).catch(() => undefined);
          if (own.length > 0) void clear([{ kind: "teacher", id: teacherId }]);
        }}
      />
      {num("teacher_max_gap", "maxGap")}
      {num("teacher_daily_max_lesson_hour", "dailyMax")}
      {num("teacher_daily_min_lesson_hour", "dailyMin", dflt(g.teacher_daily_min_lesson_hour), warn ? t("schedule.config.dailyMinOverMax", warn) : undefined)}
      {tri("split_class_same_teacher_lessons", "splitClassLessons", [w("default"), w("split"), w("noSplit")])}
      {num("teacher_min_days", "minDays", dflt(g.teacher_min_days))}
      {num("teacher_max_days", "maxDays", dflt(g.teacher_max_days))}
      {num("teacher_weekly_max_free", "weeklyMaxFree", dflt(g.teacher_weekly_max_free))}
      {tri("teacher_no_consecutive_days", "noConsecutiveDays", [w("default"), w("yes"), w("no")])}
      <div>
        <p className="mb-1 text-sm font-medium">{t("schedule.config.teacher.blockedHours")}</p>
        <BlockedHoursEditor
          oldEngine={oldEngine}
          scheduleId={scheduleId}
          scope={{ kind: "teacher", id: teacherId }}
          selectable={data.schoolHours}
          rows={data.blocked}
          label={t("schedule.config.teacher.blockedHours")}
          flex={{ row: data.flex?.teachers.find((r) => r.id === teacherId), entity: "teacher" }}
        />
      </div>
    </div>
  );
}

export function ClassForm({ scheduleId, data, classId }: { scheduleId: number; data: RulesData; classId: number }) {
  const { t } = useTranslation();
  const oldEngine = useOldEngine();
  const clear = useClearBlocked(scheduleId);
  const klass = data.classes.find((c) => c.id === classId);
  const own = buildMaps(data.blocked).all.byClass.get(classId) ?? [];
  const hours = klass && klass.hours.length > 0 ? klass.hours : data.schoolHours;
  return (
    <div className="space-y-4" data-testid="class-form">
      <FormHead title={klass?.name ?? `#${classId}`} canReset={own.length > 0} onReset={() => void clear([{ kind: "class", id: classId }])} />
      <p className="text-sm font-medium">{t("schedule.config.class.blockedHours")}</p>
      {klass && klass.hours.length === 0 && <p className="text-xs text-muted-foreground">{t("schedule.config.class.noClassHours")}</p>}
      <BlockedHoursEditor
          oldEngine={oldEngine}
        scheduleId={scheduleId}
        scope={{ kind: "class", id: classId }}
        selectable={hours}
        rows={data.blocked}
        label={t("schedule.config.class.blockedHours")}
        flex={{ row: data.flex?.classes.find((r) => r.id === classId), entity: "class" }}
      />
    </div>
  );
}

interface ExceptionEntry {
  key: string;
  classId: number;
  groupId: number | null;
  label: string;
}

function exceptionEntries(data: RulesData, subjectId: number, allGroups: string): ExceptionEntry[] {
  const groupName = new Map(data.divisions.flatMap((d) => d.groups.map((g) => [g.id, g.name] as const)));
  const lessons = data.classSubjects.filter((l) => l.subject_id === subjectId);
  const out: ExceptionEntry[] = [];
  for (const c of data.classes) {
    const own = lessons.filter((l) => l.class_id === c.id);
    if (own.length === 0) continue;
    const onlyGroups = own.every((l) => l.group_id !== null);
    out.push({ key: classSubjectKey(c.id, subjectId, null), classId: c.id, groupId: null, label: onlyGroups ? `${c.name} · ${allGroups}` : c.name });
    for (const l of own)
      if (l.group_id !== null)
        out.push({ key: classSubjectKey(c.id, subjectId, l.group_id), classId: c.id, groupId: l.group_id, label: `${c.name} · ${groupName.get(l.group_id) ?? "?"}` });
  }
  return out;
}

export function SubjectForm({ scheduleId, data, subjectId, onChoose }: { scheduleId: number; data: RulesData; subjectId: number; onChoose(s: RulesSelection): void }) {
  const { t } = useTranslation();
  const oldEngine = useOldEngine();
  const save = useSaveSubjectConfig(scheduleId);
  const saveException = useSaveClassSubjectConfig(scheduleId);
  const clear = useClearBlocked(scheduleId);
  const subject = data.subjects.find((s) => s.id === subjectId);
  const stored = data.subjectConfigs.find((c) => c.subject_id === subjectId);
  const current: SubjectConfigInput = {
    pattern_min_gap: stored?.pattern_min_gap ?? null,
    split_two_hour_blocks: stored?.split_two_hour_blocks ?? null,
    no_split_lesson_hours: stored?.no_split_lesson_hours ?? [],
  };
  const maps = buildMaps(data.blocked).all;
  const own = maps.bySubject.get(subjectId) ?? [];
  const put = (patch: Partial<SubjectConfigInput>) => {
    const next = { ...current, ...patch };
    if (next.pattern_min_gap === null && next.split_two_hour_blocks === null && next.no_split_lesson_hours.length === 0)
      return stored ? save.mutateAsync({ subjectId, input: null }).catch(() => undefined) : undefined;
    return save.mutateAsync({ subjectId, input: next }).catch(() => undefined);
  };
  const entries = exceptionEntries(data, subjectId, String(t("schedule.config.subject.allGroups")));
  const exceptionOf = (e: ExceptionEntry) => data.classSubjectConfigs.find((c) => c.class_id === e.classId && c.subject_id === subjectId && (c.group_id ?? null) === e.groupId);
  const hasException = (e: ExceptionEntry) => exceptionOf(e) !== undefined || (maps.byClassSubject.get(e.key)?.length ?? 0) > 0;
  const [chosenKey, setChosenKey] = useState(() => (entries.find(hasException) ?? entries[0])?.key);
  const chosen = entries.find((e) => e.key === chosenKey) ?? entries[0];
  const w = (k: string) => String(t(`schedule.config.tri.${k}` as never));
  const g = data.global;
  const withExceptions = entries.filter(hasException);
  return (
    <div className="space-y-4" data-testid="subject-form">
      <FormHead
        title={subject?.code || subject?.name || `#${subjectId}`}
        canReset={stored !== undefined || own.length > 0 || withExceptions.length > 0}
        onReset={() => {
          if (stored) void save.mutateAsync({ subjectId, input: null }).catch(() => undefined);
          const scopes: BlockedScope[] = [];
          if (own.length > 0) scopes.push({ kind: "subject", id: subjectId });
          for (const e of withExceptions) {
            scopes.push({ kind: "class_subject", classId: e.classId, subjectId, groupId: e.groupId });
            if (exceptionOf(e)) void saveException.mutateAsync({ classId: e.classId, subjectId, groupId: e.groupId, input: null }).catch(() => undefined);
          }
          if (scopes.length > 0) void clear(scopes);
        }}
      />
      <NumberRule
        label={t("schedule.config.subject.patternMinGap")}
        value={current.pattern_min_gap}
        placeholder={g.pattern_min_gap === null ? undefined : t("schedule.config.defaultValue", { value: g.pattern_min_gap })}
        onSave={(v) => put({ pattern_min_gap: v })}
      />
      <TriRule label={t("schedule.config.subject.splitTwoHour")} value={current.split_two_hour_blocks} words={[w("default"), w("split"), w("noSplit")]} onSave={(v) => void put({ split_two_hour_blocks: v })} />
      <div>
        <p className="mb-1 text-sm font-medium">{t("schedule.config.subject.noSplitHours")}</p>
        <NoSplitPicker available={data.schoolHours} value={current.no_split_lesson_hours} onChange={(v) => void put({ no_split_lesson_hours: v })} />
      </div>
      <div>
        <p className="mb-1 text-sm font-medium">{t("schedule.config.subject.blockedHours")}</p>
        <BlockedHoursEditor oldEngine={oldEngine} scheduleId={scheduleId} scope={{ kind: "subject", id: subjectId }} selectable={data.schoolHours} rows={data.blocked} label={t("schedule.config.subject.blockedHours")} />
      </div>
      <section className="space-y-3 border-t pt-3">
        <h4 className="text-sm font-semibold">{t("schedule.config.subject.exceptionClasses")}</h4>
        {!chosen ? (
          <p className="text-sm text-muted-foreground">{t("schedule.config.subject.noClassesForSubject")}</p>
        ) : (
          <ExceptionEditor
            scheduleId={scheduleId}
            data={data}
            subjectId={subjectId}
            entries={entries}
            withExceptions={withExceptions}
            chosen={chosen}
            onPick={setChosenKey}
            onChoose={onChoose}
            input={{ pattern_min_gap: exceptionOf(chosen)?.pattern_min_gap ?? null, split_two_hour_blocks: exceptionOf(chosen)?.split_two_hour_blocks ?? null }}
            stored={exceptionOf(chosen) !== undefined}
            placeholderGap={
              (chosen.groupId !== null ? exceptionOf({ ...chosen, groupId: null, key: classSubjectKey(chosen.classId, subjectId, null) })?.pattern_min_gap : null) ??
              current.pattern_min_gap ??
              g.pattern_min_gap
            }
          />
        )}
      </section>
    </div>
  );
}

function ExceptionEditor(props: {
  scheduleId: number;
  data: RulesData;
  subjectId: number;
  entries: ExceptionEntry[];
  withExceptions: ExceptionEntry[];
  chosen: ExceptionEntry;
  onPick(key: string): void;
  onChoose(s: RulesSelection): void;
  input: ClassSubjectConfigInput;
  stored: boolean;
  placeholderGap: number | null;
}) {
  const { t } = useTranslation();
  const oldEngine = useOldEngine();
  const save = useSaveClassSubjectConfig(props.scheduleId);
  const { chosen, data, subjectId } = props;
  const put = (patch: Partial<ClassSubjectConfigInput>) => {
    const next = { ...props.input, ...patch };
    const args = { classId: chosen.classId, subjectId, groupId: chosen.groupId };
    if (next.pattern_min_gap === null && next.split_two_hour_blocks === null)
      return props.stored ? save.mutateAsync({ ...args, input: null }).catch(() => undefined) : undefined;
    return save.mutateAsync({ ...args, input: next }).catch(() => undefined);
  };
  const lessonIds = new Set(data.classSubjects.filter((l) => l.class_id === chosen.classId && l.subject_id === subjectId).map((l) => l.id));
  const teacherIds = [...new Set(data.teacherLinks.filter((l) => lessonIds.has(l.class_subject_id)).map((l) => l.teacher_id))];
  const teachers = teacherIds.map((id) => data.teachers.find((x) => x.id === id)).filter((x) => x !== undefined);
  const klass = data.classes.find((c) => c.id === chosen.classId);
  const hours = klass && klass.hours.length > 0 ? klass.hours : data.schoolHours;
  const w = (k: string) => String(t(`schedule.config.tri.${k}` as never));
  return (
    <div className="space-y-3">
      <Select aria-label={t("schedule.config.subject.entry")} value={chosen.key} onChange={(e) => props.onPick(e.target.value)} className="w-56">
        {props.entries.map((e) => (
          <option key={e.key} value={e.key}>
            {e.label}
          </option>
        ))}
      </Select>
      {props.withExceptions.length > 0 && (
        <p className="text-xs">
          {t("schedule.config.subject.withExceptions")}{" "}
          {props.withExceptions.map((e) => (
            <button key={e.key} type="button" className="mr-2 underline" onClick={() => props.onPick(e.key)}>
              {e.label}
            </button>
          ))}
        </p>
      )}
      {teachers.length > 0 && (
        <p className="text-xs">
          {t("schedule.config.subject.subjectTeacher")} {teachers.map((x) => x.code || x.name).join(", ")}{" "}
          {teachers.map((x) => (
            <button key={x.id} type="button" className="mr-2 underline" onClick={() => props.onChoose({ kind: "teacher", id: x.id })}>
              {teachers.length > 1 ? t("schedule.config.subject.settingsOf", { name: x.code || x.name }) : t("schedule.config.subject.goToTeacher")}
            </button>
          ))}
        </p>
      )}
      <NumberRule
        key={`gap-${chosen.key}`}
        label={t("schedule.config.subject.patternMinGap")}
        value={props.input.pattern_min_gap}
        placeholder={props.placeholderGap === null ? undefined : t("schedule.config.defaultValue", { value: props.placeholderGap })}
        onSave={(v) => put({ pattern_min_gap: v })}
      />
      <TriRule label={t("schedule.config.subject.splitTwoHour")} value={props.input.split_two_hour_blocks} words={[w("default"), w("split"), w("noSplit")]} onSave={(v) => void put({ split_two_hour_blocks: v })} />
      <div>
        <p className="mb-1 text-sm font-medium">{t("schedule.config.subject.blockedHoursClass", { name: chosen.label })}</p>
        <BlockedHoursEditor
          oldEngine={oldEngine}
          key={chosen.key}
          scheduleId={props.scheduleId}
          scope={{ kind: "class_subject", classId: chosen.classId, subjectId, groupId: chosen.groupId }}
          selectable={hours}
          rows={data.blocked}
          label={t("schedule.config.subject.blockedHoursClass", { name: chosen.label })}
        />
      </div>
    </div>
  );
}
