// The image a lesson is dragged with. A browser makes it from a snapshot of the dragged
// element, and where the element paints nothing (a grid cell has no background of its own,
// a chip and a cell have rounded corners, the selection's ring lies outside the box) the
// snapshot is transparent. On an X display without a compositor the window that carries the
// image has no transparency: those pixels come out as a blank rectangle, dark in the dark
// theme, in Chromium and in the window alike. The image is made instead from a copy of the
// element of its own size, square, with no ring, filled with the colour the page shows
// behind it, so that every pixel of it is opaque.

// The colour the page paints behind `element`: the first opaque background of its
// ancestors, else the page's own.
function colourBehind(element: HTMLElement): string {
  for (let at = element.parentElement; at; at = at.parentElement) {
    const colour = getComputedStyle(at).backgroundColor;
    if (opaque(colour)) return colour;
  }
  return getComputedStyle(document.body).backgroundColor;
}

// The alpha of a computed colour: after a slash in the functional forms (oklch(... / 0.15)),
// fourth in rgba(r, g, b, a); "transparent" is none at all.
function alphaOf(colour: string): number {
  const c = colour.trim();
  if (c === "transparent") return 0;
  const given = /\/\s*([\d.]+)(%?)\s*\)$/.exec(c) ?? /^rgba\((?:[^,]+,){3}\s*([\d.]+)(%?)\s*\)$/.exec(c);
  if (!given) return 1;
  return Number(given[1]) / (given[2] ? 100 : 1);
}
const opaque = (colour: string) => alphaOf(colour) >= 1;
const tint = (colour: string) => (alphaOf(colour) > 0 ? `linear-gradient(${colour}, ${colour})` : "none");

// Sets the drag image of the drag `dataTransfer` starts from `source`, held where the
// pointer (`clientX`, `clientY`) took it.
export function setOpaqueDragImage(dataTransfer: DataTransfer, source: HTMLElement, clientX: number, clientY: number) {
  const box = source.getBoundingClientRect();
  const own = getComputedStyle(source);
  const copy = source.cloneNode(true) as HTMLElement;
  copy.removeAttribute("id");
  copy.setAttribute("aria-hidden", "true");
  copy.dataset.dragImage = "";
  // Laid over the element itself: an engine snapshots only what it lays out on screen, and
  // there the copy looks as the element does until it is taken away.
  Object.assign(copy.style, {
    position: "fixed",
    left: `${box.left}px`,
    top: `${box.top}px`,
    width: `${box.width}px`,
    height: `${box.height}px`,
    margin: "0",
    boxSizing: "border-box",
    borderRadius: "0",
    boxShadow: "none",
    outline: "none",
    opacity: "1",
    backgroundColor: colourBehind(source),
    // A tint of the element's own (a locked hour's) stays, laid over that colour.
    backgroundImage: tint(own.backgroundColor),
    // Under the page's body the copy no longer inherits the grid's letters.
    color: own.color,
    fontFamily: own.fontFamily,
    fontSize: own.fontSize,
    fontWeight: own.fontWeight,
    lineHeight: own.lineHeight,
    pointerEvents: "none",
    zIndex: "2147483647",
  });
  document.body.append(copy);
  dataTransfer.setDragImage(copy, clientX - box.left, clientY - box.top);
  // The engine has taken its snapshot once the drag start is handled.
  setTimeout(() => copy.remove(), 0);
}
