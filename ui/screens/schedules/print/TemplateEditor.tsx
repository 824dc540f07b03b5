// The editor of one print template (kind and entity type of the print page), in tabs by
// section; every change is stored at once. Each tab ends with the section's tools: back
// to the default, and a copy to the other entity types' templates.
import { useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { toast } from "sonner";
import { ArrowDown, ArrowUp, Minus, Plus, Trash2 } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Field, Select } from "@/components/ui/input";
import { ConfirmPopover } from "@/components/list/ConfirmPopover";
import { useDutySchedules } from "@/lib/api/dutySchedules";
import { ENTITY_TYPES, type DocKind, type EntityType } from "@/print/printData";
import { newRowId, RANGES, sectionsOf, withSection, type PrintTemplate, type RangedField, type Section } from "@/print/templates";
import { VariableInput } from "./VariableMenu";
import { RichTextField } from "./RichTextField";
import { TabBar } from "./TabBar";
import type { PrintTemplates } from "./usePrintTemplates";

const TAB_LABEL: Record<Section, string> = {
  genel: "print.tabGeneral",
  baslik: "print.tabTitle",
  bilgi: "print.tabInfo",
  metin: "print.tabText",
  tablo: "print.tabTable",
  altbilgi: "print.tabFooter",
};
const COPY_LABEL: Record<EntityType, string> = {
  class: "print.tools.copyToClass",
  teacher: "print.tools.copyToTeacher",
  classroom: "print.tools.copyToClassroom",
};

export function PrintTemplateEditor(props: { kind: DocKind; type: EntityType; templates: PrintTemplates; chosenFontSize?: number }) {
  const { i18n } = useTranslation();
  // Another template starts afresh on the first tab.
  return <EditorBody key={`${i18n.language}:${props.kind}:${props.type}`} {...props} />;
}

function EditorBody({ kind, type, templates, chosenFontSize }: { kind: DocKind; type: EntityType; templates: PrintTemplates; chosenFontSize?: number }) {
  const { t } = useTranslation();
  const [tab, setTab] = useState<Section>("genel");
  const tpl = templates.get(kind, type);
  const set = (patch: Partial<PrintTemplate>) => templates.put(kind, type, { ...tpl, ...patch });
  const sectionName = t(TAB_LABEL[tab] as "print.tabGeneral");

  return (
    <div className="space-y-3" data-testid="template-editor">
      <TabBar<Section> tabs={sectionsOf(kind)} value={tab} onChange={setTab} label={(s) => t(TAB_LABEL[s] as "print.tabGeneral")} className="border-b pb-1" />
      <div role="tabpanel" className="space-y-3">
        {tab === "genel" && <GeneralTab kind={kind} tpl={tpl} set={set} chosenFontSize={chosenFontSize} />}
        {tab === "baslik" && <TitleTab kind={kind} tpl={tpl} set={set} />}
        {tab === "bilgi" && <InfoTab tpl={tpl} set={set} />}
        {tab === "metin" && <RichTextField html={tpl.bodyHtml} onChange={(bodyHtml) => set({ bodyHtml })} />}
        {tab === "tablo" && <TableTab tpl={tpl} set={set} />}
        {tab === "altbilgi" && <FooterTab type={type} tpl={tpl} set={set} />}
      </div>
      <div className="space-y-2 border-t pt-3">
        <p className="text-xs font-medium text-muted-foreground">{t("print.tools.title")}</p>
        <div className="flex flex-wrap gap-2">
          <ConfirmPopover
            title={t("print.tools.reset")}
            message={t("print.tools.resetConfirm", { section: sectionName })}
            confirmLabel={t("print.tools.confirmReset")}
            onConfirm={() => {
              templates.put(kind, type, withSection(tpl, templates.defaultOf(kind, type), tab, kind));
              toast.success(t("toasts.printSectionReset", { section: sectionName }));
            }}
          >
            <Button variant="outline" size="sm" data-track="print.tools.reset">
              {t("print.tools.reset")}
            </Button>
          </ConfirmPopover>
          {ENTITY_TYPES.filter((x) => x !== type).map((target) => {
            const entity = t(`entityType.${target}`);
            return (
              <ConfirmPopover
                key={target}
                destructive={false}
                title={t(COPY_LABEL[target] as "print.tools.copyToClass")}
                message={t("print.tools.copyConfirm", { section: sectionName, entity })}
                confirmLabel={t("print.tools.confirmCopy")}
                onConfirm={() => {
                  templates.put(kind, target, withSection(templates.get(kind, target), tpl, tab, kind));
                  toast.success(t("toasts.printSectionCopied", { section: sectionName, entity }));
                }}
              >
                <Button variant="outline" size="sm" data-track="print.tools.copy">
                  {t(COPY_LABEL[target] as "print.tools.copyToClass")}
                </Button>
              </ConfirmPopover>
            );
          })}
        </div>
      </div>
    </div>
  );
}

interface TabProps {
  tpl: PrintTemplate;
  set(patch: Partial<PrintTemplate>): void;
}

function NumberField({ field, label, tpl, set, disabledValue }: TabProps & { field: RangedField; label: string; disabledValue?: number }) {
  const { t } = useTranslation();
  const { min, max } = RANGES[field];
  const id = `print-${field}`;
  return (
    <Field id={id} label={label} hint={t("print.rangeHint", { min, max })}>
      <input
        id={id}
        type="number"
        min={min}
        max={max}
        step={1}
        disabled={disabledValue !== undefined}
        value={disabledValue ?? tpl[field]}
        onChange={(e) => set({ [field]: e.target.value === "" ? 0 : Number(e.target.value) })}
        className="h-9 w-full rounded-md border bg-background px-3 text-sm disabled:opacity-60"
      />
    </Field>
  );
}

export function CopiesStepper({ value, onChange }: { value: number; onChange(v: number): void }) {
  const { t } = useTranslation();
  return (
    <div className="flex items-center gap-2">
      <Button variant="outline" size="icon" aria-label={t("print.copyDecrease")} disabled={value <= 1} onClick={() => onChange(value - 1)}>
        <Minus className="size-4" aria-hidden />
      </Button>
      <span className="w-8 text-center tabular-nums" data-testid="copies">
        {value}
      </span>
      <Button variant="outline" size="icon" aria-label={t("print.copyIncrease")} disabled={value >= 20} onClick={() => onChange(value + 1)}>
        <Plus className="size-4" aria-hidden />
      </Button>
    </div>
  );
}

function GeneralTab({ kind, tpl, set, chosenFontSize }: TabProps & { kind: DocKind; chosenFontSize?: number }) {
  const { t } = useTranslation();
  const fit = kind === "carsaf" && tpl.carsafOverflow === "fit";
  return (
    <div className="space-y-3">
      {kind === "carsaf" && (
        <>
          <Field id="print-paper" label={t("print.carsafPaper")}>
            <Select id="print-paper" data-track="print.carsafPaper" value={tpl.carsafPaper} onChange={(e) => set({ carsafPaper: e.target.value as "A4" })}>
              <option value="A4">{t("print.carsafPaperA4")}</option>
              <option value="A3">{t("print.carsafPaperA3")}</option>
            </Select>
          </Field>
          <Field id="print-overflow" label={t("print.carsafOverflow")} hint={t(`print.carsafOverflowHint_${tpl.carsafOverflow}`)}>
            <Select
              id="print-overflow"
              data-track="print.carsafOverflow"
              value={tpl.carsafOverflow}
              onChange={(e) => set({ carsafOverflow: e.target.value as "fit" })}
            >
              <option value="fit">{t("print.carsafOverflowFit")}</option>
              <option value="split">{t("print.carsafOverflowSplit")}</option>
              <option value="none">{t("print.carsafOverflowNone")}</option>
            </Select>
          </Field>
        </>
      )}
      <div className="grid grid-cols-3 gap-2">
        <NumberField field="fontSize" label={t("print.fontSize")} tpl={tpl} set={set} disabledValue={fit ? chosenFontSize ?? tpl.fontSize : undefined} />
        <NumberField field="margin" label={t("print.margin")} tpl={tpl} set={set} />
        <NumberField field="sectionGap" label={t("print.sectionGap")} tpl={tpl} set={set} />
      </div>
      {kind === "hand" && (
        <div className="flex flex-wrap gap-6">
          <Field label={t("print.copyCount")}>
            <CopiesStepper value={tpl.copies} onChange={(copies) => set({ copies })} />
          </Field>
          <Field id="print-orientation" label={t("print.orientation")}>
            <Select
              id="print-orientation"
              data-track="print.handOrientation"
              value={tpl.handOrientation}
              onChange={(e) => set({ handOrientation: e.target.value as "portrait" })}
            >
              <option value="portrait">{t("print.orientationPortrait")}</option>
              <option value="landscape">{t("print.orientationLandscape")}</option>
            </Select>
          </Field>
        </div>
      )}
    </div>
  );
}

function RowTools({ index, count, onMove, onRemove }: { index: number; count: number; onMove(to: number): void; onRemove(): void }) {
  const { t } = useTranslation();
  return (
    <>
      <Button variant="ghost" size="icon" aria-label={t("print.moveUp")} disabled={index === 0} onClick={() => onMove(index - 1)}>
        <ArrowUp className="size-4" aria-hidden />
      </Button>
      <Button variant="ghost" size="icon" aria-label={t("print.moveDown")} disabled={index === count - 1} onClick={() => onMove(index + 1)}>
        <ArrowDown className="size-4" aria-hidden />
      </Button>
      <Button variant="ghost" size="icon" aria-label={t("print.removeRow")} onClick={onRemove}>
        <Trash2 className="size-4" aria-hidden />
      </Button>
    </>
  );
}

function moved<T>(list: T[], from: number, to: number): T[] {
  const next = [...list];
  const [x] = next.splice(from, 1);
  next.splice(to, 0, x);
  return next;
}

function TitleTab({ kind, tpl, set }: TabProps & { kind: DocKind }) {
  const { t } = useTranslation();
  if (kind === "carsaf") {
    return (
      <Field label={t("print.titleLabel")}>
        <VariableInput set="carsaf" aria-label={t("print.titleLabel")} value={tpl.carsafTitle} onChange={(carsafTitle) => set({ carsafTitle })} />
      </Field>
    );
  }
  const titles = tpl.titles;
  return (
    <div className="space-y-2">
      {titles.map((line, i) => (
        <div key={line.id} className="flex items-center gap-1">
          <VariableInput
            set="hand"
            aria-label={`${t("print.titleLabel")} ${i + 1}`}
            value={line.text}
            onChange={(text) => set({ titles: titles.map((x) => (x.id === line.id ? { ...x, text } : x)) })}
          />
          <RowTools
            index={i}
            count={titles.length}
            onMove={(to) => set({ titles: moved(titles, i, to) })}
            onRemove={() => set({ titles: titles.filter((x) => x.id !== line.id) })}
          />
        </div>
      ))}
      <Button variant="outline" size="sm" onClick={() => set({ titles: [...titles, { id: newRowId(), text: "" }] })}>
        <Plus className="size-4" aria-hidden />
        {t("print.addHeaderLine")}
      </Button>
    </div>
  );
}

function InfoTab({ tpl, set }: TabProps) {
  const { t } = useTranslation();
  const rows = tpl.keyValues;
  const change = (id: string, patch: Partial<(typeof rows)[number]>) => set({ keyValues: rows.map((x) => (x.id === id ? { ...x, ...patch } : x)) });
  return (
    <div className="space-y-2">
      {rows.map((row, i) => (
        <div key={row.id} className="flex items-center gap-1">
          <input
            aria-label={`${t("print.keyPlaceholder")} ${i + 1}`}
            placeholder={t("print.keyPlaceholder")}
            value={row.key}
            onChange={(e) => change(row.id, { key: e.target.value })}
            className="h-9 w-32 shrink-0 rounded-md border bg-background px-2 text-sm"
          />
          <VariableInput
            set="hand"
            aria-label={`${t("print.valuePlaceholder")} ${i + 1}`}
            placeholder={t("print.valuePlaceholder")}
            value={row.value}
            onChange={(value) => change(row.id, { value })}
          />
          <RowTools
            index={i}
            count={rows.length}
            onMove={(to) => set({ keyValues: moved(rows, i, to) })}
            onRemove={() => set({ keyValues: rows.filter((x) => x.id !== row.id) })}
          />
        </div>
      ))}
      <Button variant="outline" size="sm" onClick={() => set({ keyValues: [...rows, { id: newRowId(), key: "", value: "" }] })}>
        <Plus className="size-4" aria-hidden />
        {t("print.addRow")}
      </Button>
    </div>
  );
}

function Check({ label, checked, onChange, track }: { label: string; checked: boolean; onChange(v: boolean): void; track: string }) {
  return (
    <label className="flex items-center gap-2 text-sm">
      <input type="checkbox" data-track={track} checked={checked} onChange={(e) => onChange(e.target.checked)} />
      {label}
    </label>
  );
}

function TableTab({ tpl, set }: TabProps) {
  const { t } = useTranslation();
  return (
    <div className="space-y-2">
      <Check label={t("print.table.periodTimes")} track="print.table.showPeriodTimes" checked={tpl.showPeriodTimes} onChange={(v) => set({ showPeriodTimes: v })} />
      <Check label={t("print.table.periodNumber")} track="print.table.showPeriodNumber" checked={tpl.showPeriodNumber} onChange={(v) => set({ showPeriodNumber: v })} />
      {tpl.showPeriodNumber && (
        <Field label={t("print.periodLabel")}>
          <VariableInput set="periodLabel" aria-label={t("print.periodLabel")} value={tpl.periodNumberLabel} onChange={(periodNumberLabel) => set({ periodNumberLabel })} />
        </Field>
      )}
    </div>
  );
}

function FooterTab({ type, tpl, set }: TabProps & { type: EntityType }) {
  const { t } = useTranslation();
  const rosters = useDutySchedules().data ?? [];
  const known = rosters.some((r) => r.id === tpl.dutyScheduleId);
  const checks: ReactNode[] = [
    <Check key="total" label={t("print.footer.totalHours")} track="print.footer.showTotalHours" checked={tpl.showTotalHours} onChange={(v) => set({ showTotalHours: v })} />,
    <Check key="sign" label={t("print.footer.signature")} track="print.footer.showSignature" checked={tpl.showSignature} onChange={(v) => set({ showSignature: v })} />,
  ];
  return (
    <div className="space-y-2">
      {checks}
      {type === "teacher" && (
        <>
          <Check label={t("print.footer.homeroom")} track="print.footer.showHomeroom" checked={tpl.showHomeroom} onChange={(v) => set({ showHomeroom: v })} />
          <Check label={t("print.footer.socialClub")} track="print.footer.showSocialClub" checked={tpl.showSocialClub} onChange={(v) => set({ showSocialClub: v })} />
          <Field id="print-duty" label={t("print.footer.duty")}>
            <Select
              id="print-duty"
              data-track="print.footer.dutyScheduleId"
              value={known ? String(tpl.dutyScheduleId) : ""}
              onChange={(e) => set({ dutyScheduleId: e.target.value === "" ? null : Number(e.target.value) })}
            >
              <option value="">{t("print.footer.dutyNone")}</option>
              {rosters.map((r) => (
                <option key={r.id} value={r.id}>
                  {r.name}
                </option>
              ))}
            </Select>
          </Field>
        </>
      )}
      {type === "class" && (
        <Check label={t("print.footer.lessons")} track="print.footer.showLessons" checked={tpl.showLessons} onChange={(v) => set({ showLessons: v })} />
      )}
    </div>
  );
}
