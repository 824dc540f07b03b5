// What the editor shares with the solve flow that is mounted into its toolbar: whether a
// solve of this version runs (the grid is read-only meanwhile) and the slot it fills.
import { createContext, useContext } from "react";

export interface EditorSolveState {
  scheduleId: number;
  solving: boolean;
  setSolving(solving: boolean): void;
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
