// How a solve change reaches the editor's undo history: the editor provides a runner that
// snapshots the grid before the change and drops the entry when the change fails. Where
// no editor history is given, the change runs directly.
import { createContext, useContext } from "react";

export type SolveHistoryLabel = "solve" | "fill" | "redistribute" | "applyPartial" | "applyCompact" | "clearOffHours";

export type SolveHistoryRunner = <T>(label: SolveHistoryLabel, change: () => Promise<T>) => Promise<T>;

const direct: SolveHistoryRunner = (_label, change) => change();

export const SolveHistoryContext = createContext<SolveHistoryRunner>(direct);

export function useSolveHistory(): SolveHistoryRunner {
  return useContext(SolveHistoryContext);
}
