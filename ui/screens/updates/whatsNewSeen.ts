// The seen release note: the dot in the navigation shows while the newest note differs.
import { useSyncExternalStore } from "react";
import { prefs } from "@/lib/prefs";

export function markWhatsNewSeen(id: string): void {
  if (prefs.whatsNewSeen.read() !== id) prefs.whatsNewSeen.write(id);
}

export function useWhatsNewSeen(): string | null {
  return useSyncExternalStore(prefs.whatsNewSeen.subscribe, prefs.whatsNewSeen.read, prefs.whatsNewSeen.read);
}
