// The preview of the current document: in an embedded PDF frame where the window shows
// one, else drawn page by page at the container's width.
import { useEffect, useRef } from "react";
import { useTranslation } from "react-i18next";
import { dataUrlBytes } from "@/print/pdf";
import { renderPdfPages } from "@/print/pdfPages";

export function PdfPreview({ url, drawn }: { url: string; drawn: boolean }) {
  const { t } = useTranslation();
  if (!drawn) return <iframe title={t("pages.print.pdfPreview")} src={url} className="h-full min-h-[60vh] w-full rounded-md border bg-white" />;
  return <DrawnPages url={url} />;
}

function DrawnPages({ url }: { url: string }) {
  const box = useRef<HTMLDivElement>(null);
  useEffect(() => {
    let live = true;
    const el = box.current;
    if (!el) return;
    renderPdfPages(dataUrlBytes(url), el.clientWidth - 16).then(
      (canvases) => {
        // The pages replace the previous ones only once all are drawn.
        if (!live) return;
        el.replaceChildren(...canvases.map((c) => Object.assign(c, { className: "mb-2 rounded border bg-white shadow-sm" })));
      },
      () => {},
    );
    return () => {
      live = false;
    };
  }, [url]);
  return <div ref={box} data-testid="pdf-pages" className="w-full" />;
}
