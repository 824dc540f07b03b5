// The texts: one catalogue per language, Turkish first. The language is decided once
// before anything renders and written back only when the user changes it.
import i18next, { type i18n as I18n } from "i18next";
import { initReactI18next } from "react-i18next";
import en from "./locales/en";
import tr, { type Catalogue } from "./locales/tr";
import { prefs } from "./prefs";

export type Language = "tr" | "en";
export const LANGUAGES: readonly Language[] = ["tr", "en"];

declare module "i18next" {
  interface CustomTypeOptions {
    defaultNS: "translation";
    resources: { translation: Catalogue };
  }
}

// Stored choice first, then the browser's language; "de" or any other stored value is
// ignored rather than trusted.
export function chooseLanguage(stored: string | null, browserLanguage: string | undefined): Language {
  if (stored === "tr" || stored === "en") return stored;
  return (browserLanguage ?? "").toLowerCase().startsWith("tr") ? "tr" : "en";
}

// A key with no text in either language, or a placeholder whose value a screen did not
// give, is a fault of that screen: it is told on the console under this prefix, which the
// end-to-end checks fail on. Both hooks run only on such a miss, never on a found text.
export const TEXT_FAULT = "[texts]";

function missingKey(key: string, defaultValue: string | undefined): string {
  // A list of keys with a default (the error texts) means to fall back; a rich text with no
  // default of its own passes its key as the default.
  if (defaultValue === undefined || defaultValue === key) console.warn(`${TEXT_FAULT} missing key "${key}"`);
  return defaultValue ?? key;
}

function missingValue(text: string, placeholder: string[], options: object | undefined): string {
  const name = placeholder[1].trim();
  console.warn(`${TEXT_FAULT} no value for ${placeholder[0]} in "${text}"`);
  // What i18next shows without the hook: an empty text for a value given as undefined, the
  // placeholder itself for one not given at all.
  return options && Object.prototype.hasOwnProperty.call(options, name) ? "" : placeholder[0];
}

function setRootLanguage(lang: string) {
  if (typeof document !== "undefined") document.documentElement.lang = lang;
}

// Builds the texts instance. `instance` lets tests start from a fresh one.
export function initTexts(instance: I18n = i18next, language?: Language): I18n {
  const lng = language ?? chooseLanguage(prefs.lang.read(), globalThis.navigator?.language);
  instance.use(initReactI18next).init({
    resources: { tr: { translation: tr }, en: { translation: en } },
    lng,
    fallbackLng: "en",
    supportedLngs: [...LANGUAGES],
    initAsync: false,
    interpolation: { escapeValue: false },
    returnNull: false,
    parseMissingKeyHandler: missingKey,
    missingInterpolationHandler: missingValue,
  });
  setRootLanguage(lng);
  // Registered after init so that the initial choice is not written to storage.
  instance.on("languageChanged", (next) => {
    if (next === "tr" || next === "en") prefs.lang.write(next);
    setRootLanguage(next);
  });
  return instance;
}

export function currentLanguage(instance: I18n = i18next): Language {
  return instance.language === "tr" ? "tr" : "en";
}

export { i18next as texts };
