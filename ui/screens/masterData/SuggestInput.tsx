// A free-text input with suggestions that open when it is clicked; no list when empty.
import { useState } from "react";
import { Input } from "@/components/ui/input";
import { lowerTr } from "@/lib/text";

export function SuggestInput({
  id,
  value,
  onChange,
  suggestions,
  limit,
  placeholder,
}: {
  id: string;
  value: string;
  onChange(value: string): void;
  suggestions: readonly string[];
  limit: number;
  placeholder?: string;
}) {
  const [open, setOpen] = useState(false);
  const typed = lowerTr(value.trim());
  const shown = suggestions.filter((s) => typed === "" || lowerTr(s).includes(typed)).filter((s) => s !== value);
  return (
    <div className="relative">
      <Input
        id={id}
        value={value}
        limit={limit}
        placeholder={placeholder}
        autoComplete="off"
        onClick={() => setOpen(true)}
        onChange={(e) => {
          onChange(e.target.value);
          setOpen(true);
        }}
        onBlur={() => setOpen(false)}
        onKeyDown={(e) => (e.key === "Escape" || e.key === "Enter") && setOpen(false)}
      />
      {open && shown.length > 0 && (
        <ul role="listbox" className="absolute inset-x-0 top-full z-20 mt-1 max-h-48 overflow-y-auto rounded-md border bg-popover p-1 shadow-md">
          {shown.map((s) => (
            <li
              key={s}
              role="option"
              aria-selected={false}
              className="cursor-pointer rounded px-2 py-1 text-sm hover:bg-accent"
              // Before the input's blur closes the list.
              onMouseDown={(e) => {
                e.preventDefault();
                onChange(s);
                setOpen(false);
              }}
            >
              {s}
            </li>
          ))}
        </ul>
      )}
    </div>
  );
}
