// The no-split boundaries: a thin toggle between two consecutive periods of a day that are
// both available; its stored value is the earlier hour. Dragging flips the rectangle of
// boundaries between the start and the pointer against the state at the start.
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "@/components/ui/cn";
import { dayOf, flipRectangle, periodOf, sortedHours } from "@/lib/hours";
import { boundaries } from "./blockedHours";

export function NoSplitPicker({ available, value, onChange }: { available: readonly number[]; value: readonly number[]; onChange(hours: number[]): void }) {
  const { t } = useTranslation();
  const days = t("days.short", { returnObjects: true }) as unknown as string[];
  const drag = useRef<{ from: number; start: number[] } | null>(null);
  useEffect(() => {
    const end = () => (drag.current = null);
    window.addEventListener("pointerup", end);
    return () => window.removeEventListener("pointerup", end);
  }, []);
  if (available.length === 0) return <p className="text-sm text-muted-foreground">{t("schedule.config.subject.noSchoolHours")}</p>;
  const bounds = boundaries(available);
  const boundSet = new Set(bounds);
  const on = new Set(value);
  const dayList = sortedHours(available.map(dayOf));
  const periods = sortedHours(available.map(periodOf));
  const avail = new Set(available);
  const flip = (to: number) => {
    const d = drag.current;
    if (d) onChange(flipRectangle(d.start, d.from, to, boundSet));
  };
  return (
    <table className="border-separate border-spacing-x-1 select-none text-xs" data-testid="no-split-picker">
      <thead>
        <tr>
          <th className="w-8" />
          {dayList.map((d) => (
            <th key={d} className="px-1 font-medium text-muted-foreground">
              {days[d]}
            </th>
          ))}
        </tr>
      </thead>
      <tbody>
        {periods.map((p) => (
          <FragmentRows key={p}>
            <tr>
              <th className="pr-1 text-right font-medium text-muted-foreground">{p + 1}</th>
              {dayList.map((d) => (
                <td key={d} className={cn("h-5 min-w-10 rounded border", avail.has(d * 100 + p) ? "bg-background" : "bg-muted/40 opacity-40")} />
              ))}
            </tr>
            <tr>
              <th />
              {dayList.map((d) => {
                const h = d * 100 + p;
                if (!boundSet.has(h)) return <td key={d} className="h-1.5" />;
                return (
                  <td key={d} className="h-1.5 p-0">
                    <button
                      type="button"
                      role="switch"
                      aria-checked={on.has(h)}
                      aria-label={String(t("schedule.config.subject.boundaryAria", { day: days[d], a: p + 1, b: p + 2 }))}
                      className={cn("block h-1.5 w-full rounded", on.has(h) ? "bg-red-500" : "bg-muted hover:bg-accent")}
                      onPointerDown={(e) => {
                        e.preventDefault();
                        drag.current = { from: h, start: [...value] };
                        flip(h);
                      }}
                      onPointerEnter={() => flip(h)}
                      onKeyDown={(e) => {
                        if (e.key !== "Enter" && e.key !== " ") return;
                        e.preventDefault();
                        onChange(sortedHours(on.has(h) ? value.filter((x) => x !== h) : [...value, h]));
                      }}
                    />
                  </td>
                );
              })}
            </tr>
          </FragmentRows>
        ))}
      </tbody>
    </table>
  );
}

function FragmentRows({ children }: { children: React.ReactNode }) {
  return <>{children}</>;
}
