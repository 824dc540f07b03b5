// What an editor page shows when the record its address names does not exist (deleted in
// another window, cleared by the new school year, or never made): the page's title, the
// sentence that the record no longer exists, and the way back to its list.
import { useTranslation } from "react-i18next";
import { Link } from "react-router";
import { FileX } from "lucide-react";
import { PageHeader } from "@/app/PageHeader";
import { ApiError } from "@/lib/command";

// Whether an address's id can name a record at all: a positive whole number.
export function wellFormedId(id: number): boolean {
  return Number.isSafeInteger(id) && id > 0;
}

// An address whose id names no record: not a positive whole number, or not found.
export function recordMissing(id: number, error: unknown): boolean {
  return !wellFormedId(id) || (error instanceof ApiError && error.code === "NOT_FOUND");
}

export function MissingRecord({ title, list, backLabel }: { title: string; list: string; backLabel: string }) {
  const { t } = useTranslation();
  return (
    <div data-missing-record>
      <PageHeader title={title} />
      <div className="px-6">
        <div className="max-w-md rounded-xl border bg-card p-6 text-card-foreground">
          <FileX className="mb-3 size-8 text-muted-foreground" aria-hidden />
          <p className="text-sm">{t("errors.recordGone")}</p>
          <Link to={list} className="mt-3 inline-block text-sm font-medium text-primary underline underline-offset-4">
            {backLabel}
          </Link>
        </div>
      </div>
    </div>
  );
}
