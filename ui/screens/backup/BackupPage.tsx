// "/backup": the local and the cloud backups in one table; a new backup, deleting one and
// going back to one (which restarts the program on the restored data); sending a backup to
// the cloud and fetching one back. Nothing goes to the cloud before the user has accepted
// the cloud notice once.
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { Cloud, CloudOff, Download, RotateCcw, Upload } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { useAccountUi } from "@/app/shellUi";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Badge, Field, Input } from "@/components/ui/input";
import { useBridgeStatus } from "@/lib/api/account";
import { useBackups, useCreateBackup, useDeleteBackup, useRestoreBackup, type BackupEntry } from "@/lib/api/backups";
import { useCloudBackups, useDeleteCloudBackup, useDownloadBackup, useUploadBackup } from "@/lib/api/cloudBackups";
import { errorText } from "@/lib/command";
import { formatDateTime } from "@/lib/dateText";
import { currentLanguage } from "@/lib/i18n";
import { prefs } from "@/lib/prefs";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { backupRows, quotaFigures, rowKey, sizeText, type BackupRow } from "./backupRows";

const NAME_MAX = 100;

// What the cloud notice was opened for: one upload, or switching automatic upload on.
type PendingCloud = { kind: "upload"; id: string } | { kind: "auto" };

function CloudCard({
  signedIn,
  cloud,
  autoUpload,
  onAutoUpload,
}: {
  signedIn: boolean;
  cloud: { data?: BackupEntry[]; error: unknown };
  autoUpload: boolean;
  onAutoUpload(on: boolean): void;
}) {
  const { t } = useTranslation();
  const ui = useAccountUi();
  const quota = quotaFigures(cloud.data ?? []);
  return (
    <section data-cloud-card className="space-y-3 rounded-xl border p-4">
      <h2 className="text-sm font-semibold">{t("pages.backup.cloud.title")}</h2>
      {signedIn ? (
        <>
          <label className="flex items-start gap-2 text-sm">
            <input
              type="checkbox"
              className="mt-0.5"
              checked={autoUpload}
              data-track="backup.bridge_auto_toggle"
              onChange={(e) => onAutoUpload(e.target.checked)}
            />
            <span>
              {t("pages.backup.cloud.autoUpload")}
              <span className="block text-xs text-muted-foreground">{t("pages.backup.cloud.autoUploadHint")}</span>
            </span>
          </label>
          <p data-cloud-quota className="text-xs text-muted-foreground tabular-nums">
            {cloud.error ? errorText(cloud.error) : t("pages.backup.cloud.quota", quota)}
          </p>
        </>
      ) : (
        <>
          <p className="text-sm text-muted-foreground">{t("pages.backup.cloud.loggedOutText")}</p>
          <Button variant="outline" size="sm" data-track="backup.bridge_login_open" onClick={ui.openLogin}>
            {t("pages.backup.cloud.loginBtn")}
          </Button>
        </>
      )}
    </section>
  );
}

export default function BackupPage() {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const backups = useBackups();
  const signedIn = useBridgeStatus().data?.logged_in === true;
  const cloud = useCloudBackups(signedIn);
  const upload = useUploadBackup();
  const download = useDownloadBackup();
  const removeCloud = useDeleteCloudBackup();
  const [autoUpload, setAutoUpload] = useState(() => prefs.bridgeAutoUpload.read());
  const [pendingCloud, setPendingCloud] = useState<PendingCloud | null>(null);
  const create = useCreateBackup();
  const remove = useDeleteBackup();
  const restore = useRestoreBackup();
  const [name, setName] = useState("");
  const [formOpen, setFormOpen] = useState(false);
  const [restoring, setRestoring] = useState<BackupRow | null>(null);
  const [covered, setCovered] = useState(false);

  const cloudList = signedIn ? cloud.data : undefined;
  // The copy kept before a restore is stored under one name whatever the language; the
  // screen names it in its own.
  const rows = useMemo(
    () => backupRows(backups.data ?? [], cloudList ?? []).map((row) => (row.kind === "auto" ? { ...row, name: t("pages.backup.autoName") } : row)),
    [backups.data, cloudList, t],
  );

  const sendToCloud = (id: string) => {
    if (prefs.bridgeConsent.read()) upload.mutate(id);
    else setPendingCloud({ kind: "upload", id });
  };
  const switchAutoUpload = (on: boolean) => {
    if (on && !prefs.bridgeConsent.read()) {
      setPendingCloud({ kind: "auto" });
      return;
    }
    prefs.bridgeAutoUpload.write(on);
    setAutoUpload(on);
  };
  const acceptCloud = () => {
    const pending = pendingCloud;
    setPendingCloud(null);
    if (!pending) return;
    prefs.bridgeConsent.write(true);
    if (pending.kind === "upload") upload.mutate(pending.id);
    else {
      prefs.bridgeAutoUpload.write(true);
      setAutoUpload(true);
    }
  };
  const deleteRow = (row: BackupRow) => {
    if (row.location !== "cloud") remove.mutate(row.id);
    if (row.location !== "local" && row.cloudId) removeCloud.mutate(row.cloudId);
  };
  const canCreate = name.trim() !== "" && name.trim().length <= NAME_MAX && !create.isPending;

  const submit = () => {
    if (!canCreate) return;
    create.mutate(name.trim(), {
      onSuccess: (made) => {
        setName("");
        setFormOpen(false);
        // Only with the notice accepted once: automatic upload never sends unasked.
        if (autoUpload && signedIn && prefs.bridgeConsent.read()) upload.mutate(made.id);
      },
    });
  };

  const confirmRestore = () => {
    if (!restoring) return;
    const id = restoring.id;
    setRestoring(null);
    setCovered(true);
    restore.mutate(id, { onError: () => setCovered(false) });
  };

  const form = (
    <div className="space-y-4">
      <section className="space-y-3 rounded-xl border p-4">
        <h2 className="text-sm font-semibold">{t("common.newX", { name: t("entityType.backup") })}</h2>
        <form
          className="space-y-3"
          onSubmit={(e) => {
            e.preventDefault();
            submit();
          }}
        >
          <Field id="backup-name" label={t("pages.backup.backupName")} required>
            <Input
              id="backup-name"
              limit={NAME_MAX}
              value={name}
              placeholder={t("pages.backup.namePlaceholder")}
              onChange={(e) => setName(e.target.value)}
            />
          </Field>
          <Button type="submit" className="w-full" disabled={!canCreate} data-track="backup.create">
            {t("pages.backup.createBackup")}
          </Button>
          <p className="text-xs text-muted-foreground">{t("pages.backup.formNote")}</p>
        </form>
      </section>
      <CloudCard signedIn={signedIn} cloud={cloud} autoUpload={autoUpload} onAutoUpload={switchAutoUpload} />
    </div>
  );

  const columns: Column<BackupRow>[] = [
    {
      key: "name",
      header: t("common.name"),
      wrap: true,
      cell: (row) => (
        <span data-backup-row={row.id}>
          {row.name} {row.kind === "auto" && <Badge>{t("pages.backup.auto")}</Badge>}
        </span>
      ),
    },
    {
      key: "location",
      header: t("pages.backup.cloud.location"),
      cell: (row) => (
        <span data-backup-location={row.location} className="inline-flex items-center gap-1">
          {row.location !== "local" && <Cloud className="size-3.5" aria-hidden />}
          {t(
            row.location === "local"
              ? "pages.backup.cloud.locLocal"
              : row.location === "cloud"
                ? "pages.backup.cloud.locCloud"
                : "pages.backup.cloud.locBoth",
          )}
        </span>
      ),
    },
    { key: "date", header: t("common.date"), className: "tabular-nums", cell: (row) => formatDateTime(row.created_at, lang) },
    { key: "size", header: t("common.size"), className: "tabular-nums", cell: (row) => sizeText(row.size_bytes) },
  ];

  const table = (
    <EntityTable
      rows={rows}
      columns={columns}
      rowId={rowKey}
      searchText={(row) => row.name}
      loading={backups.isLoading}
      emptyText={t("pages.backup.empty")}
      searchPlaceholder={t("common.searchX", { name: t("entityType.backup") })}
      rowLabel={(row) => row.name}
      onDelete={deleteRow}
      deleteMessage={(row) =>
        t(
          row.location === "both"
            ? "pages.backup.cloud.deleteBothMsg"
            : row.location === "cloud"
              ? "pages.backup.cloud.deleteCloudMsg"
              : "pages.backup.cloud.deleteLocalMsg",
          { name: row.name },
        )
      }
      rowMenu={(row) => (
        <>
          {signedIn && row.location === "local" && row.kind === "manual" && (
            <Button
              variant="ghost"
              size="sm"
              disabled={upload.isPending}
              aria-label={`${t("pages.backup.cloud.send")}: ${row.name}`}
              data-track="backup.bridge_upload"
              onClick={() => sendToCloud(row.id)}
            >
              <Upload className="size-4" aria-hidden />
              {t("pages.backup.cloud.send")}
            </Button>
          )}
          {row.location === "cloud" && (
            <Button
              variant="ghost"
              size="sm"
              disabled={download.isPending}
              aria-label={`${t("pages.backup.cloud.download")}: ${row.name}`}
              data-track="backup.bridge_download"
              onClick={() => download.mutate({ id: row.cloudId ?? row.id, name: row.name, created_at: row.created_at })}
            >
              <Download className="size-4" aria-hidden />
              {t("pages.backup.cloud.download")}
            </Button>
          )}
          {row.location === "both" && (
            <ConfirmPopover
              message={t("pages.backup.cloud.removeCloudConfirm", { name: row.name })}
              onConfirm={() => row.cloudId && removeCloud.mutate(row.cloudId)}
            >
              <Button
                variant="ghost"
                size="icon"
                title={t("pages.backup.cloud.removeCloud")}
                aria-label={`${t("pages.backup.cloud.removeCloud")}: ${row.name}`}
                data-track="backup.bridge_remove_cloud"
              >
                <CloudOff className="size-4" aria-hidden />
              </Button>
            </ConfirmPopover>
          )}
          {row.location !== "cloud" && (
            <Button
              variant="ghost"
              size="icon"
              title={t("common.restore")}
              aria-label={`${t("common.restore")}: ${row.name}`}
              data-track="backup.restore_open"
              onClick={() => setRestoring(row)}
            >
              <RotateCcw className="size-4" aria-hidden />
            </Button>
          )}
        </>
      )}
    />
  );

  return (
    <div>
      <PageHeader title={t("nav.backup")} description={t("pages.backup.description")} helpKey="backup" />
      <ListFormLayout
        form={form}
        table={table}
        formOpen={formOpen}
        onFormOpenChange={setFormOpen}
        onAdd={() => setFormOpen(true)}
        formTitle={t("pages.backup.createBackup")}
      />
      <Dialog
        open={restoring !== null}
        onOpenChange={(open) => !open && setRestoring(null)}
        title={t("pages.backup.restoreTitle")}
        closeLabel={t("common.close")}
        className="w-[min(28rem,calc(100vw-2rem))]"
        footer={
          <>
            <Button variant="outline" onClick={() => setRestoring(null)}>
              {t("common.cancel")}
            </Button>
            <Button variant="destructive" data-track="backup.restore_confirm" onClick={confirmRestore}>
              {t("common.restore")}
            </Button>
          </>
        }
      >
        <p className="text-sm">{t("pages.backup.restoreConfirm", { name: restoring?.name ?? "" })}</p>
      </Dialog>
      <Dialog
        open={pendingCloud !== null}
        onOpenChange={(open) => !open && setPendingCloud(null)}
        title={t("pages.backup.cloud.consentTitle")}
        closeLabel={t("common.close")}
        className="w-[min(28rem,calc(100vw-2rem))]"
        footer={
          <>
            <Button variant="outline" onClick={() => setPendingCloud(null)}>
              {t("common.cancel")}
            </Button>
            <Button data-track="backup.bridge_consent" onClick={acceptCloud}>
              {t("pages.backup.cloud.consentAccept")}
            </Button>
          </>
        }
      >
        <p className="text-sm">{t("pages.backup.cloud.consentText")}</p>
      </Dialog>
      {covered && (
        <div data-restoring className="fixed inset-0 z-[60] flex items-center justify-center bg-background/90">
          <p className="text-base font-medium">{t("pages.backup.restoring")}</p>
        </div>
      )}
    </div>
  );
}
