import { describe, expect, it } from "vitest";
import type { Lesson } from "@/lib/api/lessons";
import { computeReadiness, shortList, type ReadinessInput } from "@/lib/readiness";

// Texts as their key and values, so that a test reads which text a step chose.
const t = (key: string, values?: Record<string, unknown>) => `${key.replace("pages.lessonPlanning.ready.", "")}${values ? JSON.stringify(values) : ""}`;

let nextId = 1;
function lesson(classId: number, hours: number, teachers: number[] = [1], group?: { id: number; division: number }): Lesson {
  return {
    id: nextId++,
    class_id: classId,
    class_name: `C${classId}`,
    subject_id: 1,
    subject_name: "S",
    subject_code: "S",
    group_id: group?.id ?? null,
    group_name: group ? `G${group.id}` : null,
    division_id: group?.division ?? null,
    division_name: group ? `D${group.division}` : null,
    weekly_hours: hours,
    pattern: [hours],
    overridden: false,
    teachers: teachers.map((id) => ({ id, name: `T${id}`, code: `T${id}` })),
    classrooms: [],
    lesson_group_id: null,
    co_class_names: [],
    parallel_link_id: null,
  };
}

const week = (n: number) => Array.from({ length: n }, (_, i) => Math.floor(i / 8) * 100 + (i % 8));
function school(over: Partial<ReadinessInput>): ReadinessInput {
  return {
    schoolHours: week(40),
    classes: [{ id: 1, name: "C1", hours: week(30) }],
    teachers: [{ id: 1, name: "T1" }],
    subjects: [{}],
    classrooms: [],
    lessons: [lesson(1, 30)],
    schedules: [],
    ...over,
  };
}
const step = (input: ReadinessInput, id: string) => computeReadiness(input, t).steps.find((s) => s.id === id);

describe("readiness", () => {
  it.each<[string, Partial<ReadinessInput>, string, string | undefined, string]>([
    ["a full week is ok", {}, "over", "ok", "overOk"],
    ["no school hours warn, and then no resource limit applies", { schoolHours: [] }, "resources", "ok", "resourcesOk"],
    ["a teacher with 41 hours in a week of 40 blocks", { lessons: [lesson(1, 30, [1]), lesson(1, 11, [1])], classes: [{ id: 1, name: "C1", hours: week(41) }] }, "resources", "block", "resourcesTeacher"],
    ["a lesson without a teacher warns", { lessons: [lesson(1, 30, [])] }, "teachers", "warn", "teachersMissing"],
    ["a class with capacity 0 and lessons is over-filled", { classes: [{ id: 1, name: "C1", hours: [] }] }, "over", "block", "overOne"],
  ])("%s", (_name, over, id, kind, title) => {
    const s = step(school(over), id);
    expect(s?.kind).toBe(kind);
    expect(s?.title.startsWith(title)).toBe(true);
  });

  it("names the teacher who teaches both groups of an over-filled class, and does not report that case again", () => {
    const a = { id: 10, division: 7 };
    const b = { id: 11, division: 7 };
    const input = school({ lessons: [lesson(1, 24, [2]), lesson(1, 4, [1], a), lesson(1, 4, [1], b)] });
    const over = step(input, "over");
    expect(over?.title).toBe('overOne{"name":"C1","used":32,"cap":30}');
    expect(over?.detail).toBe('overCulpritTeacher{"name":"T1"}');
    expect(step(input, "sharedTeacher")).toBeUndefined();
  });

  it("a class with capacity 0 and no lessons is only listed among the empty classes", () => {
    const input = school({ classes: [{ id: 1, name: "C1", hours: week(30) }, { id: 2, name: "C2", hours: [] }] });
    expect(step(input, "lessons")?.title).toBe('lessonsEmptyClasses{"count":1}');
    expect(step(input, "over")?.kind).toBe("ok");
  });

  it("four under-filled classes list three and count the rest", () => {
    expect(shortList(["a", "b", "c", "d"])).toBe("a · b · c +1");
    const classes = [1, 2, 3, 4].map((id) => ({ id, name: `C${id}`, hours: week(30) }));
    const input = school({ classes, lessons: [1, 2, 3, 4].map((c) => lesson(c, 29)) });
    const under = computeReadiness(input, t);
    expect(under.steps.find((s) => s.id === "under")?.detail).toBe(
      'C1 pages.lessonPlanning.hoursShort{"count":1} · C2 pages.lessonPlanning.hoursShort{"count":1} · C3 pages.lessonPlanning.hoursShort{"count":1} +1',
    );
    expect(under.underClassIds).toEqual([1, 2, 3, 4]);
  });

  it("reports unequal groups of a division", () => {
    const input = school({ lessons: [lesson(1, 26), lesson(1, 4, [2], { id: 10, division: 7 }), lesson(1, 2, [3], { id: 11, division: 7 })] });
    const s = step(input, "groupBalance");
    expect(s?.kind).toBe("warn");
    expect(s?.detail).toContain('"gap":2');
  });
});
