-- Teacher absences and the substitutions they give rise to. The timetable itself
-- never changes; a substitution is a record of its own.
-- The monthly timesheet looks back in time, so these rows outlive the teachers and
-- lessons they name: those references are SET NULL and each row keeps label snapshots.
-- These two tables stamp with datetime('now').

-- reason is a code that the commands test (R, M, I, G, D). No CHECK: a new code must
-- not need a table rebuild. A period range is allowed only on a one-day absence.
CREATE TABLE teacher_absences (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    teacher_id INTEGER REFERENCES teachers(id) ON DELETE SET NULL,
    teacher_label TEXT NOT NULL,
    start_date TEXT NOT NULL CHECK (start_date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    end_date TEXT NOT NULL CHECK (end_date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    reason TEXT NOT NULL,
    from_period INTEGER CHECK (from_period IS NULL OR (from_period >= 0 AND from_period <= 99)),
    to_period INTEGER CHECK (to_period IS NULL OR (to_period >= 0 AND to_period <= 99)),
    note TEXT CHECK (note IS NULL OR length(note) <= 200),
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now')),
    CHECK (start_date <= end_date),
    CHECK ((from_period IS NULL AND to_period IS NULL)
        OR (start_date = end_date AND from_period IS NOT NULL AND to_period IS NOT NULL AND from_period <= to_period))
);

CREATE INDEX idx_absences_teacher ON teacher_absences (teacher_id);
CREATE INDEX idx_absences_dates ON teacher_absences (start_date, end_date);

CREATE TRIGGER trg_teacher_absences_upd AFTER UPDATE ON teacher_absences FOR EACH ROW
BEGIN
    UPDATE teacher_absences SET updated_at = datetime('now') WHERE id = NEW.id;
END;

-- hour is the first hour of the lesson block, hours its length.
-- status: pending (no decision yet), assigned (has a substitute), no_sub (left without
-- one), other_teacher (another teacher of the same lesson carries on).
CREATE TABLE substitutions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    absence_id INTEGER NOT NULL REFERENCES teacher_absences(id) ON DELETE CASCADE,
    date TEXT NOT NULL CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    hour INTEGER NOT NULL CHECK (hour >= 0 AND hour <= 699),
    hours INTEGER NOT NULL DEFAULT 1 CHECK (hours >= 1 AND hours <= 20),
    class_subject_id INTEGER REFERENCES class_subjects(id) ON DELETE SET NULL,
    schedule_id INTEGER REFERENCES schedules(id) ON DELETE SET NULL,
    substitute_teacher_id INTEGER REFERENCES teachers(id) ON DELETE SET NULL,
    status TEXT NOT NULL DEFAULT 'pending' CHECK (status IN ('pending', 'assigned', 'no_sub', 'other_teacher')),
    class_label TEXT NOT NULL DEFAULT '',
    subject_label TEXT NOT NULL DEFAULT '',
    absent_label TEXT NOT NULL DEFAULT '',
    substitute_label TEXT,
    note TEXT CHECK (note IS NULL OR length(note) <= 200),
    created_at TEXT NOT NULL DEFAULT (datetime('now')),
    updated_at TEXT NOT NULL DEFAULT (datetime('now'))
);

CREATE INDEX idx_substitutions_date ON substitutions (date);
CREATE INDEX idx_substitutions_absence ON substitutions (absence_id);
CREATE INDEX idx_substitutions_sub_teacher ON substitutions (substitute_teacher_id);
-- The commands upsert on this key. A row whose lesson was deleted stays, outside it.
CREATE UNIQUE INDEX ux_substitutions_slot ON substitutions (absence_id, date, hour, class_subject_id)
    WHERE class_subject_id IS NOT NULL;

CREATE TRIGGER trg_substitutions_upd AFTER UPDATE ON substitutions FOR EACH ROW
BEGIN
    UPDATE substitutions SET updated_at = datetime('now') WHERE id = NEW.id;
END;
