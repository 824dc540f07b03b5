// The rows of the backup screen and how they read: newest first; sizes in B, KB or MB.
import type { BackupEntry } from "@/lib/api/backups";

export type BackupLocation = "local" | "cloud" | "both";

export interface BackupRow extends BackupEntry {
  location: BackupLocation;
  cloudId?: string;
}

export const rowKey = (row: BackupRow) => `${row.location}:${row.id}`;

// One row per backup: a manual local backup and its cloud copy (the same id, else the
// same name and time) are one row "both"; an automatic one never pairs. Newest first.
export function backupRows(local: readonly BackupEntry[], cloud: readonly BackupEntry[]): BackupRow[] {
  const taken = new Set<number>();
  const find = (match: (c: BackupEntry) => boolean) => cloud.findIndex((c, i) => !taken.has(i) && match(c));
  const rows: BackupRow[] = local.map((entry) => {
    let at = find((c) => c.id === entry.id);
    if (at < 0) at = find((c) => c.name === entry.name && c.created_at === entry.created_at);
    if (at >= 0 && entry.kind === "manual") {
      taken.add(at);
      return { ...entry, location: "both", cloudId: cloud[at].id };
    }
    return { ...entry, location: "local" };
  });
  cloud.forEach((entry, i) => {
    if (!taken.has(i)) rows.push({ ...entry, location: "cloud", cloudId: entry.id });
  });
  return rows.sort((a, b) => (a.created_at < b.created_at ? 1 : a.created_at > b.created_at ? -1 : 0));
}

// "{count}/30 · {size}/100 MB": the manual cloud backups, and the size of them all.
export function quotaFigures(cloud: readonly BackupEntry[]): { count: number; size: string } {
  const bytes = cloud.reduce((sum, e) => sum + e.size_bytes, 0);
  return { count: cloud.filter((e) => e.kind === "manual").length, size: (bytes / 1_048_576).toFixed(1) };
}

export function sizeText(bytes: number): string {
  if (bytes < 1024) return `${bytes} B`;
  if (bytes < 1_048_576) return `${Math.round(bytes / 1024)} KB`;
  return `${(bytes / 1_048_576).toFixed(1)} MB`;
}
