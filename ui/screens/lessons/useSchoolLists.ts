// The lists every lesson screen reads: lessons, classes, subjects, teachers, classrooms.
import { useMemo } from "react";
import { useClasses } from "@/lib/api/classes";
import { useClassrooms } from "@/lib/api/classrooms";
import { useLessons } from "@/lib/api/lessons";
import { useSubjects } from "@/lib/api/subjects";
import { useTeachers } from "@/lib/api/teachers";

export function useSchoolLists() {
  const lessonsQuery = useLessons();
  const lessons = useMemo(() => lessonsQuery.data ?? [], [lessonsQuery.data]);
  const classes = useClasses().data ?? [];
  const subjects = useSubjects().data ?? [];
  const teachers = useTeachers().data ?? [];
  const classrooms = useClassrooms().data ?? [];
  return { lessonsQuery, lessons, classes, subjects, teachers, classrooms };
}
