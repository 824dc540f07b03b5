// English texts of the school calendar and the substitution desk; merged into the English
// catalogue.
export const pages = {
  substitutions: {
    editAbsence: "Edit absence",
    endDate: "End date",
    startDate: "Start date",
    otherTeacherHint_other: "{{count}} more teachers are in the lesson; it can go ahead without a substitute.",
    otherTeacherHint_one: "Another teacher is in the lesson; it can go ahead without a substitute.",
    heldOwnLesson: "{{name}} was chosen, but now has a lesson of their own at this hour in the timetable ({{klass}}); the lesson waits for a new substitute.",
    badges: { same_class: "Teaches the class", same_subject: "Same subject", same_group: "Same subject group", free_day: "No lessons today", soft_blocked: "Free hour if possible", duty: "On duty" },
    reason: "Reason",
    reasons: { M: "Excused", I: "On leave", G: "On duty elsewhere", D: "Other", R: "Sick leave" },
    staleHint: "These records no longer match the timetable. They stay as past records and are not deleted.",
    prevDay: "Previous day",
    pickSubstitute: "Choose substitute",
    periodSuffix: "lessons",
    recordsOnly:
      "No timetable is in use on this date; the day's stored cover decisions stay as they are. Without a timetable no substitute can be found, so a decision taken back could not be put back: they cannot be changed here. Give a timetable a start date on the Timetables page.",
    recordsOnlyHoliday:
      "This day is a holiday in the school calendar; the day's stored cover decisions stay as they are. No substitute is looked for on a holiday, so a decision taken back could not be put back: they cannot be changed here. To change them, remove the day from the School Calendar.",
    noSchedule: "No timetable is in use on this date. The substitution list comes from the timetable valid on the day; give a timetable a start date on the Timetables page.",
    noLesson: "No lessons to cover on this day.",
    noCandidate: "No teacher is free at this hour.",
    noAbsence: "No absences recorded for this day.",
    lessonsTitle: "Lessons to cover",
    fillDay: "Fill the day",
    dutiesHint: "Assigning duty substitutes is not in this version; shown for information.",
    absentDuty: { day: "Absent · post uncovered", periods: "Absent some periods · post may be uncovered" },
    deleteAbsenceConfirm: "This absence and the substitutions that depend on it will be deleted.",
    dayLoad_other: "{{count}} lessons today",
    dayLoad_one: "{{count}} lesson today",
    absencesTitle: "Absent teachers",
    addAbsenceDesc: "Enter the absent teacher, the dates and the reason.",
    desc: "Assign substitutes to the lessons of absent teachers",
    heldSubsToday_one: "{{code}} covers {{count}} lesson today as substitute: it will wait for a new substitute",
    heldSubsToday_other: "{{code}} covers {{count}} lessons today as substitute: they will wait for a new substitute",
    heldSubsDays_one: "{{code}} covers {{count}} lesson on these days as substitute: it will wait for a new substitute",
    heldSubsDays_other: "{{code}} covers {{count}} lessons on these days as substitute: they will wait for a new substitute",
    heldSubsPast_one:
      "{{code}} was chosen as substitute for {{count}} lesson on past days: unless ticked as given, it counts as not covered that day and is not paid",
    heldSubsPast_other:
      "{{code}} was chosen as substitute for {{count}} lessons on past days: unless ticked as given, they count as not covered on their days and are not paid",
    clashingChoices_one:
      "{{count}} lesson does not get its substitute back: the teacher was given another lesson at that hour. It will wait for a new substitute.",
    clashingChoices_other:
      "{{count}} lessons do not get their substitute back: the teacher was given other lessons at those hours. They will wait for a new substitute.",
    editSlotsHint_one:
      "This absence has {{count}} substitution record. Records outside the new dates or lesson range are deleted; all of them are deleted if the teacher changes.",
    editSlotsHint_other:
      "This absence has {{count}} substitution records. Records outside the new dates or lesson range are deleted; all of them are deleted if the teacher changes.",
    export: {
      pdf: "PDF",
      excel: "Excel",
      print: "Print",
      columns: {
        class: "Class",
        subject: "Subject",
        reason: "Reason",
      },
    },
    title: "Substitute Teachers",
    addAbsence: "Add absence",
    teacher: "Teacher",
    choosePlaceholder: "Choose",
    days: "Days",
    daysHint:
      "An unticked day is left out. For example, if the teacher is away on Monday and Wednesday but at school on Tuesday, untick Tuesday.",
    onlyPeriods: "Only some lessons",
    todayFrom: "Today from a given lesson",
    todayFromSuffix: "to lesson {{last}}; the days after whole",
    pastBlocksTitle: "Lessons covered as substitute on past days",
    pastBlocksHint:
      "{{code}} was chosen as substitute for these lessons. Tick those that were given all the same: an unticked lesson counts as not covered that day and is not paid.",
    gaveLesson: "given",
    partStored: "Stored for {{code}}: {{days}}.",
    partRefused: "Not stored: {{days}}. {{reason}}",
    partRetry: "Create sends only the days not stored.",
    dayStored: "Stored",
    fromPeriod: "First lesson",
    toPeriod: "Last lesson",
    note: "Note",
    nextDay: "Next day",
    today: "Today",
    counter: "{{assigned}} / {{total}} lessons decided",
    frozen: "Past day — records kept as they are",
    lockedMonth: "The timesheet of {{month}} is locked: changes made on this day no longer reach it.",
    lockedAskTitle: "A day of a locked timesheet",
    lockedAskGo: "Change anyway",
    holiday: "Holiday: {{name}} — no lessons on this day, no substitutes needed.",
    dutiesTitle: "Duties of the absent",
    staleTitle: "Timetable changed",
    period: "Lesson {{n}}",
    periodRange: "Lessons {{from}}-{{to}}",
    groupMark: "A block covering several lessons",
    status: { no_sub: "No substitute", other_teacher: "Continued by the other teacher", pending: "Pending", assigned: "Substitute assigned" },
    clear: "Remove",
    monthSubs_one: "{{count}} substitution this month",
    monthSubs_other: "{{count}} substitutions this month",
  },
  calendar: {
    title: "School Calendar",
    name: "Name",
    end: "End",
    start: "Start",
    kinds: { school: "Added by the school", official: "Official holiday" },
    unmark: "Remove",
    schoolYear: "{{from}}–{{to}} school year",
    prevYear: "Previous school year",
    mark: "Mark as a day off",
    halfDayNote: "Half days (the eve of a holiday, 28 October afternoon) count as full school days and are not entered.",
    empty: "No days off in this school year.",
    days_other: "{{count}} days",
    days_one: "{{count}} day",
    addRangeDesc: "Add days without lessons in one go: mid-term break, semester break, administrative leave.",
    desc: "Days without lessons: official holidays and days the school adds. The timesheet counts them as holidays; the substitution desk asks for no substitutes on them.",
    addOfficial: "Add official holidays ({{year}})",
    addRange: "Add range",
    nextYear: "Next school year",
    thisYear: "This year",
    officialWarn: 'This is an official holiday; once removed the day counts as a school day. "Add official holidays" brings it back.',
    namePlaceholder: "Semester break",
    listTitle: "Days of this year",
    removeConfirm_one: '"{{name}}" ({{count}} day) will be removed from the calendar.',
    removeConfirm_other: '"{{name}}" ({{count}} days) will be removed from the calendar.',
    rangeHint: "Each day of the range becomes its own record; days already entered are left as they are.",
    religiousUnknown: "The religious holidays of this year are not in the built-in list; add them by hand from the official calendar.",
  },
};

export const toasts = {
  absenceUpdated: "Absence updated.",
  absencesAdded: "{{count}} absence records added.",
  absenceDeleted: "Absence deleted.",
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
