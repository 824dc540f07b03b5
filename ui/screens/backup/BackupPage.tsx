// "/backup": the local backups in one table; a new backup, deleting one and going back to
// one (which restarts the program on the restored data). The cloud card offers the
// sign-in.
import { useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import { RotateCcw } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { useAccountUi } from "@/app/shellUi";
import { EntityTable, type Column } from "@/components/list/EntityTable";
import { ListFormLayout } from "@/components/list/ListFormLayout";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { Badge, Field, Input } from "@/components/ui/input";
import { useBridgeStatus } from "@/lib/api/account";
import { useBackups, useCreateBackup, useDeleteBackup, useRestoreBackup } from "@/lib/api/backups";
import { currentLanguage } from "@/lib/i18n";
import { dateText, localRows, rowKey, sizeText, type BackupRow } from "./backupRows";

const NAME_MAX = 100;

function CloudCard() {
  const { t } = useTranslation();
  const status = useBridgeStatus();
  const ui = useAccountUi();
  return (
    <section data-cloud-card className="space-y-3 rounded-xl border p-4">
      <h2 className="text-sm font-semibold">{t("pages.backup.cloud.title")}</h2>
      {status.data?.logged_in ? (
        <p className="text-sm text-muted-foreground">{t("pages.backup.cloud.signedInAs", { email: status.data.email ?? "" })}</p>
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
  const create = useCreateBackup();
  const remove = useDeleteBackup();
  const restore = useRestoreBackup();
  const [name, setName] = useState("");
  const [formOpen, setFormOpen] = useState(false);
  const [restoring, setRestoring] = useState<BackupRow | null>(null);
  const [covered, setCovered] = useState(false);

  const rows = useMemo(() => localRows(backups.data ?? []), [backups.data]);
  const canCreate = name.trim() !== "" && name.trim().length <= NAME_MAX && !create.isPending;

  const submit = () => {
    if (!canCreate) return;
    create.mutate(name.trim(), {
      onSuccess: () => {
        setName("");
        setFormOpen(false);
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
      <CloudCard />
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
    { key: "location", header: t("pages.backup.cloud.location"), cell: () => t("pages.backup.cloud.locLocal") },
    { key: "date", header: t("common.date"), className: "tabular-nums", cell: (row) => dateText(row.created_at, lang) },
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
      onDelete={(row) => remove.mutate(row.id)}
      deleteMessage={(row) => t("pages.backup.cloud.deleteLocalMsg", { name: row.name })}
      rowMenu={(row) => (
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
      {covered && (
        <div data-restoring className="fixed inset-0 z-[60] flex items-center justify-center bg-background/90">
          <p className="text-base font-medium">{t("pages.backup.restoring")}</p>
        </div>
      )}
    </div>
  );
}
