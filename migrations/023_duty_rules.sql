-- On which days the automatic fill of a duty roster may give a teacher a duty
-- (solver engine 1.0.15 and later):
--   no_lesson_days: a day without lessons in the chosen timetable;
--   few_lesson_days: a day with at least one lesson but fewer than few_lesson_threshold.
-- never: no duty on such a day; last_resort: only when the location cannot be filled
-- otherwise; any: no difference. The defaults keep the behaviour from before.

ALTER TABLE duty_schedules ADD COLUMN no_lesson_days TEXT NOT NULL DEFAULT 'never'
    CHECK (no_lesson_days IN ('never', 'last_resort', 'any'));
ALTER TABLE duty_schedules ADD COLUMN few_lesson_days TEXT NOT NULL DEFAULT 'last_resort'
    CHECK (few_lesson_days IN ('never', 'last_resort', 'any'));
ALTER TABLE duty_schedules ADD COLUMN few_lesson_threshold INTEGER NOT NULL DEFAULT 2
    CHECK (few_lesson_threshold BETWEEN 2 AND 8);
