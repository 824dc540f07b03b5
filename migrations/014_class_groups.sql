-- Class divisions, their groups and same-hour links between lessons of different
-- groups. A lesson (class_subjects row) may belong to one group instead of the whole
-- class, and lesson groups list their member lessons instead of their member classes.
--
-- class_subjects loses its table UNIQUE (class_id, subject_id), which SQLite cannot
-- drop in place, so it is rebuilt. The statement order below is what keeps the data:
-- - The migration runs inside the runner's transaction, where PRAGMA foreign_keys has
--   no effect: foreign keys stay enforced throughout.
-- - With foreign keys enforced, DROP TABLE class_subjects first deletes every lesson,
--   and the cascade empties teacher_class_subjects, classroom_class_subjects and
--   schedule_assignments. Those rows are saved to scratch tables first and written
--   back, with their ids and stamps, once the new class_subjects exists.
-- - The child tables' REFERENCES class_subjects keep their text and point at the new
--   table once it has been renamed to class_subjects.
-- - A count gate makes the whole migration fail, and roll back, if any saved row did
--   not come back.
-- The start-up takes a safety copy of the database before this migration runs.

CREATE TABLE class_divisions (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 50),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_id, name)
);

CREATE TABLE class_groups (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    division_id INTEGER NOT NULL REFERENCES class_divisions(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(trim(name)) BETWEEN 1 AND 30),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (division_id, name)
);

-- The member lessons point at their link through class_subjects.parallel_link_id.
CREATE TABLE class_parallel_links (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    division_id INTEGER NOT NULL REFERENCES class_divisions(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

CREATE INDEX idx_class_divisions_class ON class_divisions (class_id);
CREATE INDEX idx_class_groups_division ON class_groups (division_id);
CREATE INDEX idx_parallel_links_division ON class_parallel_links (division_id);

CREATE TRIGGER trg_class_divisions_upd AFTER UPDATE ON class_divisions FOR EACH ROW
BEGIN
    UPDATE class_divisions SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_class_groups_upd AFTER UPDATE ON class_groups FOR EACH ROW
BEGIN
    UPDATE class_groups SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_parallel_links_upd AFTER UPDATE ON class_parallel_links FOR EACH ROW
BEGIN
    UPDATE class_parallel_links SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

-- Save the children of class_subjects before the drop empties them.
CREATE TABLE _mig014_tcs AS SELECT * FROM teacher_class_subjects;
CREATE TABLE _mig014_ccs AS SELECT * FROM classroom_class_subjects;
CREATE TABLE _mig014_sa AS SELECT * FROM schedule_assignments;

-- group_id NULL: the lesson is for the whole class. Deleting a group deletes its
-- lessons; deleting a parallel link only clears the lessons' reference to it.
CREATE TABLE class_subjects_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE RESTRICT,
    group_id INTEGER REFERENCES class_groups(id) ON DELETE CASCADE,
    parallel_link_id INTEGER REFERENCES class_parallel_links(id) ON DELETE SET NULL,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

INSERT INTO class_subjects_new (id, class_id, subject_id, group_id, parallel_link_id, created_at, updated_at)
    SELECT id, class_id, subject_id, NULL, NULL, created_at, updated_at FROM class_subjects;

INSERT INTO sqlite_sequence (name, seq)
    SELECT 'class_subjects_new', seq FROM sqlite_sequence
    WHERE name = 'class_subjects'
      AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'class_subjects_new');
UPDATE sqlite_sequence
    SET seq = max(seq, (SELECT seq FROM sqlite_sequence WHERE name = 'class_subjects'))
    WHERE name = 'class_subjects_new'
      AND EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'class_subjects');

-- Empties the three child tables by cascade; they are written back below.
DROP TABLE class_subjects;
ALTER TABLE class_subjects_new RENAME TO class_subjects;

CREATE INDEX idx_class_subjects_class ON class_subjects (class_id);
CREATE INDEX idx_class_subjects_subject ON class_subjects (subject_id);
CREATE INDEX idx_class_subjects_group ON class_subjects (group_id);
CREATE INDEX idx_class_subjects_link ON class_subjects (parallel_link_id);
-- One whole-class lesson per class and subject; one lesson per group and subject.
CREATE UNIQUE INDEX ux_class_subjects_whole ON class_subjects (class_id, subject_id) WHERE group_id IS NULL;
CREATE UNIQUE INDEX ux_class_subjects_group ON class_subjects (group_id, subject_id) WHERE group_id IS NOT NULL;

CREATE TRIGGER trg_class_subjects_upd AFTER UPDATE ON class_subjects FOR EACH ROW
BEGIN
    UPDATE class_subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

-- Write the children back under enforced foreign keys: a saved row whose lesson does
-- not exist fails here and rolls the migration back.
INSERT INTO teacher_class_subjects (id, teacher_id, class_subject_id, created_at, updated_at)
    SELECT id, teacher_id, class_subject_id, created_at, updated_at FROM _mig014_tcs;
INSERT INTO classroom_class_subjects (id, classroom_id, class_subject_id, created_at, updated_at)
    SELECT id, classroom_id, class_subject_id, created_at, updated_at FROM _mig014_ccs;
INSERT INTO schedule_assignments (id, schedule_id, class_subject_id, hour, created_at, updated_at)
    SELECT id, schedule_id, class_subject_id, hour, created_at, updated_at FROM _mig014_sa;

-- Count gate: on a mismatch the CASE gives NULL and the NOT NULL insert fails.
CREATE TABLE _mig014_assert (x INTEGER NOT NULL);
INSERT INTO _mig014_assert (x) SELECT CASE WHEN
        (SELECT COUNT(*) FROM teacher_class_subjects) = (SELECT COUNT(*) FROM _mig014_tcs)
    AND (SELECT COUNT(*) FROM classroom_class_subjects) = (SELECT COUNT(*) FROM _mig014_ccs)
    AND (SELECT COUNT(*) FROM schedule_assignments) = (SELECT COUNT(*) FROM _mig014_sa)
    THEN 1 END;

-- A subject may now have several lesson groups (one per level, say), each with an
-- optional name.
CREATE TABLE lesson_groups_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE RESTRICT,
    name TEXT,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

INSERT INTO lesson_groups_new (id, subject_id, name, created_at, updated_at)
    SELECT id, subject_id, NULL, created_at, updated_at FROM lesson_groups;

-- Membership is by lesson: with group lessons a class and a subject no longer name
-- one lesson. The reference names lesson_groups_new on purpose: written against
-- lesson_groups, dropping the old table below would delete every membership by
-- cascade. The rename below rewrites it to lesson_groups.
CREATE TABLE lesson_group_members (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    lesson_group_id INTEGER NOT NULL REFERENCES lesson_groups_new(id) ON DELETE CASCADE,
    class_subject_id INTEGER NOT NULL REFERENCES class_subjects(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_subject_id)
);

-- A member class without a lesson of the group's subject was a stale membership and
-- gives no row.
INSERT INTO lesson_group_members (lesson_group_id, class_subject_id)
    SELECT lgc.lesson_group_id, cs.id
    FROM lesson_group_classes lgc
    JOIN lesson_groups lg ON lg.id = lgc.lesson_group_id
    JOIN class_subjects cs ON cs.class_id = lgc.class_id AND cs.subject_id = lg.subject_id
    ORDER BY lgc.id;

DROP TABLE lesson_group_classes;
DROP TABLE lesson_groups;
ALTER TABLE lesson_groups_new RENAME TO lesson_groups;

CREATE INDEX idx_lgm_group ON lesson_group_members (lesson_group_id);

CREATE TRIGGER trg_lesson_groups_upd AFTER UPDATE ON lesson_groups FOR EACH ROW
BEGIN
    UPDATE lesson_groups SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_lesson_group_members_upd AFTER UPDATE ON lesson_group_members FOR EACH ROW
BEGIN
    UPDATE lesson_group_members SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

DROP TABLE _mig014_assert;
DROP TABLE _mig014_tcs;
DROP TABLE _mig014_ccs;
DROP TABLE _mig014_sa;
