// The wording of findings in the interface's language over the master data it has loaded.
import { useMemo } from "react";
import { useTranslation } from "react-i18next";
import { useClasses } from "../api/classes";
import { useClassrooms } from "../api/classrooms";
import { useLessons } from "../api/lessons";
import { useSubjects } from "../api/subjects";
import { useTeachers } from "../api/teachers";
import type { NameBook, Wording } from "./wording";

const byId = <T extends { id: number; name: string }>(list: readonly T[] | undefined) =>
  new Map((list ?? []).map((e) => [e.id, e.name] as const));

export function useWording(): Wording {
  const { t, i18n } = useTranslation();
  const teachers = useTeachers().data;
  const classes = useClasses().data;
  const classrooms = useClassrooms().data;
  const subjects = useSubjects().data;
  const lessons = useLessons().data;
  return useMemo(() => {
    const book: NameBook = {
      teachers: byId(teachers),
      classes: byId(classes),
      classrooms: byId(classrooms),
      subjects: byId(subjects),
      lessons: new Map(
        (lessons ?? []).map((l) => [l.id, { class_id: l.class_id, subject_id: l.subject_id, group: l.group_name }] as const),
      ),
    };
    return {
      t: (key, values) => String(t(key as never, values as never)),
      has: (key) => i18n.exists(key),
      book,
      days: {
        long: t("days.long", { returnObjects: true }) as unknown as string[],
        short: t("days.short", { returnObjects: true }) as unknown as string[],
      },
    };
    // The language is part of `t`'s identity only through i18n.language.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [t, i18n.language, teachers, classes, classrooms, subjects, lessons]);
}
