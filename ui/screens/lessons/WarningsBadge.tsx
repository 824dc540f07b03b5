// The header's warnings: the readiness steps that keep a timetable from being solved well,
// each leading to the lesson list with its focus.
import { useState } from "react";
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { AlertTriangle } from "lucide-react";
import { Routes } from "@/app/paths";
import { Popover, PopoverContent, PopoverTrigger } from "@/components/ui/popover";
import { useReadiness } from "./ReadinessPanel";

const SHOWN = new Set(["teachers", "under", "over", "resources", "sharedTeacher"]);

export function WarningsBadge() {
  const { t } = useTranslation();
  const { result } = useReadiness();
  const [open, setOpen] = useState(false);
  const steps = (result?.steps ?? []).filter((s) => SHOWN.has(s.id) && (s.kind === "warn" || s.kind === "block"));
  if (steps.length === 0) return null;
  const blocking = steps.some((s) => s.kind === "block");
  return (
    <Popover open={open} onOpenChange={setOpen}>
      <PopoverTrigger asChild>
        <button
          type="button"
          aria-label={t("warnings.badgeAria", { count: steps.length })}
          data-testid="warnings-badge"
          className={`inline-flex items-center gap-1 rounded-md px-2 py-1 text-sm hover:bg-accent ${blocking ? "text-destructive" : "text-amber-600"}`}
        >
          <AlertTriangle className="size-4" aria-hidden />
          {steps.length}
        </button>
      </PopoverTrigger>
      <PopoverContent side="bottom" align="end" className="w-80 p-1">
        <ul>
          {steps.map((s) => (
            <li key={s.id}>
              <Link to={Routes.LESSON_PLANNING(s.focus)} onClick={() => setOpen(false)} className="block rounded px-2 py-1.5 text-sm hover:bg-accent">
                <span className="font-medium">{s.title}</span>
                {s.detail && <span className="block text-xs text-muted-foreground">{s.detail}</span>}
              </Link>
            </li>
          ))}
        </ul>
      </PopoverContent>
    </Popover>
  );
}
