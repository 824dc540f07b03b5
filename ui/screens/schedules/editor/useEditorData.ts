// Everything the editor reads besides the grids: the master data, the lessons with their
// links, the school hours and the version's placed hours; with the names and figures made
// from them once per change.
import { useMemo } from "react";
import { useClasses } from "@/lib/api/classes";
import { useClassrooms } from "@/lib/api/classrooms";
import { useClassDivisions, useClassSubjects, useClassroomClassSubjects, useLessonGroups } from "@/lib/api/lessons";
import { useScheduleAssignments, type EntityKind } from "@/lib/api/scheduleGrid";
import { useSchoolHours } from "@/lib/api/schoolHours";
import { useSubjects } from "@/lib/api/subjects";
import { useTeacherClassSubjects, useTeachers } from "@/lib/api/teachers";
import { placedHours, subjectColours, type EditorData } from "./editorModel";
import { makeNames } from "./names";

export interface EntityRow {
  id: number;
  name: string;
  code: string;
}

export function useEditorData(scheduleId: number) {
  const teachers = useTeachers();
  const classes = useClasses();
  const classrooms = useClassrooms();
  const subjects = useSubjects();
  const classSubjects = useClassSubjects();
  const teacherLinks = useTeacherClassSubjects();
  const classroomLinks = useClassroomClassSubjects();
  const lessonGroups = useLessonGroups();
  const divisions = useClassDivisions(null);
  const schoolHours = useSchoolHours();
  const assignments = useScheduleAssignments(scheduleId);
  const all = [teachers, classes, classrooms, subjects, classSubjects, teacherLinks, classroomLinks, lessonGroups, divisions, schoolHours, assignments];
  const ready = all.every((q) => q.isSuccess);

  return useMemo(() => {
    if (!ready) return null;
    const data: EditorData = {
      classes: classes.data!,
      subjects: subjects.data!,
      classSubjects: classSubjects.data!,
      teacherLinks: teacherLinks.data!,
      classroomLinks: classroomLinks.data!,
      lessonGroups: lessonGroups.data!,
      divisions: divisions.data!,
      schoolHours: schoolHours.data!.hours,
    };
    const names = makeNames({ classes: classes.data!, teachers: teachers.data!, classrooms: classrooms.data!, subjects: subjects.data!, classSubjects: classSubjects.data! });
    const entities: Record<EntityKind, EntityRow[]> = {
      teacher: teachers.data!.map((r) => ({ id: r.id, name: r.name, code: r.code || r.name })),
      class: classes.data!.map((r) => ({ id: r.id, name: r.name, code: r.name })),
      classroom: classrooms.data!.map((r) => ({ id: r.id, name: r.name, code: r.code || r.name })),
    };
    const groupOf = new Map<number, number>();
    for (const g of data.lessonGroups) for (const id of g.class_subject_ids) groupOf.set(id, g.id);
    return {
      data,
      names,
      entities,
      assignments: assignments.data!,
      placed: placedHours(assignments.data!, data),
      colour: subjectColours(subjects.data!.map((s) => s.code)),
      groupOf,
    };
    // Each answer is a new object only when it changed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [ready, ...all.map((q) => q.data)]);
}

export type EditorModel = NonNullable<ReturnType<typeof useEditorData>>;
