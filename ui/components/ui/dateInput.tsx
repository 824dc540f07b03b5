// A calendar day in the interface language's own form ("DD.MM.YYYY" in Turkish), whatever
// the browser's language (the browser's own date field follows that and may show
// "mm/dd/yyyy"). The text is kept as typed; a real day goes out in the stored form and is
// written out in full on leaving the field; any other text goes out as typed, so that the
// form's check refuses it rather than keeping an older day unseen.
import { useEffect, useRef, useState, type InputHTMLAttributes } from "react";
import { useTranslation } from "react-i18next";
import { currentLanguage } from "@/lib/i18n";
import { formatDateField, parseDateField } from "@/lib/dateText";
import { Input } from "./input";

export function DateInput({
  value,
  onValueChange,
  ...props
}: Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange" | "type"> & {
  value: string;
  onValueChange(value: string): void;
}) {
  const { t, i18n } = useTranslation();
  const lang = currentLanguage(i18n);
  const [text, setText] = useState(() => formatDateField(value, lang));
  const sent = useRef(value);
  // A value set from outside (a new form, a stored row) replaces the text.
  useEffect(() => {
    if (value !== sent.current) {
      sent.current = value;
      setText(formatDateField(value, lang));
    }
  }, [value, lang]);
  const send = (next: string) => {
    sent.current = next;
    onValueChange(next);
  };
  return (
    <Input
      placeholder={t("common.datePlaceholder")}
      {...props}
      type="text"
      inputMode="numeric"
      autoComplete="off"
      value={text}
      onChange={(e) => {
        const typed = e.target.value;
        setText(typed);
        send(typed.trim() === "" ? "" : (parseDateField(typed, lang) ?? typed));
      }}
      onBlur={(e) => {
        const day = parseDateField(text, lang);
        if (day) setText(formatDateField(day, lang));
        props.onBlur?.(e);
      }}
    />
  );
}
