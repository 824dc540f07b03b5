// The institution editor as a dialog (from the print template editor); it closes when the
// save succeeds.
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { InstitutionEditor, useInstitutionEditor } from "./InstitutionEditor";

function Body({ onClose }: { onClose(): void }) {
  const { t } = useTranslation();
  const editor = useInstitutionEditor();
  return (
    <>
      <InstitutionEditor editor={editor} />
      <div className="mt-4 flex justify-end gap-2 border-t pt-3">
        <Button variant="outline" onClick={onClose}>
          {t("common.cancel")}
        </Button>
        <Button
          disabled={!editor.changed || editor.saving}
          data-track="institution.dialog_save"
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

export function InstitutionDialog({ open, onOpenChange }: { open: boolean; onOpenChange(open: boolean): void }) {
  const { t } = useTranslation();
  return (
    <Dialog open={open} onOpenChange={onOpenChange} title={t("nav.institution")} closeLabel={t("common.close")}>
      {open && <Body onClose={() => onOpenChange(false)} />}
    </Dialog>
  );
}
