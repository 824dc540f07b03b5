// Loaded on first use: opening an address with the system's handler.
import i18next from "i18next";
import { toast } from "sonner";
import { invoke } from "../bridge";

// An address that no program took (no browser, none that started) is said in a notice:
// the callers start it from a click and wait for nothing.
export async function openUrl(url: string): Promise<void> {
  try {
    await invoke<void>("plugin:opener|open_url", { url });
  } catch {
    toast.error(i18next.t("files.openFailed", { url }));
  }
}
