// Numbers with a fraction as the interface writes them: by the rules of the interface
// language, so that Turkish takes the decimal comma ("5,1") and English the point ("5.1").
// Every decimal the interface shows goes through here.
import i18next from "i18next";

const formats = new Map<string, Intl.NumberFormat>();

function formatOf(language: string, digits: number): Intl.NumberFormat {
  const key = `${language}:${digits}`;
  let format = formats.get(key);
  if (!format) {
    format = new Intl.NumberFormat(language === "tr" ? "tr-TR" : "en-GB", {
      minimumFractionDigits: digits,
      maximumFractionDigits: digits,
    });
    formats.set(key, format);
  }
  return format;
}

// `value` with exactly `digits` decimals; the language is the interface's unless given.
export function formatDecimal(value: number, digits: number, language: string = i18next.language ?? "tr"): string {
  return formatOf(language, digits).format(value);
}
