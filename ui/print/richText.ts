// The template's formatted text: kept to a few tags and styles whenever it is stored or
// read back (pasted HTML may carry scripts, event handlers or foreign styles), and turned
// into the generator's paragraphs of text runs.
import DOMPurify from "dompurify";

const TAGS = ["div", "p", "br", "b", "strong", "i", "em", "u", "span"];
const ALIGNMENTS = ["left", "center", "right", "justify"] as const;
type Alignment = (typeof ALIGNMENTS)[number];

// The style properties the editor itself writes, with the values it may write.
const STYLE_RULES: Record<string, RegExp> = {
  "text-align": /^(left|center|right|justify)$/,
  "font-weight": /^(normal|bold|bolder|[1-9]00)$/,
  "font-style": /^(normal|italic)$/,
  "text-decoration": /^(none|underline)$/,
  "text-decoration-line": /^(none|underline)$/,
};

function keptStyle(style: CSSStyleDeclaration): string {
  const kept: string[] = [];
  for (const [prop, allowed] of Object.entries(STYLE_RULES)) {
    const value = style.getPropertyValue(prop).trim().toLowerCase();
    if (value && allowed.test(value)) kept.push(`${prop}:${value}`);
  }
  return kept.join(";");
}

let hooked = false;
function purifier() {
  if (!hooked) {
    DOMPurify.addHook("afterSanitizeAttributes", (node) => {
      if (!(node instanceof Element) || !node.hasAttribute("style")) return;
      const style = keptStyle((node as HTMLElement).style);
      if (style) node.setAttribute("style", style);
      else node.removeAttribute("style");
    });
    hooked = true;
  }
  return DOMPurify;
}

export function sanitizeRichText(html: unknown): string {
  if (typeof html !== "string" || html === "") return "";
  return purifier().sanitize(html, { ALLOWED_TAGS: TAGS, ALLOWED_ATTR: ["style"], KEEP_CONTENT: true }) as string;
}

export interface TextRun {
  text: string;
  bold: boolean;
  decoration?: "underline";
  italics: boolean;
}

export interface Paragraph {
  text: TextRun[];
  alignment: Alignment;
}

interface Flags {
  bold: boolean;
  underline: boolean;
  italics: boolean;
  alignment: Alignment;
}

const BLOCKS = new Set(["DIV", "P", "H1", "H2", "H3", "H4", "LI", "BLOCKQUOTE"]);

function isBold(el: HTMLElement, inherited: boolean): boolean {
  if (el.tagName === "B" || el.tagName === "STRONG") return true;
  const w = el.style.fontWeight;
  if (w === "bold" || w === "bolder" || (Number(w) >= 600 && Number.isFinite(Number(w)))) return true;
  return inherited;
}

function flagsOf(el: HTMLElement, up: Flags): Flags {
  const decoration = `${el.style.textDecoration} ${el.style.getPropertyValue("text-decoration-line")}`;
  const align = el.style.textAlign as Alignment;
  return {
    bold: isBold(el, up.bold),
    underline: el.tagName === "U" || decoration.includes("underline") || up.underline,
    italics: el.tagName === "I" || el.tagName === "EM" || el.style.fontStyle === "italic" || up.italics,
    alignment: ALIGNMENTS.includes(align) ? align : up.alignment,
  };
}

// Paragraphs of the stored text, each run passed through `text` (the variable replacement).
// Every sheet of a document has the same text, so the last one parsed is kept.
let parsed: { html: string; paragraphs: Paragraph[] } | null = null;
export function htmlToParagraphs(html: string, text: (s: string) => string = (s) => s): Paragraph[] {
  if (parsed?.html !== html) parsed = { html, paragraphs: parseParagraphs(html) };
  return parsed.paragraphs.map((p) => ({ ...p, text: p.text.map((r) => ({ ...r, text: r.text === "\n" ? r.text : text(r.text) })) }));
}

function parseParagraphs(html: string): Paragraph[] {
  const doc = new DOMParser().parseFromString(`<body>${sanitizeRichText(html)}</body>`, "text/html");
  const paragraphs: Paragraph[] = [];
  let open: Paragraph | null = null;
  const run = (r: TextRun, alignment: Alignment) => {
    if (!open) {
      open = { text: [], alignment };
      paragraphs.push(open);
    }
    open.text.push(r);
  };
  const walk = (node: Node, f: Flags) => {
    if (node.nodeType === Node.TEXT_NODE) {
      const s = node.textContent ?? "";
      if (s === "") return;
      run({ text: s, bold: f.bold, italics: f.italics, ...(f.underline ? { decoration: "underline" } : {}) }, f.alignment);
      return;
    }
    if (!(node instanceof HTMLElement)) return;
    if (node.tagName === "BR") {
      run({ text: "\n", bold: f.bold, italics: f.italics }, f.alignment);
      return;
    }
    const inner = flagsOf(node, f);
    if (BLOCKS.has(node.tagName)) {
      open = { text: [], alignment: inner.alignment };
      paragraphs.push(open);
    }
    for (const child of [...node.childNodes]) walk(child, inner);
  };
  const start: Flags = { bold: false, underline: false, italics: false, alignment: "left" };
  for (const child of [...doc.body.childNodes]) walk(child, start);
  return paragraphs.filter((p) => p.text.length > 0);
}
