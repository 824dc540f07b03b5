// The import dialog of a list: the format with a template, a file scanned off the page's
// thread, and a checklist of the rows that fit and are new; the ticked ones go to the
// list's bulk command in checklist order.
import { useEffect, useMemo, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Loader2 } from "lucide-react";
import { Button } from "@/components/ui/button";
import { Dialog } from "@/components/ui/dialog";
import { pickLocalFile } from "@/lib/files";
import { send } from "@/lib/telemetry";
import { TEMPLATE_ROWS, type Translate } from "./exportList";
import { saveWorkbook } from "./saveList";
import {
  chooseCandidates,
  scanSheet,
  type SkippedRow,
  selectionKey,
  type CandidatesByList,
  type ExistingLists,
  type ImportScan,
} from "./importRules";
import { COLUMN_HINTS, LISTS, type ListKey } from "./listDescriptors";
import { MAX_DATA_ROWS, MAX_FILE_BYTES, type SheetRead } from "./readLimits";
import { readSheetInWorker } from "./readSheetClient";

export interface ImportColumn<K extends ListKey> {
  header: string;
  cell(row: CandidatesByList[K]): ReactNode;
  isName?: boolean;
}

export interface ImportSetup<K extends ListKey> {
  list: K;
  existing: ExistingLists;
  columns: ImportColumn<K>[];
  submit(rows: CandidatesByList[K][]): Promise<unknown>;
  pending: boolean;
  note?: ReactNode;
  // Footer text after the skipped count (the teachers' cleared homerooms).
  footerNote?(rows: CandidatesByList[K][]): string | undefined;
}

type Step =
  | { kind: "intro" }
  | { kind: "scanning" }
  | { kind: "results"; scan: ImportScan }
  | { kind: "failed"; reason: "unreadable" | "tooLarge" };

// Reading a picked file: size first (no parser sees a huge file), then the worker.
export async function readPicked(bytes: Uint8Array, read: (b: Uint8Array) => Promise<SheetRead> = readSheetInWorker) {
  if (bytes.length > MAX_FILE_BYTES) return { kind: "tooLarge" } as const;
  return read(bytes);
}

export function ImportDialog<K extends ListKey>({
  setup,
  open,
  onOpenChange,
}: {
  setup: ImportSetup<K>;
  open: boolean;
  onOpenChange(open: boolean): void;
}) {
  const { t } = useTranslation();
  const translate: Translate = (key) => String(t(key as never));
  const [step, setStep] = useState<Step>({ kind: "intro" });
  const [ticked, setTicked] = useState<Set<string>>(new Set());
  const list = setup.list;
  const descriptor = LISTS[list];

  useEffect(() => {
    if (open) {
      setStep({ kind: "intro" });
      setTicked(new Set());
    }
  }, [open]);

  const scan = step.kind === "results" ? step.scan : null;
  // The rows offered, and every row left out with its line and reason, in file order.
  const { candidates, skippedRows } = useMemo(() => {
    if (!scan) return { candidates: [] as CandidatesByList[K][], skippedRows: [] as SkippedRow[] };
    const left: SkippedRow[] = [...(scan.refused ?? [])];
    const chosenRows = chooseCandidates(list, scan.valid as never, setup.existing, (index, reason) =>
      left.push({ line: scan.lines?.[index] ?? 0, name: (scan.valid[index] as { name: string }).name, reason }),
    ) as CandidatesByList[K][];
    left.sort((a, b) => a.line - b.line);
    return { candidates: chosenRows, skippedRows: left };
  }, [scan, list, setup.existing]);
  const keyOf = (row: CandidatesByList[K]) => selectionKey(list, row as { name: string; code?: string });

  const choose = async () => {
    const picked = await pickLocalFile();
    if (!picked) return;
    setStep({ kind: "scanning" });
    setTicked(new Set());
    const read = await readPicked(picked.bytes);
    if (read.kind === "unreadable" || read.kind === "tooLarge") setStep({ kind: "failed", reason: read.kind });
    else if (read.kind === "noSheet") setStep({ kind: "results", scan: { scanned: 0, valid: [], headersUnrecognized: true } });
    else setStep({ kind: "results", scan: scanSheet(list, read.rows) });
  };

  const chosen = candidates.filter((c) => ticked.has(keyOf(c)));
  const add = async () => {
    if (chosen.length === 0) return;
    try {
      await setup.submit(chosen);
    } catch {
      return; // the bulk command's own error notification is shown; the checklist stays
    }
    send("import", { name: list, status: "ok", meta: { count: chosen.length } });
    onOpenChange(false);
  };

  const allTicked = candidates.length > 0 && candidates.every((c) => ticked.has(keyOf(c)));
  const flip = (key: string) =>
    setTicked((old) => {
      const next = new Set(old);
      if (next.has(key)) next.delete(key);
      else next.add(key);
      return next;
    });
  const chooseAnother = (
    <Button variant="outline" onClick={() => void choose()} data-track={`${list}.import_choose_another`}>
      {t("io.chooseAnother")}
    </Button>
  );
  const templateButton = (
    <Button variant="outline" data-track={`${list}.import_template`} onClick={() => void saveWorkbook(list, [TEMPLATE_ROWS[list]], translate, true)}>
      {t("io.template")}
    </Button>
  );
  const skippedList =
    skippedRows.length > 0 ? (
      <div className="rounded-lg border border-amber-300/60 bg-amber-50/50 p-2 text-sm dark:bg-amber-950/20" data-testid="import-skipped">
        <p className="mb-1 font-medium">{t("io.skippedTitle")}</p>
        <ul className="max-h-40 space-y-0.5 overflow-y-auto text-xs">
          {skippedRows.map((r) => (
            <li key={r.line} data-skipped-line={r.line} data-reason={r.reason}>
              <span className="font-medium">{t("io.skippedRow", { line: r.line })}</span>
              {r.name !== "" && <span> · {r.name}</span>}: {t(`io.skip.${r.reason}` as never)}
            </li>
          ))}
        </ul>
      </div>
    ) : null;

  let body: ReactNode;
  if (step.kind === "intro") {
    body = (
      <div className="space-y-4">
        <div className="rounded-lg border bg-muted/40 p-3">
          <h3 className="mb-2 text-sm font-semibold">{t("io.formatTitle")}</h3>
          <ul className="space-y-1 text-sm">
            {descriptor.columns.map((c) => (
              <li key={c.key}>
                <span className="font-medium">{t(c.header as never)}</span>
                <span className="text-muted-foreground"> — {t(COLUMN_HINTS[list][c.key] as never)}</span>
              </li>
            ))}
          </ul>
        </div>
        {setup.note}
        <div className="flex flex-wrap gap-2">
          {templateButton}
          <Button onClick={() => void choose()} data-track={`${list}.import_select_file`}>
            {t("io.selectFile")}
          </Button>
        </div>
      </div>
    );
  } else if (step.kind === "scanning") {
    body = (
      <div className="flex items-center gap-2 py-8 text-sm text-muted-foreground" role="status">
        <Loader2 className="size-4 animate-spin" aria-hidden />
        {t("io.scanning")}
      </div>
    );
  } else if (step.kind === "failed") {
    body = (
      <div className="space-y-3" role="alert">
        <p className="text-sm text-destructive">
          {step.reason === "tooLarge"
            ? t("io.tooLarge", { mb: MAX_FILE_BYTES / (1024 * 1024), rows: MAX_DATA_ROWS })
            : t("io.unreadable")}
        </p>
        {chooseAnother}
      </div>
    );
  } else if (step.scan.headersUnrecognized) {
    body = (
      <div className="space-y-3" role="alert">
        <p className="text-sm text-destructive">{t("io.headersUnrecognized")}</p>
        <div className="flex flex-wrap gap-2">
          {templateButton}
          {chooseAnother}
        </div>
      </div>
    );
  } else if (candidates.length === 0) {
    body = (
      <div className="space-y-3">
        <p className="text-sm font-medium">{t("io.noRows")}</p>
        <p className="text-sm text-muted-foreground">{t("io.noRowsHint", { scanned: step.scan.scanned })}</p>
        {skippedList}
        {chooseAnother}
      </div>
    );
  } else {
    body = (
      <div className="space-y-3">
        {list === "classes" && setup.note}
        {skippedList}
        <div className="max-h-[50vh] overflow-auto rounded-lg border">
          <table className="w-full text-sm" data-import-table>
            <thead className="sticky top-0 bg-muted text-left text-xs text-muted-foreground">
              <tr>
                <th className="w-8 px-2 py-2">
                  <input
                    type="checkbox"
                    aria-label={t("selectionActions.selectAll")}
                    checked={allTicked}
                    onChange={() => setTicked(allTicked ? new Set() : new Set(candidates.map(keyOf)))}
                  />
                </th>
                {setup.columns.map((c) => (
                  <th key={c.header} className="px-2 py-2 font-medium">
                    {c.header}
                  </th>
                ))}
              </tr>
            </thead>
            <tbody>
              {candidates.map((row) => {
                const key = keyOf(row);
                return (
                  <tr key={key} className="border-t" data-import-row={key}>
                    <td className="px-2 py-1.5">
                      <input type="checkbox" aria-label={row.name} checked={ticked.has(key)} onChange={() => flip(key)} />
                    </td>
                    {setup.columns.map((c) => (
                      <td
                        key={c.header}
                        className={c.isName ? "cursor-pointer px-2 py-1.5" : "px-2 py-1.5"}
                        onClick={c.isName ? () => flip(key) : undefined}
                      >
                        {c.cell(row)}
                      </td>
                    ))}
                  </tr>
                );
              })}
            </tbody>
          </table>
        </div>
      </div>
    );
  }

  const skipped = scan ? scan.scanned - candidates.length : 0;
  const footerNote = scan && candidates.length > 0 ? setup.footerNote?.(candidates) : undefined;
  const showFooter = step.kind === "results" && !step.scan.headersUnrecognized && candidates.length > 0;
  return (
    <Dialog
      open={open}
      onOpenChange={onOpenChange}
      title={t("io.importX", { name: t(descriptor.sheetName as never) })}
      description={t("io.formatDesc")}
      closeLabel={t("common.close")}
      footer={
        showFooter ? (
          <div className="flex w-full flex-wrap items-center justify-between gap-2">
            <div className="space-y-0.5 text-xs text-muted-foreground" data-testid="import-footer">
              {skipped > 0 && <p>{t("io.scannedSkipped", { scanned: scan!.scanned, skipped })}</p>}
              {footerNote && <p>{footerNote}</p>}
            </div>
            <Button disabled={chosen.length === 0 || setup.pending} onClick={() => void add()} data-track={`${list}.import_add`}>
              {t("io.addSelected")} ({chosen.length})
            </Button>
          </div>
        ) : undefined
      }
    >
      {body}
    </Dialog>
  );
}
