// The searchable table of a list screen, with edit and delete in a last column.
import { useMemo, useState, type CSSProperties, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { Pencil, Trash2 } from "lucide-react";
import { Button } from "@/components/ui/button";
import { cn } from "@/components/ui/cn";
import { Input } from "@/components/ui/input";
import { currentLanguage } from "@/lib/i18n";
import { ConfirmPopover } from "./ConfirmPopover";

export interface Column<T> {
  key: string;
  header: string;
  // Cells keep to one line (a code or a class name never breaks); a column of long free
  // text, such as a person's name, may wrap and takes the free width.
  wrap?: boolean;
  className?: string;
  style?: CSSProperties;
  cell(row: T): ReactNode;
}

export interface EntityTableProps<T> {
  rows: readonly T[];
  columns: Column<T>[];
  rowId(row: T): number | string;
  searchText(row: T): string;
  selectedId?: number | null;
  onSelect?(row: T): void;
  onEdit?(row: T): void;
  onDelete?(row: T): void;
  deleteMessage?(row: T): string;
  deleteLocked?(row: T): boolean;
  onDeleteLocked?(row: T): void;
  rowMenu?(row: T): ReactNode;
  loading?: boolean;
  emptyText?: string;
  searchPlaceholder?: string;
  rowLabel?(row: T): string;
}

// The typed text, trimmed and lower-cased in the interface language, inside the row's text.
export function matchesSearch(rowText: string, query: string, lang: "tr" | "en"): boolean {
  const locale = lang === "tr" ? "tr-TR" : "en-US";
  const q = query.trim().toLocaleLowerCase(locale);
  return q === "" || rowText.toLocaleLowerCase(locale).includes(q);
}

export function EntityTable<T>(props: EntityTableProps<T>) {
  const { t, i18n } = useTranslation();
  const [query, setQuery] = useState("");
  const lang = currentLanguage(i18n);
  const { rows, columns, rowId, searchText } = props;
  const shown = useMemo(() => rows.filter((r) => matchesSearch(searchText(r), query, lang)), [rows, searchText, query, lang]);
  const actions = props.onEdit !== undefined || props.onDelete !== undefined || props.rowMenu !== undefined;
  const span = columns.length + (actions ? 1 : 0);

  return (
    <div className="space-y-3">
      <Input
        type="search"
        value={query}
        onChange={(e) => setQuery(e.target.value)}
        placeholder={props.searchPlaceholder ?? t("common.search")}
        aria-label={props.searchPlaceholder ?? t("common.search")}
        className="max-w-xs"
      />
      <div className="overflow-x-auto rounded-xl border">
        <table className="w-full text-sm">
          <thead className="bg-muted/60 text-left text-xs text-muted-foreground">
            <tr>
              {columns.map((c) => (
                <th key={c.key} className={cn("px-3 py-2 font-medium whitespace-nowrap", c.className)} style={c.style}>
                  {c.header}
                </th>
              ))}
              {actions && <th className="w-24 px-3 py-2 text-right font-medium">{t("common.action")}</th>}
            </tr>
          </thead>
          <tbody>
            {props.loading ? (
              <tr>
                <td colSpan={span} className="px-3 py-6 text-center text-muted-foreground">
                  {t("common.loading")}
                </td>
              </tr>
            ) : shown.length === 0 ? (
              <tr>
                <td colSpan={span} className="px-3 py-6 text-center text-muted-foreground">
                  {props.emptyText ?? t("common.noRecords")}
                </td>
              </tr>
            ) : (
              shown.map((row) => {
                const id = rowId(row);
                const selected = props.selectedId === id;
                const label = props.rowLabel?.(row);
                return (
                  <tr
                    key={id}
                    data-row-id={id}
                    aria-selected={selected}
                    onClick={() => props.onSelect?.(row)}
                    className={cn(
                      "border-t transition-colors",
                      props.onSelect && "cursor-pointer hover:bg-accent/50",
                      selected && "bg-accent",
                    )}
                  >
                    {columns.map((c) => (
                      <td
                        key={c.key}
                        className={cn("px-3 py-2", c.wrap ? "w-full break-words" : "whitespace-nowrap", c.className)}
                        style={c.style}
                      >
                        {c.cell(row)}
                      </td>
                    ))}
                    {actions && (
                      <td className="px-2 py-1 text-right whitespace-nowrap" onClick={(e) => e.stopPropagation()}>
                        {props.onEdit && (
                          <Button
                            variant="ghost"
                            size="icon"
                            aria-label={label ? `${t("common.edit")}: ${label}` : t("common.edit")}
                            data-track="list.edit"
                            onClick={() => props.onEdit?.(row)}
                          >
                            <Pencil className="size-4" aria-hidden />
                          </Button>
                        )}
                        {props.onDelete &&
                          (props.deleteLocked?.(row) ? (
                            <Button
                              variant="ghost"
                              size="icon"
                              aria-label={label ? `${t("common.delete")}: ${label}` : t("common.delete")}
                              data-track="list.delete"
                              onClick={() => props.onDeleteLocked?.(row)}
                            >
                              <Trash2 className="size-4" aria-hidden />
                            </Button>
                          ) : (
                            <ConfirmPopover message={props.deleteMessage?.(row)} onConfirm={() => props.onDelete?.(row)}>
                              <Button
                                variant="ghost"
                                size="icon"
                                aria-label={label ? `${t("common.delete")}: ${label}` : t("common.delete")}
                                data-track="list.delete"
                              >
                                <Trash2 className="size-4 text-destructive" aria-hidden />
                              </Button>
                            </ConfirmPopover>
                          ))}
                        {props.rowMenu?.(row)}
                      </td>
                    )}
                  </tr>
                );
              })
            )}
          </tbody>
        </table>
      </div>
    </div>
  );
}
