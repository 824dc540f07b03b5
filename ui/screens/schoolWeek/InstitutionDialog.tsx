// The institution editor as a dialog (from the print template editor); it closes when the
// save succeeds.
import { useTranslation } from "react-i18next";
import { Dialog } from "@/components/ui/dialog";
import { EditorDialogFooter } from "./EditorDialogFooter";
import { InstitutionEditor, useInstitutionEditor } from "./InstitutionEditor";

function Body({ onClose }: { onClose(): void }) {
  const editor = useInstitutionEditor();
  return (
    <InstitutionEditor
      editor={editor}
      onSaved={onClose}
      footer={<EditorDialogFooter editor={editor} track="institution.dialog_save" onClose={onClose} submit />}
    />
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
