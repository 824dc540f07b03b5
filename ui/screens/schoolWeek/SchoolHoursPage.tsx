// "/school-hours": the school week with its period times.
import { useTranslation } from "react-i18next";
import { PageHeader } from "@/app/PageHeader";
import { LeaveGuard } from "@/components/LeaveGuard";
import { Button } from "@/components/ui/button";
import { SchoolHoursEditor, useSchoolHoursEditor } from "./SchoolHoursEditor";

export default function SchoolHoursPage() {
  const { t } = useTranslation();
  const editor = useSchoolHoursEditor();
  return (
    <div>
      <PageHeader
        title={t("nav.schoolHours")}
        description={t("pages.schoolHours.description")}
        helpKey="schoolHours"
        actions={
          <Button disabled={!editor.changed || editor.saving || editor.invalid} onClick={() => void editor.save()} data-track="school_hours.save">
            {t("common.save")}
          </Button>
        }
      />
      <div className="px-6 pb-6">{editor.ready && <SchoolHoursEditor editor={editor} />}</div>
      <LeaveGuard when={editor.changed} />
    </div>
  );
}
