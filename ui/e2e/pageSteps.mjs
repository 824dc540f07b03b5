// Steps on the interface that run the same in either engine: each is a script in the page
// (playwright's page.evaluate in Chromium, WebDriver's "execute script" in the window), so
// that what a check reads in one engine it reads in the other in the same way. A step that
// acts waits until its element is there and enabled; a read waits for nothing.
import { waitUntil } from "./harness.mjs";

// Runs in the page: finds the shown elements matching `sel` (inside the first `within`)
// whose text or accessible name is `text`, or the field a label `label` names, and does `op`.
function pageOp({ op, sel, text, label, within, value }) {
  const norm = (s) => (s ?? "").replace(/\s+/g, " ").trim();
  // A screen that failed to render shows its error card in its place, for good.
  const failed = document.querySelector('#content [role="alert"] h2');
  if (failed) return { screenFailed: norm(failed.textContent), at: location.pathname };
  const root = within ? document.querySelector(within) : document;
  if (!root) return op === "count" ? 0 : null;
  const shown = (e) => e.tagName === "OPTION" || e.getClientRects().length > 0;
  let found;
  if (label) {
    found = [...root.querySelectorAll("[aria-label], label")].flatMap((e) => {
      if (norm(e.getAttribute("aria-label")) === label && e.tagName !== "LABEL") return [e];
      if (e.tagName !== "LABEL" || norm(e.textContent) !== label) return [];
      const control = e.control ?? (e.htmlFor ? document.getElementById(e.htmlFor) : null);
      return control ? [control] : [];
    });
  } else {
    found = [...root.querySelectorAll(sel)].filter(
      (e) => text == null || norm(e.textContent) === text || norm(e.getAttribute("aria-label")) === text || norm(e.getAttribute("title")) === text,
    );
  }
  found = found.filter(shown);
  const el = found[0];
  const setValue = (proto, v) => {
    Object.getOwnPropertyDescriptor(proto, "value").set.call(el, v);
    el.dispatchEvent(new Event("input", { bubbles: true }));
    el.dispatchEvent(new Event("change", { bubbles: true }));
  };
  switch (op) {
    case "count":
      return found.length;
    case "texts":
      // A table row cell by cell: engines lay out the spaces of a cell's inline parts apart.
      return found.map((e) => (e.tagName === "TR" ? [...e.cells].map((c) => norm(c.textContent)).join(" | ") : norm(e.innerText)));
    case "attr":
      return found.map((e) => e.getAttribute(value));
    case "value":
      return el ? el.value : null;
    case "click": {
      if (!el || el.disabled || el.getAttribute("aria-disabled") === "true") return false;
      // A pointer's whole press: some controls open on the press, most on the click.
      for (const type of ["pointerdown", "mousedown", "pointerup", "mouseup"]) {
        const Kind = type.startsWith("pointer") ? PointerEvent : MouseEvent;
        el.dispatchEvent(new Kind(type, { bubbles: true, cancelable: true, button: 0, pointerType: "mouse", isPrimary: true }));
      }
      el.click();
      return true;
    }
    case "fill":
      if (!el || el.disabled) return false;
      el.focus();
      setValue(el instanceof HTMLSelectElement ? HTMLSelectElement.prototype : el instanceof HTMLTextAreaElement ? HTMLTextAreaElement.prototype : HTMLInputElement.prototype, value);
      return true;
    case "escape":
      (document.activeElement ?? document.body).dispatchEvent(new KeyboardEvent("keydown", { key: "Escape", code: "Escape", bubbles: true, cancelable: true }));
      return true;
    default:
      throw new Error(`no step ${op}`);
  }
}

// The steps on `page`, an engine's page seen as { evaluate(fn, arg), open(path) }.
export function pageSteps(page) {
  const run = async (o) => {
    const answer = await page.evaluate(pageOp, o);
    if (answer?.screenFailed) throw new Error(`${answer.at} shows "${answer.screenFailed}" in its place`);
    return answer;
  };
  const until = (o, ok, what) => waitUntil(() => run(o), ok, what);
  const where = (o) => JSON.stringify(Object.fromEntries(Object.entries(o).filter(([k]) => k !== "op")));
  return {
    open: (path) => page.open(path),
    click: (o) => until({ ...o, op: "click" }, Boolean, `click ${where(o)}`),
    fill: (o, value) => until({ ...o, value, op: "fill" }, Boolean, `fill ${where(o)}`),
    escape: () => run({ op: "escape" }),
    count: (o) => run({ ...o, op: "count" }),
    texts: (o) => run({ ...o, op: "texts" }),
    attr: (o, name) => run({ ...o, value: name, op: "attr" }),
    value: (o) => run({ ...o, op: "value" }),
    shows: (o) => until({ ...o, op: "count" }, (n) => n > 0, `shown: ${where(o)}`),
    gone: (o) => until({ ...o, op: "count" }, (n) => n === 0, `gone: ${where(o)}`),
    // Waits until the texts of `o` are `ok`'s, and answers them.
    textsWhen: (o, ok, what) => until({ ...o, op: "texts" }, ok, what ?? `texts of ${where(o)}`),
  };
}
