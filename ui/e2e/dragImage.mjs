// What a lesson's drag image is made from, as the engine was handed it: the element given
// to setDragImage, else the dragged element itself. Without a compositor an X display
// shows every pixel of the image that is not opaque as a blank rectangle; an image is whole
// when it is of the dragged element's own size, square, with no ring outside it and an
// opaque background, so that nothing of it is left transparent.
//
// Both engines run the same two page functions: `watchDragImages` before the drags, and
// `dragImagesSeen` to read what each drag start was given.
import { expect } from "./harness.mjs";

export function watchDragImages() {
  if (window.__dragImages) return;
  const seen = (window.__dragImages = []);
  const given = new WeakMap();
  const set = DataTransfer.prototype.setDragImage;
  DataTransfer.prototype.setDragImage = function (image, x, y) {
    given.set(this, image);
    return set.call(this, image, x, y);
  };
  // After the page's own handlers, which the interface attaches below the window.
  addEventListener("dragstart", (e) => {
    const image = given.get(e.dataTransfer) ?? e.target;
    const style = getComputedStyle(image);
    const box = image.getBoundingClientRect();
    const from = e.target.getBoundingClientRect();
    seen.push({
      from: e.target.getAttribute("data-hour") ?? `lesson ${e.target.getAttribute("data-lesson")}`,
      itself: image === e.target,
      background: style.backgroundColor,
      corners: [style.borderTopLeftRadius, style.borderTopRightRadius, style.borderBottomRightRadius, style.borderBottomLeftRadius],
      shadow: style.boxShadow,
      size: [box.width, box.height],
      ownSize: [from.width, from.height],
    });
  });
}

export const dragImagesSeen = () => window.__dragImages ?? [];

// The alpha of a computed colour, as the engines write one.
function alphaOf(colour) {
  if (colour.trim() === "transparent") return 0;
  const given = /\/\s*([\d.]+)(%?)\s*\)$/.exec(colour) ?? /^rgba\((?:[^,]+,){3}\s*([\d.]+)(%?)\s*\)$/.exec(colour.trim());
  return given ? Number(given[1]) / (given[2] ? 100 : 1) : 1;
}

// Fails unless every drag image seen is whole; `engine` names where it was seen.
export function expectWholeDragImages(seen, count, engine) {
  expect(seen.length === count, `${engine}: ${count} drags started, seen ${JSON.stringify(seen)}`);
  for (const image of seen) {
    const what = `${engine}: the drag image of ${image.from} (${image.itself ? "the dragged element itself" : "a copy"}): ${JSON.stringify(image)}`;
    expect(alphaOf(image.background) === 1, `${what} has a background that lets the display through`);
    expect(
      image.corners.every((c) => parseFloat(c) === 0),
      `${what} has round corners`,
    );
    expect(image.shadow === "none", `${what} has a ring outside its box`);
    expect(
      image.size.every((v, i) => Math.abs(v - image.ownSize[i]) < 1),
      `${what} is not of the dragged element's size`,
    );
  }
}
