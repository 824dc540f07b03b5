// Makers for the small schools the substitution and monitor checks write through the
// commands: subjects with one-hour patterns, teachers, classes over a week, and lessons.
import { command } from "./harness.mjs";

export function schoolMakers(page, week) {
  return {
    subject: (name, code, weekly_hours) =>
      command(page, "create_subject", { input: { name, code, weekly_hours, pattern: Array(weekly_hours).fill(1), group_name: null } }),
    teacher: (name, code) => command(page, "create_teacher", { input: { name, code, homeroom_class_id: null, social_club: null, branch: null } }),
    klass: (name) => command(page, "create_class", { input: { name, hours: week } }),
    lesson: (klass, subject_id, teacher_ids) =>
      command(page, "save_lesson", {
        input: { id: null, class_id: klass.id, subject_id, group_id: null, weekly_hours: null, pattern: null, teacher_ids, classroom_ids: [], co_class_subject_ids: [] },
      }),
  };
}
