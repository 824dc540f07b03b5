-- On every day a teacher teaches, at least this many lesson hours; a day without
-- lessons stays free (solver engine 1.0.14 and later). NULL on the global row: no
-- rule; NULL on a teacher row: the global value holds; 1 on a teacher row switches
-- the rule off for that teacher. Same range as the daily maximum.

ALTER TABLE schedule_global_configs ADD COLUMN teacher_daily_min_lesson_hour INTEGER CHECK (teacher_daily_min_lesson_hour BETWEEN 1 AND 12);
ALTER TABLE schedule_teacher_configs ADD COLUMN teacher_daily_min_lesson_hour INTEGER CHECK (teacher_daily_min_lesson_hour BETWEEN 1 AND 12);
