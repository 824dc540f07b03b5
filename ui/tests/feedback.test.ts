import { describe, expect, it } from "vitest";
import { pngAddress } from "@/lib/api/feedback";
import { targetSize } from "@/screens/feedback/capture";
import { relativeTime } from "@/lib/dateText";

describe("feedback panel rules", () => {
  it("shows an attachment only when its bytes are a PNG", () => {
    expect(pngAddress("iVBORw0KGgoAAAANSUhEUg==")).toBe("data:image/png;base64,iVBORw0KGgoAAAANSUhEUg==");
    // SVG, HTML and GIF bytes are never shown, whatever the server calls them.
    for (const other of [btoa("<svg onload=alert(1)>"), btoa("<html>"), btoa("GIF89a"), ""]) expect(pngAddress(other)).toBeNull();
  });

  it.each([
    [3000, 1000, 1600, 533],
    [1000, 3000, 533, 1600],
    [800, 600, 800, 600],
    [16, 16, 16, 16],
    [4000, 1, 1600, 1],
  ])("a region of %i x %i device pixels is stored at %i x %i", (w, h, tw, th) =>
    expect(targetSize(w, h)).toEqual({ width: tw, height: th }),
  );

  it("words the time of a row relative to now", () => {
    const now = Date.parse("2026-05-10T12:00:00Z");
    expect(relativeTime("nonsense", "en", now)).toBe("");
    expect(relativeTime("2026-05-10T11:59:30Z", "en", now)).toBe("this minute");
    expect(relativeTime("2026-05-10T11:15:00Z", "en", now)).toBe("45 minutes ago");
    expect(relativeTime("2026-05-10T07:00:00Z", "en", now)).toBe("5 hours ago");
    expect(relativeTime("2026-05-08T12:00:00Z", "en", now)).toBe("2 days ago");
    expect(relativeTime("2026-04-01T12:00:00Z", "en", now)).toBe("Apr 1, 2026");
  });
});
