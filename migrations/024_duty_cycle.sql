-- Duty rosters over a cycle of several weeks, and the long-day preference as a
-- setting. Duty cells and duty locks get a week; their uniqueness must include it,
-- and SQLite cannot change a table UNIQUE in place, so both tables are rebuilt.
-- Nothing refers to either table, so the drops delete nothing elsewhere.
-- Every existing cell and lock falls into week 0 and keeps its id.
-- That week stays below the roster's cycle_weeks spans two tables; the commands test it.

ALTER TABLE duty_schedules ADD COLUMN cycle_weeks INTEGER NOT NULL DEFAULT 1 CHECK (cycle_weeks BETWEEN 1 AND 4);
ALTER TABLE duty_schedules ADD COLUMN rotation TEXT NOT NULL DEFAULT 'location'
    CHECK (rotation IN ('location', 'day_and_location'));
ALTER TABLE duty_schedules ADD COLUMN prefer_long_day INTEGER NOT NULL DEFAULT 1 CHECK (prefer_long_day IN (0,1));

-- A cell whose parent row is gone can only be left from a time when foreign keys were
-- not enforced. Copied, it would fail the foreign key check, stop the migration and
-- with it the start of the application.
DELETE FROM duty_assignments
    WHERE NOT EXISTS (SELECT 1 FROM duty_schedules s WHERE s.id = duty_assignments.duty_schedule_id)
       OR NOT EXISTS (SELECT 1 FROM teachers t WHERE t.id = duty_assignments.teacher_id)
       OR NOT EXISTS (SELECT 1 FROM duty_locations l WHERE l.id = duty_assignments.duty_location_id)
       OR NOT EXISTS (SELECT 1 FROM duty_time_slots ts WHERE ts.id = duty_assignments.time_slot_id);

CREATE TABLE duty_assignments_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    week INTEGER NOT NULL DEFAULT 0 CHECK (week BETWEEN 0 AND 3),
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    day INTEGER NOT NULL CHECK (day BETWEEN 0 AND 6),
    duty_location_id INTEGER NOT NULL REFERENCES duty_locations(id) ON DELETE CASCADE,
    time_slot_id INTEGER NOT NULL REFERENCES duty_time_slots(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (duty_schedule_id, week, teacher_id, day, time_slot_id)
);

INSERT INTO duty_assignments_new
        (id, duty_schedule_id, week, teacher_id, day, duty_location_id, time_slot_id, created_at, updated_at)
    SELECT id, duty_schedule_id, 0, teacher_id, day, duty_location_id, time_slot_id, created_at, updated_at
    FROM duty_assignments;

-- Count gate: on a mismatch the CASE gives NULL and the NOT NULL insert fails.
CREATE TABLE _mig024_assert (x INTEGER NOT NULL);
INSERT INTO _mig024_assert (x) SELECT CASE WHEN
    (SELECT COUNT(*) FROM duty_assignments_new) = (SELECT COUNT(*) FROM duty_assignments)
    THEN 1 END;
DROP TABLE _mig024_assert;

DROP TABLE duty_assignments;
ALTER TABLE duty_assignments_new RENAME TO duty_assignments;

CREATE INDEX idx_da_schedule ON duty_assignments (duty_schedule_id);
CREATE INDEX idx_da_teacher ON duty_assignments (teacher_id);
CREATE INDEX idx_da_location ON duty_assignments (duty_location_id);
CREATE INDEX idx_da_slot ON duty_assignments (time_slot_id);

CREATE TRIGGER trg_duty_assignments_upd AFTER UPDATE ON duty_assignments FOR EACH ROW
BEGIN
    UPDATE duty_assignments SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

DELETE FROM duty_locks
    WHERE NOT EXISTS (SELECT 1 FROM duty_schedules s WHERE s.id = duty_locks.duty_schedule_id)
       OR NOT EXISTS (SELECT 1 FROM teachers t WHERE t.id = duty_locks.teacher_id);

CREATE TABLE duty_locks_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    week INTEGER NOT NULL DEFAULT 0 CHECK (week BETWEEN 0 AND 3),
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    day INTEGER NOT NULL CHECK (day BETWEEN 0 AND 6),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (duty_schedule_id, week, teacher_id, day)
);

INSERT INTO duty_locks_new (id, duty_schedule_id, week, teacher_id, day, created_at, updated_at)
    SELECT id, duty_schedule_id, 0, teacher_id, day, created_at, updated_at FROM duty_locks;

CREATE TABLE _mig024_assert (x INTEGER NOT NULL);
INSERT INTO _mig024_assert (x) SELECT CASE WHEN
    (SELECT COUNT(*) FROM duty_locks_new) = (SELECT COUNT(*) FROM duty_locks)
    THEN 1 END;
DROP TABLE _mig024_assert;

DROP TABLE duty_locks;
ALTER TABLE duty_locks_new RENAME TO duty_locks;

CREATE INDEX idx_dl_schedule ON duty_locks (duty_schedule_id);

CREATE TRIGGER trg_duty_locks_upd AFTER UPDATE ON duty_locks FOR EACH ROW
BEGIN
    UPDATE duty_locks SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
