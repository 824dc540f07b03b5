// Form inputs: a text input, a native select, and a labelled field with its hint.
import { useEffect, useRef, type InputHTMLAttributes, type ReactNode, type SelectHTMLAttributes } from "react";
import { useTranslation } from "react-i18next";
import { cn } from "./cn";

const control =
  "h-9 w-full rounded-md border bg-background px-3 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring disabled:opacity-50 aria-[invalid=true]:border-destructive";

// A text with a length limit (`limit`) is never cut: a counter shows near the limit, and
// a longer text is marked and refused on the field (the browser's own check stops the
// form it is in).
export function Input({ className, limit, ...props }: InputHTMLAttributes<HTMLInputElement> & { limit?: number }) {
  if (limit === undefined) return <input className={cn(control, className)} {...props} />;
  return <LimitedInput className={className} limit={limit} {...props} />;
}

function LimitedInput({ className, limit, ...props }: InputHTMLAttributes<HTMLInputElement> & { limit: number }) {
  const { t } = useTranslation();
  const ref = useRef<HTMLInputElement>(null);
  const length = String(props.value ?? "").length;
  const over = length > limit;
  const message = over ? t("common.tooLong", { max: limit, over: length - limit }) : "";
  useEffect(() => ref.current?.setCustomValidity(message), [message]);
  // The last fifth of the limit, at least its last five characters.
  const near = length >= limit - Math.max(5, Math.floor(limit / 5));
  const counterId = props.id ? `${props.id}-length` : undefined;
  return (
    <div className="w-full">
      <input
        {...props}
        ref={ref}
        className={cn(control, className)}
        aria-invalid={over || props["aria-invalid"]}
        aria-describedby={near ? counterId : props["aria-describedby"]}
      />
      {near && (
        <p id={counterId} data-length-counter className={cn("mt-1 text-right text-xs tabular-nums", over ? "text-destructive" : "text-muted-foreground")}>
          {over ? `${message} ` : ""}
          {length}/{limit}
        </p>
      )}
    </div>
  );
}

export function Select({ className, children, ...props }: SelectHTMLAttributes<HTMLSelectElement>) {
  return (
    <select className={cn(control, "pr-8", className)} {...props}>
      {children}
    </select>
  );
}

export function Field({
  id,
  label,
  hint,
  required,
  children,
  aside,
}: {
  id?: string;
  label: string;
  hint?: string;
  required?: boolean;
  children: ReactNode;
  aside?: ReactNode;
}) {
  return (
    <div className="space-y-1.5">
      <div className="flex items-center justify-between gap-2">
        <label htmlFor={id} className="text-sm font-medium">
          {label}
          {required && <span className="ml-0.5 text-destructive" aria-hidden>*</span>}
        </label>
        {aside}
      </div>
      {children}
      {hint && <p className="text-xs text-muted-foreground">{hint}</p>}
    </div>
  );
}

export function Badge({ children, className }: { children: ReactNode; className?: string }) {
  return (
    <span className={cn("inline-flex items-center rounded-md border bg-muted whitespace-nowrap px-1.5 py-0.5 text-xs font-medium", className)}>
      {children}
    </span>
  );
}
