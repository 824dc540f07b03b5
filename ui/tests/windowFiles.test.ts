// What the interface does with the desktop window's own commands for files, links and
// printing: the save dialog gets a title in the interface's language and the notice names
// the saved file, a link no program opened says so, and every print goes to the window's
// native print as the PDF's bytes, and its preview is drawn by the page.
import i18next from "i18next";
import { afterEach, beforeEach, describe, expect, it, vi } from "vitest";

vi.mock("sonner", () => ({ toast: { error: vi.fn(), success: vi.fn() } }));

import { toast } from "sonner";
import { initTexts, type Language } from "@/lib/i18n";
import { PDF_FILTER, saveFileAs } from "@/lib/files";
import { openUrl } from "@/lib/native/opener";
import { usePdfGenerator } from "@/print/pdf";
import { canShowPdfFrame, printPdf } from "@/print/pdfPages";

const posted: { cmd: string; args: Record<string, unknown> }[] = [];
const fetchMock = vi.fn();
let answers: Record<string, unknown> = {};

beforeEach(() => {
  posted.length = 0;
  answers = {};
  window.webkit = {
    messageHandlers: {
      ipc: {
        postMessage: async (message: unknown) => {
          const m = message as { cmd: string; args: Record<string, unknown> };
          posted.push(m);
          return answers[m.cmd] ?? { ok: null };
        },
      },
    },
  };
  vi.stubGlobal("fetch", fetchMock);
  fetchMock.mockReset();
  fetchMock.mockResolvedValue(new Response('{"ok":null}', { status: 200 }));
  vi.mocked(toast.error).mockClear();
  vi.mocked(toast.success).mockClear();
});
afterEach(() => {
  vi.unstubAllGlobals();
  delete window.webkit;
});

describe.each<[Language, string, string, string]>([
  ["tr", "Farklı kaydet", "Kaydedildi: /home/ayse/Belgeler/plan.pdf", "Adres açılamadı: https://example.org/x"],
  ["en", "Save as", "Saved to /home/ayse/Belgeler/plan.pdf", "The address could not be opened: https://example.org/x"],
])("in %s", (language, title, saved, failed) => {
  beforeEach(() => {
    initTexts(i18next, language);
  });

  it("titles the save dialog and names the file saved", async () => {
    answers["plugin:dialog|save"] = { ok: "/home/ayse/Belgeler/plan.pdf" };
    await expect(saveFileAs("plan.pdf", new Uint8Array([1]), PDF_FILTER)).resolves.toBe(true);
    expect(posted[0]).toEqual({
      cmd: "plugin:dialog|save",
      args: { options: { defaultPath: "plan.pdf", filters: [PDF_FILTER], title } },
    });
    expect(toast.success).toHaveBeenCalledWith(saved);
  });

  it("says nothing when the dialog is cancelled", async () => {
    answers["plugin:dialog|save"] = { ok: null };
    await expect(saveFileAs("plan.pdf", new Uint8Array([1]), PDF_FILTER)).resolves.toBe(false);
    expect(fetchMock).not.toHaveBeenCalled();
    expect(toast.success).not.toHaveBeenCalled();
  });

  it("tells when no program opened a link", async () => {
    answers["plugin:opener|open_url"] = { err: "cannot open `https://example.org/x`" };
    await openUrl("https://example.org/x");
    expect(toast.error).toHaveBeenCalledWith(failed);
    vi.mocked(toast.error).mockClear();
    answers["plugin:opener|open_url"] = { ok: null };
    await openUrl("https://example.org/x");
    expect(toast.error).not.toHaveBeenCalled();
  });
});

describe("printing in the window", () => {
  it("previews drawn pages: the engine's viewer in a frame shows none", () => {
    expect(canShowPdfFrame()).toBe(false);
    delete window.webkit;
    expect(canShowPdfFrame()).toBe(true);
  });

  it("hands the PDF's bytes to the window's print, and shows its failure to the caller", async () => {
    const bytes = new Uint8Array([37, 80, 68, 70, 45]);
    usePdfGenerator({ createPdf: () => ({ getBuffer: async () => bytes }) });
    await printPdf({ content: [] });
    expect(fetchMock).toHaveBeenCalledTimes(1);
    const [url, init] = fetchMock.mock.calls[0];
    expect(url).toBe(`/__ipc/${encodeURIComponent("plugin:window|print_pdf")}`);
    expect([...new Uint8Array(init.body)]).toEqual([...bytes]);
    expect(document.querySelector("[data-print-pages], iframe[data-print-frame]")).toBeNull();

    fetchMock.mockResolvedValue(new Response('{"err":"cannot print: no printer"}', { status: 200 }));
    await expect(printPdf({ content: [] })).rejects.toBe("cannot print: no printer");
  });
});
