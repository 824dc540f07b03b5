// The card around a list screen's form: "Yeni X" or "X Düzenle", with a close button while
// an existing row is edited.
import type { ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { X } from "lucide-react";
import { Button } from "@/components/ui/button";

export type EntityWord =
  | "entityType.subject"
  | "entityType.teacher"
  | "entityType.class"
  | "entityType.classroom"
  | "entityType.dutyLocation";

// "Yeni Öğretmen" or "Öğretmen Düzenle".
export function useFormTitle(entity: EntityWord, editing: boolean): string {
  const { t } = useTranslation();
  const name = t(entity);
  return editing ? t("common.editX", { name }) : t("common.newX", { name });
}

export function FormCard({
  title,
  editing,
  onCancel,
  children,
}: {
  title: string;
  editing: boolean;
  onCancel(): void;
  children: ReactNode;
}) {
  const { t } = useTranslation();
  return (
    <section className="rounded-xl border bg-card p-4 text-card-foreground" aria-label={title}>
      <div className="mb-3 flex items-center justify-between gap-2">
        <h2 className="text-sm font-semibold">{title}</h2>
        {editing && (
          <Button variant="ghost" size="icon" onClick={onCancel} aria-label={t("common.cancel")}>
            <X className="size-4" aria-hidden />
          </Button>
        )}
      </div>
      {children}
    </section>
  );
}
