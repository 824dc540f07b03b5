-- Base schema: the school week, master data, the lessons of each class with their
-- teacher and classroom, co-taught lesson groups, timetable versions with their
-- settings, placements and locked hours.
--
-- Owned rows use AUTOINCREMENT ids so that an id is never given out again after a
-- delete: the interface and older placements may still hold it.
-- Every table carries created_at and updated_at in UTC with milliseconds; the
-- AFTER UPDATE triggers at the end keep updated_at current on the tables that need it.

CREATE TABLE school_hours (
    hour INTEGER PRIMARY KEY CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

CREATE TABLE subjects (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 50),
    code TEXT NOT NULL CHECK (length(code) BETWEEN 1 AND 12),
    weekly_hours INTEGER NOT NULL CHECK (weekly_hours BETWEEN 1 AND 700),
    pattern TEXT NOT NULL DEFAULT '[]' CHECK (json_valid(pattern)),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (name),
    UNIQUE (code)
);

-- Teacher names may repeat; the code tells two teachers apart.
CREATE TABLE teachers (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 50),
    code TEXT NOT NULL CHECK (length(code) BETWEEN 1 AND 12),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (code)
);

CREATE TABLE classes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 12),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (name)
);

CREATE TABLE class_hours (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_id, hour)
);

CREATE TABLE classrooms (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 50),
    code TEXT NOT NULL CHECK (length(code) BETWEEN 1 AND 12),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (name),
    UNIQUE (code)
);

-- A subject that a class still learns cannot be deleted (RESTRICT).
CREATE TABLE class_subjects (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE RESTRICT,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_id, subject_id)
);

CREATE TABLE teacher_class_subjects (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    class_subject_id INTEGER NOT NULL REFERENCES class_subjects(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_subject_id)
);

CREATE TABLE classroom_class_subjects (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    classroom_id INTEGER NOT NULL REFERENCES classrooms(id) ON DELETE CASCADE,
    class_subject_id INTEGER NOT NULL REFERENCES class_subjects(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_subject_id)
);

CREATE TABLE lesson_groups (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE RESTRICT,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (subject_id)
);

CREATE TABLE lesson_group_classes (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lesson_group_id INTEGER NOT NULL REFERENCES lesson_groups(id) ON DELETE CASCADE,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (lesson_group_id, class_id)
);

CREATE TABLE schedules (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 100),
    status TEXT NOT NULL DEFAULT 'draft' CHECK (status IN ('draft','solved','archived')),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

-- At most one row per timetable version: the version's id is the key.
CREATE TABLE schedule_global_configs (
    schedule_id INTEGER PRIMARY KEY REFERENCES schedules(id) ON DELETE CASCADE,
    teacher_max_gap INTEGER CHECK (teacher_max_gap BETWEEN 0 AND 10),
    teacher_daily_max_lesson_hour INTEGER CHECK (teacher_daily_max_lesson_hour BETWEEN 1 AND 12),
    pattern_min_gap INTEGER CHECK (pattern_min_gap BETWEEN 0 AND 5),
    split_class_same_teacher_lessons INTEGER NOT NULL DEFAULT 0 CHECK (split_class_same_teacher_lessons IN (0,1)),
    split_class_lesson_groups INTEGER NOT NULL DEFAULT 0 CHECK (split_class_lesson_groups IN (0,1)),
    split_two_hour_blocks INTEGER NOT NULL DEFAULT 0 CHECK (split_two_hour_blocks IN (0,1)),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

-- NULL in a setting column: the global setting holds for that teacher.
CREATE TABLE schedule_teacher_configs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    teacher_max_gap INTEGER CHECK (teacher_max_gap BETWEEN 0 AND 10),
    teacher_daily_max_lesson_hour INTEGER CHECK (teacher_daily_max_lesson_hour BETWEEN 1 AND 12),
    split_class_same_teacher_lessons INTEGER CHECK (split_class_same_teacher_lessons IN (0,1)),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, teacher_id)
);

CREATE TABLE schedule_subject_configs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE CASCADE,
    pattern_min_gap INTEGER CHECK (pattern_min_gap BETWEEN 0 AND 5),
    split_two_hour_blocks INTEGER CHECK (split_two_hour_blocks IN (0,1)),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, subject_id)
);

CREATE TABLE schedule_subject_no_split_hours (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, subject_id, hour)
);

-- One row per placed lesson and hour.
CREATE TABLE schedule_assignments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    class_subject_id INTEGER NOT NULL REFERENCES class_subjects(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, class_subject_id, hour)
);

CREATE TABLE schedule_class_locks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, class_id, hour)
);

CREATE TABLE schedule_teacher_locks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, teacher_id, hour)
);

CREATE TABLE schedule_classroom_locks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    classroom_id INTEGER NOT NULL REFERENCES classrooms(id) ON DELETE CASCADE,
    hour INTEGER NOT NULL CHECK (hour BETWEEN 0 AND 699),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, classroom_id, hour)
);

CREATE INDEX idx_class_hours_class ON class_hours (class_id);
CREATE INDEX idx_class_subjects_class ON class_subjects (class_id);
CREATE INDEX idx_class_subjects_subject ON class_subjects (subject_id);
CREATE INDEX idx_tcs_teacher ON teacher_class_subjects (teacher_id);
CREATE INDEX idx_ccs_classroom ON classroom_class_subjects (classroom_id);
CREATE INDEX idx_lgc_group ON lesson_group_classes (lesson_group_id);
CREATE INDEX idx_lgc_class ON lesson_group_classes (class_id);
CREATE INDEX idx_stc_schedule ON schedule_teacher_configs (schedule_id);
CREATE INDEX idx_ssc_schedule ON schedule_subject_configs (schedule_id);
CREATE INDEX idx_ssnsh_schedule ON schedule_subject_no_split_hours (schedule_id);
CREATE INDEX idx_sa_schedule ON schedule_assignments (schedule_id);
CREATE INDEX idx_sa_classsubject ON schedule_assignments (class_subject_id);
CREATE INDEX idx_scl_schedule ON schedule_class_locks (schedule_id);
CREATE INDEX idx_stl_schedule ON schedule_teacher_locks (schedule_id);
CREATE INDEX idx_srcl_schedule ON schedule_classroom_locks (schedule_id);

-- The trigger's own UPDATE does not fire it again: recursive triggers stay off.
CREATE TRIGGER trg_subjects_upd AFTER UPDATE ON subjects FOR EACH ROW
BEGIN
    UPDATE subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_teachers_upd AFTER UPDATE ON teachers FOR EACH ROW
BEGIN
    UPDATE teachers SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_classes_upd AFTER UPDATE ON classes FOR EACH ROW
BEGIN
    UPDATE classes SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_classrooms_upd AFTER UPDATE ON classrooms FOR EACH ROW
BEGIN
    UPDATE classrooms SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_class_subjects_upd AFTER UPDATE ON class_subjects FOR EACH ROW
BEGIN
    UPDATE class_subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_teacher_cs_upd AFTER UPDATE ON teacher_class_subjects FOR EACH ROW
BEGIN
    UPDATE teacher_class_subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_classroom_cs_upd AFTER UPDATE ON classroom_class_subjects FOR EACH ROW
BEGIN
    UPDATE classroom_class_subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_lesson_groups_upd AFTER UPDATE ON lesson_groups FOR EACH ROW
BEGIN
    UPDATE lesson_groups SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_schedules_upd AFTER UPDATE ON schedules FOR EACH ROW
BEGIN
    UPDATE schedules SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_schedule_teacher_configs_upd AFTER UPDATE ON schedule_teacher_configs FOR EACH ROW
BEGIN
    UPDATE schedule_teacher_configs SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_schedule_subject_configs_upd AFTER UPDATE ON schedule_subject_configs FOR EACH ROW
BEGIN
    UPDATE schedule_subject_configs SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_schedule_global_configs_upd AFTER UPDATE ON schedule_global_configs FOR EACH ROW
BEGIN
    UPDATE schedule_global_configs SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE schedule_id = NEW.schedule_id;
END;
