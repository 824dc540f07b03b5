import { describe, expect, it } from "vitest";
import { computeClassLoad, findSharedTeachers, resourceWeeklyHours, simpleLoad, type LoadItem } from "@/lib/classLoad";

// One division (7) with groups A (1) and B (2); a second division (8) with group C (3).
const DIVISIONS = new Map([
  [1, 7],
  [2, 7],
  [3, 8],
  [4, 8],
]);

const item = (id: number, group: number | null, hours: number, teachers: number[] = [], classrooms: number[] = [], session: number | null = null): LoadItem => ({
  id,
  group_id: group,
  hours,
  teachers,
  classrooms,
  session,
});

describe("class load", () => {
  it.each<[string, LoadItem[], number, { teacherId?: number; classroomId?: number; hours: number; lessonIds: number[] } | null]>([
    ["whole-class lessons add up", [item(1, null, 5), item(2, null, 3)], 8, null],
    ["a group outside the map counts as whole-class", [item(1, 99, 4)], 4, null],
    ["two groups of one division share their hours", [item(1, 1, 4, [10]), item(2, 2, 4, [11])], 4, null],
    ["unequal groups take the heaviest", [item(1, 1, 4, [10]), item(2, 2, 2, [11])], 4, null],
    ["one teacher in both groups cannot overlap: the footprint is their sum and the teacher is the culprit",
      [item(1, 1, 4, [10]), item(2, 2, 4, [10])], 8, { teacherId: 10, hours: 8, lessonIds: [1, 2] }],
    ["one classroom in both groups inflates the same way",
      [item(1, 1, 3, [], [5]), item(2, 2, 3, [], [5])], 6, { classroomId: 5, hours: 6, lessonIds: [1, 2] }],
    ["teacher 5 and classroom 5 are different resources",
      [item(1, 1, 3, [5]), item(2, 2, 3, [], [5])], 3, null],
    ["two lessons of one co-taught session count once for their shared teacher",
      [item(1, 1, 2, [10], [], 40), item(2, 2, 2, [10], [], 40)], 2, null],
    ["different divisions add their footprints to the whole-class hours",
      [item(1, null, 10), item(2, 1, 4), item(3, 2, 2), item(4, 3, 3)], 17, null],
    ["the class culprit is the one with the largest excess",
      [item(1, 1, 1, [10]), item(2, 2, 1, [10]), item(3, 3, 2, [11]), item(4, 4, 2, [11])], 6,
      { teacherId: 11, hours: 4, lessonIds: [3, 4] }],
  ])("%s", (_name, items, total, culprit) => {
    const load = computeClassLoad(items, DIVISIONS);
    expect(load.total).toBe(total);
    expect(load.culprit).toEqual(culprit);
  });

  it("describes each division with its groups", () => {
    const load = computeClassLoad([item(1, 1, 4, [10]), item(2, 2, 3, [10]), item(3, null, 5)], DIVISIONS);
    expect(load.divisions).toEqual([
      {
        divisionId: 7,
        footprint: 7,
        heaviest: 4,
        sum: 7,
        culprit: { teacherId: 10, hours: 7, lessonIds: [1, 2] },
        groups: [
          { groupId: 1, hours: 4 },
          { groupId: 2, hours: 3 },
        ],
      },
    ]);
  });

  it("on a tie the first culprit found stays", () => {
    const load = computeClassLoad([item(1, 1, 2, [10, 11]), item(2, 2, 2, [10, 11])], DIVISIONS);
    expect(load.culprit?.teacherId).toBe(10);
  });

  it("the simple load ignores shared resources", () => {
    expect(simpleLoad([item(1, 1, 4, [10]), item(2, 2, 4, [10]), item(3, null, 2)], DIVISIONS)).toBe(6);
  });
});

describe("shared teachers", () => {
  it.each<[string, LoadItem[], { teacherId: number; divisionId: number; groupIds: number[]; lessonIds: number[] }[]]>([
    ["a teacher in two groups of a division", [item(1, 1, 2, [10]), item(2, 2, 2, [10])], [{ teacherId: 10, divisionId: 7, groupIds: [1, 2], lessonIds: [1, 2] }]],
    ["two lessons of one group are no case", [item(1, 1, 2, [10]), item(2, 1, 2, [10])], []],
    ["groups of different divisions are no case", [item(1, 1, 2, [10]), item(2, 3, 2, [10])], []],
    ["whole-class lessons are no case", [item(1, null, 2, [10]), item(2, 1, 2, [10])], []],
  ])("%s", (_name, items, cases) => {
    expect(findSharedTeachers(items, DIVISIONS)).toEqual(cases);
  });
});

describe("resource hours", () => {
  it("counts each co-taught session once per teacher and classroom", () => {
    const hours = resourceWeeklyHours([
      item(1, null, 2, [10], [5], 40),
      item(2, null, 2, [10], [5], 40),
      item(3, null, 3, [10, 11], []),
    ]);
    expect(Object.fromEntries(hours.teachers)).toEqual({ 10: 5, 11: 3 });
    expect(Object.fromEntries(hours.classrooms)).toEqual({ 5: 2 });
  });
});
