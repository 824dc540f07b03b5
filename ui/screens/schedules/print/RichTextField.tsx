// The template's formatted text: an editable area with a small toolbar. Its HTML is
// stored on every input (sanitised on the way); a variable goes in as plain text at the
// caret last seen inside the area.
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { AlignCenter, AlignLeft, AlignRight, Bold, Underline } from "lucide-react";
import { Button } from "@/components/ui/button";
import { sanitizeRichText } from "@/print/richText";
import { VariableMenu } from "./VariableMenu";

const COMMANDS = [
  ["bold", Bold],
  ["underline", Underline],
  ["justifyLeft", AlignLeft],
  ["justifyCenter", AlignCenter],
  ["justifyRight", AlignRight],
] as const;

export function RichTextField({ html, onChange }: { html: string; onChange(html: string): void }) {
  const { t } = useTranslation();
  const area = useRef<HTMLDivElement>(null);
  const caret = useRef<Range | null>(null);

  // The area is filled from the template when it is shown (or another template is), not
  // on every keystroke, so the caret stays where the user types.
  useEffect(() => {
    if (area.current && area.current.innerHTML !== html) area.current.innerHTML = sanitizeRichText(html);
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  const remember = () => {
    const sel = window.getSelection();
    if (sel && sel.rangeCount && area.current?.contains(sel.anchorNode)) caret.current = sel.getRangeAt(0).cloneRange();
  };
  const store = () => onChange(area.current?.innerHTML ?? "");
  const insert = (token: string) => {
    const el = area.current;
    if (!el) return;
    const node = document.createTextNode(token);
    const range = caret.current && el.contains(caret.current.startContainer) ? caret.current : null;
    if (range) {
      range.deleteContents();
      range.insertNode(node);
      range.setStartAfter(node);
      range.collapse(true);
      caret.current = range;
    } else {
      el.appendChild(node);
    }
    store();
  };
  // Pasted text comes in plain: a paste never brings markup of its own.
  const paste = (e: React.ClipboardEvent) => {
    e.preventDefault();
    document.execCommand("insertText", false, e.clipboardData.getData("text/plain"));
  };

  return (
    <div className="rounded-md border">
      <div className="flex flex-wrap items-center gap-0.5 border-b p-1">
        {COMMANDS.map(([command, Icon]) => (
          <Button
            key={command}
            variant="ghost"
            size="icon"
            data-track={`print.editor.${command}`}
            title={t(`print.editor.${command}`)}
            aria-label={t(`print.editor.${command}`)}
            onMouseDown={(e) => e.preventDefault()}
            onClick={() => {
              document.execCommand(command);
              store();
            }}
          >
            <Icon className="size-4" aria-hidden />
          </Button>
        ))}
        <div className="mx-1 h-5 w-px bg-border" role="separator" />
        <VariableMenu set="hand" toolbar onInsert={insert} />
      </div>
      <div
        ref={area}
        role="textbox"
        aria-multiline="true"
        aria-label={t("print.tabText")}
        contentEditable
        suppressContentEditableWarning
        data-placeholder={t("print.textPlaceholder")}
        className="min-h-24 p-2 text-sm outline-none empty:before:text-muted-foreground empty:before:content-[attr(data-placeholder)]"
        onInput={store}
        onKeyUp={remember}
        onMouseUp={remember}
        onBlur={remember}
        onPaste={paste}
      />
    </div>
  );
}
