// The PDF generator and what every screen does with a document definition: its bytes,
// printing through a hidden frame, and the positions of marked elements. The generator
// and its fonts are loaded on first use only.
export type DocDefinition = Record<string, unknown>;
export type Content = unknown;

interface OutputDocument {
  getBuffer(): Promise<Uint8Array>;
}
export interface PdfGenerator {
  createPdf(doc: DocDefinition): OutputDocument;
}

let generator: Promise<PdfGenerator> | null = null;
let fontFiles: Record<string, string> | null = null;

async function loadBrowserGenerator(): Promise<PdfGenerator> {
  const [made, fonts] = await Promise.all([import("pdfmake/build/pdfmake"), import("pdfmake/build/vfs_fonts")]);
  const pdfMake = ((made as { default?: unknown }).default ?? made) as PdfGenerator & {
    addVirtualFileSystem(vfs: Record<string, string>): void;
  };
  const vfs = ((fonts as { default?: unknown }).default ?? fonts) as Record<string, string>;
  pdfMake.addVirtualFileSystem(vfs);
  fontFiles = vfs;
  return pdfMake;
}

export function loadPdfGenerator(): Promise<PdfGenerator> {
  generator ??= loadBrowserGenerator().catch((error: unknown) => {
    generator = null;
    throw error;
  });
  return generator;
}

// Tests run the generator's own Node build in place of the browser one.
export function usePdfGenerator(g: PdfGenerator, fonts: Record<string, string> | null = null): void {
  generator = Promise.resolve(g);
  fontFiles = fonts;
}

// The fonts as base64 texts by file name, once the generator is loaded (for measuring).
export function loadedFontFiles(): Record<string, string> | null {
  return fontFiles;
}

// The generator writes its layout notes into the definition it is given, so every render
// gets a copy of its own (functions, such as table line widths, are shared).
export function copyDefinition<T>(value: T): T {
  if (Array.isArray(value)) return value.map(copyDefinition) as T;
  if (value && typeof value === "object" && Object.getPrototypeOf(value) === Object.prototype) {
    const out: Record<string, unknown> = {};
    for (const [k, v] of Object.entries(value)) out[k] = copyDefinition(v);
    return out as T;
  }
  return value;
}

export async function pdfBytes(doc: DocDefinition): Promise<Uint8Array> {
  const g = await loadPdfGenerator();
  const buffer = await g.createPdf(copyDefinition(doc)).getBuffer();
  return new Uint8Array(buffer.buffer, buffer.byteOffset, buffer.byteLength);
}

// The system print dialog for the PDF: the document goes into an invisible frame at the
// page's bottom-right corner, whose window is printed shortly after it has loaded; the
// frame and its address go after a minute, long after the dialog has taken the document.
export async function printPdfInHiddenFrame(doc: DocDefinition): Promise<void> {
  const bytes = await pdfBytes(doc);
  const url = URL.createObjectURL(new Blob([bytes as BlobPart], { type: "application/pdf" }));
  const frame = document.createElement("iframe");
  frame.setAttribute("data-print-frame", "");
  Object.assign(frame.style, { position: "fixed", right: "0", bottom: "0", width: "0", height: "0", border: "0" });
  frame.addEventListener("load", () => {
    window.setTimeout(() => {
      try {
        frame.contentWindow?.focus();
        frame.contentWindow?.print();
      } catch {
        // a frame the window cannot print is left to the clean-up below
      }
    }, 300);
  });
  frame.src = url;
  document.body.appendChild(frame);
  window.setTimeout(() => {
    frame.remove();
    URL.revokeObjectURL(url);
  }, 60_000);
}

export interface MarkedPosition {
  page: number;
  top: number;
}

interface NodeInfo {
  id?: string;
  startPosition?: { pageNumber: number; top: number };
}

// Where each element with an id starts: the generator asks its page-break question of
// every element; the answer is always "no break", and the question tells the position.
export async function measurePdfPositions(doc: DocDefinition): Promise<Map<string, MarkedPosition>> {
  const positions = new Map<string, MarkedPosition>();
  const g = await loadPdfGenerator();
  await g
    .createPdf({
      ...copyDefinition(doc),
      // Only the layout is wanted. The generator lays out every page but draws only the
      // first (a limit of 0 would mean "no limit" to it, and drawing every page of a
      // long document costs as much again as laying it out).
      maxPagesNumber: 1,
      pageBreakBefore: (node: NodeInfo) => {
        if (node.id && node.startPosition && !positions.has(node.id)) {
          positions.set(node.id, { page: node.startPosition.pageNumber, top: node.startPosition.top });
        }
        return false;
      },
    })
    .getBuffer();
  return positions;
}

// Thin table lines, shared by every PDF table.
export const thinGridLayout = {
  hLineWidth: () => 0.5,
  vLineWidth: () => 0.5,
};
