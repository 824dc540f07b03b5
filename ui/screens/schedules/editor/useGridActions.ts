// The editor's changes of placements and locks: each runs through the history (a snapshot
// first), refreshes the grid afterwards and tells the user what the native side said. A
// refused placement shows the first blocker in words and changes nothing.
import { useRef } from "react";
import { useQueryClient } from "@tanstack/react-query";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { ApiError, errorText } from "@/lib/command";
import {
  createAssignment,
  deleteAssignment,
  deleteAssignments,
  refreshGrid,
  setEntityLocks,
  type Blocker,
  type EntityKind,
} from "@/lib/api/scheduleGrid";
import { sortedHours } from "@/lib/hours";
import { useGridHistory } from "./history/HistoryProvider";
import type { HistoryLabel } from "./history/gridHistory";
import type { Names } from "./names";
import { blockerText, warningText } from "./wording";

const SOLVING_TOAST = "schedule-solving";

export function useGridActions(scheduleId: number, names: Names, solving: boolean) {
  const { t } = useTranslation();
  const qc = useQueryClient();
  const history = useGridHistory();
  const namesRef = useRef(names);
  namesRef.current = names;

  const perform = async <T,>(label: HistoryLabel, change: () => Promise<T>): Promise<T | undefined> => {
    if (solving) {
      toast(String(t("schedule.solving")), { id: SOLVING_TOAST });
      return undefined;
    }
    try {
      const result = history ? await history.run(label, change) : await change();
      return result;
    } catch (error) {
      toast.error(failureText(error));
      return undefined;
    } finally {
      await refreshGrid(qc, scheduleId);
    }
  };

  const failureText = (error: unknown): string => {
    if (error instanceof ApiError && error.code === "PLACEMENT_BLOCKED") {
      const first = (error.details as { blockers?: Blocker[] } | undefined)?.blockers?.[0];
      if (first) return blockerText(first, namesRef.current, t);
    }
    return errorText(error);
  };

  return {
    async place(classSubjectId: number, hour: number): Promise<boolean> {
      const answer = await perform("place", () => createAssignment(scheduleId, { class_subject_id: classSubjectId, hour }));
      if (!answer) return false;
      const warnings = answer.warnings.map((w) => warningText(w, namesRef.current, t));
      if (warnings.length > 0) {
        const rest = warnings.length > 1 ? ` · ${String(t("schedule.placement.moreRules", { count: warnings.length - 1 }))}` : "";
        toast.warning(String(t("schedule.placement.placedWithWarnings", { reason: warnings[0] })) + rest);
      }
      return true;
    },
    // A placed hour moved elsewhere is one step: the new hour is placed first, so a refusal
    // leaves the lesson where it was.
    async move(classSubjectId: number, fromAssignmentId: number, hour: number): Promise<boolean> {
      const answer = await perform("place", async () => {
        const created = await createAssignment(scheduleId, { class_subject_id: classSubjectId, hour });
        await deleteAssignment(fromAssignmentId);
        return created;
      });
      return answer !== undefined;
    },
    async remove(assignmentId: number) {
      await perform("remove", () => deleteAssignment(assignmentId).then(() => true));
    },
    async removeMany(ids: number[]) {
      if (ids.length === 0) return;
      await perform("bulkRemove", () => deleteAssignments(ids).then(() => true));
    },
    // `next` is the entity's full new list of locked hours.
    async setLocks(kind: EntityKind, entityId: number, current: readonly number[], next: readonly number[]) {
      const label: HistoryLabel = next.length > current.length ? "lock" : "unlock";
      await perform(label, () => setEntityLocks(scheduleId, kind, entityId, sortedHours(next)).then(() => true));
    },
    guardSolving(): boolean {
      if (solving) toast(String(t("schedule.solving")), { id: SOLVING_TOAST });
      return solving;
    },
  };
}

export type GridActions = ReturnType<typeof useGridActions>;
