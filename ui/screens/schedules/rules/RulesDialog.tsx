// "Ayarlar": the rules of one version. A list on the left (the general settings, then each
// teacher, class and subject, marked when it has settings of its own) and the chosen
// scope's form on the right. Every change is saved at once and none is undone by the
// editor's history.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Dialog } from "@/components/ui/dialog";
import { NARROW_QUERY, useMediaQuery } from "@/components/ui/sidebar";
import { EMPTY_GLOBAL, EMPTY_TEACHER } from "@/lib/api/scheduleRules";
import { buildMaps } from "./blockedHours";
import { ClassForm, GeneralForm, SubjectForm, TeacherForm } from "./RuleForms";
import { useRulesData, type RulesData } from "./useRulesData";

export type RulesSelection = { kind: "genel" } | { kind: "teacher" | "class" | "subject"; id: number };

// A record has settings of its own when any of its rule values (not its ids or stamps) is
// set, switched on or lists hours.
function hasValue(o: object, keys: readonly string[]): boolean {
  const rec = o as Record<string, unknown>;
  return keys.some((k) => {
    const v = rec[k];
    return v !== null && v !== undefined && v !== false && !(Array.isArray(v) && v.length === 0);
  });
}

const GLOBAL_KEYS = Object.keys(EMPTY_GLOBAL);
const TEACHER_KEYS = Object.keys(EMPTY_TEACHER);
const SUBJECT_KEYS = ["pattern_min_gap", "split_two_hour_blocks", "no_split_lesson_hours"];

function marks(d: RulesData) {
  const m = buildMaps(d.blocked).all;
  const general = hasValue(d.global, GLOBAL_KEYS) || m.global.length > 0;
  const teacher = new Set<number>([...d.teacherConfigs.filter((c) => hasValue(c, TEACHER_KEYS)).map((c) => c.teacher_id), ...m.byTeacher.keys()]);
  const klass = new Set<number>(m.byClass.keys());
  const subject = new Set<number>([
    ...d.subjectConfigs.filter((c) => hasValue(c, SUBJECT_KEYS)).map((c) => c.subject_id),
    ...m.bySubject.keys(),
    ...[...m.byClassSubject.keys()].map((k) => Number(k.split(":")[1])),
    ...d.classSubjectConfigs.map((c) => c.subject_id),
  ]);
  return { general, teacher, klass, subject };
}

export function RulesDialog({ scheduleId, open, onOpenChange }: { scheduleId: number; open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  const data = useRulesData(scheduleId);
  const narrow = useMediaQuery(NARROW_QUERY);
  const [selection, setSelection] = useState<RulesSelection>({ kind: "genel" });
  const [showForm, setShowForm] = useState(false);
  const choose = (s: RulesSelection) => {
    setSelection(s);
    setShowForm(true);
  };
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={t("schedule.config.title")}
      description={t("schedule.config.autoSaved")}
      closeLabel={t("common.close")}
      className="w-[min(64rem,calc(100vw-2rem))]"
    >
      {!data ? (
        <p className="text-sm text-muted-foreground">{t("common.loading")}</p>
      ) : (
        <div className="flex gap-4" data-testid="rules-dialog">
          {(!narrow || !showForm) && <RulesList data={data} selection={selection} onChoose={choose} narrow={narrow} />}
          {(!narrow || showForm) && (
            <div className="min-w-0 flex-1 space-y-3">
              {narrow && (
                <Button size="sm" variant="outline" onClick={() => setShowForm(false)}>
                  {t("common.back")}
                </Button>
              )}
              <RulesForm scheduleId={scheduleId} data={data} selection={selection} onChoose={choose} />
            </div>
          )}
        </div>
      )}
    </Dialog>
  );
}

function RulesList({ data, selection, onChoose, narrow }: { data: RulesData; selection: RulesSelection; onChoose(s: RulesSelection): void; narrow: boolean }) {
  const { t } = useTranslation();
  const m = marks(data);
  const item = (s: RulesSelection, text: string, marked: boolean) => {
    const active = selection.kind === s.kind && (s.kind === "genel" || (selection.kind !== "genel" && "id" in s && selection.id === s.id));
    return (
      <button
        key={`${s.kind}-${"id" in s ? s.id : 0}`}
        type="button"
        aria-current={active || undefined}
        className={cn("flex w-full items-center justify-between gap-2 rounded px-2 py-1 text-left text-sm hover:bg-accent", active && "bg-accent font-medium")}
        onClick={() => onChoose(s)}
      >
        <span className="truncate">{text}</span>
        {marked && <span className="shrink-0 rounded bg-sky-500/15 px-1 text-[10px] text-sky-700">{t("schedule.config.customSetting")}</span>}
      </button>
    );
  };
  const section = (title: string, empty: string, rows: { id: number; text: string }[], kind: "teacher" | "class" | "subject", set: Set<number>) => (
    <div>
      <h4 className="mt-3 mb-1 px-2 text-xs font-semibold text-muted-foreground uppercase">{title}</h4>
      {rows.length === 0 ? <p className="px-2 text-xs text-muted-foreground">{empty}</p> : rows.map((r) => item({ kind, id: r.id }, r.text, set.has(r.id)))}
    </div>
  );
  return (
    <nav className={cn("max-h-[65vh] shrink-0 overflow-y-auto", narrow ? "w-full" : "w-52")} data-testid="rules-list">
      {item({ kind: "genel" }, t("schedule.config.generalSettings"), m.general)}
      {section(t("schedule.config.teachers"), t("schedule.config.noTeachers"), data.teachers.map((x) => ({ id: x.id, text: x.code || x.name })), "teacher", m.teacher)}
      {section(t("schedule.config.classes"), t("schedule.config.noClasses"), data.classes.map((x) => ({ id: x.id, text: x.name })), "class", m.klass)}
      {section(t("schedule.config.subjects"), t("schedule.config.noSubjects"), data.subjects.map((x) => ({ id: x.id, text: x.code || x.name })), "subject", m.subject)}
    </nav>
  );
}

function RulesForm({ scheduleId, data, selection, onChoose }: { scheduleId: number; data: RulesData; selection: RulesSelection; onChoose(s: RulesSelection): void }) {
  switch (selection.kind) {
    case "genel":
      return <GeneralForm scheduleId={scheduleId} data={data} />;
    case "teacher":
      return <TeacherForm key={selection.id} scheduleId={scheduleId} data={data} teacherId={selection.id} />;
    case "class":
      return <ClassForm key={selection.id} scheduleId={scheduleId} data={data} classId={selection.id} />;
    case "subject":
      return <SubjectForm key={selection.id} scheduleId={scheduleId} data={data} subjectId={selection.id} onChoose={onChoose} />;
  }
}

