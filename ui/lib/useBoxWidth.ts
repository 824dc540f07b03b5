// The inner width of an element's box (without its border and scrollbar), followed as the
// window or the sidebar beside it changes; 0 where the page lays nothing out.
import { useLayoutEffect, useState, type RefObject } from "react";

export function useBoxWidth(box: RefObject<HTMLElement | null>): number {
  const [width, setWidth] = useState(0);
  useLayoutEffect(() => {
    const el = box.current;
    if (!el) return;
    const update = () => setWidth(el.clientWidth);
    update();
    if (typeof ResizeObserver !== "function") return;
    const watch = new ResizeObserver(update);
    watch.observe(el);
    return () => watch.disconnect();
  }, [box]);
  return width;
}
