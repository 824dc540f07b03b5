import { describe, expect, it } from "vitest";
import type { BlockedHourRow } from "@/lib/api/scheduleRules";
import { boundaries, buildMaps, flexibility, ownAndInherited, paintable } from "@/screens/schedules/rules/blockedHours";
import { minOverMax, parseRuleNumber } from "@/screens/schedules/rules/fields";
import { LatestWriter } from "@/screens/schedules/rules/latestWriter";

const row = (hour: number, kind: number, o: Partial<BlockedHourRow> = {}): BlockedHourRow => ({
  class_id: null,
  subject_id: null,
  teacher_id: null,
  group_id: null,
  hour,
  kind,
  ...o,
});

describe("blocked hours by scope", () => {
  const rows = [
    row(0, 0),
    row(1, 1),
    row(2, 0, { teacher_id: 5, class_id: 1 }), // a teacher's row, whatever else it names
    row(3, 0, { class_id: 1 }),
    row(4, 1, { subject_id: 7 }),
    row(5, 0, { class_id: 1, subject_id: 7 }),
    row(6, 0, { class_id: 1, subject_id: 7, group_id: 3 }),
  ];
  const maps = buildMaps(rows);

  it("sorts each row into the map of its scope", () => {
    expect(maps.all.global).toEqual([0, 1]);
    expect([...maps.all.byTeacher]).toEqual([[5, [2]]]);
    expect([...maps.all.byClass]).toEqual([[1, [3]]]);
    expect([...maps.all.bySubject]).toEqual([[7, [4]]]);
    expect([...maps.all.byClassSubject.keys()]).toEqual(["1:7:", "1:7:3"]);
  });

  it("gives a group exception everything above it as inherited", () => {
    expect(ownAndInherited({ kind: "class_subject", classId: 1, subjectId: 7, groupId: 3 }, maps.all)).toEqual({ own: [6], inherited: [0, 1, 3, 4, 5] });
  });

  it("does not let a teacher's soft painting reach an hour the school blocks hard", () => {
    const teacher = { kind: "teacher" as const, id: 5 };
    const h = {
      ownHard: ownAndInherited(teacher, maps.hard).own,
      ownSoft: ownAndInherited(teacher, maps.soft).own,
      inheritedHard: ownAndInherited(teacher, maps.hard).inherited,
      inheritedSoft: ownAndInherited(teacher, maps.soft).inherited,
    };
    expect(paintable("soft", [0, 1, 2, 3], h)).toEqual([3]);
    expect(paintable("hard", [0, 1, 2, 3], h)).toEqual([1, 2, 3]);
  });

  it("follows the painting in the flexibility line", () => {
    const own = Array.from({ length: 10 }, (_, i) => 100 + i);
    const r = { id: 5, load: 30, available: 30, fixed_hours: Array.from({ length: 20 }, (_, i) => i), own_hours: own };
    expect(flexibility(r, [])).toEqual({ load: 30, available: 30, slack: 0 });
    expect(flexibility(r, [100])).toEqual({ load: 30, available: 29, slack: -1 });
    // An hour that is not one of the entity's own does not count against it.
    expect(flexibility(r, [0]).slack).toBe(0);
  });

  it("offers a no-split boundary only between two available periods of one day", () => {
    expect(boundaries([0, 1, 2, 4, 100, 102])).toEqual([0, 1]);
  });
});

describe("rule fields", () => {
  it.each([
    ["", null],
    ["  ", null],
    [" 4 ", 4],
    ["11", 11],
    ["x", undefined],
  ])("reads %j as %j", (text, value) => {
    expect(parseRuleNumber(text)).toBe(value);
  });

  it.each([
    [5, 4, { min: 5, max: 4 }],
    [1, 0, null],
    [3, 4, null],
    [5, null, null],
  ])("daily minimum %s with maximum %s", (min, max, warning) => {
    expect(minOverMax(min, max)).toEqual(warning);
  });
});

describe("the writes of one painter", () => {
  it("sends one at a time and only the newest of those that waited", async () => {
    const sent: number[] = [];
    const gates: (() => void)[] = [];
    const writer = new LatestWriter<number>(
      (v) => {
        sent.push(v);
        return new Promise<void>((r) => gates.push(r));
      },
      () => undefined,
    );
    writer.write(1);
    writer.write(2);
    writer.write(3);
    expect(sent).toEqual([1]);
    gates.shift()!();
    await new Promise((r) => setTimeout(r, 0));
    expect(sent).toEqual([1, 3]);
    gates.shift()!();
    await new Promise((r) => setTimeout(r, 0));
    expect(writer.busy).toBe(false);
  });
});

describe("the engine's age for soft blocked hours", () => {
  it.each([
    ["1.0.7", true],
    ["0.9.12", true],
    ["v1.0.8", false],
    ["1.1.0", false],
    ["2.0.0-beta", false],
    [null, false],
    ["unknown", false],
  ])("%s", async (version, old) => {
    const { olderThanSoftHours } = await import("@/screens/schedules/rules/engineAge");
    expect(olderThanSoftHours(version)).toBe(old);
  });
});
