// English texts of the school calendar and the substitution desk; merged into the English
// catalogue.
export const pages = {
  substitutions: {
    editAbsence: "Edit absence",
    editSlotsHint_one:
      "This absence has {{count}} substitution record. Records outside the new dates or lesson range are deleted; all of them are deleted if the teacher changes.",
    editSlotsHint_other:
      "This absence has {{count}} substitution records. Records outside the new dates or lesson range are deleted; all of them are deleted if the teacher changes.",
    export: {
      title: "DAILY SUBSTITUTION PLAN",
      sheet: "Substitution Plan",
      pdf: "PDF",
      excel: "Excel",
      print: "Print",
      columns: {
        period: "Lesson",
        class: "Class",
        subject: "Subject",
        absent: "Absent Teacher",
        reason: "Reason",
        substitute: "Substitute Teacher",
        signature: "Signature",
      },
    },
    title: "Substitute Teachers",
    description: "Assign substitutes to the lessons of absent teachers",
    addAbsence: "Add absence",
    absenceDescription: "Enter the absent teacher, the dates and the reason.",
    teacher: "Teacher",
    choosePlaceholder: "Choose",
    days: "Days",
    daysHint:
      "An unticked day is left out. For example, if the teacher is away on Monday and Wednesday but at school on Tuesday, untick Tuesday.",
    reasonLabel: "Reason",
    reason: { R: "Sick leave", M: "Excused", I: "On leave", G: "On duty elsewhere", D: "Other" },
    onlyPeriods: "Only some lessons",
    fromPeriod: "First lesson",
    toPeriod: "Last lesson",
    periodsSuffix: "lessons",
    note: "Note",
    previousDay: "Previous day",
    nextDay: "Next day",
    today: "Today",
    counter: "{{assigned}} / {{total}} lessons decided",
    fill: "Fill the day",
    frozen: "Past day — records kept as they are",
    holiday: "Holiday: {{name}} — no lessons on this day, no substitutes needed.",
    noTimetable:
      "No timetable is in use on this date. The substitution list comes from the timetable valid on the day; give a timetable a start date on the Timetables page.",
    absentTitle: "Absent teachers",
    noAbsences: "No absences recorded for this day.",
    deleteAbsence: "This absence and the substitutions that depend on it will be deleted.",
    dutiesTitle: "Duties of the absent",
    dutiesNote: "Assigning duty substitutes is not in this version; shown for information.",
    rowsTitle: "Lessons to cover",
    noRows: "No lessons to cover on this day.",
    staleTitle: "Timetable changed",
    staleNote: "These records no longer match the timetable. They stay as past records and are not deleted.",
    period: "Lesson {{n}}",
    periodRange: "Lessons {{from}}-{{to}}",
    groupMark: "A block covering several lessons",
    status: { pending: "Pending", assigned: "Substitute assigned", noSub: "No substitute", otherTeacher: "Continued by the other teacher" },
    othersHint: "{{count}} more teachers are in the lesson; it can go ahead without a substitute.",
    othersHintOne: "Another teacher is in the lesson; it can go ahead without a substitute.",
    clear: "Remove",
    choose: "Choose substitute",
    noCandidates: "No teacher is free at this hour.",
    badge: {
      duty: "On duty",
      same_class: "Teaches the class",
      same_subject: "Same subject",
      same_group: "Same subject group",
      free_day: "No lessons today",
      soft_blocked: "Free hour if possible",
    },
    dayLessons_one: "{{count}} lesson today",
    dayLessons_other: "{{count}} lessons today",
    monthSubs_one: "{{count}} substitution this month",
    monthSubs_other: "{{count}} substitutions this month",
  },
  calendar: {
    title: "School Calendar",
    description:
      "Days without lessons: official holidays and days the school adds. The timesheet counts them as holidays; the substitution desk asks for no substitutes on them.",
    addOfficial: "Add official holidays ({{year}})",
    addRange: "Add range",
    previousYear: "Previous school year",
    nextYear: "Next school year",
    yearTitle: "{{from}}–{{to}} school year",
    thisYear: "This year",
    kind: { official: "Official holiday", school: "Added by the school" },
    officialWarn: 'This is an official holiday; once removed the day counts as a school day. "Add official holidays" brings it back.',
    remove: "Remove",
    namePlaceholder: "Semester break",
    markHoliday: "Mark as a day off",
    listTitle: "Days of this year",
    listEmpty: "No days off in this school year.",
    dayCount_one: "{{count}} day",
    dayCount_other: "{{count}} days",
    removeConfirm_one: '"{{name}}" ({{count}} day) will be removed from the calendar.',
    removeConfirm_other: '"{{name}}" ({{count}} days) will be removed from the calendar.',
    halfDays: "Half days (the eve of a holiday, 28 October afternoon) count as full school days and are not entered.",
    rangeDescription: "Add days without lessons in one go: mid-term break, semester break, administrative leave.",
    rangeHint: "Each day of the range becomes its own record; days already entered are left as they are.",
    religiousUnknown: "The religious holidays of this year are not in the built-in list; add them by hand from the official calendar.",
  },
};

export const toasts = {
  absenceUpdated: "Absence updated.",
  substitutionFillPartial: "Substitutes assigned to {{assigned}} lessons, {{pending}} left open.",
  substitutionFilled_one: "A substitute assigned to {{count}} lesson.",
  substitutionFilled_other: "Substitutes assigned to {{count}} lessons.",
  absenceAdded: "Absence added.",
  absencesAdded: "{{count}} absence records added.",
  absenceDeleted: "Absence deleted.",
  calendarDaysAdded_one: "{{count}} day added to the calendar.",
  calendarDaysAdded_other: "{{count}} days added to the calendar.",
  calendarDaysRemoved_one: "{{count}} day removed.",
  calendarDaysRemoved_other: "{{count}} days removed.",
  officialHolidaysAdded_one: "{{count}} official holiday added.",
  officialHolidaysAdded_other: "{{count}} official holidays added.",
};

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const helpPages = {
  substitutions: {
    title: "Substitute Teachers",
    slides: [
      slide(
        "The day's desk",
        "Pick a date: the absent teachers are on the left, the lessons waiting for a decision on the right.",
        "The lessons come from the timetable in use on that day.",
      ),
      slide(
        "Deciding",
        "Choose substitute opens the candidates; badges show who is on duty, teaches the class or the same subject.",
        "No substitute and Continued by the other teacher are decisions too. Fill the day spreads the rest by itself.",
      ),
      slide("Past days and holidays", "Past days stay as they are; on the calendar's holidays no substitutes are asked for."),
    ],
  },
  calendar: {
    title: "School Calendar",
    slides: [
      slide(
        "Days without lessons",
        "The calendar keeps the official holidays and the days the school adds (breaks, administrative leave).",
        "The timesheet counts these days as holidays; the substitution desk asks for no substitutes on them.",
      ),
      slide(
        "Adding days",
        "Add the official holidays once per calendar year; a school year spans two, so the button is pressed twice.",
        "Click a single day and give it a name, or use Add range to mark several days at once.",
      ),
    ],
  },
};
