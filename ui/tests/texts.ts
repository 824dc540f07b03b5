// A fresh texts instance per test file, in the language asked for.
import i18next from "i18next";
import { initTexts, type Language } from "@/lib/i18n";

export function makeTexts(lang: Language = "tr") {
  return initTexts(i18next.createInstance(), lang);
}
