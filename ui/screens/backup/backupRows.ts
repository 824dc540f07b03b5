// The rows of the backup screen and how they read: newest first; sizes in B, KB or MB.
import type { BackupEntry } from "@/lib/api/backups";

export type BackupLocation = "local" | "cloud" | "both";

export interface BackupRow extends BackupEntry {
  location: BackupLocation;
  cloudId?: string;
}

export const rowKey = (row: BackupRow) => `${row.location}:${row.id}`;

// The local list only, until the cloud list is shown beside it.
export function localRows(local: readonly BackupEntry[]): BackupRow[] {
  return local
    .map((entry) => ({ ...entry, location: "local" as const }))
    .sort((a, b) => (a.created_at < b.created_at ? 1 : a.created_at > b.created_at ? -1 : 0));
}

export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}

export function dateText(iso: string, lang: "tr" | "en"): string {
  const d = new Date(iso);
  if (Number.isNaN(d.getTime())) return iso;
  return d.toLocaleString(lang === "tr" ? "tr-TR" : "en-GB", {
    year: "numeric",
    month: "2-digit",
    day: "2-digit",
    hour: "2-digit",
    minute: "2-digit",
  });
}
