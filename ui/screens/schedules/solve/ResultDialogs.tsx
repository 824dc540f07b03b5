// The previews of a partial placement and of a gap compaction, each applied only on the
// user's word; closing a preview otherwise discards it.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { cn } from "@/components/ui/cn";
import { missingLessons } from "@/lib/api/solve";
import { useWording } from "@/lib/findings/useWording";
import { namer } from "@/lib/findings/wording";
import { patchSolveState, useSolveState } from "./solveStore";
import type { SolveFlow } from "./useSolveFlow";

function useApplying() {
  const [applying, setApplying] = useState(false);
  const apply = (run: () => Promise<void>) => {
    setApplying(true);
    void run().finally(() => setApplying(false));
  };
  return { applying, apply };
}

export function PartialResultDialog({ scheduleId, flow }: { scheduleId: number; flow: SolveFlow }) {
  const { t } = useTranslation();
  const wording = useWording();
  const held = useSolveState(scheduleId).partialResult;
  const { applying, apply } = useApplying();
  const discard = () => patchSolveState(scheduleId, { partialResult: null });
  const stats = held?.result.stats;
  const complete = held?.result.status === "ok";
  const missing = held ? missingLessons(held.result) : [];
  const scope = held?.scope ?? null;
  const note = !scope ? "applyNote" : scope.kind === "fill_unplaced" ? "applyNoteScoped" : "applyNoteRedistribute";
  return (
    <Dialog
      open={held !== null}
      onOpenChange={(next) => !next && !applying && discard()}
      title={t("schedule.partial.resultTitle")}
      closeLabel={t("common.close")}
      footer={
        <>
          <Button variant="outline" disabled={applying} onClick={discard}>
            {t("common.cancel")}
          </Button>
          <Button disabled={applying} onClick={() => apply(flow.applyPartial)}>
            {t("schedule.partial.apply")}
          </Button>
        </>
      }
    >
      <p className={cn("text-sm font-medium", complete ? "text-green-700 dark:text-green-400" : "text-amber-700 dark:text-amber-400")}>
        {complete
          ? t("schedule.partial.resultBodyFull", { total: stats?.total_hours ?? 0 })
          : t("schedule.partial.resultBody", {
              total: stats?.total_hours ?? 0,
              placed: stats?.placed_hours ?? 0,
              unplaced: stats?.unplaced_hours ?? 0,
            })}
      </p>
      {!complete && (
        <ul className="mt-2 list-disc pl-5 text-sm" data-testid="partial-missing">
          {missing.map((m) => (
            <li key={m.class_lesson_id}>
              {t("schedule.partial.missingItem", { lesson: namer(wording.book).lesson(m.class_lesson_id), hours: m.missing })}
            </li>
          ))}
        </ul>
      )}
      <p className="mt-3 text-sm text-muted-foreground">{t(`schedule.partial.${note}` as never)}</p>
    </Dialog>
  );
}

export function CompactDialog({ scheduleId, flow }: { scheduleId: number; flow: SolveFlow }) {
  const { t } = useTranslation();
  const held = useSolveState(scheduleId).compactResult;
  const { applying, apply } = useApplying();
  const discard = () => patchSolveState(scheduleId, { compactResult: null });
  const stats = held?.stats;
  const reduced = stats !== undefined && stats.gaps_after < stats.gaps_before;
  const values = {
    before: stats?.gaps_before ?? 0,
    after: stats?.gaps_after ?? 0,
    lessons: stats?.moved_lessons ?? 0,
    hours: stats?.moved_hours ?? 0,
  };
  return (
    <Dialog
      open={held !== null}
      onOpenChange={(next) => !next && !applying && discard()}
      title={reduced ? t("schedule.compact.resultTitle") : t("schedule.compact.noImprovementTitle")}
      description={reduced ? t("schedule.compact.resultBody", values) : t("schedule.compact.noImprovementBody", values)}
      closeLabel={t("common.close")}
      footer={
        reduced ? (
          <>
            <Button variant="outline" disabled={applying} onClick={discard}>
              {t("common.cancel")}
            </Button>
            <Button disabled={applying} onClick={() => apply(flow.applyCompact)}>
              {t("schedule.compact.apply")}
            </Button>
          </>
        ) : (
          <Button variant="outline" onClick={discard}>
            {t("common.close")}
          </Button>
        )
      }
    >
      {reduced ? <p className="text-sm text-muted-foreground">{t("schedule.compact.applyNote")}</p> : null}
    </Dialog>
  );
}
