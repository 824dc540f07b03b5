-- Weekly hours and their split per lesson, where a class differs from the subject's
-- own values. NULL keeps the subject's value, so no existing timetable changes.
-- ADD COLUMN fires no cascade, so the table is not rebuilt.
-- Both set or both NULL, and a pattern of 1 to 7 blocks of at least 1 summing to
-- weekly_hours: a CHECK can take neither a subquery nor json_each, so the commands
-- test these.

ALTER TABLE class_subjects ADD COLUMN weekly_hours INTEGER CHECK (weekly_hours IS NULL OR (weekly_hours >= 1 AND weekly_hours <= 700));
ALTER TABLE class_subjects ADD COLUMN pattern TEXT;
