// The row of tabs used across the print page: entity types, template sections, and the
// settings and preview halves of a narrow window.
import { cn } from "@/components/ui/cn";

export function TabBar<T extends string>({
  tabs,
  value,
  onChange,
  label,
  className,
}: {
  tabs: readonly T[];
  value: T;
  onChange(tab: T): void;
  label(tab: T): string;
  className?: string;
}) {
  return (
    <div role="tablist" className={cn("flex flex-wrap gap-1", className)}>
      {tabs.map((tab) => (
        <button
          key={tab}
          role="tab"
          type="button"
          aria-selected={value === tab}
          onClick={() => onChange(tab)}
          className={cn("rounded-md px-2.5 py-1 text-sm", value === tab ? "bg-background font-medium shadow-sm ring-1 ring-border" : "text-muted-foreground hover:bg-accent/60")}
        >
          {label(tab)}
        </button>
      ))}
    </div>
  );
}
