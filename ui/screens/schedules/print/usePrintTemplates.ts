// The page's print templates: read once from the preferences, written back after every
// change; the template shown is the current language's for (kind, type).
import { useCallback, useMemo, useState } from "react";
import { useTranslation } from "react-i18next";
import type { DocKind, EntityType } from "@/print/printData";
import {
  defaultTemplate,
  loadPrintTemplates,
  normalizeTemplate,
  savePrintTemplates,
  templateFor,
  templateKey,
  templateLanguage,
  type PrintTemplate,
  type TemplateMap,
} from "@/print/templates";

export function usePrintTemplates() {
  const { t, i18n } = useTranslation();
  const defaults = useCallback(
    (lang: string, kind: DocKind, type: EntityType) => defaultTemplate(kind, type, i18n.getFixedT(lang), new Date(), templateLanguage(lang)),
    [i18n],
  );
  const [map, setMap] = useState<TemplateMap>(() => loadPrintTemplates(defaults));
  const lang = i18n.language;

  // A template never stored is the default, and the same object from one render to the
  // next: the preview is built again whenever its template changes, and a fresh default at
  // every render rebuilt it without end (on a slow machine no drawn preview ever finished).
  const unstored = useMemo(() => new Map<string, PrintTemplate>(), [lang, t]);
  const get = useCallback(
    (kind: DocKind, type: EntityType, from: TemplateMap = map) => {
      const key = templateKey(lang, kind, type);
      return templateFor(from, key, () => {
        const made = unstored.get(key) ?? defaultTemplate(kind, type, t, new Date(), templateLanguage(lang));
        unstored.set(key, made);
        return made;
      });
    },
    [map, lang, t, unstored],
  );

  // Every edit passes the same checks as a stored template, so nothing out of range or
  // unsanitised reaches the layout or the storage.
  const put = useCallback(
    (kind: DocKind, type: EntityType, next: PrintTemplate) => {
      setMap((prev) => {
        const merged = { ...prev, [templateKey(lang, kind, type)]: normalizeTemplate(next, defaultTemplate(kind, type, t, new Date(), templateLanguage(lang))) };
        savePrintTemplates(merged);
        return merged;
      });
    },
    [lang, t],
  );

  return useMemo(() => ({ map, get, put, defaultOf: (k: DocKind, ty: EntityType) => defaultTemplate(k, ty, t, new Date(), templateLanguage(lang)) }), [map, get, put, t, lang]);
}
export type PrintTemplates = ReturnType<typeof usePrintTemplates>;
