// A whole-number field that commits 500 ms after the last keystroke, on leaving it and on
// Enter: clamped to its range, sent only when it differs from the stored value and from the
// last value sent; text that is no number gives the stored value back.
// It takes only the props it names: a text's markup (Trans) hands its components children,
// which an <input> must never be given.
import { useEffect, useRef, useState } from "react";
import { cn } from "@/components/ui/cn";

export const COMMIT_DELAY_MS = 500;

export function committedNumber(text: string, min: number, max: number): number | null {
  if (!/^\s*-?\d+\s*$/.test(text)) return null;
  return Math.min(max, Math.max(min, Number(text)));
}

export function CommitNumber({
  value,
  min,
  max,
  onCommit,
  disabled,
  className,
  id,
  "aria-label": ariaLabel,
}: {
  value: number;
  min: number;
  max: number;
  onCommit(value: number): void;
  disabled?: boolean;
  className?: string;
  id?: string;
  "aria-label"?: string;
}) {
  const [text, setText] = useState(String(value));
  const lastSent = useRef<number | null>(null);
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  useEffect(() => {
    setText(String(value));
    lastSent.current = null;
  }, [value]);
  const commit = (raw: string) => {
    if (timer.current) clearTimeout(timer.current);
    timer.current = null;
    const n = committedNumber(raw, min, max);
    if (n === null) return setText(String(value));
    setText(String(n));
    if (n === value || n === lastSent.current) return;
    lastSent.current = n;
    onCommit(n);
  };
  useEffect(() => () => void (timer.current && clearTimeout(timer.current)), []);
  return (
    <input
      id={id}
      aria-label={ariaLabel}
      type="number"
      inputMode="numeric"
      min={min}
      max={max}
      disabled={disabled}
      value={text}
      className={cn("h-8 w-16 rounded-md border bg-background px-2 text-sm", className)}
      onChange={(e) => {
        const next = e.target.value;
        setText(next);
        if (timer.current) clearTimeout(timer.current);
        timer.current = setTimeout(() => commit(next), COMMIT_DELAY_MS);
      }}
      onBlur={(e) => commit(e.target.value)}
      onKeyDown={(e) => {
        if (e.key === "Enter") {
          e.preventDefault();
          commit(e.currentTarget.value);
        }
      }}
    />
  );
}
