// The rule fields: a number that saves when it loses focus (empty is null; the native side
// judges the range), a check box and a three-way choice that save at once.
import { useEffect, useId, useState } from "react";
import { useTranslation } from "react-i18next";
import { Field, Input, Select } from "@/components/ui/input";

// Empty means null; anything else goes as typed and the native side refuses what is out
// of range, so the user's text stays in the field.
export function parseRuleNumber(text: string): number | null | undefined {
  const trimmed = text.trim();
  if (trimmed === "") return null;
  const n = Number(trimmed);
  return Number.isFinite(n) ? n : undefined;
}

export function NumberRule({
  label,
  hint,
  value,
  placeholder,
  warning,
  onSave,
}: {
  label: string;
  hint?: string;
  value: number | null;
  placeholder?: string;
  warning?: string;
  onSave(value: number | null): Promise<unknown> | void;
}) {
  const { t } = useTranslation();
  const id = useId();
  const [text, setText] = useState(value === null ? "" : String(value));
  useEffect(() => setText(value === null ? "" : String(value)), [value]);
  const commit = () => {
    const n = parseRuleNumber(text);
    if (n === undefined || n === value) return;
    void onSave(n);
  };
  return (
    <Field id={id} label={label} hint={hint}>
      <Input
        id={id}
        inputMode="numeric"
        className="w-28"
        value={text}
        placeholder={placeholder ?? t("schedule.config.empty")}
        onChange={(e) => setText(e.target.value)}
        onBlur={commit}
        onKeyDown={(e) => e.key === "Enter" && (e.currentTarget as HTMLInputElement).blur()}
      />
      {warning && <p className="text-xs text-amber-600">{warning}</p>}
    </Field>
  );
}

export function CheckRule({ label, hint, value, onSave }: { label: string; hint?: string; value: boolean; onSave(value: boolean): void }) {
  const id = useId();
  return (
    <div className="space-y-0.5">
      <label htmlFor={id} className="flex items-center gap-2 text-sm font-medium">
        <input id={id} type="checkbox" checked={value} onChange={(e) => onSave(e.target.checked)} />
        {label}
      </label>
      {hint && <p className="text-xs text-muted-foreground">{hint}</p>}
    </div>
  );
}

export function TriRule({
  label,
  value,
  words,
  onSave,
}: {
  label: string;
  value: boolean | null;
  words: [string, string, string];
  onSave(value: boolean | null): void;
}) {
  const id = useId();
  return (
    <Field id={id} label={label}>
      <Select
        id={id}
        className="w-40"
        value={value === null ? "default" : String(value)}
        onChange={(e) => onSave(e.target.value === "default" ? null : e.target.value === "true")}
      >
        <option value="default">{words[0]}</option>
        <option value="true">{words[1]}</option>
        <option value="false">{words[2]}</option>
      </Select>
    </Field>
  );
}

// The amber warning when the daily minimum (above 1) exceeds the daily maximum.
export function minOverMax(min: number | null, max: number | null): { min: number; max: number } | null {
  if (min === null || max === null || min <= 1 || min <= max) return null;
  return { min, max };
}
