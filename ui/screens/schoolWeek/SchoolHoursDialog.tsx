// The school-week editor as a dialog (from the classes form); it starts afresh each time
// it opens and closes when both saves succeed.
import { useTranslation } from "react-i18next";
import { Dialog } from "@/components/ui/dialog";
import { EditorDialogFooter } from "./EditorDialogFooter";
import { SchoolHoursEditor, useSchoolHoursEditor } from "./SchoolHoursEditor";

function Body({ onClose }: { onClose(): void }) {
  const editor = useSchoolHoursEditor();
  return (
    <>
      {editor.ready && <SchoolHoursEditor editor={editor} />}
      <EditorDialogFooter editor={editor} track="school_hours.dialog_save" onClose={onClose} />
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
