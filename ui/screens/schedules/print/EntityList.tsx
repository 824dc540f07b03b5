// The entity-type tabs and the list of entities (by code) of the print page and dialog.
import { useTranslation } from "react-i18next";
import { cn } from "@/components/ui/cn";
import { TabBar } from "./TabBar";
import { ENTITY_TYPES, type EntityType, type PrintEntity } from "@/print/printData";

export function EntityTypeTabs({ value, onChange }: { value: EntityType; onChange(type: EntityType): void }) {
  const { t } = useTranslation();
  return (
    <TabBar tabs={ENTITY_TYPES} value={value} onChange={onChange} label={(type) => t(`entityType.${type}`)} className="rounded-md bg-muted p-1 [&>button]:flex-1" />
  );
}

export function EntityList({
  entities,
  isSelected,
  onToggle,
  className,
}: {
  entities: readonly PrintEntity[];
  isSelected(id: number): boolean;
  onToggle(id: number): void;
  className?: string;
}) {
  return (
    <ul className={cn("overflow-y-auto rounded-md border p-1", className)} role="listbox" aria-multiselectable>
      {entities.map((e) => (
        <li key={e.id} role="option" aria-selected={isSelected(e.id)}>
          <button
            type="button"
            title={e.name}
            onClick={() => onToggle(e.id)}
            className={cn("w-full truncate rounded px-2 py-1 text-left text-sm", isSelected(e.id) ? "bg-primary text-primary-foreground" : "hover:bg-accent")}
          >
            {e.code || e.name}
          </button>
        </li>
      ))}
    </ul>
  );
}
