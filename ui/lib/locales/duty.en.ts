// English texts of the duty roster list and editor; merged into the English catalogue.
export const duty = {
  roster: {
    assign: "Assign",
    remove: "Remove",
    lock: "Lock (kept by auto distribute)",
    unlock: "Unlock",
    noSlots: 'No time slots. Add them with "Time Slots" above.',
    noTeachers: "First add teachers on the <lnk>Teachers</lnk> page.",
    selectCell: "Select cell",
    selectPlaceholder: "—",
    timeSlot: "Time Slot",
    location: "Duty Location",
    total: "Total",
    grid: "Duty roster",
    locked: "Locked",
  },
  locationCounts: {
    title: "Duty Locations",
    place: "Place",
    empty: "First add places on the Duty Locations page.",
  },
  weeklyPanel: {
    title: "Weekly Timetable",
    selectTeacher: "Select a teacher",
    noSchedules: "No timetable yet.",
    noLessons: "No lessons to show in this timetable.",
    schedule: "Timetable",
  },
  slots: {
    title: "Time Slots",
    description:
      "Slots tell which part of the day a duty is in (e.g. Morning, Noon); one is chosen when a cell is assigned. Auto distribute gives new duties the first slot.",
    deleteSlot: "Delete slot",
    deleteConfirm: "Every duty in this slot will be deleted too.",
    empty: "No time slots yet.",
    newPlaceholder: "New slot name",
    name: "Slot name",
  },
  settings: {
    title: "Duty Settings",
    description: "Changes are saved automatically.",
    empty: "First add places on the Duty Locations page.",
    custom: "Custom",
    reset: "Reset to default",
    cycle: {
      title: "Roster Length",
      length: "Length",
      weeks_one: "{{count}} week",
      weeks_other: "{{count}} weeks",
      lengthDesc: "After how many weeks the roster repeats.",
      rotation: "From week to week",
      rotations: { location: "Only the place changes", day_and_location: "The duty day may change too" },
      hint: {
        location: "A teacher keeps duty on the same day every week; only the place changes from week to week.",
        day_and_location: "A teacher's duty day may change from week to week as well.",
      },
      hintSingle: "The roster repeats unchanged every week. With a longer length the places rotate from week to week.",
      oldEngine: "The installed engine cannot distribute a roster of several weeks. Update the engine from Settings > Resources.",
      shrinkTitle: "Delete the weeks?",
      shrinkBody: "The roster will be cut to {{weeks}} week(s). Duties of the later weeks: {{assignments}}, locks: {{locks}}; they will be deleted.",
      shrinkConfirm: "Delete Weeks",
    },
    rules: {
      title: "Distribution Rules",
      hint: "Auto distribute picks the duty days by these rules; duties assigned by hand are not touched.",
      preferLongDay: "Try to give the duty on the teacher's longest day at school",
      preferLongDayDesc: "When off, days are picked at random; every auto distribute gives a different result.",
      varyDays: "Try to put the duties on different days each week",
      varyDaysHint: "Used in a roster of several weeks where the duty day may change.",
      noLessonDays: "Days without lessons",
      noLessonDaysDesc: "When the teacher has no lesson that day.",
      fewLessonDays: "Days with fewer than <num></num> lessons",
      fewLessonDaysAria: "Days with few lessons",
      thresholdAria: "Lesson limit",
      options: { never: "No duty", last_resort: "Only as a last resort", any: "No matter" },
      oldEngine: "The installed engine does not support these rules. Update the engine from Settings > Resources.",
    },
    counts: {
      title: "Daily Headcount",
      description:
        "How many teachers auto distribute assigns to each place per day. Places left as they are take <b>1</b>. To keep auto distribute from writing any duty at a place, set its count to <b>0</b>.",
      countAria: "Headcount of {{name}}",
    },
  },
};

export const pages = {
  dutySchedules: {
    desc: "Create and edit rosters",
    empty: "No duty roster yet.",
    deleteMessage: 'The roster "{{name}}" will be deleted.',
    lock: {
      deleteTitle: '"{{name}}" cannot be deleted',
      startTitle: 'The start of the roster "{{name}}" cannot change',
      reason: "This roster was in force in a locked timesheet month.",
      howTo: "To delete it or change its start, unlock that month's timesheet. Clicking a row opens the timesheet of that month.",
    },
  },
  dutyDetail: {
    fallbackName: "Duty Roster",
    missingTitle: "Duty roster not found",
    backToList: "Back to the duty rosters",
    description: "Teacher duty assignments",
    autoDistribute: "Auto Distribute",
    needSchedule: "Create a timetable first",
    stop: "Stop",
    slots: "Time Slots",
    settings: "Settings",
    excel: "Excel",
    moreActions: "More actions",
    lists: "Lists",
    week: "Week {{n}}",
    thisWeek: "This week",
    weeks: "Weeks",
  },
};

export const toasts = {
  dutyScheduleCreated: "Duty roster created.",
  dutyScheduleUpdated: "Duty roster updated.",
  dutyScheduleDeleted: "Duty roster deleted.",
  dutyApplied_one: "Distribution applied — {{count}} duty placed.",
  dutyApplied_other: "Distribution applied — {{count}} duties placed.",
  dutyCancelled: "Distribution stopped.",
  dutyInvalidInput:
    "A locked entry of the roster cannot be distributed by the installed engine (e.g. a locked duty at a place whose daily headcount is 0). Update the engine from Settings > Resources, or review the locked cells and try again.",
  dutyTimeout: "No solution was found in time.",
  bulkLockFailed_one: "{{count}} cell could not be updated.",
  bulkLockFailed_other: "{{count}} cells could not be updated.",
  bulkRemoveFailed_one: "{{count}} duty could not be removed.",
  bulkRemoveFailed_other: "{{count}} duties could not be removed.",
};

export const dutyRosterSheet = {
  sheet: "Duty Roster",
  title: "Duty Roster",
  colDays: "Day",
  colTeachers: "Teachers",
  colLocations: "Duty Locations",
};

function slide(title: string, ...paragraphs: string[]) {
  return { title, paragraphs };
}

export const helpPages = {
  dutySchedules: {
    title: "Duty Rosters",
    slides: [
      slide(
        "Duty rosters",
        "Each roster shows which teacher keeps duty on which day and where.",
        "A roster with a start date is in force from that day until the next roster starts; a roster without dates is a draft.",
      ),
      slide(
        "Locked rosters",
        "A roster used in a locked timesheet month cannot be deleted and its start cannot change. Unlock that month first.",
      ),
    ],
  },
  dutyScheduleDetail: {
    title: "Duty Roster",
    slides: [
      slide(
        "Assigning by hand",
        "Click a cell, choose the time slot and the place, then press Assign.",
        "A locked cell stays as it is in auto distribute; an empty locked cell gets no duty.",
      ),
      slide(
        "Auto Distribute",
        "Distributes the duties by the chosen timetable; cells that are not locked are written anew.",
        "Change the daily headcount and the distribution rules in Settings.",
      ),
      slide(
        "Weeks",
        "A roster of several weeks has a tab per week; the weeks count from the Monday of the week the roster starts in.",
      ),
    ],
  },
};
