// One print document from the page's inputs: hand sheets (with their copies, paired on
// pages) or the master sheet, with what the layout reports.
import type { TFunction } from "i18next";
import type { DocKind, EntityType, PrintEntity } from "./printData";
import { buildHandSheet, layoutHandLandscape, layoutHandPortrait, type PeriodTime, type PrintExtras } from "./handLayout";
import { layoutMasterSheet, type MasterReport } from "./masterLayout";
import { clampField, type InstitutionTexts, type PrintTemplate } from "./templates";
import type { DocDefinition } from "./pdf";
import { loadTextWidth } from "./textWidth";

export interface DocumentInput {
  kind: DocKind;
  type: EntityType;
  entities: PrintEntity[];
  template: PrintTemplate;
  institution: InstitutionTexts | null | undefined;
  periodTimes: Map<number, PeriodTime>;
  extras: PrintExtras;
  t: TFunction;
}

export interface LayoutReport {
  master?: MasterReport;
  notFit?: boolean;
}

export function copiesOf(tpl: PrintTemplate): number {
  return clampField("copies", tpl.copies, 1);
}

// Entities with each one repeated for its copies, in a row.
export function withCopies<T>(entities: readonly T[], copies: number): T[] {
  return entities.flatMap((e) => Array.from({ length: copies }, () => e));
}

export async function buildPrintDocument(input: DocumentInput, copies = copiesOf(input.template)): Promise<{ doc: DocDefinition; report: LayoutReport }> {
  const { template: tpl, t } = input;
  if (input.kind === "carsaf") {
    const { doc, report } = layoutMasterSheet({ ...input, widthOf: await loadTextWidth() });
    return { doc, report: { master: report } };
  }
  const sheets = withCopies(input.entities, copies).map((e) => buildHandSheet(e, input));
  if (tpl.handOrientation === "landscape") {
    const { doc, notFit } = await layoutHandLandscape(sheets, tpl, t);
    return { doc, report: { notFit } };
  }
  return { doc: await layoutHandPortrait(sheets, tpl, t), report: {} };
}
