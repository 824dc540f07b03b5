// English texts of the staff room's board; merged into the English catalogue.
export const monitor = {
  title: "Monitor",
  description: "Teachers and duties right now",
  timeSlot: "Time slot",
  selectSchedule: "Choose a timetable",
  noScheduleHint: "First create a timetable on the <lnk>Timetables</lnk> page.",
  noInForce: "No timetable is in use today. Give a timetable a start date on the <lnk>Timetables</lnk> page.",
  asSubstitute: "substitute",
  periodOrdinal: "Lesson {{n}}",
  outOfClass: "No lesson",
  noRecords: "No records",
  noDutyToday: "No one is on duty today.",
  noDutySchedule: "No duty roster.",
  noAbsence: "No teacher is absent today.",
  noAbsenceNow: "No teacher is absent right now.",
  hoursMissingWarning: "The school's lesson times are incomplete; the time-based lists may be partial.",
  holiday: "Holiday today: {{name}}",
  refresh: "Refresh",
  cards: {
    inClass: "Teachers in class",
    onDuty: "Teachers on duty",
    absent: "Absent teachers",
    free: "Free teachers",
    notStarted: "Lessons not started yet",
    finished: "Lessons finished",
    noLessons: "No lessons today",
  },
  columns: {
    teacher: "Teacher",
    class: "Class",
    subject: "Subject",
    reason: "Reason",
    location: "Duty location",
    slot: "Time slot",
  },
  loading: "Loading…",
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
