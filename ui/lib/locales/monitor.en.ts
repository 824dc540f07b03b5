// English texts of the staff room's board; merged into the English catalogue.
export const monitor = {
  title: "Monitor",
  description: "Teachers and duties right now",
  holidayToday: "Holiday today: {{name}}",
  noScheduleHint: { before: "First create a timetable on the", after: "page." },
  noInForce: { before: "No timetable is in use today. Give a timetable a start date on the", after: "page." },
  missingTimes: "The school's lesson times are incomplete; the time-based lists may be partial.",
  period: "Lesson {{n}}",
  outside: "No lesson",
  refresh: "Refresh",
  cards: {
    inClass: "Teachers in class",
    absent: "Absent teachers",
    free: "Free teachers",
    notStarted: "Lessons not started yet",
    finished: "Lessons finished",
    noLessons: "No lessons today",
    duty: "Teachers on duty",
  },
  columns: {
    teacher: "Teacher",
    class: "Class",
    subject: "Subject",
    reason: "Reason",
    location: "Duty location",
    slot: "Time slot",
  },
  substitute: "substitute",
  loading: "Loading…",
  empty: "No records",
  noAbsent: "No teacher is absent today.",
  noDuty: "No one is on duty today.",
  noRoster: "No duty roster.",
};

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const helpPages = {
  monitor: {
    title: "Monitor",
    slides: [
      slide(
        "The staff room's board",
        "The monitor shows which teachers are in class right now (and in which class), free, absent or on duty; it changes no record.",
        "It reads the timetable and the duty roster in use today and today's substitutions.",
      ),
      slide(
        "Times",
        "The board updates itself every half minute; Refresh reads everything again at once.",
        "Who is in class is worked out from the bell times on the School Hours page. When a lesson's start or end time is missing, the board warns and may leave that teacher out.",
      ),
    ],
  },
};
