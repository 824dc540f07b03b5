// A clock time as this program writes it: "HH:MM" on a 24-hour clock, whatever the
// browser's language (the browser's own time field follows that language and may show
// "01:10 PM"). The text is kept as typed; on leaving the field an unambiguous short form
// ("830", "8:30", "0830") is written out in full.
import type { InputHTMLAttributes } from "react";
import { normaliseTime } from "@/lib/clockTime";
import { Input } from "./input";

export function TimeInput({
  value,
  onValueChange,
  error,
  errorId,
  className,
  ...props
}: Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type"> & {
  value: string;
  onValueChange(value: string): void;
  error?: boolean;
  errorId?: string;
}) {
  return (
    <Input
      {...props}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      maxLength={5}
      className={className}
      value={value}
      aria-invalid={error || undefined}
      aria-describedby={error ? errorId : undefined}
      onChange={(e) => onValueChange(e.target.value.replace(/[^\d:.]/g, ""))}
      onBlur={(e) => {
        const full = normaliseTime(value);
        if (full !== value) onValueChange(full);
        props.onBlur?.(e);
      }}
    />
  );
}
