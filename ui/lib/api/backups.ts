// The local backups: the list, a new backup, deleting one and going back to one.
import { useMutation, useQuery } from "@tanstack/react-query";
import i18next from "i18next";
import { toast } from "sonner";
import { call, errorText } from "../command";
import { QueryKeys } from "../queryKeys";
import { restartProgram } from "../restart";
import { send } from "../telemetry";
import { useCommandMutation } from "./mutate";

export interface BackupEntry {
  id: string;
  name: string;
  created_at: string;
  size_bytes: number;
  kind: "manual" | "auto";
}

export function useBackups() {
  return useQuery({ queryKey: QueryKeys.backups, queryFn: () => call<BackupEntry[]>("list_backups") });
}

export function useCreateBackup() {
  return useCommandMutation({
    key: ["create_backup"],
    run: (name: string) => call<BackupEntry>("create_backup", { input: { name } }),
    refreshes: [QueryKeys.backups],
    success: () => {
      send("backup", { name: "create", status: "ok" });
      return i18next.t("toasts.backupCreated");
    },
  });
}

export function useDeleteBackup() {
  return useCommandMutation({
    key: ["delete_backup"],
    run: (id: string) => call<null>("delete_backup", { id }),
    refreshes: [QueryKeys.backups],
    success: () => {
      send("backup", { name: "delete", status: "ok" });
      return i18next.t("toasts.backupDeleted");
    },
  });
}

// Stages the backup and restarts the program, which comes back on the restored data; the
// page shows it once the new run answers.
export function useRestoreBackup() {
  return useMutation({
    mutationKey: ["restore_backup"],
    mutationFn: async (id: string) => {
      await call<null>("restore_backup", { id });
      send("backup", { name: "restore", status: "ok" });
      await restartProgram();
    },
    onError: (error) => toast.error(errorText(error)),
  });
}
