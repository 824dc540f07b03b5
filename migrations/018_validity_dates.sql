-- Timetable versions and duty rosters get their own validity dates in place of the
-- active flag; the one in force on a date is found from the dates.
-- effective_from NULL: a draft. effective_to NULL: in force until the next dated one.
-- The row that was active starts on its own creation day (UTC); the others become
-- drafts.
--
-- Migration 006 added the flag. It stays as it was: a released migration is never
-- edited, since the checksum stored in every database would no longer match. This
-- migration undoes it instead.

ALTER TABLE schedules ADD COLUMN effective_from TEXT
    CHECK (effective_from IS NULL OR effective_from GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
ALTER TABLE schedules ADD COLUMN effective_to TEXT
    CHECK (effective_to IS NULL OR effective_to GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
UPDATE schedules SET effective_from = substr(created_at, 1, 10) WHERE is_active = 1;
-- A column cannot be dropped while an index uses it.
DROP INDEX IF EXISTS ux_schedules_active;
ALTER TABLE schedules DROP COLUMN is_active;
-- Two dated versions never start on the same day.
CREATE UNIQUE INDEX ux_schedules_from ON schedules (effective_from) WHERE effective_from IS NOT NULL;

ALTER TABLE duty_schedules ADD COLUMN effective_from TEXT
    CHECK (effective_from IS NULL OR effective_from GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
ALTER TABLE duty_schedules ADD COLUMN effective_to TEXT
    CHECK (effective_to IS NULL OR effective_to GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
UPDATE duty_schedules SET effective_from = substr(created_at, 1, 10) WHERE is_active = 1;
DROP INDEX IF EXISTS ux_duty_schedules_active;
ALTER TABLE duty_schedules DROP COLUMN is_active;
CREATE UNIQUE INDEX ux_duty_schedules_from ON duty_schedules (effective_from) WHERE effective_from IS NOT NULL;
