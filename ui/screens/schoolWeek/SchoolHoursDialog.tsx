// The school-week editor as a dialog (from the classes form); it starts afresh each time
// it opens and closes when both saves succeed.
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { SchoolHoursEditor, useSchoolHoursEditor } from "./SchoolHoursEditor";

function Body({ onClose }: { onClose(): void }) {
  const { t } = useTranslation();
  const editor = useSchoolHoursEditor();
  return (
    <>
      {editor.ready && <SchoolHoursEditor editor={editor} />}
      <div className="mt-4 flex justify-end gap-2 border-t pt-3">
        <Button variant="outline" onClick={onClose}>
          {t("common.cancel")}
        </Button>
        <Button
          disabled={!editor.changed || editor.saving}
          data-track="school_hours.dialog_save"
          onClick={async () => {
            if (await editor.save()) onClose();
          }}
        >
          {t("common.save")}
        </Button>
      </div>
    </>
  );
}

export function SchoolHoursDialog({ open, onOpenChange }: { open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={t("nav.schoolHours")}
      description={t("pages.schoolHours.description")}
      closeLabel={t("common.close")}
      className="h-[85vh] w-[min(64rem,calc(100vw-2rem))]"
    >
      {open && <Body onClose={() => onOpenChange(false)} />}
    </Dialog>
  );
}
