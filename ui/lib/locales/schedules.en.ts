// English texts of the timetable list, its validity dates and history dialog, shared with
// the duty roster list; merged into the English catalogue.
export const validity = {
  status: "Status",
  from: "Start",
  to: "End",
  draft: "Draft",
  currentRange: "In use · {{from}} – {{to}}",
  currentSince: "In use · since {{date}}",
  upcoming: "Upcoming",
  upcomingOn: "Upcoming · {{date}}",
  past: "Past",
  pastRange: "Past · {{from}} – {{to}}",
  locked: "Locked",
  endOnlyForward: "The end can only be moved to today or later.",
  subsAfter: 'There are {{count}} cover records after this date; those that no longer match are marked "Timetable changed".',
  err: {
    INVALID: "Write the date as MM/DD/YYYY.",
    REQUIRED: "Enter a start before an end.",
    ORDER: "The end cannot be before the start.",
    OVERLAP: "This overlaps another record; only one timetable or roster can be in use on a day.",
  },
  fromHint: {
    schedule: "Left empty, it stays a draft; with a date it is in use from that day.",
    dutySchedule: "Left empty, it stays a draft; with a date it is in use from that day.",
  },
  toHint: {
    schedule: "Left empty, it stays in use until the next timetable starts.",
    dutySchedule: "Left empty, it stays in use until the next roster starts.",
  },
  lockedHint: {
    schedule: "Cover records or a locked timesheet month depend on this timetable; its start cannot change.",
    dutySchedule: "This roster was in force in a locked timesheet month; its start cannot change.",
  },
};

export const pages = {
  schedules: {
    desc: "Create and edit timetables",
    missingTitle: "Timetable not found",
    backToList: "Back to the timetables",
    empty: "No timetables yet.",
    deleteMessage: 'The timetable "{{name}}" will be deleted.',
    rowMenu: "Row menu",
    copyAction: "Copy",
    copyTitle: "Copy Timetable",
    copyDesc: 'A new timetable named "{{name}}" will be created. Choose what to copy.',
    copySuffix: "Copy",
    copyConfirm: "Copy",
    copyAssignments: "Timetable Placements",
    copyAssignmentsHint: "Lessons placed in the classes move to the new timetable.",
    copyLocks: "Timetable Locks",
    copyLocksHint:
      "Cells locked by hand are carried over. Without the placements a locked cell stays empty (the solver puts no lesson there).",
    copyConfigs: "Timetable Settings",
    copyConfigsHint: "Timetable settings: general, teacher, class and subject rules, blocked and unsplittable hours.",
    lock: {
      deleteTitle: '"{{name}}" cannot be deleted',
      startTitle: 'The start of "{{name}}" cannot be changed',
      reason: "Records depend on this timetable.",
      substitutions: "Cover records",
      puantaj: "Locked timesheet months",
      rowCount_one: "{{count}} record",
      rowCount_other: "{{count}} records",
      howTo:
        "To delete it or change its start, delete these cover records (and unlock any timesheet months). Clicking a line takes the Cover page to that month.",
      newYearHint: "For the year-end clean-up use the wizard:",
    },
  },
};

export const toasts = {
  scheduleCreated: "Timetable created.",
  scheduleUpdated: "Timetable updated.",
  scheduleDeleted: "Timetable deleted.",
  scheduleCopied: "Timetable copied: {{name}}",
};
