// Widths of texts in the generator's two fonts, per point of font size. The fonts are put
// into the page once and measured on a canvas; without a canvas or the fonts a width is
// estimated from the number of characters.
import { loadedFontFiles, loadPdfGenerator } from "./pdf";

export type WidthOf = (text: string, bold: boolean) => number;

export const estimatedWidth: WidthOf = (text, bold) => text.length * (bold ? 0.66 : 0.62);

function bytesOf(b64: string): ArrayBuffer {
  const raw = atob(b64);
  const out = new Uint8Array(raw.length);
  for (let i = 0; i < raw.length; i += 1) out[i] = raw.charCodeAt(i);
  return out.buffer;
}

let loading: Promise<WidthOf> | null = null;

async function fontMeasurer(): Promise<WidthOf> {
  await loadPdfGenerator();
  const files = loadedFontFiles();
  if (!files || typeof document === "undefined" || typeof FontFace === "undefined") return estimatedWidth;
  const regular = files["Roboto-Regular.ttf"];
  const medium = files["Roboto-Medium.ttf"];
  if (!regular || !medium) return estimatedWidth;
  const faces = [new FontFace("OrvantaPdfRegular", bytesOf(regular)), new FontFace("OrvantaPdfMedium", bytesOf(medium))];
  await Promise.all(faces.map((f) => f.load()));
  for (const f of faces) document.fonts.add(f);
  const ctx = document.createElement("canvas").getContext("2d");
  if (!ctx) return estimatedWidth;
  const cache = new Map<string, number>();
  return (text, bold) => {
    const key = `${bold ? 1 : 0}${text}`;
    let w = cache.get(key);
    if (w === undefined) {
      ctx.font = `100px ${bold ? "OrvantaPdfMedium" : "OrvantaPdfRegular"}`;
      w = ctx.measureText(text).width / 100;
      cache.set(key, w);
    }
    return w;
  };
}

export function loadTextWidth(): Promise<WidthOf> {
  loading ??= fontMeasurer().catch(() => estimatedWidth);
  return loading;
}
