import { describe, expect, it } from "vitest";
import type { ClassSubject } from "@/lib/api/lessons";
import { editorLessons, fitZoom, lessonsOf, placedHours, subjectColours, totals, zoomStep, type EditorData } from "@/screens/schedules/editor/editorModel";
import type { GridCell, LessonRef } from "@/lib/api/scheduleGrid";
import { sheetCellLines } from "@/screens/schedules/editor/cellLabel";
import { entityFigures } from "@/screens/schedules/editor/entityFigures";
import { makeNames } from "@/screens/schedules/editor/names";
import { blockerText, reasons, shortReasons, warningText } from "@/screens/schedules/editor/wording";
import { makeTexts } from "./texts";

const lesson = (id: number, class_id: number, subject_id: number, extra: Partial<ClassSubject> = {}): ClassSubject => ({
  id,
  class_id,
  subject_id,
  group_id: null,
  parallel_link_id: null,
  weekly_hours: null,
  pattern: null,
  ...extra,
});

// Three classes share a co-taught PE lesson; 9-A also has maths; a teacher gives both.
const data: EditorData = {
  classes: [
    { id: 1, name: "9-A", hours: [0, 1, 2, 100], sort_order: null },
    { id: 2, name: "9-B", hours: [0, 1], sort_order: null },
    { id: 3, name: "10-A", hours: [0, 1], sort_order: null },
  ],
  subjects: [
    { id: 7, name: "Matematik", code: "MAT", weekly_hours: 3, pattern: [], group_name: null, sort_order: null },
    { id: 8, name: "Beden", code: "BED", weekly_hours: 2, pattern: [], group_name: null, sort_order: null },
  ],
  classSubjects: [lesson(10, 1, 7), lesson(21, 1, 8), lesson(22, 2, 8), lesson(23, 3, 8)],
  teacherLinks: [10, 21, 22, 23].map((id) => ({ teacher_id: 5, class_subject_id: id })),
  classroomLinks: [],
  lessonGroups: [{ id: 40, subject_id: 8, name: "BED", class_subject_ids: [21, 22, 23] }],
  divisions: [],
  schoolHours: [0, 1, 2, 100, 101],
};

describe("the editor's lesson figures", () => {
  it("counts a co-taught lesson placed for three classes at one hour once", () => {
    const placed = placedHours(
      [21, 22, 23].map((cs, i) => ({ id: i, class_subject_id: cs, hour: 0 })),
      data,
    );
    const list = editorLessons(lessonsOf("teacher", 5, data), data, placed);
    expect(list.map((l) => [l.subjectCode, l.classSubjectIds, l.className, l.placed, l.needed])).toEqual([
      ["MAT", [10], "9-A", 0, 3],
      ["BED", [21, 22, 23], "9-A · 9-B · 10-A", 1, 2],
    ]);
    // Counted by itself per lesson in the totals: three classes, one hour each.
    expect(totals(data, placed)).toEqual({ placed: 3, unplaced: 6 });
  });

  it("does not count a placement outside its class's hours or the school's", () => {
    const placed = placedHours(
      [
        { id: 1, class_subject_id: 10, hour: 0 },
        { id: 2, class_subject_id: 10, hour: 101 }, // a school hour, not one of 9-A's
        { id: 3, class_subject_id: 10, hour: 5 }, // not a school hour at all
      ],
      data,
    );
    expect([...(placed.get(10) ?? [])]).toEqual([0]);
  });

  it("works out each entity's placed, needed and weekly hours in one pass", () => {
    const f = entityFigures("class", [1, 2], data, new Map([[10, new Set([0, 1, 2])]]));
    expect([f.get(1)?.placed, f.get(1)?.needed, f.get(1)?.weekly]).toEqual([3, 5, 5]);
    // The teacher gives the co-taught lesson once, not once per class.
    expect(entityFigures("teacher", [5], data, new Map()).get(5)?.weekly).toBe(5);
  });

  it("colours subjects round the hue circle in Turkish order, and an unknown one grey", () => {
    const colour = subjectColours(["MAT", "BED", "ÇİZ"]);
    expect([colour("BED"), colour("ÇİZ"), colour("MAT"), colour("X")]).toEqual([
      "oklch(0.63 0.13 0.0)",
      "oklch(0.63 0.13 137.5)",
      "oklch(0.63 0.13 275.0)",
      "oklch(0.63 0 0)",
    ]);
  });

  it.each([
    [1, 1, 1.1],
    [1, -1, 0.9],
    [0.95, 1, 1],
    [0.95, -1, 0.9],
    [0.4, -1, 0.4],
    [1.5, 1, 1.5],
  ])("zooms from %s by %s to %s", (from, dir, to) => {
    expect(zoomStep(from, dir as 1 | -1)).toBe(to);
  });

  it("fits the sheet to the visible width within the steps' range", () => {
    expect(fitZoom(802, 1000)).toBe(0.8);
    expect(fitZoom(100, 1000)).toBe(0.4);
    expect(fitZoom(5000, 1000)).toBe(1.5);
  });
});

describe("the sheet's cell text", () => {
  const t = makeTexts("tr").t;
  // Music is shared by 9-A and 9-B, PE by all three classes; maths is 9-A's own.
  const school: EditorData = {
    ...data,
    subjects: [...data.subjects, { id: 9, name: "Müzik", code: "MÜZ", weekly_hours: 1, pattern: [], group_name: null, sort_order: null }],
    classSubjects: [...data.classSubjects, lesson(31, 2, 9), lesson(32, 1, 9)],
    lessonGroups: [...data.lessonGroups, { id: 41, subject_id: 9, name: "MÜZ", class_subject_ids: [31, 32] }],
  };
  const ref = (id: number, class_name: string, subject_code: string, extra: Partial<LessonRef> = {}): LessonRef => ({
    class_subject_id: id,
    class_id: 0,
    class_name,
    subject_id: 0,
    subject_name: subject_code,
    subject_code,
    teachers: [{ id: 5, name: "Ayşe Kaya", code: "AK" }],
    classrooms: [],
    ...extra,
  });
  const at = (lesson: LessonRef, parallel: LessonRef[] = []): Extract<GridCell, { kind: "assigned" }> => ({
    kind: "assigned",
    is_locked: false,
    parallel,
    conflicts: [],
    ...lesson,
  });

  it.each([
    ["a lesson shared by three classes, by their number", at(ref(22, "9-B", "BED")), "teacher", ["BED", "3 sınıf"]],
    ["a lesson shared by two classes, by their names in class order", at(ref(31, "9-B", "MÜZ")), "teacher", ["MÜZ", "9-A · 9-B"]],
    ["a plain lesson, by its class and division group", at(ref(10, "9-A", "MAT", { group_name: "Grup 1" })), "classroom", ["MAT", "9-A · Grup 1"]],
    ["a lesson in the class sheet, by its teachers", at(ref(22, "9-B", "BED")), "class", ["BED", "AK"]],
    ["two lessons at one hour, codes only", at(ref(10, "9-A", "MAT"), [ref(31, "9-B", "MÜZ")]), "teacher", ["MAT / MÜZ", ""]],
  ] as const)("%s", (_name, cell, kind, lines) => {
    expect(sheetCellLines(cell, kind, school, t)).toEqual(lines);
  });
});

describe("the placement check in words", () => {
  const t = makeTexts("tr").t;
  const names = makeNames({
    classes: data.classes,
    teachers: [{ id: 5, name: "Ayşe Kaya", code: "AK", homeroom_class_id: null, social_club: null, branch: null, sort_order: null }],
    classrooms: [{ id: 9, name: "Lab", code: "LAB", sort_order: null } as never],
    subjects: data.subjects,
    classSubjects: data.classSubjects,
  });
  it.each([
    [{ kind: "teacher_busy", teacher_id: 5, class_id: 2, subject_id: 8 }, "AK bu saatte 9-B BED dersinde"],
    [{ kind: "classroom_busy", classroom_id: 9, class_id: 1, subject_id: 7 }, "LAB dersliği bu saatte 9-A MAT dersinde"],
    [{ kind: "locked_empty", scope: "teacher", entity_id: 5 }, "AK bu saatte kilitli"],
    [{ kind: "hour_not_in_class_hours", class_id: 99 }, "#99 bu saatte ders yapmıyor"],
    [{ kind: "group_member_blocked", inner: { kind: "class_busy", class_id: 3, subject_id: 7 } }, "10-A bu saatte MAT dersinde"],
  ] as const)("%j", (blocker, text) => {
    expect(blockerText(blocker as never, names, t)).toBe(text);
  });

  it.each([
    [{ kind: "blocked_hour", soft: true, scope: "global" }, "Okul geneli mümkünse boş saat"],
    [{ kind: "blocked_hour", soft: false, scope: "class", class_id: 1 }, "9-A için yasak saat"],
    [{ kind: "blocked_hour", soft: false, scope: "elsewhere" }, "Okul geneli yasak saat"],
    [{ kind: "no_split_boundary", hour: 203 }, "4. saatten sonrası bölünmez sınır; blok üzerinden geçemez"],
    [{ kind: "pattern_block_mismatch", pattern: [2, 1], spans: [1, 1, 1] }, "Gün dağılımı (1+1+1) dersin 2+1 kalıbına uymuyor"],
  ] as const)("%j", (warning, text) => {
    expect(warningText(warning as never, names, t)).toBe(text);
  });

  it("puts blockers before warnings, drops repeats and shortens past two", () => {
    const list = reasons(
      {
        blockers: [
          { kind: "teacher_not_assigned" },
          { kind: "teacher_not_assigned" },
          { kind: "class_busy", class_id: 1, subject_id: 7 },
        ],
        warnings: [{ kind: "blocked_hour", soft: true, scope: "global" }],
      },
      names,
      t,
    );
    expect(list).toHaveLength(3);
    expect(shortReasons(list, t)).toBe("Derse öğretmen atanmamış · 9-A bu saatte MAT dersinde · +1");
  });
});
