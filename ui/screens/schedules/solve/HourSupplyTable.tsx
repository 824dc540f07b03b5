// The week of a teacher-shortage finding: every listed hour shows the classes the teachers
// can cover over those that must have a lesson, red where they are not enough.
import { useTranslation } from "react-i18next";
import { cn } from "@/components/ui/cn";
import { dayOf, periodOf } from "@/lib/hours";
import type { PrecheckIssue } from "@/lib/findings/kinds";
import { num, rows } from "@/lib/findings/wording";

export function HourSupplyTable({ finding }: { finding: PrecheckIssue }) {
  const { t } = useTranslation();
  const table = rows(finding, "table");
  const byHour = new Map(table.map((r) => [num(r, "hour"), r] as const));
  const days = [...new Set(table.map((r) => dayOf(num(r, "hour"))))].sort((a, b) => a - b);
  const periods = [...new Set(table.map((r) => periodOf(num(r, "hour"))))].sort((a, b) => a - b);
  const short = t("days.short", { returnObjects: true }) as unknown as string[];
  return (
    <figure className="mt-2">
      <table className="border-collapse text-xs">
        <thead>
          <tr>
            <th />
            {days.map((d) => (
              <th key={d} className="px-2 py-1 font-medium">
                {short[d]}
              </th>
            ))}
          </tr>
        </thead>
        <tbody>
          {periods.map((p) => (
            <tr key={p}>
              <th className="px-2 py-1 font-medium">{p + 1}</th>
              {days.map((d) => {
                const row = byHour.get(d * 100 + p);
                const short = row && num(row, "need") > num(row, "avail");
                return (
                  <td key={d} className={cn("border px-2 py-1 text-center tabular-nums", short && "bg-red-100 text-red-700 dark:bg-red-950 dark:text-red-300")}>
                    {row ? `${num(row, "avail")}/${num(row, "need")}` : ""}
                  </td>
                );
              })}
            </tr>
          ))}
        </tbody>
      </table>
      <figcaption className="mt-1 text-xs text-muted-foreground">{t("schedule.precheck.hourSupplyCaption")}</figcaption>
    </figure>
  );
}
