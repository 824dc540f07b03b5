// The menu that inserts a variable's token into a template text, with the way to the
// institution record whose values most variables print.
import { useRef, useState, type InputHTMLAttributes } from "react";
import { useTranslation } from "react-i18next";
import { Braces, ChevronDown } from "lucide-react";
import { Menu, MenuContent, MenuItem, MenuTrigger } from "@/components/ui/menu";
import { Button } from "@/components/ui/button";
import { InstitutionDialog } from "@/screens/schoolWeek/InstitutionDialog";
import { PRINT_VARIABLES, templateLanguage, type PrintVariable } from "@/print/templates";
import type { DocKind } from "@/print/printData";

export type VariableSet = DocKind | "periodLabel";

function variablesOf(set: VariableSet): readonly PrintVariable[] {
  if (set === "periodLabel") return PRINT_VARIABLES.filter((v) => v.id === "lesson_number");
  if (set === "carsaf") return PRINT_VARIABLES.filter((v) => v.scope === "document");
  return PRINT_VARIABLES.filter((v) => v.id !== "lesson_number");
}

export function VariableMenu({ set, onInsert, toolbar = false }: { set: VariableSet; onInsert(token: string): void; toolbar?: boolean }) {
  const { t, i18n } = useTranslation();
  const lang = templateLanguage(i18n.language);
  const [institution, setInstitution] = useState(false);
  const wantsInstitution = useRef(false);
  return (
    <>
      <Menu
        onOpenChange={(open) => {
          if (!open && wantsInstitution.current) {
            wantsInstitution.current = false;
            setInstitution(true);
          }
        }}
      >
        <MenuTrigger asChild>
          {toolbar ? (
            <Button variant="ghost" size="sm" onMouseDown={(e) => e.preventDefault()}>
              {t("print.variable")}
              <ChevronDown className="size-3.5" aria-hidden />
            </Button>
          ) : (
            <Button variant="outline" size="icon" title={t("print.addVariable")} aria-label={t("print.addVariable")}>
              <Braces className="size-4" aria-hidden />
            </Button>
          )}
        </MenuTrigger>
        <MenuContent>
          <p className="px-2 py-1 text-xs font-medium text-muted-foreground">{t("print.addVariable")}</p>
          {variablesOf(set).map((v) => (
            <MenuItem key={v.id} track="print.editor.variable" onSelect={() => onInsert(v.tokens[lang])}>
              <span>{t(v.label as "print.vars.name")}</span>
              <code className="ml-auto font-mono text-xs text-muted-foreground">{v.tokens[lang]}</code>
            </MenuItem>
          ))}
          {set !== "periodLabel" && (
            <>
              <div className="my-1 h-px bg-border" role="separator" />
              <MenuItem track="print.editor.edit_institution" onSelect={() => (wantsInstitution.current = true)}>
                {t("print.vars.editInstitution")}
              </MenuItem>
            </>
          )}
        </MenuContent>
      </Menu>
      <InstitutionDialog open={institution} onOpenChange={setInstitution} />
    </>
  );
}

// A single-line text with the variable menu beside it; a token replaces the remembered
// selection and the caret lands after it.
export function VariableInput({
  value,
  onChange,
  set,
  ...rest
}: { value: string; onChange(v: string): void; set: VariableSet } & Omit<InputHTMLAttributes<HTMLInputElement>, "value" | "onChange">) {
  const ref = useRef<HTMLInputElement>(null);
  const selection = useRef<[number, number] | null>(null);
  const remember = () => {
    const el = ref.current;
    if (el) selection.current = [el.selectionStart ?? el.value.length, el.selectionEnd ?? el.value.length];
  };
  const insert = (token: string) => {
    const [start, end] = selection.current ?? [value.length, value.length];
    onChange(value.slice(0, start) + token + value.slice(end));
    const caret = start + token.length;
    selection.current = [caret, caret];
    requestAnimationFrame(() => {
      ref.current?.focus();
      ref.current?.setSelectionRange(caret, caret);
    });
  };
  return (
    <div className="flex items-center gap-1">
      <input
        {...rest}
        ref={ref}
        className="h-9 w-full rounded-md border bg-background px-3 text-sm outline-none focus-visible:ring-2 focus-visible:ring-ring"
        value={value}
        onChange={(e) => onChange(e.target.value)}
        onSelect={remember}
        onKeyUp={remember}
        onClick={remember}
        onBlur={remember}
      />
      <VariableMenu set={set} onInsert={insert} />
    </div>
  );
}
