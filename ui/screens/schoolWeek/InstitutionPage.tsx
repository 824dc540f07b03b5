// "/institution": the institution record.
import { useTranslation } from "react-i18next";
import { PageHeader } from "@/app/PageHeader";
import { Button } from "@/components/ui/button";
import { InstitutionEditor, useInstitutionEditor } from "./InstitutionEditor";

export default function InstitutionPage() {
  const { t } = useTranslation();
  const editor = useInstitutionEditor();
  return (
    <div>
      <PageHeader
        title={t("nav.institution")}
        description={t("pages.institution.description")}
        helpKey="institution"
        actions={
          <Button disabled={!editor.changed || editor.saving} onClick={() => void editor.save()} data-track="institution.save">
            {t("common.save")}
          </Button>
        }
      />
      <div className="px-6 pb-6">
        <InstitutionEditor editor={editor} />
      </div>
    </div>
  );
}
