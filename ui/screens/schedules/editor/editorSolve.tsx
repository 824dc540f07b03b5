// What the editor shares with the solve flow that is mounted into its toolbar: whether a
// solve of this version runs (the grid is read-only meanwhile) and the slot it fills.
import { createContext, useContext, useEffect } from "react";
import type { EntityKind } from "@/lib/api/scheduleGrid";
import { SolveGroup, type OpenEntity, type SolveTotals } from "../solve/SolveGroup";
import { SolveHistoryContext, type SolveHistoryRunner } from "../solve/solveHistory";
import { useSolveRunning } from "../solve/solveStore";
import { useGridHistory } from "./history/HistoryProvider";

export interface AuditFocus {
  view: EntityKind;
  entity_id: number;
  hours: number[];
}

export interface EditorSolveState {
  scheduleId: number;
  solving: boolean;
  setSolving(solving: boolean): void;
  // Shows a finding: its view type and entity open, nothing armed, its hours selected and
  // the first of them scrolled to the middle.
  focus(target: AuditFocus): void;
}

export const EditorSolveContext = createContext<EditorSolveState | null>(null);

export function useEditorSolve(): EditorSolveState | null {
  return useContext(EditorSolveContext);
}

// The place of the solve buttons at the head of the editor's side panel. The solve group mounts here; it
// takes the version and the running flag from the context above and its history from
// `useGridHistory`; the placed and unplaced hours and the open entity are the editor's own.
// On narrow screens it shows twice: as buttons in the bottom bar (`bar`, with the dialogs)
// and as the panel in the bottom sheet (without them).
export interface SolveSlotProps {
  totals: SolveTotals;
  entity: OpenEntity | null;
  bar?: boolean;
  dialogs?: boolean;
}

export function SolveSlot(props: SolveSlotProps) {
  const editor = useEditorSolve();
  if (!editor) return null;
  return <EditorSolveGroup editor={editor} {...props} />;
}

function EditorSolveGroup({ editor, totals, entity, bar = false, dialogs = true }: SolveSlotProps & { editor: EditorSolveState }) {
  const { scheduleId, setSolving, focus } = editor;
  const history = useGridHistory();
  const running = useSolveRunning(scheduleId);
  useEffect(() => setSolving(running), [running, setSolving]);
  // Every solve change that writes the grid becomes one step of the editor's history.
  const runner: SolveHistoryRunner = (label, change) => (history ? history.run(label, change) : change());
  return (
    <SolveHistoryContext.Provider value={runner}>
      {bar ? (
        <SolveGroup scheduleId={scheduleId} totals={totals} entity={entity} onFocus={focus} bar dialogs={dialogs} />
      ) : (
        <div data-slot="solve" className="mb-4">
          <SolveGroup scheduleId={scheduleId} totals={totals} entity={entity} onFocus={focus} dialogs={dialogs} />
        </div>
      )}
    </SolveHistoryContext.Provider>
  );
}
