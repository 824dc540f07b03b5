// Copying a version: the computed name, and which of its parts go along (all, each time
// the dialog opens).
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { closeAfterWrite } from "@/lib/api/mutate";
import { useCopySchedule, type CopyScheduleInput, type Schedule } from "@/lib/api/schedules";
import { copyName } from "./copyName";

type Part = "copy_assignments" | "copy_locks" | "copy_configs";

const PARTS: { key: Part; label: "copyAssignments" | "copyLocks" | "copyConfigs" }[] = [
  { key: "copy_assignments", label: "copyAssignments" },
  { key: "copy_locks", label: "copyLocks" },
  { key: "copy_configs", label: "copyConfigs" },
];

const ALL: Record<Part, boolean> = { copy_assignments: true, copy_locks: true, copy_configs: true };

export function CopyScheduleDialog({
  source,
  all,
  onClose,
}: {
  source: Schedule | null;
  all: readonly Schedule[];
  onClose(): void;
}) {
  const { t } = useTranslation();
  const copy = useCopySchedule();
  const [chosen, setChosen] = useState(ALL);
  useEffect(() => {
    if (source) setChosen(ALL);
  }, [source]);
  const name = source
    ? copyName(
        source.name,
        all.map((s) => s.name),
        t("pages.schedules.copySuffix"),
      )
    : "";
  const none = !chosen.copy_assignments && !chosen.copy_locks && !chosen.copy_configs;
  const run = () => {
    if (!source || none || copy.isPending) return;
    const input: CopyScheduleInput = { name, ...chosen };
    // A timetable deleted meanwhile elsewhere closes the dialog too.
    copy.mutate({ id: source.id, input }, closeAfterWrite(onClose));
  };

  return (
    <Dialog
      open={source !== null}
      onOpenChange={(open) => !open && onClose()}
      title={t("pages.schedules.copyTitle")}
      description={t("pages.schedules.copyDesc", { name })}
      closeLabel={t("common.close")}
      onSubmit={run}
      footer={
        <>
          <Button variant="outline" onClick={onClose}>
            {t("common.cancel")}
          </Button>
          <Button disabled={none || copy.isPending} onClick={run} data-track="schedules.copy_confirm">
            {t("pages.schedules.copyConfirm")}
          </Button>
        </>
      }
    >
      <div className="space-y-3">
        {PARTS.map((p) => (
          <label key={p.key} className="flex items-start gap-2 text-sm">
            <input
              type="checkbox"
              className="mt-0.5 size-4"
              checked={chosen[p.key]}
              onChange={(e) => setChosen((c) => ({ ...c, [p.key]: e.target.checked }))}
            />
            <span>
              <span className="font-medium">{t(`pages.schedules.${p.label}`)}</span>
              <span className="block text-xs text-muted-foreground">{t(`pages.schedules.${p.label}Hint`)}</span>
            </span>
          </label>
        ))}
      </div>
    </Dialog>
  );
}
