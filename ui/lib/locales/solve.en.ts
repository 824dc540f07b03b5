// English texts of the timetable editor's solve flow, its pre-check and audit dialogs;
// merged under "schedule" in the English catalogue.
import { auditFinding, counted, n, precheckFinding } from "./findings.en";

export const schedule = {
  counted,
  solver: {
    solve: "Solve",
    moreActions: "More solve actions",
    fillUnplaced: "Place Unplaced",
    compactGaps: "Reduce Teacher Gaps",
    stop: "Stop",
    cancelling: "Stopping…",
    running: "Solving…",
    busy: "Another solve is running.",
    queued: "Waiting in line…",
    waking: "Starting the solver…",
    placed: "Placed",
    unplaced: "Unplaced",
    duration: "Solve Time",
    precheckDuration: "Pre-check Time",
    seconds: "{{value}} s",
    engineMissing: "Download the required resources first to solve (the notice at the bottom right).",
    editWhileSolving: "A solve is running; you can edit once it ends.",
    scopedNoSolution: "No place was found while the other placements stay fixed. Free more room and try again.",
    mobileSummary: "{{placed}} placed · {{unplaced}} left",
    lowCoresTitle: "Your computer may slow down while solving",
    lowCores_one:
      "Your processor has {{count}} core. The solve uses all processor power to find a timetable; other programs may slow down meanwhile. The solve runs in the background at low priority; you can wait or press Stop.",
    lowCores_other:
      "Your processor has {{count}} cores. The solve uses all processor power to find a timetable; other programs may slow down meanwhile. The solve runs in the background at low priority; you can wait or press Stop.",
    redistributeNamed: "Redistribute ({{code}})",
    partialFailed:
      "No placeable lessons were found either. Locked lessons or 'at least N days a week' rules do not allow a partial placement.",
    timeoutFailed: "No solution was found in time.",
    compactFailed:
      "No valid placement was found within the rules and locks. The current timetable may break rules; check it with Audit.",
  },
  solverSettings: {
    title: "Solver Settings",
    description: "These settings apply to all timetables and every solve.",
    timeLabel: "Solver time (minutes)",
    timeHint:
      "The longest time the solver may spend on one solve. Raise it if large, tight schools run out of time; a solve found sooner ends without waiting. At least {{min}}, at most {{max}} minutes.",
    timeRange: "At least {{min}}, at most {{max}} minutes.",
    minuteSuffix: "min",
  },
  precheck: {
    noLessonsTitle: "The solve could not start",
    goLessonPlanning: "Go to Lesson Planning",
    title: "This timetable cannot be solved",
    intro:
      "The check before solving found these hard obstacles. Until they are fixed no complete timetable exists. If you like, the lessons that fit are placed and the missing ones listed.",
    introForce:
      "The check before solving found these hard obstacles. Until they are fixed no solution can be found. Try anyway?",
    showDetail: "Show detail",
    hideDetail: "Hide detail",
    hourSupplyCaption:
      "Each cell: classes the teachers can cover / classes that must have a lesson. In red cells the teachers are not enough.",
    clearOffHoursPlacementOne: "Remove this placement",
    clearOffHoursPlacements: "Remove these placements",
    clearOffHoursOne: "Remove this lock",
    clearOffHours: "Remove these locks",
    placementHint:
      "These problems come from the current placement. A full Solve, which builds the timetable anew, removes them (Place Unplaced keeps the current placement, so they may remain).",
    placePartial: "Place What Fits",
    solveAnyway: "Solve Anyway",
    finding: precheckFinding,
  },
  partial: {
    offerTitle: "No complete placement found",
    offerBody:
      "This timetable cannot be placed completely with the current rules and locks. Place the lessons that fit? It takes at most 30 seconds.",
    offerBodyScoped:
      "With the other placements fixed these lessons cannot be placed completely. Place what fits? It takes at most 30 seconds.",
    offerAction: "Place What Fits",
    searching: "Looking for lessons that fit (at most 30 s)…",
    resultTitle: "Lessons that fit were found",
    resultBodyFull: "The weekly lesson hours can all be placed, {{total}} in all.",
    resultBody: `{{placed}} of the ${n("lessonHours", "total")} a week can be placed; {{unplaced}} cannot:`,
    missingItem: `{{lesson}} — ${n("hours", "hours")}`,
    none: "No lesson is missing.",
    applyNoteScoped:
      "If you apply, the placed lessons stay as they are and this result is added. You can place the rest by hand later.",
    applyNoteRedistribute:
      "If you apply, the current placement of the chosen scope is replaced by this result; lessons outside it stay as they are. You can place the rest by hand later.",
    applyNote:
      "If you apply, the timetable's current placement is replaced by this result. You can place the rest by hand later, or relax rules or blocked hours and press Place Unplaced.",
    apply: "Apply",
  },
  compact: {
    running: "Reducing teacher gaps (at most 60 s)…",
    noGaps: "The teachers have no gaps within the day; nothing to change.",
    resultTitle: "Teacher gaps can be reduced",
    resultBody:
      `The teachers' gaps within the day go down from {{before}} to ${n("hours", "after")} in all. Lessons moved for this: {{lessons}} (${n("lessonHours", "hours")}); locked lessons and the other placements stay.`,
    applyNote: "If you apply, the moved lessons are written at their new hours; you can go back with Undo.",
    noImprovementTitle: "Gaps could not be reduced",
    noImprovementBody:
      `The teachers' gaps within the day come to ${n("hours", "before")}; they cannot go lower within the rules and locks.`,
    none: "No gaps.",
    apply: "Apply",
  },
  timeoutOffer: {
    title: "No complete timetable found in time",
    body: "The solver found no complete timetable in {{minutes}} minutes. You can place the lessons that fit and see what is missing, or try again for longer.",
    bodySoft:
      "No solution was found in {{minutes}} minutes even with the if-possible-free hours opened. You can place the lessons that fit and see what is missing, or try again for longer.",
    longer: "Try Longer",
    start: "Start",
    placePartial: "Place What Fits",
  },
  audit: {
    title: "Timetable Audit",
    desc: "The timetable as it is now was checked against every rule.",
    tilePlaced: "Placed hours",
    tileConflicts: "Conflicts",
    tileViolations: "Rule breaks",
    tileData: "Data issues",
    tabFindings: "Findings",
    tabIndicators: "Indicators",
    clean: "No problem found in the timetable.",
    indicatorsNote: "The teachers' free hours within the day come to {{total}}, on average {{avg}} per teacher.",
    colHours: "Lesson hours",
    colDays: "Days",
    colFree: "Free hours",
    colSingle: "Single-hour days",
    colLongest: "Longest day",
    footnote: "The audit is of the timetable as it is now. Click a row to open its cell.",
    softUsedTitle: "If-possible-free hours were used",
    softUsedDesc_one:
      "{{count}} lesson hour went into hours to be kept free if possible. Such hours are used only when there is no other solution, and as few as possible.",
    softUsedDesc_other:
      "{{count}} lesson hours went into hours to be kept free if possible. Such hours are used only when there is no other solution, and as few as possible.",
    softUsedFootnote: "The same list appears in the Audit window. Click a row to open its cell.",
    softUsedOk: "OK",
    section: {
      conflicts: "Conflicts",
      violations: "Placements breaking rules",
      missing: "Missing placements",
      data: "Data issues",
      soft: "If-possible-free hours used",
      grouping: "Grouping notes",
    },
    finding: auditFinding,
  },
  config: {
    global: {
      patternMinGap: "Least gap between lessons placed on different days",
    },
  },
};

export const toasts = {
  solveApplied_one: "Solution applied — {{count}} lesson hour placed.",
  solveApplied_other: "Solution applied — {{count}} lesson hours placed.",
  fillApplied: "Unplaced lessons were placed.",
  redistributeApplied: "Redistribution applied.",
  solveCancelled: "Solve stopped.",
  partialApplied_one: "The lessons that fit were placed — {{count}} hour.",
  partialApplied_other: "The lessons that fit were placed — {{count}} hours.",
  compactApplied: "Teacher gaps reduced; the moved lessons were written.",
  offHoursCleared_one: "Locks and placements of {{count}} lesson hour were removed.",
  offHoursCleared_other: "Locks and placements of {{count}} lesson hours were removed.",
  offHoursClearedNone: "No lock or placement is left to remove.",
};
