-- At most one active timetable version and at most one active duty roster. A UNIQUE
-- index over the flag, restricted to the rows where it is set, lets any number of
-- inactive rows exist. The newest existing row of each table becomes the active one.

ALTER TABLE schedules ADD COLUMN is_active INTEGER NOT NULL DEFAULT 0;
ALTER TABLE duty_schedules ADD COLUMN is_active INTEGER NOT NULL DEFAULT 0;

CREATE UNIQUE INDEX ux_schedules_active ON schedules (is_active) WHERE is_active = 1;
CREATE UNIQUE INDEX ux_duty_schedules_active ON duty_schedules (is_active) WHERE is_active = 1;

UPDATE schedules SET is_active = 1 WHERE id = (SELECT MAX(id) FROM schedules);
UPDATE duty_schedules SET is_active = 1 WHERE id = (SELECT MAX(id) FROM duty_schedules);
