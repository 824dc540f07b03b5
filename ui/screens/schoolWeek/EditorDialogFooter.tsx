// Cancel and save under an editor shown as a dialog; the dialog closes only when the save
// succeeds, so a refused value stays on screen with its error. Inside a form, `submit`
// makes save the form's submit button and leaves the saving to the form.
import { useTranslation } from "react-i18next";
import { Button } from "@/components/ui/button";

export function EditorDialogFooter({
  editor,
  track,
  onClose,
  submit = false,
}: {
  editor: { changed: boolean; saving: boolean; invalid?: boolean; save(): Promise<boolean> };
  track: string;
  onClose(): void;
  submit?: boolean;
}) {
  const { t } = useTranslation();
  return (
    <div className="mt-4 flex justify-end gap-2 border-t pt-3">
      <Button variant="outline" onClick={onClose}>
        {t("common.cancel")}
      </Button>
      <Button
        disabled={!editor.changed || editor.saving || editor.invalid}
        data-track={track}
        type={submit ? "submit" : "button"}
        onClick={
          submit
            ? undefined
            : async () => {
                if (await editor.save()) onClose();
              }
        }
      >
        {t("common.save")}
      </Button>
    </div>
  );
}
