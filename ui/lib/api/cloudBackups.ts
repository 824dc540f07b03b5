// The cloud copies of the backups, under the web account: the list (asked only while
// signed in), sending a local backup, fetching a cloud one as a local backup, and
// removing a cloud copy.
import { useQuery } from "@tanstack/react-query";
import i18next from "i18next";
import { call } from "../command";
import { QueryKeys } from "../queryKeys";
import { send } from "../telemetry";
import type { BackupEntry } from "./backups";
import { useCommandMutation } from "./mutate";

export function useCloudBackups(signedIn: boolean) {
  return useQuery({
    queryKey: QueryKeys.cloudBackups,
    queryFn: () => call<BackupEntry[]>("bridge_list_backups"),
    enabled: signedIn,
    retry: false,
  });
}

export function useUploadBackup() {
  return useCommandMutation({
    key: ["bridge_upload_backup"],
    run: (id: string) => call<BackupEntry>("bridge_upload_backup", { id }),
    refreshes: [QueryKeys.cloudBackups],
    success: () => {
      send("backup", { name: "bridge_upload", status: "ok" });
      return i18next.t("toasts.backupUploaded");
    },
  });
}

export function useDownloadBackup() {
  return useCommandMutation({
    key: ["bridge_download_backup"],
    run: (args: { id: string; name: string; created_at: string }) => call<BackupEntry>("bridge_download_backup", args),
    refreshes: [QueryKeys.backups],
    success: () => {
      send("backup", { name: "bridge_download", status: "ok" });
      return i18next.t("toasts.backupDownloaded");
    },
  });
}

export function useDeleteCloudBackup() {
  return useCommandMutation({
    key: ["bridge_delete_backup"],
    run: (id: string) => call<null>("bridge_delete_backup", { id }),
    refreshes: [QueryKeys.cloudBackups],
    success: () => {
      send("backup", { name: "bridge_delete_cloud", status: "ok" });
      return i18next.t("toasts.cloudBackupDeleted");
    },
  });
}
