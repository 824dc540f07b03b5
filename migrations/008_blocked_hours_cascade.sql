-- Blocked hours of a timetable version in five scopes, told apart by which owner
-- columns are set:
--   class  subject  teacher
--   NULL   NULL     NULL     the whole school
--   set    NULL     NULL     one class
--   NULL   set      NULL     one subject in every class
--   set    set      NULL     one subject in one class
--   NULL   NULL     set      one teacher
-- A UNIQUE constraint counts NULLs as distinct, so each scope gets a partial unique
-- index of its own. A blocked hour is the user's rule: deleting placements keeps it.

CREATE TABLE schedule_blocked_hours (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    class_id INTEGER REFERENCES classes(id) ON DELETE CASCADE,
    subject_id INTEGER REFERENCES subjects(id) ON DELETE CASCADE,
    teacher_id INTEGER REFERENCES teachers(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    CHECK (teacher_id IS NULL OR (class_id IS NULL AND subject_id IS NULL))
);

CREATE UNIQUE INDEX ux_sbh_school ON schedule_blocked_hours (schedule_id, hour)
    WHERE class_id IS NULL AND subject_id IS NULL AND teacher_id IS NULL;
CREATE UNIQUE INDEX ux_sbh_class ON schedule_blocked_hours (schedule_id, class_id, hour)
    WHERE class_id IS NOT NULL AND subject_id IS NULL;
CREATE UNIQUE INDEX ux_sbh_subject ON schedule_blocked_hours (schedule_id, subject_id, hour)
    WHERE class_id IS NULL AND subject_id IS NOT NULL;
CREATE UNIQUE INDEX ux_sbh_class_subject ON schedule_blocked_hours (schedule_id, class_id, subject_id, hour)
    WHERE class_id IS NOT NULL AND subject_id IS NOT NULL;
CREATE UNIQUE INDEX ux_sbh_teacher ON schedule_blocked_hours (schedule_id, teacher_id, hour)
    WHERE teacher_id IS NOT NULL;
CREATE INDEX idx_sbh_schedule ON schedule_blocked_hours (schedule_id);

-- No-split hours may now hold for all lessons of a version (subject_id NULL). SQLite
-- cannot relax NOT NULL or drop a table UNIQUE in place, so the table is rebuilt.
-- Nothing refers to it, so dropping the old table deletes nothing elsewhere.
CREATE TABLE schedule_subject_no_split_hours_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    subject_id INTEGER REFERENCES subjects(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

INSERT INTO schedule_subject_no_split_hours_new (id, schedule_id, subject_id, hour, created_at, updated_at)
    SELECT id, schedule_id, subject_id, hour, created_at, updated_at FROM schedule_subject_no_split_hours;

DROP TABLE schedule_subject_no_split_hours;
ALTER TABLE schedule_subject_no_split_hours_new RENAME TO schedule_subject_no_split_hours;

CREATE UNIQUE INDEX ux_ssnsh_subject ON schedule_subject_no_split_hours (schedule_id, subject_id, hour)
    WHERE subject_id IS NOT NULL;
CREATE UNIQUE INDEX ux_ssnsh_global ON schedule_subject_no_split_hours (schedule_id, hour)
    WHERE subject_id IS NULL;
CREATE INDEX idx_ssnsh_schedule ON schedule_subject_no_split_hours (schedule_id);
