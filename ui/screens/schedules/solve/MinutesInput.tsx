// The solver's minutes: a whole number from 3 to 30. The text is read when the field is
// left or Enter is pressed: not a number restores the previous value, a number is rounded
// and held to the range.
import { useEffect, useState } from "react";
import { useTranslation } from "react-i18next";
import { TIME_LIMIT_MAX, TIME_LIMIT_MIN } from "@/lib/prefs";

export function readMinutes(text: string, previous: number): number {
  const n = text.trim() === "" ? Number.NaN : Number(text.replace(",", "."));
  if (!Number.isFinite(n)) return previous;
  return Math.min(TIME_LIMIT_MAX, Math.max(TIME_LIMIT_MIN, Math.round(n)));
}

export function MinutesInput({
  id,
  value,
  onChange,
  onEnter,
  autoFocus,
}: {
  id: string;
  value: number;
  onChange(minutes: number): void;
  onEnter?(minutes: number): void;
  autoFocus?: boolean;
}) {
  const { t } = useTranslation();
  const [text, setText] = useState(String(value));
  useEffect(() => setText(String(value)), [value]);
  const commit = () => {
    const minutes = readMinutes(text, value);
    setText(String(minutes));
    onChange(minutes);
    return minutes;
  };
  return (
    <div className="flex items-center gap-2">
      <input
        id={id}
        type="number"
        min={TIME_LIMIT_MIN}
        max={TIME_LIMIT_MAX}
        step={1}
        value={text}
        autoFocus={autoFocus}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => {
          if (e.key !== "Enter") return;
          e.preventDefault();
          onEnter?.(commit());
        }}
        className="h-9 w-24 rounded-md border bg-background px-3 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
      />
      <span className="text-sm text-muted-foreground">{t("schedule.solverSettings.minuteSuffix")}</span>
    </div>
  );
}
