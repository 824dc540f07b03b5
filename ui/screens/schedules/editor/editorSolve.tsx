// What the editor shares with the solve flow that is mounted into its toolbar: whether a
// solve of this version runs (the grid is read-only meanwhile) and the slot it fills.
import { createContext, useContext } from "react";
import type { EntityKind } from "@/lib/api/scheduleGrid";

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

// The place of the solve buttons in the editor's toolbar. The solve group mounts here; it
// takes the version and the running flag from the context above and its history from
// `useGridHistory`.
export function SolveSlot() {
  return <div data-slot="solve" className="contents" />;
}
