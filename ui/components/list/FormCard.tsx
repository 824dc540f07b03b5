// The card around a list screen's form: "Yeni X" or "X Düzenle", with a close button while
// an existing row is edited, the screen's fields, and "Ekle" or "Kaydet" below them.
import type { ReactNode, RefObject } from "react";
import { useTranslation } from "react-i18next";
import { X } from "lucide-react";
import { Button } from "@/components/ui/button";

export type EntityWord =
  | "entityType.subject"
  | "entityType.teacher"
  | "entityType.class"
  | "entityType.classroom"
  | "entityType.dutyLocation"
  | "entityType.schedule"
  | "entityType.dutySchedule";

// "Yeni Öğretmen" or "Öğretmen Düzenle".
export function useFormTitle(entity: EntityWord, editing: boolean): string {
  const { t } = useTranslation();
  const name = t(entity);
  return editing ? t("common.editX", { name }) : t("common.newX", { name });
}

export function FormCard({
  list,
  form,
  canSubmit,
  onSubmit,
  children,
  addLabel,
}: {
  // The list's word in usage events: "teachers.add", "teachers.save".
  list: string;
  form: { title: string; editing: boolean; reset(): void; formRef?: RefObject<HTMLFormElement | null> };
  canSubmit: boolean;
  onSubmit(): void;
  children: ReactNode;
  // The new form's button when "Ekle" is not the word ("Oluştur").
  addLabel?: string;
}) {
  const { t } = useTranslation();
  const { title, editing } = form;
  return (
    <section className="rounded-xl border bg-card p-4 text-card-foreground" aria-label={title}>
      <div className="mb-3 flex items-center justify-between gap-2">
        <h2 className="text-sm font-semibold">{title}</h2>
        {editing && (
          <Button variant="ghost" size="icon" onClick={form.reset} aria-label={t("common.cancel")}>
            <X className="size-4" aria-hidden />
          </Button>
        )}
      </div>
      <form
        ref={form.formRef}
        className="space-y-3"
        onSubmit={(e) => {
          e.preventDefault();
          if (canSubmit) onSubmit();
        }}
      >
        {children}
        {/* In the narrow window's sheet the button stays in sight while the fields scroll. */}
        <div className="in-data-[sheet=bottom]:sticky in-data-[sheet=bottom]:-bottom-3 in-data-[sheet=bottom]:-mx-4 in-data-[sheet=bottom]:border-t in-data-[sheet=bottom]:bg-card in-data-[sheet=bottom]:px-4 in-data-[sheet=bottom]:py-3">
          <Button type="submit" className="w-full" disabled={!canSubmit} data-track={`${list}.${editing ? "save" : "add"}`}>
            {editing ? t("common.save") : (addLabel ?? t("common.add"))}
          </Button>
        </div>
      </form>
    </section>
  );
}
