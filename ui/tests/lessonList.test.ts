import { describe, expect, it } from "vitest";
import type { Lesson } from "@/lib/api/lessons";
import { filterLessons, nameList, sortLessons, type LessonFilters } from "@/screens/lessons/lessonModel";

function lesson(id: number, o: Partial<Lesson>): Lesson {
  return {
    id,
    class_id: 1,
    class_name: "9-A",
    subject_id: 1,
    subject_name: "Türkçe",
    subject_code: "TÜR",
    group_id: null,
    group_name: null,
    division_id: null,
    division_name: null,
    weekly_hours: 2,
    pattern: [2],
    overridden: false,
    teachers: [],
    classrooms: [],
    lesson_group_id: null,
    co_class_names: [],
    parallel_link_id: null,
    ...o,
  };
}

const LESSONS = [
  lesson(1, { subject_id: 2, subject_name: "Matematik", subject_code: "MAT" }),
  lesson(2, { teachers: [{ id: 5, name: "Ayşe MATLI", code: "AM" }] }),
  lesson(3, { class_id: 2, class_name: "10-A", group_id: 7, group_name: "İngilizce 2", classrooms: [{ id: 9, name: "Lab", code: "L1" }] }),
  lesson(4, { class_id: 2, class_name: "10-A", teachers: [{ id: 6, name: "Irmak", code: "IR" }], classrooms: [{ id: 9, name: "Lab", code: "L1" }] }),
];
const ALL: LessonFilters = { classId: null, teacherId: null, classroomId: null, focus: "all", search: "" };
const READY = { steps: [], done: 0, total: 0, warnings: 0, blockers: 0, underClassIds: [2], overClassIds: [1], sharedLessonIds: [3], overloadedLessonIds: [] };

describe("the lesson list's filters", () => {
  it.each<[string, Partial<LessonFilters>, number[]]>([
    ["search finds a subject code and a teacher's name regardless of case", { search: " mat " }, [1, 2]],
    ["search with Turkish lower case: İ matches i", { search: "ingilizce" }, [3]],
    ["search in classroom codes", { search: "l1" }, [3, 4]],
    ["class filter", { classId: 2 }, [3, 4]],
    ["teacher filter", { teacherId: 6 }, [4]],
    ["classroom filter", { classroomId: 9 }, [3, 4]],
    ["lessons without teachers", { focus: "noTeacher" }, [1, 3]],
    ["lessons without rooms", { focus: "noRoom" }, [1, 2]],
    ["group lessons", { focus: "grouped" }, [3]],
    ["under-filled classes", { focus: "underfull" }, [3, 4]],
    ["over-filled classes", { focus: "overfull" }, [1, 2]],
    ["shared-teacher lessons", { focus: "sharedTeacher" }, [3]],
  ])("%s", (_name, f, ids) => {
    expect(filterLessons(LESSONS, { ...ALL, ...f }, READY).map((l) => l.id)).toEqual(ids);
  });
});

describe("the lesson list's order", () => {
  it("goes by the stored class and subject order, unknown last, whole class before groups by name", () => {
    const rows = [
      lesson(1, { class_id: 9, subject_id: 1 }),
      lesson(2, { class_id: 2, subject_id: 1, group_id: 5, group_name: "B 10" }),
      lesson(3, { class_id: 2, subject_id: 1, group_id: 4, group_name: "B 9" }),
      lesson(4, { class_id: 2, subject_id: 1 }),
      lesson(5, { class_id: 2, subject_id: 3 }),
      lesson(6, { class_id: 1, subject_id: 1 }),
    ];
    expect(sortLessons(rows, [2, 1], [3, 1]).map((l) => l.id)).toEqual([5, 4, 3, 2, 6, 1]);
  });

  it.each([
    [[], ""],
    [["Ayşe"], "Ayşe"],
    [["Ayşe", "Bora"], "Ayşe ve Bora"],
    [["Ayşe", "Bora", "Cem"], "Ayşe, Bora ve Cem"],
  ])("joins names %j", (names, text) => {
    expect(nameList(names, "ve")).toBe(text);
  });
});
