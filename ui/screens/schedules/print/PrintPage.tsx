// Printing one timetable version: the template editor beside a live preview of the
// document, and the print dialog for the actual outputs. Drawn outside the shell.
import { useEffect, useMemo, useRef, useState, useSyncExternalStore } from "react";
import { useTranslation } from "react-i18next";
import { useNavigate, useParams, useSearchParams } from "react-router";
import { useQueryClient } from "@tanstack/react-query";
import { MissingRecord, recordMissing } from "@/components/MissingRecord";
import { Button } from "@/components/ui/button";
import { followHeaderRoom } from "@/components/ui/noticeArea";
import { Routes } from "@/app/paths";
import { shellParts } from "@/app/shellUi";
import { errorText } from "@/lib/command";
import { usePrintData } from "@/lib/api/print";
import { versionGoneRefreshes } from "@/lib/api/schedules";
import type { DocKind, EntityType, PrintData, PrintEntity } from "@/print/printData";
import { buildPrintDocument, copiesOf, type LayoutReport } from "@/print/documents";
import { pdfBytes } from "@/print/pdf";
import { canShowPdfFrame } from "@/print/pdfPages";
import { PrintTemplateEditor } from "./TemplateEditor";
import { EntityList, EntityTypeTabs } from "./EntityList";
import { PdfPreview } from "./PdfPreview";
import { TabBar } from "./TabBar";
import { PrintDialog } from "./PrintDialog";
import { usePrintTemplates } from "./usePrintTemplates";
import { usePrintInputs } from "./usePrintInputs";

const PREVIEW_SHEETS = 60;
const WIDE = "(min-width: 1024px)";

function useWide(): boolean {
  return useSyncExternalStore(
    (notify) => {
      const q = window.matchMedia(WIDE);
      q.addEventListener("change", notify);
      return () => q.removeEventListener("change", notify);
    },
    () => window.matchMedia(WIDE).matches,
  );
}

export function docKindOf(param: string | null): DocKind {
  return param === "carsaf" ? "carsaf" : "hand";
}

// The entities previewed: all for the master sheet; for hand sheets the selected one, or
// as many as the preview's sheet limit allows with every copy counted.
export function previewEntities(kind: DocKind, entities: PrintEntity[], selected: number | null, copies: number): PrintEntity[] {
  if (kind === "carsaf") return entities;
  if (selected !== null) return entities.filter((e) => e.id === selected);
  return entities.slice(0, Math.max(1, Math.floor(PREVIEW_SHEETS / copies)));
}

interface Preview {
  bytes: Uint8Array | null;
  error: string | null;
  report: LayoutReport;
}

export default function PrintPage() {
  const { t } = useTranslation();
  const scheduleId = Number(useParams().id);
  const [type, setType] = useState<EntityType>("class");
  const data = usePrintData(scheduleId, type);
  const missing = recordMissing(scheduleId, data.error);
  // A version deleted elsewhere: the lists that still name it are read again, so that the
  // way back leads to what is left.
  const qc = useQueryClient();
  useEffect(() => {
    if (missing) for (const queryKey of versionGoneRefreshes(scheduleId)) void qc.invalidateQueries({ queryKey });
  }, [missing, qc, scheduleId]);
  if (missing)
    return <MissingRecord title={t("pages.schedules.missingTitle")} list={Routes.SCHEDULES} backLabel={t("pages.schedules.backToList")} />;
  return <PrintScreen scheduleId={scheduleId} type={type} setType={setType} data={data.data} pending={data.isPending} />;
}

function PrintScreen({
  scheduleId,
  type,
  setType,
  data: printData,
  pending,
}: {
  scheduleId: number;
  type: EntityType;
  setType(type: EntityType): void;
  data: PrintData | undefined;
  pending: boolean;
}) {
  const { t } = useTranslation();
  const navigate = useNavigate();
  const kind = docKindOf(useSearchParams()[0].get("kind"));
  const [selected, setSelected] = useState<number | null>(null);
  const [dialog, setDialog] = useState(false);
  const [tab, setTab] = useState<"settings" | "preview">("settings");
  const wide = useWide();
  const templates = usePrintTemplates();
  const tpl = templates.get(kind, type);
  const context = usePrintInputs(tpl.dutyScheduleId);
  const entities = useMemo(() => printData?.entities ?? [], [printData]);
  const copies = kind === "hand" ? copiesOf(tpl) : 1;
  const shown = useMemo(() => previewEntities(kind, entities, selected, copies), [kind, entities, selected, copies]);
  const [preview, setPreview] = useState<Preview>({ bytes: null, error: null, report: {} });

  // A new preview 400 ms after the last change; a newer change drops the older one.
  useEffect(() => {
    if (!printData) return;
    let live = true;
    const timer = window.setTimeout(() => {
      buildPrintDocument({ kind, type, entities: shown, template: tpl, ...context, t }, copies)
        .then(async ({ doc, report }) => ({ bytes: await pdfBytes(doc), report }))
        .then(
          ({ bytes, report }) => live && setPreview({ bytes, error: null, report }),
          (error: unknown) => live && setPreview((p) => ({ ...p, error: errorText(error) })),
        );
    }, 400);
    return () => {
      live = false;
      window.clearTimeout(timer);
    };
  }, [printData, kind, type, shown, tpl, context, copies, t]);

  const entityWord = t(`entityType.${type}`);
  const suffix = copies > 1 ? ` ${t("pages.print.copiesSuffix", { count: copies })}` : "";
  const chosen = entities.find((e) => e.id === selected);
  const caption =
    kind === "carsaf"
      ? t("pages.print.entityCarsaf", { entity: entityWord })
      : chosen
        ? `${entityWord} - ${chosen.name}${suffix}`
        : (shown.length < entities.length
            ? t("pages.print.previewTruncated", { shown: shown.length, total: entities.length })
            : t("pages.print.previewAll", { count: entities.length })) + suffix;
  const master = preview.report.master;
  const warning =
    kind === "carsaf" && master?.overflow && tpl.carsafOverflow !== "fit"
      ? t(tpl.carsafOverflow === "split" ? "print.carsafOverflowWarningSplit" : "print.carsafOverflowWarning")
      : kind === "hand" && tpl.handOrientation === "landscape" && preview.report.notFit
        ? t("print.landscapeNotFit")
        : null;
  const Help = shellParts.helpButton;
  const header = useRef<HTMLElement>(null);
  const end = useRef<HTMLDivElement>(null);
  useEffect(() => followHeaderRoom(header.current, end.current), []);

  const changeType = (next: EntityType) => {
    setType(next);
    setSelected(null);
  };
  const settings = (
    <div className="flex h-full flex-col gap-3 overflow-y-auto p-4" data-testid="print-settings">
      <EntityTypeTabs value={type} onChange={changeType} />
      {kind === "hand" && (
        <EntityList
          entities={entities}
          className="h-[35vh] shrink-0"
          isSelected={(id) => id === selected}
          onToggle={(id) => {
            setSelected((cur) => (cur === id ? null : id));
            if (!wide) setTab("preview");
          }}
        />
      )}
      <PrintTemplateEditor kind={kind} type={type} templates={templates} chosenFontSize={master?.fontSize} />
    </div>
  );
  const previewPane = (
    <div className="flex h-full min-w-0 flex-1 flex-col gap-2 overflow-y-auto p-4" data-testid="print-preview">
      <p className="text-sm font-medium" data-testid="preview-caption">
        {caption}
      </p>
      {warning && (
        <div role="status" className="rounded-md border border-amber-300 bg-amber-50 px-3 py-2 text-sm text-amber-900">
          {warning}
        </div>
      )}
      {preview.error ? (
        <p role="alert" className="text-sm text-destructive">
          {t("pages.print.previewFailed", { error: preview.error })}
        </p>
      ) : preview.bytes ? (
        <PdfPreview bytes={preview.bytes} drawn={!wide || !canShowPdfFrame()} />
      ) : pending ? (
        <div className="h-96 animate-pulse rounded-md bg-muted" />
      ) : (
        <p className="text-sm text-muted-foreground">{t("pages.print.preparing")}</p>
      )}
    </div>
  );

  return (
    <div className="flex h-screen flex-col" data-testid="print-page">
      {/* The page has no shell: its header keeps the room between the title and the
          buttons free for the notifications (noticeArea.ts), and the timetable's name gives
          way before that room does. */}
      <header ref={header} className="flex items-center gap-2 border-b px-4 py-2">
        <div className="flex min-w-0 items-baseline gap-2">
          <h1 className="shrink-0 text-lg font-semibold">{t(kind === "carsaf" ? "pages.print.carsafList" : "pages.print.handProgram")}</h1>
          <span className="truncate text-sm text-muted-foreground">{printData?.schedule_name}</span>
        </div>
        <div className="min-w-[min(18rem,40vw)] flex-1" data-notice-room />
        <div ref={end} className="flex shrink-0 items-center gap-2">
          <Button disabled={!printData} onClick={() => setDialog(true)} data-track="print.open_dialog">
            {t("pages.print.print")}
          </Button>
          <Button variant="outline" onClick={() => navigate(Routes.SCHEDULE_DETAIL(scheduleId))}>
            {t("pages.print.close")}
          </Button>
          {Help && <Help helpKey="print" />}
        </div>
      </header>
      {wide ? (
        <div className="flex min-h-0 flex-1">
          <aside className="w-[440px] shrink-0 border-r">{settings}</aside>
          {previewPane}
        </div>
      ) : (
        <div className="flex min-h-0 flex-1 flex-col">
          <TabBar<"settings" | "preview">
            tabs={["settings", "preview"] as const}
            value={tab}
            onChange={setTab}
            label={(x) => t(x === "settings" ? "pages.print.mobileSettingsTab" : "pages.print.mobilePreviewTab")}
            className="border-b px-4 py-1"
          />
          <div className="min-h-0 flex-1">{tab === "settings" ? settings : previewPane}</div>
        </div>
      )}
      <PrintDialog
        open={dialog}
        onOpenChange={setDialog}
        scheduleId={scheduleId}
        kind={kind}
        type={type}
        copies={copies}
        templates={templates}
        context={context}
      />
    </div>
  );
}
