// A dialog, sheet or popover is drawn in a portal, but React still passes its events up
// the tree of the component that rendered it: a click in a dialog opened from a table
// row would also select that row. Each layer stops its clicks at its own edge. Pointer
// and key events go on, since the layers themselves listen for those on the document.
import type { MouseEvent } from "react";

const stop = (e: MouseEvent) => e.stopPropagation();

export const sealedLayer = { onClick: stop, onDoubleClick: stop, onContextMenu: stop } as const;
