// "Are we ready?": the readiness steps in a collapsible panel whose steps set the list's
// focus. It opens itself once for a new set of blockers.
import { useEffect, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { AlertTriangle, Ban, Check, ChevronDown, ChevronRight, Circle } from "lucide-react";
import { useClasses } from "@/lib/api/classes";
import { useClassrooms } from "@/lib/api/classrooms";
import { useLessons } from "@/lib/api/lessons";
import { useSchedules } from "@/lib/api/schedules";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { useSubjects } from "@/lib/api/subjects";
import { useTeachers } from "@/lib/api/teachers";
import { prefs } from "@/lib/prefs";
import { computeReadiness, type Focus, type LessonReadiness } from "@/lib/readiness";

export function useReadiness(): { result: LessonReadiness | null; loading: boolean; failed: boolean } {
  const { t } = useTranslation();
  const queries = [useSchoolHours(), useClasses(), useTeachers(), useSubjects(), useClassrooms(), useLessons(), useSchedules()] as const;
  const [hours, classes, teachers, subjects, classrooms, lessons, schedules] = queries;
  const loading = queries.some((q) => q.isPending);
  const failed = queries.some((q) => q.isError);
  const result = useMemo(
    () =>
      loading || failed
        ? null
        : computeReadiness(
            {
              schoolHours: hours.data?.hours ?? [],
              classes: classes.data ?? [],
              teachers: teachers.data ?? [],
              subjects: subjects.data ?? [],
              classrooms: classrooms.data ?? [],
              lessons: lessons.data ?? [],
              schedules: schedules.data ?? [],
            },
            (key, values) => String(t(key as never, values as never)),
          ),
    [loading, failed, hours.data, classes.data, teachers.data, subjects.data, classrooms.data, lessons.data, schedules.data, t],
  );
  return { result, loading, failed };
}

const ICON = { warn: AlertTriangle, block: Ban, idle: Circle, ok: Check };
const COLOUR = { warn: "text-amber-600", block: "text-destructive", idle: "text-muted-foreground", ok: "text-green-600" };

export function ReadinessPanel({ focus, onFocus }: { focus: Focus; onFocus(focus: Focus): void }) {
  const { t } = useTranslation();
  const { result, loading, failed } = useReadiness();
  const [open, setOpen] = useState(() => prefs.lessonReadinessOpen.read());
  const ready = result !== null;

  useEffect(() => {
    if (!result) return;
    if (result.blockers > 0 && !prefs.lessonReadinessBlockersSeen.read()) {
      prefs.lessonReadinessBlockersSeen.write(true);
      prefs.lessonReadinessOpen.write(true);
      setOpen(true);
    } else if (result.blockers === 0 && prefs.lessonReadinessBlockersSeen.read()) {
      prefs.lessonReadinessBlockersSeen.write(false);
    }
  }, [result]);

  const flip = (next: boolean) => {
    setOpen(next);
    prefs.lessonReadinessOpen.write(next);
  };

  useEffect(() => {
    if (!open) return;
    const onKey = (e: KeyboardEvent) => {
      if (e.key === "Escape" && !document.querySelector('[role="dialog"]')) flip(false);
    };
    window.addEventListener("keydown", onKey);
    return () => window.removeEventListener("keydown", onKey);
  }, [open]);

  return (
    <div className="rounded-lg border" data-testid="readiness">
      <button
        type="button"
        className="flex h-10 w-full items-center gap-3 px-3 text-sm disabled:opacity-60"
        disabled={!ready}
        aria-expanded={open && ready}
        data-track="hazir_miyiz.ac_kapat"
        onClick={() => flip(!open)}
      >
        {open ? <ChevronDown className="size-4" aria-hidden /> : <ChevronRight className="size-4" aria-hidden />}
        <span className="font-medium">{t("pages.lessonPlanning.ready.title")}</span>
        {result && (
          <span className="hidden h-1.5 w-40 overflow-hidden rounded bg-muted lg:block">
            <span className="block h-full bg-green-600" style={{ width: `${(result.done / Math.max(1, result.total)) * 100}%` }} />
          </span>
        )}
        <span className="text-muted-foreground">
          {result && !loading && !failed ? t("pages.lessonPlanning.ready.steps", { done: result.done, total: result.total }) : t("common.loading")}
        </span>
        {result && result.warnings > 0 && <span className="text-amber-600">{t("pages.lessonPlanning.ready.warnCount", { count: result.warnings })}</span>}
        {result && result.blockers > 0 && <span className="text-destructive">{t("pages.lessonPlanning.ready.blockCount", { count: result.blockers })}</span>}
      </button>
      {open && result && (
        <ul className="divide-y border-t">
          {result.steps.map((step) => {
            const Icon = ICON[step.kind];
            const tint = step.kind === "warn" ? "bg-amber-50/60 dark:bg-amber-950/20" : step.kind === "block" ? "bg-red-50/60 dark:bg-red-950/20" : "";
            const body = (
              <>
                <Icon className={`size-4 shrink-0 ${COLOUR[step.kind]}`} aria-hidden />
                <span className="min-w-0 flex-1">
                  <span className={step.kind === "ok" || step.kind === "idle" ? "text-muted-foreground" : "font-medium"}>{step.title}</span>
                  {step.detail && <span className="block text-xs text-muted-foreground">{step.detail}</span>}
                </span>
                {step.meta && <span className="text-xs text-muted-foreground">{step.meta}</span>}
                {step.focus && (
                  <span className={`text-xs ${COLOUR[step.kind]}`}>
                    {focus === step.focus ? t("pages.lessonPlanning.ready.showing") : t("pages.lessonPlanning.ready.show")}
                  </span>
                )}
              </>
            );
            return (
              <li key={step.id} data-step={step.id} data-kind={step.kind} className={tint}>
                {step.focus ? (
                  <button
                    type="button"
                    className="flex w-full items-center gap-3 px-3 py-2 text-left text-sm hover:bg-accent"
                    data-track="hazir_miyiz.goster"
                    onClick={() => {
                      onFocus(focus === step.focus ? "all" : step.focus!);
                      flip(false);
                    }}
                  >
                    {body}
                  </button>
                ) : (
                  <div className="flex items-center gap-3 px-3 py-2 text-sm">{body}</div>
                )}
              </li>
            );
          })}
        </ul>
      )}
    </div>
  );
}
