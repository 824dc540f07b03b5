// The header's setup badge and its checklist dialog.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { useQuery } from "@tanstack/react-query";
import { Check, ListChecks } from "lucide-react";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Dialog } from "@/components/ui/dialog";
import { useSidebar } from "@/components/ui/sidebar";
import { useClasses } from "@/lib/api/classes";
import { useClassSubjects } from "@/lib/api/lessons";
import { useInForce, useSchedules } from "@/lib/api/schedules";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { useSubjects } from "@/lib/api/subjects";
import { useTeacherClassSubjects, useTeachers } from "@/lib/api/teachers";
import { call } from "@/lib/command";
import { QueryKeys } from "@/lib/queryKeys";
import { useToday } from "@/lib/useToday";
import { needsAssignments, setupSteps, solveTarget, type SetupLists } from "./setupSteps";

// A build without the grid commands has no assignments.
async function countAssignments(id: number): Promise<number> {
  try {
    return (await call<unknown[]>("list_schedule_assignments", { schedule_id: id })).length;
  } catch (error) {
    if (typeof error === "string" && error.startsWith("Command list_schedule_assignments")) return 0;
    throw error;
  }
}

function useSetupLists(): { lists: Omit<SetupLists, "assignments"> | null; failed: boolean } {
  const today = useToday();
  const queries = {
    hours: useSchoolHours(),
    subjects: useSubjects(),
    classes: useClasses(),
    teachers: useTeachers(),
    classSubjects: useClassSubjects(),
    links: useTeacherClassSubjects(),
    schedules: useSchedules(),
    inForce: useInForce(today),
  };
  const all = Object.values(queries);
  const failed = all.some((q) => q.isError);
  if (failed || !all.every((q) => q.isSuccess)) return { lists: null, failed };
  return {
    failed,
    lists: {
      hours: queries.hours.data!.hours,
      subjects: queries.subjects.data!.length,
      classes: queries.classes.data!.length,
      teachers: queries.teachers.data!.length,
      classSubjectIds: queries.classSubjects.data!.map((c) => c.id),
      teacherLinkClassSubjectIds: queries.links.data!.map((l) => l.class_subject_id),
      schedules: queries.schedules.data!,
      inForceId: queries.inForce.data!.schedule?.id ?? null,
    },
  };
}

export function SetupBadge() {
  const { t } = useTranslation();
  const { narrow } = useSidebar();
  const [open, setOpen] = useState(false);
  const { lists } = useSetupLists();
  const target = lists ? solveTarget(lists) : null;
  const readAssignments = lists !== null && target !== null && target > 0 && needsAssignments(lists);
  const assignments = useQuery({
    queryKey: QueryKeys.scheduleAssignmentCount(target ?? 0),
    queryFn: () => countAssignments(target!),
    enabled: readAssignments,
  });
  if (!lists || (readAssignments && !assignments.isSuccess)) return null;
  const steps = setupSteps({ ...lists, assignments: readAssignments ? assignments.data : undefined });
  const done = steps.filter((s) => s.done).length;
  const total = steps.length;
  if (done === total) return null;
  const next = steps.find((s) => !s.done)?.key;
  const progress = t("pages.home.setup.progress", { done, total });
  return (
    <>
      <Button
        variant="outline"
        size="sm"
        data-track="setup.open"
        aria-label={t("pages.home.setup.badgeAria", { done, total })}
        onClick={() => setOpen(true)}
      >
        <ListChecks className="size-4" aria-hidden />
        {!narrow && <span>{t("pages.home.setup.badge")}</span>}
        <span className="tabular-nums">{progress}</span>
      </Button>
      <Dialog
        open={open}
        onOpenChange={setOpen}
        title={t("pages.home.setup.title")}
        description={`${progress} · ${t("pages.home.setup.subtitle")}`}
        closeLabel={t("common.close")}
      >
        <ol className="space-y-1" data-setup-steps>
          {steps.map((step, i) => (
            <li key={step.key}>
              <Link
                to={step.to}
                data-step={step.key}
                data-done={step.done ? "1" : "0"}
                onClick={() => setOpen(false)}
                className="flex items-start gap-3 rounded-md p-2 hover:bg-accent"
              >
                <span
                  className={cn(
                    "mt-0.5 flex size-6 shrink-0 items-center justify-center rounded-full text-xs",
                    step.done ? "bg-emerald-600 text-white" : step.key === next ? "bg-primary text-primary-foreground" : "border",
                  )}
                >
                  {step.done ? <Check className="size-3.5" aria-hidden /> : i + 1}
                </span>
                <span className="min-w-0 flex-1">
                  <span
                    className={cn(
                      "block text-sm",
                      step.done && "text-muted-foreground",
                      step.key === next && "font-semibold",
                    )}
                  >
                    {t(`pages.home.setup.steps.${step.key}.title`)}
                  </span>
                  {!step.done && (
                    <span className="block text-xs text-muted-foreground">{t(`pages.home.setup.steps.${step.key}.desc`)}</span>
                  )}
                </span>
                {(step.count ?? 0) > 0 && <span className="text-xs text-muted-foreground tabular-nums">{step.count}</span>}
              </Link>
            </li>
          ))}
        </ol>
        <p className="mt-3 text-xs text-muted-foreground">{t("pages.home.setup.hint")}</p>
      </Dialog>
    </>
  );
}
