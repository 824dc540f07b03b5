// English sentences of the pre-check findings and the audit findings, under the keys of
// the Turkish ones. A number before a noun goes through `n`: the noun takes its singular or
// plural form from the number ("1 hour", "2 hours"), which a Turkish sentence never needs.

// The counted nouns, each under its "_one"/"_other" forms; the Turkish catalogue has the
// same keys with one form each.
export const counted = {
  hours_one: "{{count}} hour",
  hours_other: "{{count}} hours",
  freeHours_one: "{{count}} free hour",
  freeHours_other: "{{count}} free hours",
  emptyHours_one: "{{count}} empty hour",
  emptyHours_other: "{{count}} empty hours",
  suitableHours_one: "{{count}} suitable hour",
  suitableHours_other: "{{count}} suitable hours",
  lessonHours_one: "{{count}} lesson hour",
  lessonHours_other: "{{count}} lesson hours",
  moreHours_one: "{{count}} more hour",
  moreHours_other: "{{count}} more hours",
  days_one: "{{count}} day",
  days_other: "{{count}} days",
  separateDays_one: "{{count}} separate day",
  separateDays_other: "{{count}} separate days",
  differentDays_one: "{{count}} different day",
  differentDays_other: "{{count}} different days",
  suitableDays_one: "{{count}} suitable day",
  suitableDays_other: "{{count}} suitable days",
  lessons_one: "{{count}} lesson",
  lessons_other: "{{count}} lessons",
  moreLessons_one: "{{count}} more lesson",
  moreLessons_other: "{{count}} more lessons",
  blocks_one: "{{count}} block",
  blocks_other: "{{count}} blocks",
  classes_one: "{{count}} class",
  classes_other: "{{count}} classes",
  moreClasses_one: "{{count}} more class",
  moreClasses_other: "{{count}} more classes",
  moreTeachers_one: "{{count}} more teacher",
  moreTeachers_other: "{{count}} more teachers",
};

type Unit = keyof typeof counted extends `${infer U}_${"one" | "other"}` ? U : never;

// The value `{{value}}` with its noun, through the texts' nesting: the value is put in first,
// then the nested key picks the form by it.
export const n = (unit: Unit, value: string) => `$t(schedule.counted.${unit}, {'count': {{${value}}}})`;

export const precheckFinding = {
  and: "and",
  block_too_long:
    `{{klass}} / {{subject}} must be taught ${n("hours", "block")} in a row on one day, but no day has ${n("freeHours", "block")} in a row (at most {{maxRun}} in a row).`,
  class_capacity: `{{name}} has ${n("hours", "required")} of lessons but the timetable has ${n("freeHours", "available")} for it.`,
  class_capacity_culprit:
    `{{who}} teaches in several groups of this division ({{lessons}} — ${n("hours", "hours")}); these lessons cannot share an hour.`,
  class_day_fill_item: `{{day}} (at most {{fillable}} of ${n("hours", "hours")})`,
  class_day_fill_list:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and exactly ${n("hours", "capacity")} in its timetable; no hour may stay empty. But since each lesson can put only one block on a day, these days cannot be filled by the lessons that may go there: {{list}}.`,
  class_day_fill_list_slack:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and ${n("hours", "capacity")} in its timetable; at most ${n("hours", "slack")} may stay empty. But since each lesson can put only one block on a day, these days cannot be filled by the lessons that may go there: {{list}}; ${n("hours", "short")} in all must stay empty.`,
  class_day_fill_single:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and exactly ${n("hours", "capacity")} in its timetable; no hour may stay empty. {{day}} must hold ${n("hours", "hours")}; but the lessons that may go there ({{subjects}}) can fill at most {{fillable}} of them, since each puts only one block on a day.`,
  class_day_fill_single_none:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and exactly ${n("hours", "capacity")} in its timetable; no hour may stay empty. {{day}} must hold ${n("hours", "hours")}; but no lesson may go on that day.`,
  class_day_fill_single_slack:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and ${n("hours", "capacity")} in its timetable; at most ${n("hours", "slack")} may stay empty. {{day}} has ${n("hours", "hours")}; but the lessons that may go there ({{subjects}}) can fill at most {{fillable}} of them, since each puts only one block on a day, and ${n("hours", "short")} must stay empty.`,
  class_day_fill_single_slack_none:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and ${n("hours", "capacity")} in its timetable; at most ${n("hours", "slack")} may stay empty. {{day}} has ${n("hours", "hours")}; but no lesson may go on that day and ${n("hours", "short")} must stay empty.`,
  class_day_fill_subjects_more: `{{list}} and ${n("moreLessons", "rest")}`,
  class_day_parity:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and exactly ${n("hours", "capacity")} in its timetable; no hour may stay empty. On ${n("days", "oddDays")} of the week the class has {{dayHoursText}}, and a day of ${n("hours", "dayHours")} cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours. For the ${n("days", "oddDays")} there must be at least ${n("blocks", "needed")} of 1 or 3 hours; the class's lessons have only {{oddBlocks}}.`,
  class_day_parity_hours_mixed: "{{lo}}–{{hi}} hours",
  class_day_parity_hours_uniform: `${n("hours", "n")} each`,
  class_day_parity_none:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and exactly ${n("hours", "capacity")} in its timetable; no hour may stay empty. On ${n("days", "oddDays")} of the week the class has {{dayHoursText}}, and a day of ${n("hours", "dayHours")} cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours. For the ${n("days", "oddDays")} there must be at least ${n("blocks", "needed")} of 1 or 3 hours; the class's lessons have none.`,
  class_day_parity_slack:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and ${n("hours", "capacity")} in its timetable; at most ${n("hours", "slack")} may stay empty. On ${n("days", "oddDays")} of the week the class has {{dayHoursText}}, and a day of ${n("hours", "dayHours")} cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours, or one hour stays empty. The empty hours cover at most ${n("days", "slack")}; for the remaining ${n("days", "needed")} there must be at least ${n("blocks", "needed")} of 1 or 3 hours, and the class's lessons have only {{oddBlocks}}.`,
  class_day_parity_slack_none:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and ${n("hours", "capacity")} in its timetable; at most ${n("hours", "slack")} may stay empty. On ${n("days", "oddDays")} of the week the class has {{dayHoursText}}, and a day of ${n("hours", "dayHours")} cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours, or one hour stays empty. The empty hours cover at most ${n("days", "slack")}; for the remaining ${n("days", "needed")} there must be at least ${n("blocks", "needed")} of 1 or 3 hours, and the class's lessons have none.`,
  class_lessons_no_room:
    `The {{subjects}} lessons of {{klass}} take ${n("hours", "required")} a week; but with the blocked hours, the locks and one block per lesson and day, they fit into at most ${n("hours", "available")}.`,
  class_lessons_no_room_more:
    `The {{subjects}} and ${n("moreLessons", "rest")} of {{klass}} take ${n("hours", "required")} a week; but with the blocked hours, the locks and one block per lesson and day, they fit into at most ${n("hours", "available")}.`,
  class_lessons_no_room_single:
    `The {{subjects}} lesson of {{klass}} takes ${n("hours", "required")} a week; but with the blocked hours, the locks and one block per day, it fits into at most ${n("hours", "available")}.`,
  class_odd_day_blocks_intro:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and exactly ${n("hours", "capacity")} in its timetable; no hour may stay empty.`,
  class_odd_day_blocks_intro_slack:
    `{{klass}} — The class has ${n("hours", "demand")} of lessons a week and ${n("hours", "capacity")} in its timetable; at most ${n("hours", "slack")} may stay empty.`,
  class_odd_day_blocks_item: `{{day}} ${n("hours", "hours")}`,
  class_odd_day_blocks_list:
    `On ${n("days", "n")} of the week the number of hours is odd ({{list}}); such a day is filled only by a block of 1 or 3 hours, or one hour stays empty. The blocks of 1 or 3 hours, by the days they may go on, cover at most {{coverable}} of these days; every other one must leave an hour empty (${n("hours", "uncovered")} in all).`,
  class_odd_day_blocks_list_none:
    `On ${n("days", "n")} of the week the number of hours is odd ({{list}}); such a day is filled only by a block of 1 or 3 hours, or one hour stays empty. But none of the lessons with a block of 1 or 3 hours may go on these days.`,
  class_odd_day_blocks_single: `{{day}} has ${n("hours", "hours")}; 2-hour blocks cannot fill it, it needs a block of 1 or 3 hours.`,
  class_odd_day_blocks_unreachable_list: "None of the lessons with a block of 1 or 3 hours may go on {{days}}.",
  class_odd_day_blocks_unreachable_single: "None of the lessons with a block of 1 or 3 hours may go on {{day}}.",
  classroom_capacity: `Classroom {{name}} has ${n("hours", "required")} of lessons but only ${n("hours", "available")} can be used.`,
  group_lock_mismatch:
    "{{subject}} is taught jointly and must be at the same hours in all its classes, but its locked hours differ: {{klassA}} → {{hoursA}}; {{klassB}} → {{hoursB}}.",
  group_lock_mismatch_placed:
    "{{subject}} is taught jointly and must be at the same hours in all its classes, but its placed hours differ: {{klassA}} → {{hoursA}}; {{klassB}} → {{hoursB}}.",
  group_no_common_slot:
    `Classes {{classes}} take {{subject}} together and must have it at the same hours, but they share only ${n("freeHours", "available")} ({{required}} needed).`,
  group_pin_blocked_hour:
    "{{subject}} is taught jointly in {{classes}} and must be at the same hour in all of them, but the locked hour {{hour}} is closed to it in {{klass}} (blocked or reserved for another lesson).",
  group_pin_blocked_hour_placed:
    "{{subject}} is taught jointly in {{classes}} and must be at the same hour in all of them, but the placed hour {{hour}} is closed to it in {{klass}} (blocked or reserved for another lesson).",
  hour_teacher_shortage_item: "{{hour}} (needed {{need}}, covered {{avail}})",
  hour_teacher_shortage_list:
    `At ${n("hours", "n")} more classes must have a lesson than the teachers free at that hour can cover: {{list}}.`,
  hour_teacher_shortage_list_more:
    `At ${n("hours", "n")} more classes must have a lesson than the teachers free at that hour can cover: {{list}} and ${n("moreHours", "rest")}.`,
  hour_teacher_shortage_single:
    `At {{hour}}, ${n("classes", "need")} must have a lesson but the teachers free at that hour can cover at most {{avail}}.`,
  lesson_block_over_daily_max:
    `{{klass}} / {{subject}} must be taught ${n("hours", "block")} in a row on one day, but {{name}} may teach at most ${n("hours", "dailyMax")} a day.`,
  lesson_days_infeasible:
    `{{klass}} / {{subject}} must go on ${n("separateDays", "required")} by its weekly pattern, but it has only ${n("suitableDays", "available")}.`,
  lesson_days_infeasible_block:
    `The ${n("blocks", "required")} of ${n("hours", "block")} of {{klass}} / {{subject}} must go on separate days, but the week has only ${n("days", "available")} with ${n("freeHours", "block")} in a row.`,
  lesson_group_inconsistent:
    "Classes {{classes}} take {{subject}} together (one session), but its weekly hours or pattern differ between {{a}} and {{b}}. Make the hours equal or remove the joint lesson.",
  lesson_lock_block_no_fit:
    `{{klass}} / {{subject}} is locked at hour {{hour}}, but its block of ${n("hours", "block")} does not fit there: hour {{blockedHour}} is closed to it (blocked or outside the lesson hours).`,
  lesson_lock_block_no_fit_nosplit:
    `{{klass}} / {{subject}} is locked at hour {{hour}}, but its block of ${n("hours", "block")} does not fit there: right after hour {{blockedHour}} is an unsplittable boundary (a block cannot cross it).`,
  lesson_min_gap_pinned:
    `The blocks of {{klass}} / {{subject}} must be at least ${n("days", "minGap")} apart, but the lesson is locked on {{dayA}} and {{dayB}}.`,
  lesson_min_gap_pinned_placed:
    `The blocks of {{klass}} / {{subject}} must be at least ${n("days", "minGap")} apart, but the lesson is placed on {{dayA}} and {{dayB}}.`,
  lesson_no_room:
    `{{klass}} / {{subject}} needs ${n("hours", "required")} a week, but the blocked hours, the locks and the placed lessons leave it only ${n("suitableHours", "available")}.`,
  lesson_split_no_fit:
    "Only {{day}} suits {{klass}} / {{subject}}, and that day has no 2 free hours in a row. Even with 'split 2-hour blocks' on, a split 1+1 needs two separate days.",
  lock_off_class_hours_item: "{{lesson}} (hour {{hours}})",
  lock_off_class_hours_list: "Locks outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_list_mixed: "Locks and placements outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_list_more: `Locks outside the class's lesson hours: {{list}} and ${n("moreLessons", "rest")}. {{tail}}`,
  lock_off_class_hours_list_more_mixed:
    `Locks and placements outside the class's lesson hours: {{list}} and ${n("moreLessons", "rest")}. {{tail}}`,
  lock_off_class_hours_list_more_placed:
    `Placements outside the class's lesson hours: {{list}} and ${n("moreLessons", "rest")}. {{tail}}`,
  lock_off_class_hours_list_placed: "Placements outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_single: "A lock outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_single_placed: "A placement outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_tail_list: "These hours are no longer lesson hours of the class.",
  lock_off_class_hours_tail_single: "This hour is no longer a lesson hour of the class.",
  lock_pattern_days:
    `The pattern of {{klass}} / {{subject}} is {{pattern}}, but the lesson is locked on ${n("separateDays", "daysPinned")}. The pattern allows at most ${n("days", "blocks")}.`,
  lock_pattern_days_placed:
    `The pattern of {{klass}} / {{subject}} is {{pattern}}, but the lesson is placed on ${n("separateDays", "daysPinned")}. The pattern allows at most ${n("days", "blocks")}.`,
  lock_pattern_span:
    `The pattern of {{klass}} / {{subject}} is {{pattern}}, but on {{day}} the lesson has a locked block of ${n("hours", "span")}. This does not match its pattern.`,
  lock_pattern_span_placed:
    `The pattern of {{klass}} / {{subject}} is {{pattern}}, but on {{day}} the lesson has a placed block of ${n("hours", "span")}. This does not match its pattern.`,
  min_gap_cap_class: `the class has ${n("lessonHours", "available")} {{there}}`,
  min_gap_cap_teacher: `{{there}} the teacher can teach at most ${n("hours", "available")}`,
  min_gap_cap_teacher_dm:
    `with at most ${n("hours", "dailyMax")} a day the teacher can teach at most ${n("hours", "available")} {{there}}`,
  min_gap_cap_teacher_dm_single: `the teacher can teach at most ${n("hours", "dailyMax")} a day`,
  min_gap_class_lessons_list: "the lessons {{list}}",
  min_gap_class_lessons_more: `{{list}} and ${n("moreLessons", "rest")}`,
  min_gap_class_lessons_one: "the lesson {{subject}}",
  min_gap_class_lessons_other: "the lessons {{subject}}",
  min_gap_classes_more: `{{list}} and ${n("moreClasses", "rest")}`,
  min_gap_count_2: "two",
  min_gap_count_3: "three",
  min_gap_count_4: "four",
  min_gap_count_5: "five",
  min_gap_count_6: "six",
  min_gap_count_7: "seven",
  min_gap_days_dat_list: "on {{days}}",
  min_gap_days_dat_single: "on {{day}}",
  min_gap_days_loc_list: "on {{days}}",
  min_gap_days_loc_single: "on {{day}}",
  min_gap_each_1: "1",
  min_gap_each_2: "2",
  min_gap_each_3: "3",
  min_gap_each_4: "4",
  min_gap_each_5: "5",
  min_gap_each_6: "6",
  min_gap_each_7: "7",
  min_gap_each_8: "8",
  min_gap_each_9: "9",
  min_gap_lessons_item: "{{subject}} ({{classes}})",
  min_gap_lessons_multi: "the lessons {{list}}",
  min_gap_lessons_multi_more: `{{list}} and ${n("moreLessons", "rest")}`,
  min_gap_lessons_one: "the lesson {{subject}} ({{classes}})",
  min_gap_lessons_other: "the lessons {{subject}} ({{classes}})",
  min_gap_lessons_single: "the lessons {{subject}} ({{classes}})",
  min_gap_no_fit_days:
    `{{subject}} ({{classes}}): The lesson has ${n("blocks", "k")} ({{pattern}}). Because of {{rule}} its blocks must be ${n("days", "each")} apart, but the days it may go on ({{days}}) are not enough for that.`,
  min_gap_no_fit_week:
    `{{subject}} ({{classes}}): The lesson has ${n("blocks", "k")} ({{pattern}}). Because of {{rule}} its blocks must be ${n("days", "each")} apart. That needs ${n("days", "need")}, but the week has {{week}}.`,
  min_gap_or: "or",
  min_gap_overload_class_part:
    `{{name}}: because of {{lessons}}, ${n("hours", "required")} of lessons must be held {{when}}, but {{cap}}. The cause is {{rule}}{{why}}`,
  min_gap_overload_class_whole:
    `{{name}}: {{lessons}} can go only {{daysDat}}, {{n}} of the week's days, which must hold ${n("hours", "required")} of lessons; but {{cap}}. The cause is {{rule}}{{why}}`,
  min_gap_overload_teacher_part:
    `{{name}}: because of {{lessons}}, the teacher must teach ${n("hours", "required")} {{when}}, but {{cap}}. The cause is {{rule}}{{why}}`,
  min_gap_overload_teacher_whole:
    `{{name}}: {{lessons}} can go only {{daysDat}}, {{n}} of the week's days, on which the teacher must teach ${n("hours", "required")}; but {{cap}}. The cause is {{rule}}{{why}}`,
  min_gap_rule_class: `the setting "{{label}}: ${n("days", "g")}" of {{subject}} in class {{klass}}`,
  min_gap_rule_global: `the setting "{{label}}: ${n("days", "g")}" in the General Settings`,
  min_gap_rule_mixed: 'the setting "{{label}}"',
  min_gap_rule_mixed_value: `the setting "{{label}}: ${n("days", "g")}"`,
  min_gap_rule_subject: `the setting "{{label}}: ${n("days", "g")}" of {{subject}}`,
  min_gap_there_list: `on these {{n}} days`,
  min_gap_there_single: "on that day",
  min_gap_why_end: ".",
  min_gap_why_part: ": with it each of these lessons must put at least one block {{daysOr}}.",
  min_gap_why_part_unique_list:
    `: with it lessons of ${n("blocks", "k")} can go only {{patternDat}}, so each of them needs one block {{when}}.`,
  min_gap_why_part_unique_single:
    `: with it lessons of ${n("blocks", "k")} can go only {{patternDat}}, so each of them needs a block {{when}}.`,
  min_gap_why_whole_unique:
    `: with ${n("days", "g")} between the blocks of a lesson of ${n("blocks", "k")} there is no other way in a week of ${n("days", "week")}.`,
  no_lessons: "The timetable has no lessons to place. Add lessons in Lesson Planning.",
  parallel_link_inconsistent_incompatible:
    '{{klass}}: "{{a}}" and "{{b}}" are linked to be at the same hour, but they are no longer different groups of one division (one is given to the whole class or to another group). Remove the link.',
  parallel_link_inconsistent_pattern:
    '{{klass}}: "{{a}}" and "{{b}}" are linked to be at the same hour, but their weekly hours or patterns differ. Remove the link or make the lessons equal.',
  parallel_link_inconsistent_pinned_apart:
    '{{klass}}: "{{a}}" and "{{b}}" are linked to be at the same hour, but they are locked at different hours. Remove one of the locks.',
  parallel_link_inconsistent_resource:
    '{{klass}}: "{{a}}" and "{{b}}" are linked to be at the same hour, but they share a teacher or classroom — a teacher cannot be in two lessons at once. Remove the link; if one teacher teaches both groups together, make it a joint lesson.',
  parallel_link_inconsistent_split:
    '{{klass}}: "{{a}}" and "{{b}}" are linked to be at the same hour, but their "split 2-hour blocks" settings differ. Give both the same setting.',
  pinned_conflict_class: "Class {{name}} has several lessons locked at hour {{hour}}: {{lessons}}.",
  pinned_conflict_class_placed: "Class {{name}} has several lessons placed at hour {{hour}}: {{lessons}}.",
  pinned_conflict_classroom: "Classroom {{name}} has several lessons locked at hour {{hour}}: {{lessons}}.",
  pinned_conflict_classroom_placed: "Classroom {{name}} has several lessons placed at hour {{hour}}: {{lessons}}.",
  pinned_conflict_teacher: "Teacher {{name}} is locked into several lessons at hour {{hour}}: {{lessons}}.",
  pinned_conflict_teacher_placed: "Teacher {{name}} is placed in several lessons at hour {{hour}}: {{lessons}}.",
  split_group_days_infeasible:
    `In {{klass}} the lessons {{subjects}} of one lesson group cannot share a day because of 'Split lessons of one lesson group over different days'; that needs ${n("separateDays", "required")} but they have only ${n("suitableDays", "available")}.`,
  split_group_same_day_pinned:
    "With 'Split lessons of one lesson group over different days' on, {{subjectA}} and {{subjectB}} of one group in {{klass}} cannot share a day, but both are locked on {{day}}.",
  split_group_same_day_pinned_placed:
    "With 'Split lessons of one lesson group over different days' on, {{subjectA}} and {{subjectB}} of one group in {{klass}} cannot share a day, but both are placed on {{day}}.",
  split_teacher_days_infeasible:
    `In {{klass}} the lessons {{subjects}} of {{name}} cannot share a day because of 'Split one teacher's lessons of a class over different days'; that needs ${n("separateDays", "required")} but they have only ${n("suitableDays", "available")}.`,
  split_teacher_same_day_pinned:
    "With 'Split one teacher's lessons of a class over different days' on, {{name}}'s lessons {{subjectA}} and {{subjectB}} in {{klass}} cannot share a day, but both are locked on {{day}}.",
  split_teacher_same_day_pinned_placed:
    "With 'Split one teacher's lessons of a class over different days' on, {{name}}'s lessons {{subjectA}} and {{subjectB}} in {{klass}} cannot share a day, but both are placed on {{day}}.",
  teacher_capacity: `{{name}} has ${n("hours", "required")} of lessons but is available for ${n("hours", "available")}.`,
  teacher_capacity_pinned:
    `{{name}} has ${n("hours", "required")} of lessons not yet placed; the placed lessons and the blocked hours leave only ${n("freeHours", "available")} for them.`,
  teacher_daily_max:
    `{{name}} may teach at most ${n("hours", "dailyMax")} a day; that allows at most ${n("hours", "available")} a week, but the teacher has ${n("hours", "required")}.`,
  teacher_daily_max_pinned:
    `{{name}} may teach at most ${n("hours", "dailyMax")} a day, but the lessons locked on {{day}} take ${n("hours", "pinned")}.`,
  teacher_daily_max_pinned_placed:
    `{{name}} may teach at most ${n("hours", "dailyMax")} a day, but the lessons placed on {{day}} take ${n("hours", "pinned")}.`,
  teacher_daily_min_load:
    `{{name}} has only ${n("hours", "required")} of lessons a week, but every teaching day must have at least ${n("hours", "min")}.`,
  teacher_daily_min_over_max:
    `For {{name}} the rule of at least ${n("lessons", "min")} a day is above the rule of at most ${n("lessons", "max")} a day; no teaching day can meet both.`,
  teacher_daily_min_pinned:
    `{{name}} has ${n("hours", "pinned")} locked on {{day}}; every teaching day needs at least ${n("hours", "min")}, but at most ${n("hours", "available")} can go on that day.`,
  teacher_daily_min_pinned_placed:
    `{{name}} has ${n("hours", "pinned")} placed on {{day}}; every teaching day needs at least ${n("hours", "min")}, but at most ${n("hours", "available")} can go on that day.`,
  teacher_day_load_blocks_exact:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days: with one block per lesson and day, the block lengths never add up to exactly ${n("hours", "required")}; at most ${n("hours", "available")} can be placed.`,
  teacher_day_load_blocks_list:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days: with one block per lesson and day, the days take at most {{list}} hours; the week holds at most ${n("hours", "available")}.`,
  teacher_day_load_blocks_list_dm:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days: with at most ${n("hours", "dailyMax")} a day and one block per lesson and day, the days take at most {{list}} hours; the week holds at most ${n("hours", "available")}.`,
  teacher_day_load_blocks_none:
    "No lesson of {{name}} can go on any day: there are no free hours in a row for its blocks.",
  teacher_day_load_blocks_uniform:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days: with one block per lesson and day, each of the ${n("days", "n")} the teacher can come takes at most ${n("hours", "max")}; the week holds at most ${n("hours", "available")}.`,
  teacher_day_load_blocks_uniform_dm:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days: with at most ${n("hours", "dailyMax")} a day and one block per lesson and day, each of the ${n("days", "n")} the teacher can come takes at most ${n("hours", "max")}; the week holds at most ${n("hours", "available")}.`,
  teacher_day_load_days:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days under the rule {{rule}}: with one block per lesson and day, the week holds at most ${n("hours", "available")} under it.`,
  teacher_day_load_days_none:
    "The lessons of {{name}} cannot be spread over the days under the rule {{rule}}: with one block per lesson and day, the days its lessons may go on are not enough.",
  teacher_day_load_days_rules:
    `The ${n("hours", "required")} of {{name}} cannot be spread over the days under the rules {{rules}}: with one block per lesson and day, the week holds at most ${n("hours", "available")} under them.`,
  teacher_day_load_days_rules_none:
    "The lessons of {{name}} cannot be spread over the days under the rules {{rules}}: with one block per lesson and day, the days its lessons may go on are not enough.",
  teacher_day_load_dmin:
    `The ${n("hours", "required")} of {{name}} cannot be divided over the days with at least ${n("hours", "n")} on every teaching day.`,
  teacher_day_load_dmin_dm: `The teacher may teach at most ${n("lessons", "dailyMax")} a day.`,
  teacher_day_load_dmin_none:
    `{{name}} must teach at least ${n("hours", "n")} on every teaching day, but the free hours and the blocks of the lessons (one block per lesson and day) cannot put ${n("hours", "n")} on any day.`,
  teacher_day_load_dmin_rules:
    `The ${n("hours", "required")} of {{name}} cannot be divided over the days under the rules {{rules}}.`,
  teacher_day_load_dmin_where: "The days take at most {{list}} hours.",
  teacher_day_load_dmin_where_uniform: `Each of the ${n("days", "n")} the teacher can come takes at most ${n("hours", "max")}.`,
  teacher_day_load_free:
    `{{name}} has a rule of at most ${n("freeHours", "maxFree")} a week, but the lessons, ${n("hours", "required")} in all, fit the available hours only with at least ${n("freeHours", "forced")}.`,
  teacher_day_load_free_rule:
    `{{name}} has a rule of at most ${n("freeHours", "maxFree")} a week, but together with the rule {{rule}} the lessons, ${n("hours", "required")} in all, fit only with at least ${n("freeHours", "forced")}.`,
  teacher_day_load_free_rules:
    `{{name}} has a rule of at most ${n("freeHours", "maxFree")} a week, but together with the rules {{rules}} the lessons, ${n("hours", "required")} in all, fit only with at least ${n("freeHours", "forced")}.`,
  teacher_day_load_free_where: "Free hours that cannot be avoided: {{list}}.",
  teacher_day_load_item: "{{day}} {{hours}}",
  teacher_day_load_rule_daily_min: `'At least ${n("lessons", "n")} a day'`,
  teacher_day_load_rule_max_days: `'At most ${n("days", "n")} a week'`,
  teacher_day_load_rule_min_days: `'At least ${n("days", "n")} a week'`,
  teacher_day_load_rule_no_consecutive: "'No two days in a row'",
  teacher_day_totals_above:
    `{{when}} the classes have ${n("hours", "need")} of lessons in all (each class's weekly lessons equal its hours in the timetable). But since the teachers' weekly lessons do not fit into the other days, they must teach at least ${n("hours", "above")} {{there}}.`,
  teacher_day_totals_below:
    `{{when}} the classes have ${n("hours", "need")} of lessons in all and no hour may stay empty (each class's weekly lessons equal its hours in the timetable). But with their free hours, daily limits and one block per lesson and day, the teachers can teach at most ${n("hours", "below")} {{there}}.`,
  teacher_day_totals_both:
    `{{when}} the classes have ${n("hours", "need")} of lessons in all and no hour may stay empty (each class's weekly lessons equal its hours in the timetable). But with their free hours, daily limits and one block per lesson and day, the hours the teachers can teach {{there}} add up to {{below}} or {{above}}, never exactly {{need}}.`,
  teacher_day_totals_teachers: "Teachers concerned: {{list}}.",
  teacher_day_totals_teachers_more: `Teachers concerned: {{list}} and ${n("moreTeachers", "rest")}.`,
  teacher_day_totals_there_list: "on these days",
  teacher_day_totals_there_single: "on that day",
  teacher_day_totals_when_list: "On {{days}}",
  teacher_day_totals_when_single: "On {{day}}",
  teacher_lessons_no_room:
    `The {{lessons}} lessons of {{name}} take ${n("hours", "required")} a week; but the blocked hours, the locks and the placed lessons leave only ${n("hours", "available")} for them. A teacher can be in one lesson at a time, so these lessons do not fit.`,
  teacher_lessons_no_room_more:
    `The {{lessons}} and ${n("moreLessons", "rest")} of {{name}} take ${n("hours", "required")} a week; but the blocked hours, the locks and the placed lessons leave only ${n("hours", "available")} for them. A teacher can be in one lesson at a time, so these lessons do not fit.`,
  teacher_max_days_infeasible:
    `{{name}} may teach on at most ${n("days", "maxDays")} a week; at most ${n("hours", "available")} can be placed on the fullest ${n("days", "maxDays")}, but the teacher has ${n("hours", "required")}.`,
  teacher_max_days_pinned:
    `{{name}} may teach on at most ${n("days", "maxDays")} a week, but the lessons are locked on ${n("differentDays", "pinnedDays")}.`,
  teacher_max_days_pinned_placed:
    `{{name}} may teach on at most ${n("days", "maxDays")} a week, but the lessons are placed on ${n("differentDays", "pinnedDays")}.`,
  teacher_max_gap_pinned:
    `{{name}} has a rule of at most ${n("freeHours", "maxGap")} between two lessons, but the lessons locked on {{day}} leave at least ${n("freeHours", "gap")} (not enough lessons to put between).`,
  teacher_max_gap_pinned_placed:
    `{{name}} has a rule of at most ${n("freeHours", "maxGap")} between two lessons, but the lessons placed on {{day}} leave at least ${n("freeHours", "gap")} (not enough lessons to put between).`,
  teacher_min_days_infeasible:
    `{{name}} has a rule of at least ${n("days", "minDays")} a week, but the lessons spread over at most ${n("separateDays", "spreadable")} (too few blocks or suitable days).`,
  teacher_min_days_pinned:
    `{{name}} has the rule 'Teach on at least ${n("days", "minDays")} a week', but the lessons are locked on ${n("days", "pinnedDays")} and can spread over at most ${n("separateDays", "reachable")}.`,
  teacher_min_days_pinned_placed:
    `{{name}} has the rule 'Teach on at least ${n("days", "minDays")} a week', but the lessons are placed on ${n("days", "pinnedDays")} and can spread over at most ${n("separateDays", "reachable")}.`,
  teacher_no_consecutive_days_infeasible:
    `{{name}} has the rule 'No lessons on two days in a row'; the days allowed by it hold at most ${n("hours", "available")}, but the teacher has ${n("hours", "required")}.`,
  teacher_no_consecutive_pinned:
    "{{name}} has the rule 'No lessons on two days in a row', but lessons are locked on {{dayA}} and {{dayB}}.",
  teacher_no_consecutive_pinned_placed:
    "{{name}} has the rule 'No lessons on two days in a row', but lessons are placed on {{dayA}} and {{dayB}}.",
  teacher_supply_shortage_classes_all: `all classes (${n("classes", "n")})`,
  teacher_supply_shortage_classes_list: "classes {{list}}",
  teacher_supply_shortage_classes_more: `${n("classes", "n")} ({{list}} and {{rest}} more)`,
  teacher_supply_shortage_classes_single: "class {{name}}",
  teacher_supply_shortage_day:
    `On {{day}} every hour of {{classes}} must hold a lesson (the weekly lessons equal the hours in the timetable, no hour may stay empty): ${n("hours", "need")} in all. But the teachers free that day can fill at most {{avail}} of them with their lessons in these classes; a teacher is in one class at a time, and a lesson cannot exceed its weekly hours or one block a day.`,
  teacher_supply_shortage_days:
    `On {{days}} every hour of {{classes}} must hold a lesson (the weekly lessons equal the hours in the timetable, no hour may stay empty): ${n("hours", "need")} in all. But the teachers free on these days can fill at most {{avail}} of them with their lessons in these classes; a teacher is in one class at a time, and a lesson cannot exceed its weekly hours or one block a day.`,
  teacher_supply_shortage_week:
    `The lessons take ${n("hours", "need")} a week; at most {{avail}} of them fit the hours at which their teacher is free and their class is empty (a teacher is in one class at a time, a lesson puts one block on a day). There is no place for at least ${n("hours", "short")} of lessons.`,
  teacher_weekly_free_pinned:
    `{{name}} has a rule of at most ${n("freeHours", "maxFree")} a week, but the locked lessons alone make at least ${n("freeHours", "forced")}.`,
  teacher_weekly_free_pinned_placed:
    `{{name}} has a rule of at most ${n("freeHours", "maxFree")} a week, but the placed lessons alone make at least ${n("freeHours", "forced")}.`,
};

export const auditFinding = {
  blocked_class: "{{lesson}}: at a blocked hour of the class — {{hours}}.",
  blocked_class_subject: "{{lesson}}: at an hour blocked for this class's lesson — {{hours}}.",
  blocked_global: "{{lesson}}: at a school-wide blocked hour — {{hours}}.",
  blocked_subject: "{{lesson}}: at a blocked hour of the subject — {{hours}}.",
  blocked_teacher: "{{lesson}}: at an hour blocked for {{teacher}} — {{hours}}.",
  class_conflict: "{{klass}} — several lessons at hour {{hour}}: {{lessons}}.",
  classroom_conflict: "{{classroom}} — several lessons at hour {{hour}}: {{lessons}}.",
  group_hours_unbalanced:
    `{{klass}} — the groups of the division have unequal hours ({{lessons}}): the heaviest group has ${n("hours", "heaviest")}, the lightest {{lightest}}. The students of the lighter group have ${n("emptyHours", "gap")}; usually a data error.`,
  group_resource_shared:
    `{{klass}} — {{who}} teaches in several groups of this division ({{lessons}}, ${n("hours", "hours")}). These lessons cannot share an hour; the division does not save the hours expected.`,
  group_split: "The joint lesson {{subject}} is not at the same hours in classes {{classes}}.",
  lesson_missing: `{{lesson}}: {{placed}} of ${n("hours", "needed")} placed, ${n("hours", "missing")} missing.`,
  lesson_over: `{{lesson}}: ${n("hours", "placed")} placed although it has ${n("hours", "needed")} a week.`,
  lock_off_grid: "{{klass}}: {{hours}} is no longer a lesson hour; the lock at this hour is not shown in the timetable.",
  lock_off_grid_list:
    "{{klass}}: {{hours}} are no longer lesson hours; the locks at these hours are not shown in the timetable.",
  min_gap: `{{lesson}}: the blocks on {{day_a}} and {{day_b}} must be at least ${n("days", "min_gap")} apart.`,
  no_split_boundary: "{{lesson}}: crosses the unsplittable boundary between hours {{hour}} and {{next}}.",
  no_teacher: "{{lesson}}: no teacher is assigned.",
  off_grid: "{{lesson}}: {{hours}} is no longer a lesson hour; this placement is not shown in the timetable.",
  parallel_split:
    "{{klass}}: lessons linked to be at the same hour are at different hours ({{lessons}}). Remove the link or make the hours equal.",
  pattern_block_mismatch: "{{lesson}}: its spread over the days does not match the pattern {{pattern}}.",
  pattern_day_overflow: `{{lesson}}: spread over ${n("hours", "span")} on {{day}}; its pattern is {{pattern}}.`,
  pattern_days_exceeded: `{{lesson}}: spread over more days although its pattern is {{pattern}} (${n("days", "blocks")}).`,
  soft_class: "{{lesson}}: at an if-possible-free hour of the class — {{hours}}.",
  soft_class_subject: "{{lesson}}: at an hour kept free if possible for this class's lesson — {{hours}}.",
  soft_global: "{{lesson}}: at a school-wide if-possible-free hour — {{hours}}.",
  soft_subject: "{{lesson}}: at an if-possible-free hour of the subject — {{hours}}.",
  soft_teacher: "{{lesson}}: at an hour kept free if possible for {{teacher}} — {{hours}}.",
  split_group_name: "{{klass}} — {{day}}: several lessons of one lesson group ({{subjects}}).",
  split_same_teacher: "{{klass}} — {{day}}: {{teacher}} teaches several lessons on one day ({{subjects}}).",
  teacher_conflict: "{{teacher}} — in several lessons at hour {{hour}}: {{lessons}}.",
  teacher_consecutive_days: "{{teacher}}: teaches on two days in a row, {{day_a}} and {{day_b}}.",
  teacher_daily_max: `{{teacher}} — {{day}}: ${n("lessons", "hours")}; at most {{max}} allowed.`,
  teacher_daily_min: `{{teacher}} — {{day}}: ${n("lessons", "hours")}; a teaching day needs at least {{min}}.`,
  teacher_max_days: `{{teacher}}: teaches on ${n("days", "days")}; at most {{max}} allowed.`,
  teacher_max_gap: `{{teacher}} — {{day}}: ${n("freeHours", "gap")} between lessons {{from}} and {{to}}; at most {{max}} allowed.`,
  teacher_min_days: `{{teacher}}: teaches on ${n("days", "days")}; at least {{min}} needed.`,
  teacher_weekly_free: `{{teacher}}: ${n("freeHours", "free")} a week; at most {{max}} allowed.`,
};
