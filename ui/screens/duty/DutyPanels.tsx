// The roster editor's side panels: the chosen teacher's week in a lesson timetable (the one
// "Otomatik Dağıt" reads) and the number of duties per place and day in the week shown.
import { useTranslation } from "react-i18next";
import { cn } from "@/components/ui/cn";
import { Select } from "@/components/ui/input";
import type { DutyLocation } from "@/lib/api/dutyLocations";
import type { Schedule } from "@/lib/api/schedules";
import { useScheduleView } from "@/lib/api/scheduleGrid";
import type { Teacher } from "@/lib/api/teachers";

function TeacherWeek({ scheduleId, teacherId }: { scheduleId: number; teacherId: number }) {
  const { t } = useTranslation();
  const short = t("days.short", { returnObjects: true }) as string[];
  const view = useScheduleView(scheduleId, "teacher", teacherId);
  const cells = view.data?.grid.cells ?? {};
  const open = Object.entries(cells).filter(([, c]) => c.kind !== "off").map(([h]) => Number(h));
  const days = [...new Set(open.map((h) => Math.floor(h / 100)))].sort((a, b) => a - b);
  const periods = [...new Set(open.map((h) => h % 100))].sort((a, b) => a - b);
  const lessons = Object.values(cells).some((c) => c.kind === "assigned");
  if (!view.data) return <p className="text-xs text-muted-foreground">{t("common.loading")}</p>;
  if (!lessons) return <p className="text-xs text-muted-foreground">{t("duty.weeklyPanel.noLessons")}</p>;
  return (
    <table className="w-full table-fixed text-center text-[10px]" data-testid="duty-teacher-week">
      <thead>
        <tr>
          <th className="w-5" />
          {days.map((d) => (
            <th key={d}>{short[d]}</th>
          ))}
        </tr>
      </thead>
      <tbody>
        {periods.map((p) => (
          <tr key={p}>
            <th className="text-muted-foreground">{p + 1}</th>
            {days.map((d) => {
              const c = cells[String(d * 100 + p)];
              const assigned = c?.kind === "assigned" ? c : null;
              return (
                <td key={d} className={cn("h-4 border", assigned && "bg-emerald-100 dark:bg-emerald-900")} title={assigned?.subject_name}>
                  {assigned?.subject_code ?? ""}
                </td>
              );
            })}
          </tr>
        ))}
      </tbody>
    </table>
  );
}

export function WeeklyPanel({
  teacher,
  schedules,
  scheduleId,
  onSchedule,
}: {
  teacher: Teacher | null;
  schedules: readonly Schedule[];
  scheduleId: number | null;
  onSchedule(id: number): void;
}) {
  const { t } = useTranslation();
  return (
    <section className="space-y-2 rounded-lg border p-3" data-testid="duty-weekly-panel">
      <h3 className="text-sm font-semibold">
        {t("duty.weeklyPanel.title")}
        {teacher && <span className="ml-1 font-normal text-muted-foreground">· {teacher.code}</span>}
      </h3>
      {schedules.length === 0 ? (
        <p className="text-xs text-muted-foreground">{t("duty.weeklyPanel.noSchedules")}</p>
      ) : (
        <Select
          aria-label={t("duty.weeklyPanel.schedule")}
          className="h-8 text-xs"
          value={scheduleId ?? ""}
          onChange={(e) => onSchedule(Number(e.target.value))}
        >
          {schedules.map((s) => (
            <option key={s.id} value={s.id}>
              {s.name}
            </option>
          ))}
        </Select>
      )}
      {!teacher ? (
        <p className="text-xs text-muted-foreground">{t("duty.weeklyPanel.selectTeacher")}</p>
      ) : (
        scheduleId !== null && <TeacherWeek scheduleId={scheduleId} teacherId={teacher.id} />
      )}
    </section>
  );
}

export function LocationCountsPanel({
  locations,
  days,
  counts,
}: {
  locations: readonly DutyLocation[];
  days: readonly number[];
  counts: ReadonlyMap<number, ReadonlyMap<number, number>>;
}) {
  const { t } = useTranslation();
  const short = t("days.short", { returnObjects: true }) as string[];
  return (
    <section className="space-y-2 rounded-lg border p-3" data-testid="duty-location-counts">
      <h3 className="text-sm font-semibold">{t("duty.locationCounts.title")}</h3>
      {locations.length === 0 ? (
        <p className="text-xs text-muted-foreground">{t("duty.locationCounts.empty")}</p>
      ) : (
        <table className="w-full text-center text-xs">
          <thead>
            <tr>
              <th className="text-left">{t("duty.locationCounts.place")}</th>
              {days.map((d) => (
                <th key={d}>{short[d]}</th>
              ))}
            </tr>
          </thead>
          <tbody>
            {locations.map((l) => (
              <tr key={l.id} data-location={l.id}>
                <th className="max-w-20 truncate text-left font-medium" title={l.name}>
                  {l.code}
                </th>
                {days.map((d) => {
                  const n = counts.get(l.id)?.get(d) ?? 0;
                  return (
                    <td key={d} className={cn("tabular-nums", n === 0 && "text-muted-foreground/50")}>
                      {n}
                    </td>
                  );
                })}
              </tr>
            ))}
          </tbody>
        </table>
      )}
    </section>
  );
}
