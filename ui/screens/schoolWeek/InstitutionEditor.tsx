// The institution record: its name and the signing official's name and title. The form is
// filled once from the stored record; trimmed differences count as changes, the texts go
// as typed. It is a form like the others: Enter in a field saves, and its save button
// follows the fields (the caller gives it as the footer), so Tab reaches it last.
import { useEffect, useState, type ReactNode } from "react";
import { useTranslation } from "react-i18next";
import { focusFirstField } from "@/components/ui/focusFirstField";
import { Field, Input } from "@/components/ui/input";
import { useInstitution, useUpdateInstitution, type Institution } from "@/lib/api/institution";

const EMPTY: Institution = { name: "", signer_name: "", signer_title: "" };

export function institutionChanged(form: Institution, stored: Institution | undefined): boolean {
  const base = stored ?? EMPTY;
  return (Object.keys(EMPTY) as (keyof Institution)[]).some((k) => form[k].trim() !== (base[k] ?? "").trim());
}

export function useInstitutionEditor() {
  const query = useInstitution();
  const [form, setForm] = useState<Institution | null>(null);
  const update = useUpdateInstitution();
  useEffect(() => {
    if (form === null && query.data) setForm({ ...EMPTY, ...query.data });
  }, [query.data, form]);
  const value = form ?? EMPTY;
  return {
    form: value,
    set: (key: keyof Institution, text: string) => setForm({ ...value, [key]: text }),
    changed: query.data !== undefined && institutionChanged(value, query.data),
    saving: update.isPending,
    save: async () => {
      try {
        await update.mutateAsync(value);
        return true;
      } catch {
        return false;
      }
    },
  };
}

export type InstitutionEditorState = ReturnType<typeof useInstitutionEditor>;

export function InstitutionEditor({
  editor,
  footer,
  onSaved,
}: {
  editor: InstitutionEditorState;
  footer: ReactNode;
  onSaved?(): void;
}) {
  const { t } = useTranslation();
  const { form, set } = editor;
  return (
    <form
      onSubmit={(e) => {
        e.preventDefault();
        if (!editor.changed || editor.saving) return;
        const form = e.currentTarget;
        void editor.save().then((ok) => {
          if (!ok) return;
          focusFirstField(form);
          onSaved?.();
        });
      }}
    >
    <div className="grid gap-4 md:grid-cols-2">
      <section className="space-y-3 rounded-xl border bg-card p-4" aria-labelledby="institution-card">
        <h2 id="institution-card" className="text-sm font-semibold">
          {t("pages.institution.institutionCard")}
        </h2>
        <Field id="institution-name" label={t("pages.institution.institutionName")}>
          <Input
            id="institution-name"
            limit={100}
            value={form.name}
            placeholder={t("pages.institution.institutionNamePlaceholder")}
            onChange={(e) => set("name", e.target.value)}
          />
        </Field>
      </section>
      <section className="space-y-3 rounded-xl border bg-card p-4" aria-labelledby="signer-card">
        <h2 id="signer-card" className="text-sm font-semibold">
          {t("pages.institution.signerCard")}
        </h2>
        <Field id="signer-name" label={t("pages.institution.signerName")}>
          <Input
            id="signer-name"
            limit={50}
            value={form.signer_name}
            placeholder={t("pages.institution.signerNamePlaceholder")}
            onChange={(e) => set("signer_name", e.target.value)}
          />
        </Field>
        <Field id="signer-title" label={t("pages.institution.signerTitle")}>
          <Input
            id="signer-title"
            limit={50}
            value={form.signer_title}
            placeholder={t("pages.institution.signerTitlePlaceholder")}
            onChange={(e) => set("signer_title", e.target.value)}
          />
        </Field>
      </section>
    </div>
    {footer}
    </form>
  );
}
