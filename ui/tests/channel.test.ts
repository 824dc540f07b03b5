import { describe, expect, it } from "vitest";
import { Channel, deliverToChannel, openChannelCount } from "@/lib/channel";

describe("progress channel", () => {
  it("hands messages on in number order and lets go after the last", () => {
    const got: unknown[] = [];
    const ch = new Channel<string>((m) => got.push(m));
    const before = openChannelCount();
    deliverToChannel(ch.id, { index: 2, message: "c" });
    deliverToChannel(ch.id, { index: 0, message: "a" });
    expect(got).toEqual(["a"]);
    deliverToChannel(ch.id, { index: 3, end: true });
    expect(got).toEqual(["a"]);
    deliverToChannel(ch.id, { index: 1, message: "b" });
    expect(got).toEqual(["a", "b", "c"]);
    expect(ch.closed).toBe(true);
    expect(openChannelCount()).toBe(before - 1);
    deliverToChannel(ch.id, { index: 4, message: "late" });
    expect(got).toEqual(["a", "b", "c"]);
  });

  it("ignores a message it has already passed on", () => {
    const got: unknown[] = [];
    const ch = new Channel((m) => got.push(m));
    ch.receive({ index: 0, message: 1 });
    ch.receive({ index: 0, message: 1 });
    ch.receive({ index: 1, message: 2 });
    expect(got).toEqual([1, 2]);
  });

  it("is sent to the native side as its id", () => {
    const ch = new Channel();
    expect(JSON.stringify({ onProgress: ch })).toBe(`{"onProgress":"__CHANNEL__:${ch.id}"}`);
    ch.close();
  });
});
