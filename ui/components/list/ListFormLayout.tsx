// The frame of a list screen: in a wide window the form in a 320 px column on the left and
// the table beside it; below 1,024 px the table alone, a floating add button, and the form
// in a sheet that slides up from the bottom. Unsaved changes in the form are asked about
// before the screen is left.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Plus } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Sheet } from "@/components/ui/sheet";
import { NARROW_QUERY, useMediaQuery } from "@/components/ui/sidebar";
import { LeaveGuard } from "../LeaveGuard";

export function ListFormLayout({
  form,
  table,
  formOpen,
  onFormOpenChange,
  onAdd,
  formTitle,
  dirty = false,
  prompt,
}: {
  form: ReactNode;
  table: ReactNode;
  formOpen: boolean;
  onFormOpenChange(open: boolean): void;
  onAdd(): void;
  formTitle: string;
  dirty?: boolean;
  // The question asked before a half-typed edit is replaced.
  prompt?: ReactNode;
}) {
  const { t } = useTranslation();
  const narrow = useMediaQuery(NARROW_QUERY);
  if (!narrow) {
    return (
      <div className="flex items-start gap-4 px-6 pb-6">
        <div className="w-[320px] shrink-0">{form}</div>
        <div className="min-w-0 flex-1">{table}</div>
        <LeaveGuard when={dirty} />
        {prompt}
      </div>
    );
  }
  return (
    <div className="px-4 pb-24">
      {table}
      <Button className="fixed right-5 bottom-[calc(var(--card-stack,0px)+1.25rem)] z-30 rounded-full shadow-lg" onClick={onAdd} data-track="list.add_fab">
        <Plus className="size-4" aria-hidden />
        {t("common.add")}
      </Button>
      <Sheet side="bottom" open={formOpen} onOpenChange={onFormOpenChange} title={formTitle} closeLabel={t("common.close")} opensOnField>
        {form}
      </Sheet>
      <LeaveGuard when={dirty} />
      {prompt}
    </div>
  );
}
