// The print dialog: several entities of one type, then a workbook, a PDF file or the
// printer. It reads its own print data for its tab and keeps nothing between openings.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { Loader2 } from "lucide-react";
import { Dialog } from "@/components/ui/dialog";
import { Button } from "@/components/ui/button";
import { Field } from "@/components/ui/input";
import { errorText } from "@/lib/command";
import { usePrintData } from "@/lib/api/print";
import type { DocKind, EntityType } from "@/print/printData";
import type { DocumentInput } from "@/print/documents";
import { runPrintAction, type PrintAction } from "./printActions";
import { CopiesStepper } from "./TemplateEditor";
import { EntityList, EntityTypeTabs } from "./EntityList";
import type { PrintTemplates } from "./usePrintTemplates";

type Context = Pick<DocumentInput, "institution" | "periodTimes" | "extras">;

export function PrintDialog(props: {
  open: boolean;
  onOpenChange(open: boolean): void;
  scheduleId: number;
  kind: DocKind;
  type: EntityType;
  copies: number;
  templates: PrintTemplates;
  context: Context;
}) {
  const { t } = useTranslation();
  return (
    <Dialog open={props.open} onOpenChange={props.onOpenChange} title={t("print.dialogTitle")} closeLabel={t("common.close")}>
      {props.open && <Body {...props} />}
    </Dialog>
  );
}

function Body({ scheduleId, kind, type: initialType, copies: initialCopies, templates, context }: Parameters<typeof PrintDialog>[0]) {
  const { t } = useTranslation();
  const [type, setType] = useState(initialType);
  const [selected, setSelected] = useState<Set<number>>(new Set());
  const [copies, setCopies] = useState(initialCopies);
  const [running, setRunning] = useState<PrintAction | null>(null);
  const data = usePrintData(scheduleId, type);
  const entities = data.data?.entities ?? [];

  const run = async (action: PrintAction) => {
    setRunning(action);
    try {
      await runPrintAction(
        action,
        { kind, type, entities: entities.filter((e) => selected.has(e.id)), template: templates.get(kind, type), ...context, t },
        copies,
      );
    } catch (error) {
      toast.error(errorText(error));
    } finally {
      setRunning(null);
    }
  };

  const toggle = (id: number) =>
    setSelected((prev) => {
      const next = new Set(prev);
      if (next.has(id)) next.delete(id);
      else next.add(id);
      return next;
    });

  return (
    <div className="space-y-3" data-testid="print-dialog">
      <EntityTypeTabs
        value={type}
        onChange={(next) => {
          setType(next);
          setSelected(new Set());
        }}
      />
      <div className="flex items-center justify-between text-sm">
        <span data-testid="selected-count">{t("print.selectedCount", { count: selected.size })}</span>
        <div className="flex gap-1">
          <Button variant="ghost" size="sm" onClick={() => setSelected(new Set(entities.map((e) => e.id)))}>
            {t("selectionActions.selectAll")}
          </Button>
          <Button variant="ghost" size="sm" onClick={() => setSelected(new Set())}>
            {t("print.clear")}
          </Button>
        </div>
      </div>
      <EntityList entities={entities} isSelected={(id) => selected.has(id)} onToggle={toggle} className="max-h-64" />
      {kind === "hand" && (
        <Field label={t("print.copyCount")}>
          <CopiesStepper value={copies} onChange={setCopies} />
        </Field>
      )}
      <div className="flex justify-end gap-2">
        {(["excel", "pdf", "print"] as const).map((action) => (
          <Button
            key={action}
            variant={action === "print" ? "default" : "outline"}
            data-track={`print.${action}`}
            disabled={selected.size === 0 || running !== null}
            onClick={() => void run(action)}
          >
            {running === action && <Loader2 className="size-4 animate-spin" aria-hidden />}
            {t(`print.${action}`)}
          </Button>
        ))}
      </div>
    </div>
  );
}
