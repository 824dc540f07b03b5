// A deliberate rendering failure for the end-to-end check of the error boundary, on the
// one address that the tab's session storage names under "orvanta-render-probe". Nothing
// sets that key; a user never meets it.
import { useLocation } from "react-router";

export const RENDER_PROBE_KEY = "orvanta-render-probe";

function probedPath(): string | null {
  try {
    return window.sessionStorage.getItem(RENDER_PROBE_KEY);
  } catch {
    return null;
  }
}

export function RenderProbe() {
  const { pathname } = useLocation();
  if (probedPath() === pathname) throw new Error(`render probe at ${pathname}`);
  return null;
}
