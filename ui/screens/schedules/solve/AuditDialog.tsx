// The audit of the placed timetable: its counters, the findings in sections, and the
// teachers' and classes' indicators. Asked afresh at every opening.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { Dialog } from "@/components/ui/dialog";
import { cn } from "@/components/ui/cn";
import { useAudit } from "@/lib/api/solve";
import { auditSections, auditSentence, type AuditSection } from "@/lib/findings/audit";
import type { AuditFinding, AuditFocus, AuditReport, AuditTeacherRow } from "@/lib/findings/kinds";
import { useWording } from "@/lib/findings/useWording";
import { namer } from "@/lib/findings/wording";
import { formatDecimal } from "@/lib/numberFormat";
import { send } from "@/lib/telemetry";
import { compareTr } from "@/lib/text";

const MARK: Record<AuditSection, string> = {
  conflicts: "bg-red-500",
  violations: "bg-amber-500",
  soft: "bg-amber-200",
  missing: "bg-gray-400",
  data: "bg-gray-400",
  grouping: "bg-gray-400",
};

export function FindingList({ findings, onPick, track }: { findings: AuditFinding[]; onPick(f: AuditFinding): void; track: string }) {
  const wording = useWording();
  return (
    <ul className="space-y-1">
      {findings.map((f, i) => (
        <li key={i}>
          <button
            type="button"
            data-track={track}
            className="w-full rounded-md px-2 py-1 text-left text-sm hover:bg-accent"
            onClick={() => onPick(f)}
          >
            {auditSentence(f, wording)}
          </button>
        </li>
      ))}
    </ul>
  );
}

function Tile({ label, value, tone }: { label: string; value: string; tone: "green" | "amber" | "red" | "plain" }) {
  const colour = { green: "text-green-700 dark:text-green-400", amber: "text-amber-600", red: "text-red-600", plain: "" }[tone];
  return (
    <div className="rounded-lg border px-3 py-2">
      <div className="text-xs text-muted-foreground">{label}</div>
      <div className={cn("text-lg font-semibold tabular-nums", colour)}>{value}</div>
    </div>
  );
}

type SortKey = "name" | "hours" | "days" | "free_hours" | "single_hour_days" | "longest_day";

function Indicators({ report, onFocus }: { report: AuditReport; onFocus(focus: AuditFocus): void }) {
  const { t, i18n } = useTranslation();
  const wording = useWording();
  const names = namer(wording.book);
  const [sort, setSort] = useState<{ key: SortKey; desc: boolean }>({ key: "free_hours", desc: true });
  const total = report.teachers.reduce((s, r) => s + r.free_hours, 0);
  const avg = formatDecimal(report.teachers.length ? total / report.teachers.length : 0, 1, i18n.language);
  const collate = new Intl.Collator(i18n.language, { numeric: true }).compare;
  const value = (r: AuditTeacherRow, key: SortKey) => (key === "name" ? 0 : r[key]);
  const teachers = [...report.teachers].sort((a, b) => {
    const byName = collate(names.teacher(a.teacher_id), names.teacher(b.teacher_id));
    const primary = sort.key === "name" ? byName : value(a, sort.key) - value(b, sort.key);
    return (sort.desc ? -primary : primary) || byName;
  });
  const classes = [...report.classes].sort((a, b) => compareTr(names.klass(a.class_id), names.klass(b.class_id)));
  const header = (key: SortKey, label: string) => (
    <th className="px-2 py-1 text-left font-medium">
      <button
        type="button"
        data-track="schedule.audit_sort"
        onClick={() => setSort((s) => (s.key === key ? { key, desc: !s.desc } : { key, desc: key !== "name" }))}
      >
        {label}
      </button>
    </th>
  );
  return (
    <div className="space-y-4 text-sm">
      <p>{t("schedule.audit.indicatorsNote", { total, avg })}</p>
      <table className="w-full border-collapse">
        <thead>
          <tr className="border-b">
            {header("name", t("entityType.teacher"))}
            {header("hours", t("schedule.audit.colHours"))}
            {header("days", t("schedule.audit.colDays"))}
            {header("free_hours", t("schedule.audit.colFree"))}
            {header("single_hour_days", t("schedule.audit.colSingle"))}
            {header("longest_day", t("schedule.audit.colLongest"))}
          </tr>
        </thead>
        <tbody>
          {teachers.map((r) => (
            <tr
              key={r.teacher_id}
              className="cursor-pointer border-b hover:bg-accent"
              onClick={() => onFocus({ view: "teacher", entity_id: r.teacher_id, hours: [] })}
            >
              <td className="px-2 py-1">{names.teacher(r.teacher_id)}</td>
              <td className="px-2 py-1 tabular-nums">{r.hours}</td>
              <td className="px-2 py-1 tabular-nums">{r.days}</td>
              <td className="px-2 py-1 tabular-nums">{r.free_hours}</td>
              <td className="px-2 py-1 tabular-nums">{r.single_hour_days}</td>
              <td className="px-2 py-1 tabular-nums">{r.longest_day}</td>
            </tr>
          ))}
        </tbody>
      </table>
      <table className="w-full border-collapse">
        <thead>
          <tr className="border-b">
            <th className="px-2 py-1 text-left font-medium">{t("entityType.class")}</th>
            <th className="px-2 py-1 text-left font-medium">{t("schedule.audit.colHours")}</th>
            <th className="px-2 py-1 text-left font-medium">{t("schedule.audit.colFree")}</th>
          </tr>
        </thead>
        <tbody>
          {classes.map((r) => (
            <tr key={r.class_id} className="border-b">
              <td className="px-2 py-1">{names.klass(r.class_id)}</td>
              <td className="px-2 py-1 tabular-nums">{r.hours}</td>
              <td className="px-2 py-1 tabular-nums">{r.free_hours}</td>
            </tr>
          ))}
        </tbody>
      </table>
    </div>
  );
}

export function AuditDialog({
  scheduleId,
  open,
  onClose,
  onFocus,
}: {
  scheduleId: number;
  open: boolean;
  onClose(): void;
  onFocus(focus: AuditFocus): void;
}) {
  const { t } = useTranslation();
  const audit = useAudit(scheduleId, open);
  const [tab, setTab] = useState<"findings" | "indicators">("findings");
  const report = open ? audit.data : undefined;
  useEffect(() => {
    if (open) setTab("findings");
  }, [open]);
  // One usage event per report received while the dialog is open.
  useEffect(() => {
    if (!open || !audit.data) return;
    const { conflicts, violations, missing, data_issues } = audit.data.summary;
    const clean = audit.data.findings.every((f) => f.kind === "soft_hour_used");
    send("audit", { status: clean ? "clean" : "findings", meta: { conflicts, violations, missing, data_issues } });
  }, [open, audit.data]);
  const pick = (focus: AuditFocus) => {
    onClose();
    onFocus(focus);
  };
  const counted = report ? report.findings.filter((f) => f.kind !== "soft_hour_used").length : 0;
  const s = report?.summary;
  return (
    <Dialog
      open={open}
      onOpenChange={(next) => !next && onClose()}
      title={t("schedule.audit.title")}
      description={t("schedule.audit.desc")}
      closeLabel={t("common.close")}
      className="w-[min(56rem,calc(100vw-2rem))]"
    >
      {!report || !s ? (
        <div className="space-y-2" aria-busy>
          <div className="h-16 animate-pulse rounded-lg bg-muted" />
          <div className="h-32 animate-pulse rounded-lg bg-muted" />
        </div>
      ) : (
        <div className="space-y-4" data-testid="audit-report">
          <div className="grid grid-cols-2 gap-2 sm:grid-cols-4">
            <Tile label={t("schedule.audit.tilePlaced")} value={`${s.placed_hours}/${s.total_hours}`} tone={s.placed_hours >= s.total_hours ? "green" : "amber"} />
            <Tile label={t("schedule.audit.tileConflicts")} value={String(s.conflicts)} tone={s.conflicts > 0 ? "red" : "green"} />
            <Tile label={t("schedule.audit.tileViolations")} value={String(s.violations)} tone={s.violations > 0 ? "amber" : "plain"} />
            <Tile label={t("schedule.audit.tileData")} value={String(s.data_issues)} tone={s.data_issues > 0 ? "amber" : "plain"} />
          </div>
          <div role="tablist" className="flex gap-2 border-b">
            {(["findings", "indicators"] as const).map((name) => (
              <button
                key={name}
                role="tab"
                type="button"
                aria-selected={tab === name}
                className={cn("px-3 py-1.5 text-sm", tab === name ? "border-b-2 border-primary font-medium" : "text-muted-foreground")}
                onClick={() => setTab(name)}
              >
                {name === "findings"
                  ? `${t("schedule.audit.tabFindings")}${counted > 0 ? ` (${counted})` : ""}`
                  : t("schedule.audit.tabIndicators")}
              </button>
            ))}
          </div>
          {tab === "findings" ? (
            report.findings.length === 0 ? (
              <p className="text-sm">{t("schedule.audit.clean")}</p>
            ) : (
              auditSections(report.findings).map(({ section, findings }) => (
                <section key={section}>
                  <h3 className="mb-1 flex items-center gap-2 text-sm font-semibold">
                    <span className={cn("size-2.5 rounded-full", MARK[section])} aria-hidden />
                    {t(`schedule.audit.section.${section}`)} ({findings.length})
                  </h3>
                  <FindingList findings={findings} track="schedule.audit_pick" onPick={(f) => pick(f.focus)} />
                </section>
              ))
            )
          ) : (
            <Indicators report={report} onFocus={pick} />
          )}
          <p className="text-xs text-muted-foreground">{t("schedule.audit.footnote")}</p>
        </div>
      )}
    </Dialog>
  );
}
