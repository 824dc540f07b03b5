// A region of the window as a PNG: the document drawn into a canvas (the panel and the
// capture layer left out), the region cut from it, scaled to at most 1,600 pixels on its
// longer side and, while it is larger than 1,500,000 bytes, drawn smaller.
import { toCanvas } from "html-to-image";
import type { FeedbackShot } from "@/app/shellUi";

export const MIN_REGION = 16;
export const MAX_SIDE = 1600;
export const MAX_PNG_BYTES = 1_500_000;
const SHRINK_STEPS = 6;

export interface Region {
  x: number;
  y: number;
  width: number;
  height: number;
}

// The size the region is stored at, given its size in device pixels.
export function targetSize(width: number, height: number): { width: number; height: number } {
  const f = Math.min(1, MAX_SIDE / Math.max(width, height));
  return { width: Math.max(1, Math.round(width * f)), height: Math.max(1, Math.round(height * f)) };
}

function encode(canvas: HTMLCanvasElement): Promise<Blob> {
  return new Promise((resolve, reject) =>
    canvas.toBlob((blob) => (blob && blob.size > 0 ? resolve(blob) : reject(new Error("toBlob boş döndü"))), "image/png"),
  );
}

function draw(source: HTMLCanvasElement, from: Region, width: number, height: number): HTMLCanvasElement {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const ctx = canvas.getContext("2d");
  if (!ctx) throw new Error("canvas 2d context yok");
  ctx.imageSmoothingEnabled = true;
  ctx.imageSmoothingQuality = "high";
  ctx.drawImage(source, from.x, from.y, from.width, from.height, 0, 0, width, height);
  return canvas;
}

export function readBase64(blob: Blob): Promise<string> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => {
      const text = typeof reader.result === "string" ? reader.result : "";
      const comma = text.indexOf(",");
      if (comma < 0) reject(new Error("blob okunamadı"));
      else resolve(text.slice(comma + 1));
    };
    reader.onerror = () => reject(new Error("blob okunamadı"));
    reader.readAsDataURL(blob);
  });
}

export async function captureRegion(region: Region): Promise<FeedbackShot> {
  const scale = Math.min(2, window.devicePixelRatio || 1);
  const page = await toCanvas(document.documentElement, {
    width: window.innerWidth,
    height: window.innerHeight,
    pixelRatio: scale,
    backgroundColor: getComputedStyle(document.body).backgroundColor,
    filter: (node) => !(node instanceof Element && node.hasAttribute("data-feedback-ui")),
  });
  const from = {
    x: Math.round(region.x * scale),
    y: Math.round(region.y * scale),
    width: Math.round(region.width * scale),
    height: Math.round(region.height * scale),
  };
  let { width, height } = targetSize(from.width, from.height);
  let blob = await encode(draw(page, from, width, height));
  for (let step = 0; blob.size > MAX_PNG_BYTES && step < SHRINK_STEPS; step++) {
    width = Math.max(1, Math.round(width * 0.8));
    height = Math.max(1, Math.round(height * 0.8));
    blob = await encode(draw(page, from, width, height));
  }
  if (blob.size > MAX_PNG_BYTES) throw new Error("ekran görüntüsü boyut tavanına indirilemedi");
  return { id: crypto.randomUUID(), url: URL.createObjectURL(blob), blob, width, height };
}
