// "/institution": the institution record. Its save button ends the form.
import { useTranslation } from "react-i18next";
import { PageHeader } from "@/app/PageHeader";
import { LeaveGuard } from "@/components/LeaveGuard";
import { Button } from "@/components/ui/button";
import { InstitutionEditor, useInstitutionEditor } from "./InstitutionEditor";

export default function InstitutionPage() {
  const { t } = useTranslation();
  const editor = useInstitutionEditor();
  return (
    <div>
      <PageHeader title={t("nav.institution")} description={t("pages.institution.description")} helpKey="institution" />
      <div className="px-6 pb-6">
        <InstitutionEditor
          editor={editor}
          footer={
            <div className="mt-4 flex justify-end">
              <Button type="submit" disabled={!editor.changed || editor.saving} data-track="institution.save">
                {t("common.save")}
              </Button>
            </div>
          }
        />
      </div>
      <LeaveGuard when={editor.changed} />
    </div>
  );
}
