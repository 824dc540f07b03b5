// Makers for the small schools the substitution and monitor checks write through the
// commands: subjects with one-hour patterns, teachers, classes over a week, and lessons.
import { command } from "./harness.mjs";

// Eight periods on each weekday, Monday to Friday.
export const WEEK_OF_EIGHT = [0, 1, 2, 3, 4].flatMap((d) => [0, 1, 2, 3, 4, 5, 6, 7].map((p) => d * 100 + p));

// The arguments of create_teacher_absence for one whole day of sick leave, or what `more` says.
export const absenceOn = (teacher, date, more = {}) => ({
  input: { teacher_id: teacher.id, start_date: date, end_date: date, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null, ...more },
});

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

// The large school's day at the desk and on the board: bell times for its eight periods,
// `absent` teachers away all of `date`, and a roster in force from `rosterFrom` with one
// time slot and three places, whose week-0 duties go to `duties` ({teacher, day}) place by
// place in turn. Answers the school's teachers and the roster.
export async function largeSchoolDay(page, { date, rosterFrom, absent, duties }) {
  const at = (minutes) => `${String(Math.floor(minutes / 60)).padStart(2, "0")}:${String(minutes % 60).padStart(2, "0")}`;
  await command(page, "set_school_period_times", { times: [0, 1, 2, 3, 4, 5, 6, 7].map((p) => ({ period: p, start_time: at(510 + p * 50), end_time: at(550 + p * 50) })) });
  const teachers = await command(page, "list_teachers");
  for (const who of absent(teachers))
    await command(page, "create_teacher_absence", {
      input: { teacher_id: who.id, start_date: date, end_date: date, reason: "R", note: null, exclude_dates: [], from_period: null, to_period: null },
    });
  const roster = await command(page, "create_duty_schedule", { input: { name: "Güz Nöbet", effective_from: rosterFrom, effective_to: null } });
  const slot = await command(page, "create_duty_time_slot", { dutyScheduleId: roster.id, name: "Öğle" });
  const places = [];
  for (const code of ["BAH", "KOR", "KAN"]) places.push(await command(page, "create_duty_location", { input: { name: `Yer ${code}`, code } }));
  for (const [i, { teacher, day }] of duties(teachers).entries())
    await command(page, "set_duty_assignment", {
      dutyScheduleId: roster.id,
      input: { week: 0, teacher_id: teacher.id, day, duty_location_id: places[i % 3].id, time_slot_id: slot.id },
    });
  return { teachers, roster };
}
