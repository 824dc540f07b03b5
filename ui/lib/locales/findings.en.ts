// English sentences of the pre-check findings and the audit findings, under the keys of
// the Turkish ones.
export const precheckFinding = {
  and: "and",
  block_too_long:
    "{{klass}} / {{subject}} must be taught {{block}} hours in a row on one day, but no day has {{block}} free hours in a row (at most {{maxRun}} in a row).",
  class_capacity: "{{name}} has {{required}} hours of lessons but the timetable has {{available}} free hours for it.",
  class_capacity_culprit:
    "{{who}} teaches in several groups of this division ({{lessons}} — {{hours}} hours); these lessons cannot share an hour.",
  class_day_fill_item: "{{day}} (at most {{fillable}} of {{hours}} hours)",
  class_day_fill_list:
    "{{klass}} — The class has {{demand}} hours of lessons a week and exactly {{capacity}} hours in its timetable; no hour may stay empty. But since each lesson can put only one block on a day, these days cannot be filled by the lessons that may go there: {{list}}.",
  class_day_fill_list_slack:
    "{{klass}} — The class has {{demand}} hours of lessons a week and {{capacity}} hours in its timetable; at most {{slack}} hours may stay empty. But since each lesson can put only one block on a day, these days cannot be filled by the lessons that may go there: {{list}}; {{short}} hours in all must stay empty.",
  class_day_fill_single:
    "{{klass}} — The class has {{demand}} hours of lessons a week and exactly {{capacity}} hours in its timetable; no hour may stay empty. {{day}} must hold {{hours}} hours; but the lessons that may go there ({{subjects}}) can fill at most {{fillable}} of them, since each puts only one block on a day.",
  class_day_fill_single_none:
    "{{klass}} — The class has {{demand}} hours of lessons a week and exactly {{capacity}} hours in its timetable; no hour may stay empty. {{day}} must hold {{hours}} hours; but no lesson may go on that day.",
  class_day_fill_single_slack:
    "{{klass}} — The class has {{demand}} hours of lessons a week and {{capacity}} hours in its timetable; at most {{slack}} hours may stay empty. {{day}} has {{hours}} hours; but the lessons that may go there ({{subjects}}) can fill at most {{fillable}} of them, since each puts only one block on a day, and {{short}} hours must stay empty.",
  class_day_fill_single_slack_none:
    "{{klass}} — The class has {{demand}} hours of lessons a week and {{capacity}} hours in its timetable; at most {{slack}} hours may stay empty. {{day}} has {{hours}} hours; but no lesson may go on that day and {{short}} hours must stay empty.",
  class_day_fill_subjects_more: "{{list}} and {{rest}} more lessons",
  class_day_parity:
    "{{klass}} — The class has {{demand}} hours of lessons a week and exactly {{capacity}} hours in its timetable; no hour may stay empty. {{oddDays}} days of the week have {{dayHoursText}}, and a day of {{dayHours}} hours cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours. These {{oddDays}} days need at least {{needed}} blocks of 1 or 3 hours; the class's lessons have only {{oddBlocks}}.",
  class_day_parity_hours_mixed: "{{lo}}–{{hi}} hours",
  class_day_parity_hours_uniform: "{{n}} hours each",
  class_day_parity_none:
    "{{klass}} — The class has {{demand}} hours of lessons a week and exactly {{capacity}} hours in its timetable; no hour may stay empty. {{oddDays}} days of the week have {{dayHoursText}}, and a day of {{dayHours}} hours cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours. These {{oddDays}} days need at least {{needed}} blocks of 1 or 3 hours; the class's lessons have none.",
  class_day_parity_slack:
    "{{klass}} — The class has {{demand}} hours of lessons a week and {{capacity}} hours in its timetable; at most {{slack}} hours may stay empty. {{oddDays}} days of the week have {{dayHoursText}}, and a day of {{dayHours}} hours cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours, or one hour stays empty. The empty hours cover at most {{slack}} days; the remaining {{needed}} days need at least {{needed}} blocks of 1 or 3 hours, and the class's lessons have only {{oddBlocks}}.",
  class_day_parity_slack_none:
    "{{klass}} — The class has {{demand}} hours of lessons a week and {{capacity}} hours in its timetable; at most {{slack}} hours may stay empty. {{oddDays}} days of the week have {{dayHoursText}}, and a day of {{dayHours}} hours cannot be filled with 2-hour blocks; each needs a block of 1 or 3 hours, or one hour stays empty. The empty hours cover at most {{slack}} days; the remaining {{needed}} days need at least {{needed}} blocks of 1 or 3 hours, and the class's lessons have none.",
  class_lessons_no_room:
    "The {{subjects}} lessons of {{klass}} take {{required}} hours a week; but with the blocked hours, the locks and one block per lesson and day, they fit into at most {{available}} hours.",
  class_lessons_no_room_more:
    "The {{subjects}} and {{rest}} more lessons of {{klass}} take {{required}} hours a week; but with the blocked hours, the locks and one block per lesson and day, they fit into at most {{available}} hours.",
  class_lessons_no_room_single:
    "The {{subjects}} lesson of {{klass}} takes {{required}} hours a week; but with the blocked hours, the locks and one block per day, it fits into at most {{available}} hours.",
  class_odd_day_blocks_intro:
    "{{klass}} — The class has {{demand}} hours of lessons a week and exactly {{capacity}} hours in its timetable; no hour may stay empty.",
  class_odd_day_blocks_intro_slack:
    "{{klass}} — The class has {{demand}} hours of lessons a week and {{capacity}} hours in its timetable; at most {{slack}} hours may stay empty.",
  class_odd_day_blocks_item: "{{day}} {{hours}} hours",
  class_odd_day_blocks_list:
    "{{n}} days of the week have an odd number of hours ({{list}}); such a day is filled only by a block of 1 or 3 hours, or one hour stays empty. The blocks of 1 or 3 hours, by the days they may go on, cover at most {{coverable}} of these days; every other one must leave an hour empty ({{uncovered}} hours in all).",
  class_odd_day_blocks_list_none:
    "{{n}} days of the week have an odd number of hours ({{list}}); such a day is filled only by a block of 1 or 3 hours, or one hour stays empty. But none of the lessons with a block of 1 or 3 hours may go on these days.",
  class_odd_day_blocks_single: "{{day}} has {{hours}} hours; 2-hour blocks cannot fill it, it needs a block of 1 or 3 hours.",
  class_odd_day_blocks_unreachable_list: "None of the lessons with a block of 1 or 3 hours may go on {{days}}.",
  class_odd_day_blocks_unreachable_single: "None of the lessons with a block of 1 or 3 hours may go on {{day}}.",
  classroom_capacity: "Classroom {{name}} has {{required}} hours of lessons but only {{available}} hours can be used.",
  group_lock_mismatch:
    "{{subject}} is taught jointly and must be at the same hours in all its classes, but its locked hours differ: {{klassA}} → {{hoursA}}; {{klassB}} → {{hoursB}}.",
  group_lock_mismatch_placed:
    "{{subject}} is taught jointly and must be at the same hours in all its classes, but its placed hours differ: {{klassA}} → {{hoursA}}; {{klassB}} → {{hoursB}}.",
  group_no_common_slot:
    "Classes {{classes}} take {{subject}} together and must have it at the same hours, but they share only {{available}} free hours ({{required}} needed).",
  group_pin_blocked_hour:
    "{{subject}} is taught jointly in {{classes}} and must be at the same hour in all of them, but the locked hour {{hour}} is closed to it in {{klass}} (blocked or reserved for another lesson).",
  group_pin_blocked_hour_placed:
    "{{subject}} is taught jointly in {{classes}} and must be at the same hour in all of them, but the placed hour {{hour}} is closed to it in {{klass}} (blocked or reserved for another lesson).",
  hour_teacher_shortage_item: "{{hour}} (needed {{need}}, covered {{avail}})",
  hour_teacher_shortage_list:
    "At {{n}} hours more classes must have a lesson than the teachers free at that hour can cover: {{list}}.",
  hour_teacher_shortage_list_more:
    "At {{n}} hours more classes must have a lesson than the teachers free at that hour can cover: {{list}} and {{rest}} more hours.",
  hour_teacher_shortage_single:
    "At {{hour}}, {{need}} classes must have a lesson but the teachers free at that hour can cover at most {{avail}}.",
  lesson_block_over_daily_max:
    "{{klass}} / {{subject}} must be taught {{block}} hours in a row on one day, but {{name}} may teach at most {{dailyMax}} hours a day.",
  lesson_days_infeasible:
    "{{klass}} / {{subject}} must go on {{required}} separate days by its weekly pattern, but only {{available}} days suit it.",
  lesson_days_infeasible_block:
    "The {{required}} blocks of {{block}} hours of {{klass}} / {{subject}} must go on separate days, but only {{available}} days have {{block}} free hours in a row.",
  lesson_group_inconsistent:
    "Classes {{classes}} take {{subject}} together (one session), but its weekly hours or pattern differ between {{a}} and {{b}}. Make the hours equal or remove the joint lesson.",
  lesson_lock_block_no_fit:
    "{{klass}} / {{subject}} is locked at hour {{hour}}, but its block of {{block}} hours does not fit there: hour {{blockedHour}} is closed to it (blocked or outside the lesson hours).",
  lesson_lock_block_no_fit_nosplit:
    "{{klass}} / {{subject}} is locked at hour {{hour}}, but its block of {{block}} hours does not fit there: right after hour {{blockedHour}} is an unsplittable boundary (a block cannot cross it).",
  lesson_min_gap_pinned:
    "The blocks of {{klass}} / {{subject}} must be at least {{minGap}} days apart, but the lesson is locked on {{dayA}} and {{dayB}}.",
  lesson_min_gap_pinned_placed:
    "The blocks of {{klass}} / {{subject}} must be at least {{minGap}} days apart, but the lesson is placed on {{dayA}} and {{dayB}}.",
  lesson_no_room:
    "{{klass}} / {{subject}} needs {{required}} hours a week, but after the blocked hours, the locks and the placed lessons only {{available}} suitable hours are left.",
  lesson_split_no_fit:
    "Only {{day}} suits {{klass}} / {{subject}}, and that day has no 2 free hours in a row. Even with 'split 2-hour blocks' on, a split 1+1 needs two separate days.",
  lock_off_class_hours_item: "{{lesson}} (hour {{hours}})",
  lock_off_class_hours_list: "Locks outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_list_mixed: "Locks and placements outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_list_more: "Locks outside the class's lesson hours: {{list}} and {{rest}} more lessons. {{tail}}",
  lock_off_class_hours_list_more_mixed:
    "Locks and placements outside the class's lesson hours: {{list}} and {{rest}} more lessons. {{tail}}",
  lock_off_class_hours_list_more_placed:
    "Placements outside the class's lesson hours: {{list}} and {{rest}} more lessons. {{tail}}",
  lock_off_class_hours_list_placed: "Placements outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_single: "A lock outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_single_placed: "A placement outside the class's lesson hours: {{list}}. {{tail}}",
  lock_off_class_hours_tail_list: "These hours are no longer lesson hours of the class.",
  lock_off_class_hours_tail_single: "This hour is no longer a lesson hour of the class.",
  lock_pattern_days:
    "The pattern of {{klass}} / {{subject}} is {{pattern}}, but the lesson is locked on {{daysPinned}} separate days. The pattern allows at most {{blocks}} days.",
  lock_pattern_days_placed:
    "The pattern of {{klass}} / {{subject}} is {{pattern}}, but the lesson is placed on {{daysPinned}} separate days. The pattern allows at most {{blocks}} days.",
  lock_pattern_span:
    "The pattern of {{klass}} / {{subject}} is {{pattern}}, but on {{day}} the lesson has a locked block of {{span}} hours. This does not match its pattern.",
  lock_pattern_span_placed:
    "The pattern of {{klass}} / {{subject}} is {{pattern}}, but on {{day}} the lesson has a placed block of {{span}} hours. This does not match its pattern.",
  min_gap_cap_class: "the class has {{available}} lesson hours {{there}}",
  min_gap_cap_teacher: "{{there}} the teacher can teach at most {{available}} hours",
  min_gap_cap_teacher_dm:
    "with at most {{dailyMax}} hours a day the teacher can teach at most {{available}} hours {{there}}",
  min_gap_cap_teacher_dm_single: "the teacher can teach at most {{dailyMax}} hours a day",
  min_gap_class_lessons_list: "the lessons {{list}}",
  min_gap_class_lessons_more: "{{list}} and {{rest}} more lessons",
  min_gap_class_lessons_one: "the lesson {{subject}}",
  min_gap_class_lessons_other: "the lessons {{subject}}",
  min_gap_classes_more: "{{list}} and {{rest}} more classes",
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
  min_gap_lessons_multi_more: "{{list}} and {{rest}} more lessons",
  min_gap_lessons_one: "the lesson {{subject}} ({{classes}})",
  min_gap_lessons_other: "the lessons {{subject}} ({{classes}})",
  min_gap_lessons_single: "the lessons {{subject}} ({{classes}})",
  min_gap_no_fit_days:
    "{{subject}} ({{classes}}): The lesson has {{k}} blocks ({{pattern}}). Because of {{rule}} its blocks must be {{each}} days apart, but the days it may go on ({{days}}) are not enough for that.",
  min_gap_no_fit_week:
    "{{subject}} ({{classes}}): The lesson has {{k}} blocks ({{pattern}}). Because of {{rule}} its blocks must be {{each}} days apart. That needs {{need}} days, but the week has {{week}}.",
  min_gap_or: "or",
  min_gap_overload_class_part:
    "{{name}}: because of {{lessons}}, {{required}} hours of lessons must be held {{when}}, but {{cap}}. The cause is {{rule}}{{why}}",
  min_gap_overload_class_whole:
    "{{name}}: {{lessons}} can go only {{daysDat}}. These {{n}} days must hold {{required}} hours of lessons, but {{cap}}. The cause is {{rule}}{{why}}",
  min_gap_overload_teacher_part:
    "{{name}}: because of {{lessons}}, the teacher must teach {{required}} hours {{when}}, but {{cap}}. The cause is {{rule}}{{why}}",
  min_gap_overload_teacher_whole:
    "{{name}}: {{lessons}} can go only {{daysDat}}. On these {{n}} days the teacher must teach {{required}} hours, but {{cap}}. The cause is {{rule}}{{why}}",
  min_gap_rule_class: 'the setting "{{label}}: {{g}} days" of {{subject}} in class {{klass}}',
  min_gap_rule_global: 'the setting "{{label}}: {{g}} days" in the General Settings',
  min_gap_rule_mixed: 'the setting "{{label}}"',
  min_gap_rule_mixed_value: 'the setting "{{label}}: {{g}} days"',
  min_gap_rule_subject: 'the setting "{{label}}: {{g}} days" of {{subject}}',
  min_gap_there_list: "on these {{n}} days",
  min_gap_there_single: "on that day",
  min_gap_why_end: ".",
  min_gap_why_part: ": with it each of these lessons must put at least one block {{daysOr}}.",
  min_gap_why_part_unique_list:
    ": with it lessons of {{k}} blocks can go only {{patternDat}}, so each of them needs one block {{when}}.",
  min_gap_why_part_unique_single:
    ": with it lessons of {{k}} blocks can go only {{patternDat}}, so each of them needs a block {{when}}.",
  min_gap_why_whole_unique:
    ": with {{g}} days between the blocks of a lesson of {{k}} blocks there is no other way in a week of {{week}} days.",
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
    "In {{klass}} the lessons {{subjects}} of one lesson group cannot share a day because of 'Split lessons of one lesson group over different days'; that needs {{required}} separate days but {{available}} days suit them.",
  split_group_same_day_pinned:
    "With 'Split lessons of one lesson group over different days' on, {{subjectA}} and {{subjectB}} of one group in {{klass}} cannot share a day, but both are locked on {{day}}.",
  split_group_same_day_pinned_placed:
    "With 'Split lessons of one lesson group over different days' on, {{subjectA}} and {{subjectB}} of one group in {{klass}} cannot share a day, but both are placed on {{day}}.",
  split_teacher_days_infeasible:
    "In {{klass}} the lessons {{subjects}} of {{name}} cannot share a day because of 'Split one teacher's lessons of a class over different days'; that needs {{required}} separate days but {{available}} days suit them.",
  split_teacher_same_day_pinned:
    "With 'Split one teacher's lessons of a class over different days' on, {{name}}'s lessons {{subjectA}} and {{subjectB}} in {{klass}} cannot share a day, but both are locked on {{day}}.",
  split_teacher_same_day_pinned_placed:
    "With 'Split one teacher's lessons of a class over different days' on, {{name}}'s lessons {{subjectA}} and {{subjectB}} in {{klass}} cannot share a day, but both are placed on {{day}}.",
  teacher_capacity: "{{name}} has {{required}} hours of lessons but is available for {{available}} hours.",
  teacher_capacity_pinned:
    "{{name}} has {{required}} hours of lessons not yet placed; after the placed lessons and the blocked hours only {{available}} free hours are left for them.",
  teacher_daily_max:
    "{{name}} may teach at most {{dailyMax}} hours a day; that allows at most {{available}} hours a week, but the teacher has {{required}} hours.",
  teacher_daily_max_pinned:
    "{{name}} may teach at most {{dailyMax}} hours a day, but {{pinned}} hours are locked on {{day}}.",
  teacher_daily_max_pinned_placed:
    "{{name}} may teach at most {{dailyMax}} hours a day, but {{pinned}} hours are placed on {{day}}.",
  teacher_daily_min_load:
    "{{name}} has only {{required}} hours of lessons a week, but every teaching day must have at least {{min}} hours.",
  teacher_daily_min_over_max:
    "For {{name}} the rule of at least {{min}} lessons a day is above the rule of at most {{max}} lessons a day; no teaching day can meet both.",
  teacher_daily_min_pinned:
    "{{name}} has {{pinned}} hours locked on {{day}}; every teaching day needs at least {{min}} hours, but at most {{available}} hours can go on that day.",
  teacher_daily_min_pinned_placed:
    "{{name}} has {{pinned}} hours placed on {{day}}; every teaching day needs at least {{min}} hours, but at most {{available}} hours can go on that day.",
  teacher_day_load_blocks_exact:
    "The {{required}} hours of {{name}} cannot be spread over the days: with one block per lesson and day, the block lengths never add up to exactly {{required}} hours; at most {{available}} hours can be placed.",
  teacher_day_load_blocks_list:
    "The {{required}} hours of {{name}} cannot be spread over the days: with one block per lesson and day, the days take at most {{list}} hours; at most {{available}} hours fit in the week.",
  teacher_day_load_blocks_list_dm:
    "The {{required}} hours of {{name}} cannot be spread over the days: with at most {{dailyMax}} hours a day and one block per lesson and day, the days take at most {{list}} hours; at most {{available}} hours fit in the week.",
  teacher_day_load_blocks_none:
    "No lesson of {{name}} can go on any day: there are no free hours in a row for its blocks.",
  teacher_day_load_blocks_uniform:
    "The {{required}} hours of {{name}} cannot be spread over the days: with one block per lesson and day, each of the {{n}} days the teacher can come takes at most {{max}} hours; at most {{available}} hours fit in the week.",
  teacher_day_load_blocks_uniform_dm:
    "The {{required}} hours of {{name}} cannot be spread over the days: with at most {{dailyMax}} hours a day and one block per lesson and day, each of the {{n}} days the teacher can come takes at most {{max}} hours; at most {{available}} hours fit in the week.",
  teacher_day_load_days:
    "The {{required}} hours of {{name}} cannot be spread over the days under the rule {{rule}}: with one block per lesson and day, at most {{available}} hours fit in the week under it.",
  teacher_day_load_days_none:
    "The lessons of {{name}} cannot be spread over the days under the rule {{rule}}: with one block per lesson and day, the days its lessons may go on are not enough.",
  teacher_day_load_days_rules:
    "The {{required}} hours of {{name}} cannot be spread over the days under the rules {{rules}}: with one block per lesson and day, at most {{available}} hours fit in the week under them.",
  teacher_day_load_days_rules_none:
    "The lessons of {{name}} cannot be spread over the days under the rules {{rules}}: with one block per lesson and day, the days its lessons may go on are not enough.",
  teacher_day_load_dmin:
    "The {{required}} hours of {{name}} cannot be divided over the days with at least {{n}} hours on every teaching day.",
  teacher_day_load_dmin_dm: "The teacher may teach at most {{dailyMax}} lessons a day.",
  teacher_day_load_dmin_none:
    "{{name}} must teach at least {{n}} hours on every teaching day, but the free hours and the blocks of the lessons (one block per lesson and day) cannot put {{n}} hours on any day.",
  teacher_day_load_dmin_rules:
    "The {{required}} hours of {{name}} cannot be divided over the days under the rules {{rules}}.",
  teacher_day_load_dmin_where: "The days take at most {{list}} hours.",
  teacher_day_load_dmin_where_uniform: "Each of the {{n}} days the teacher can come takes at most {{max}} hours.",
  teacher_day_load_free:
    "{{name}} has a rule of at most {{maxFree}} free hours a week, but the {{required}} hours of lessons fit the free hours only with at least {{forced}} free hours.",
  teacher_day_load_free_rule:
    "{{name}} has a rule of at most {{maxFree}} free hours a week, but together with the rule {{rule}} the {{required}} hours of lessons fit only with at least {{forced}} free hours.",
  teacher_day_load_free_rules:
    "{{name}} has a rule of at most {{maxFree}} free hours a week, but together with the rules {{rules}} the {{required}} hours of lessons fit only with at least {{forced}} free hours.",
  teacher_day_load_free_where: "{{list}} free hours are unavoidable.",
  teacher_day_load_item: "{{day}} {{hours}}",
  teacher_day_load_rule_daily_min: "'At least {{n}} lessons a day'",
  teacher_day_load_rule_max_days: "'At most {{n}} days a week'",
  teacher_day_load_rule_min_days: "'At least {{n}} days a week'",
  teacher_day_load_rule_no_consecutive: "'No two days in a row'",
  teacher_day_totals_above:
    "{{when}} the classes have {{need}} hours of lessons in all (each class's weekly lessons equal its hours in the timetable). But since the teachers' weekly lessons do not fit into the other days, they must teach at least {{above}} hours {{there}}.",
  teacher_day_totals_below:
    "{{when}} the classes have {{need}} hours of lessons in all and no hour may stay empty (each class's weekly lessons equal its hours in the timetable). But with their free hours, daily limits and one block per lesson and day, the teachers can teach at most {{below}} hours {{there}}.",
  teacher_day_totals_both:
    "{{when}} the classes have {{need}} hours of lessons in all and no hour may stay empty (each class's weekly lessons equal its hours in the timetable). But with their free hours, daily limits and one block per lesson and day, the hours the teachers can teach {{there}} add up to {{below}} or {{above}}, never exactly {{need}}.",
  teacher_day_totals_teachers: "Teachers concerned: {{list}}.",
  teacher_day_totals_teachers_more: "Teachers concerned: {{list}} and {{rest}} more teachers.",
  teacher_day_totals_there_list: "on these days",
  teacher_day_totals_there_single: "on that day",
  teacher_day_totals_when_list: "On {{days}}",
  teacher_day_totals_when_single: "On {{day}}",
  teacher_lessons_no_room:
    "The {{lessons}} lessons of {{name}} take {{required}} hours a week; but after the blocked hours, the locks and the placed lessons only {{available}} hours are left for them. A teacher can be in one lesson at a time, so these lessons do not fit.",
  teacher_lessons_no_room_more:
    "The {{lessons}} and {{rest}} more lessons of {{name}} take {{required}} hours a week; but after the blocked hours, the locks and the placed lessons only {{available}} hours are left for them. A teacher can be in one lesson at a time, so these lessons do not fit.",
  teacher_max_days_infeasible:
    "{{name}} may teach on at most {{maxDays}} days a week; the {{maxDays}} fullest days hold at most {{available}} hours, but the teacher has {{required}} hours.",
  teacher_max_days_pinned:
    "{{name}} may teach on at most {{maxDays}} days a week, but the lessons are locked on {{pinnedDays}} different days.",
  teacher_max_days_pinned_placed:
    "{{name}} may teach on at most {{maxDays}} days a week, but the lessons are placed on {{pinnedDays}} different days.",
  teacher_max_gap_pinned:
    "{{name}} has a rule of at most {{maxGap}} free hours between two lessons, but the lessons locked on {{day}} leave at least {{gap}} free hours (not enough lessons to put between).",
  teacher_max_gap_pinned_placed:
    "{{name}} has a rule of at most {{maxGap}} free hours between two lessons, but the lessons placed on {{day}} leave at least {{gap}} free hours (not enough lessons to put between).",
  teacher_min_days_infeasible:
    "{{name}} has a rule of at least {{minDays}} days a week, but the lessons spread over at most {{spreadable}} separate days (too few blocks or suitable days).",
  teacher_min_days_pinned:
    "{{name}} has the rule 'Teach on at least {{minDays}} days a week', but the lessons are locked on {{pinnedDays}} days and can spread over at most {{reachable}} separate days.",
  teacher_min_days_pinned_placed:
    "{{name}} has the rule 'Teach on at least {{minDays}} days a week', but the lessons are placed on {{pinnedDays}} days and can spread over at most {{reachable}} separate days.",
  teacher_no_consecutive_days_infeasible:
    "{{name}} has the rule 'No lessons on two days in a row'; the days allowed by it hold at most {{available}} hours, but the teacher has {{required}} hours.",
  teacher_no_consecutive_pinned:
    "{{name}} has the rule 'No lessons on two days in a row', but lessons are locked on {{dayA}} and {{dayB}}.",
  teacher_no_consecutive_pinned_placed:
    "{{name}} has the rule 'No lessons on two days in a row', but lessons are placed on {{dayA}} and {{dayB}}.",
  teacher_supply_shortage_classes_all: "all classes ({{n}} classes)",
  teacher_supply_shortage_classes_list: "classes {{list}}",
  teacher_supply_shortage_classes_more: "{{n}} classes ({{list}} and {{rest}} more)",
  teacher_supply_shortage_classes_single: "class {{name}}",
  teacher_supply_shortage_day:
    "On {{day}} every hour of {{classes}} must hold a lesson (the weekly lessons equal the hours in the timetable, no hour may stay empty): {{need}} hours in all. But the teachers free that day can fill at most {{avail}} of them with their lessons in these classes; a teacher is in one class at a time, and a lesson cannot exceed its weekly hours or one block a day.",
  teacher_supply_shortage_days:
    "On {{days}} every hour of {{classes}} must hold a lesson (the weekly lessons equal the hours in the timetable, no hour may stay empty): {{need}} hours in all. But the teachers free on these days can fill at most {{avail}} of them with their lessons in these classes; a teacher is in one class at a time, and a lesson cannot exceed its weekly hours or one block a day.",
  teacher_supply_shortage_week:
    "The lessons take {{need}} hours a week; at most {{avail}} of them fit the hours at which their teacher is free and their class is empty (a teacher is in one class at a time, a lesson puts one block on a day). At least {{short}} hours of lessons have no place.",
  teacher_weekly_free_pinned:
    "{{name}} has a rule of at most {{maxFree}} free hours a week, but the locked lessons alone make at least {{forced}} free hours.",
  teacher_weekly_free_pinned_placed:
    "{{name}} has a rule of at most {{maxFree}} free hours a week, but the placed lessons alone make at least {{forced}} free hours.",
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
    "{{klass}} — the groups of the division have unequal hours ({{lessons}}): the heaviest group has {{heaviest}} hours, the lightest {{lightest}}. The students of the lighter group have {{gap}} empty hours; usually a data error.",
  group_resource_shared:
    "{{klass}} — {{who}} teaches in several groups of this division ({{lessons}}, {{hours}} hours). These lessons cannot share an hour; the division does not save the hours expected.",
  group_split: "The joint lesson {{subject}} is not at the same hours in classes {{classes}}.",
  lesson_missing: "{{lesson}}: {{placed}} of {{needed}} hours placed, {{missing}} hours missing.",
  lesson_over: "{{lesson}}: {{placed}} hours placed although it has {{needed}} hours a week.",
  lock_off_grid: "{{klass}}: {{hours}} is no longer a lesson hour; the lock at this hour is not shown in the timetable.",
  lock_off_grid_list:
    "{{klass}}: {{hours}} are no longer lesson hours; the locks at these hours are not shown in the timetable.",
  min_gap: "{{lesson}}: the blocks on {{day_a}} and {{day_b}} must be at least {{min_gap}} days apart.",
  no_split_boundary: "{{lesson}}: crosses the unsplittable boundary between hours {{hour}} and {{next}}.",
  no_teacher: "{{lesson}}: no teacher is assigned.",
  off_grid: "{{lesson}}: {{hours}} is no longer a lesson hour; this placement is not shown in the timetable.",
  parallel_split:
    "{{klass}}: lessons linked to be at the same hour are at different hours ({{lessons}}). Remove the link or make the hours equal.",
  pattern_block_mismatch: "{{lesson}}: its spread over the days does not match the pattern {{pattern}}.",
  pattern_day_overflow: "{{lesson}}: spread over {{span}} hours on {{day}}; its pattern is {{pattern}}.",
  pattern_days_exceeded: "{{lesson}}: spread over more days although its pattern is {{pattern}} ({{blocks}} days).",
  soft_class: "{{lesson}}: at an if-possible-free hour of the class — {{hours}}.",
  soft_class_subject: "{{lesson}}: at an hour kept free if possible for this class's lesson — {{hours}}.",
  soft_global: "{{lesson}}: at a school-wide if-possible-free hour — {{hours}}.",
  soft_subject: "{{lesson}}: at an if-possible-free hour of the subject — {{hours}}.",
  soft_teacher: "{{lesson}}: at an hour kept free if possible for {{teacher}} — {{hours}}.",
  split_group_name: "{{klass}} — {{day}}: several lessons of one lesson group ({{subjects}}).",
  split_same_teacher: "{{klass}} — {{day}}: {{teacher}} teaches several lessons on one day ({{subjects}}).",
  teacher_conflict: "{{teacher}} — in several lessons at hour {{hour}}: {{lessons}}.",
  teacher_consecutive_days: "{{teacher}}: teaches on two days in a row, {{day_a}} and {{day_b}}.",
  teacher_daily_max: "{{teacher}} — {{day}}: {{hours}} lessons; at most {{max}} allowed.",
  teacher_daily_min: "{{teacher}} — {{day}}: {{hours}} lessons; a teaching day needs at least {{min}}.",
  teacher_max_days: "{{teacher}}: teaches on {{days}} days; at most {{max}} allowed.",
  teacher_max_gap: "{{teacher}} — {{day}}: {{gap}} free hours between lessons {{from}} and {{to}}; at most {{max}} allowed.",
  teacher_min_days: "{{teacher}}: teaches on {{days}} days; at least {{min}} needed.",
  teacher_weekly_free: "{{teacher}}: {{free}} free hours a week; at most {{max}} allowed.",
};
