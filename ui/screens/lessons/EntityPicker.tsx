// Chosen teachers or classrooms as chips, with a searchable popover to add more. In the
// search field the arrow keys move through the matches and Enter picks the highlighted
// one; Enter there never reaches the form around the picker.
import { useState, type KeyboardEvent } from "react";
import { useTranslation } from "react-i18next";
import { Plus, X } from "lucide-react";
import { Popover, PopoverContent, PopoverTrigger } from "@/components/ui/popover";
import { Input } from "@/components/ui/input";
import { lowerTr } from "@/lib/text";

export interface PickerEntry {
  id: number;
  name: string;
  code: string;
}

export function EntityPicker({
  entries,
  value,
  onChange,
  hours,
  addLabel,
  searchPlaceholder,
  track,
  testId,
}: {
  entries: readonly PickerEntry[];
  value: readonly number[];
  onChange(ids: number[]): void;
  hours: ReadonlyMap<number, number>;
  addLabel: string;
  searchPlaceholder: string;
  track: string;
  testId: string;
}) {
  const { t } = useTranslation();
  const [open, setOpen] = useState(false);
  const [search, setSearch] = useState("");
  const [highlight, setHighlight] = useState(0);
  const byId = new Map(entries.map((e) => [e.id, e]));
  const q = lowerTr(search.trim());
  const left = entries.filter((e) => !value.includes(e.id) && (q === "" || lowerTr(e.name).includes(q) || lowerTr(e.code).includes(q)));
  const active = Math.min(highlight, Math.max(0, left.length - 1));
  const pick = (id: number) => {
    onChange([...value, id]);
    setSearch("");
    setHighlight(0);
  };
  const onSearchKey = (e: KeyboardEvent<HTMLInputElement>) => {
    if (e.key === "ArrowDown" || e.key === "ArrowUp") {
      e.preventDefault();
      if (left.length > 0) setHighlight((active + (e.key === "ArrowDown" ? 1 : left.length - 1)) % left.length);
    } else if (e.key === "Enter") {
      e.preventDefault();
      e.stopPropagation();
      if (left[active]) pick(left[active].id);
    }
  };
  return (
    <div className="flex flex-wrap items-center gap-1.5" data-testid={testId}>
      {value.map((id) => {
        const e = byId.get(id);
        return (
          <span key={id} title={e?.name} className="inline-flex items-center gap-1 rounded-md border bg-muted px-2 py-0.5 text-sm" data-chip={e?.code ?? "?"}>
            {e?.code ?? "?"}
            <button
              type="button"
              aria-label={t("pages.lessonPlanning.dialog.removeItem", { name: e?.code ?? "?" })}
              onClick={() => onChange(value.filter((x) => x !== id))}
              className="rounded p-0.5 hover:bg-accent"
            >
              <X className="size-3" aria-hidden />
            </button>
          </span>
        );
      })}
      <Popover
        open={open}
        onOpenChange={(o) => {
          setOpen(o);
          if (o) {
            setSearch("");
            setHighlight(0);
          }
        }}
      >
        <PopoverTrigger asChild>
          <button type="button" data-track={track} className="inline-flex items-center gap-1 rounded-md border border-dashed px-2 py-0.5 text-sm text-muted-foreground hover:bg-accent">
            <Plus className="size-3" aria-hidden />
            {addLabel}
          </button>
        </PopoverTrigger>
        <PopoverContent side="bottom" className="w-80 p-2">
          <Input
            autoFocus
            value={search}
            placeholder={searchPlaceholder}
            onChange={(e) => {
              setSearch(e.target.value);
              setHighlight(0);
            }}
            onKeyDown={onSearchKey}
            aria-label={searchPlaceholder}
            role="combobox"
            aria-expanded
            aria-controls={`${testId}-options`}
            aria-activedescendant={left[active] ? `${testId}-option-${left[active].id}` : undefined}
          />
          <ul className="mt-2 max-h-64 overflow-y-auto" role="listbox" id={`${testId}-options`}>
            {left.length === 0 && <li className="p-2 text-sm text-muted-foreground">{t("pages.lessonPlanning.dialog.noneLeft")}</li>}
            {left.map((e, i) => (
              <li key={e.id}>
                <button
                  type="button"
                  role="option"
                  id={`${testId}-option-${e.id}`}
                  aria-selected={i === active}
                  data-highlighted={i === active ? "true" : undefined}
                  className="flex w-full items-center gap-2 rounded px-2 py-1 text-left text-sm hover:bg-accent data-[highlighted=true]:bg-accent"
                  onMouseEnter={() => setHighlight(i)}
                  onClick={() => pick(e.id)}
                >
                  <span className="w-12 shrink-0 font-mono text-xs">{e.code}</span>
                  <span className="min-w-0 flex-1 truncate">{e.name}</span>
                  <span className="text-xs text-muted-foreground">{t("pages.lessonPlanning.hoursShort", { count: hours.get(e.id) ?? 0 })}</span>
                </button>
              </li>
            ))}
          </ul>
        </PopoverContent>
      </Popover>
    </div>
  );
}
