// Cancel and save under an editor shown as a dialog; the dialog closes only when the save
// succeeds, so a refused value stays on screen with its error.
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";

export function EditorDialogFooter({
  editor,
  track,
  onClose,
}: {
  editor: { changed: boolean; saving: boolean; save(): Promise<boolean> };
  track: string;
  onClose(): void;
}) {
  const { t } = useTranslation();
  return (
    <div className="mt-4 flex justify-end gap-2 border-t pt-3">
      <Button variant="outline" onClick={onClose}>
        {t("common.cancel")}
      </Button>
      <Button
        disabled={!editor.changed || editor.saving}
        data-track={track}
        onClick={async () => {
          if (await editor.save()) onClose();
        }}
      >
        {t("common.save")}
      </Button>
    </div>
  );
}
