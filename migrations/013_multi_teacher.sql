-- A lesson may have several teachers and several classrooms, each one once.
-- SQLite cannot drop a table UNIQUE in place, so both link tables are rebuilt by
-- create, copy, drop and rename. Nothing refers to the link tables, so dropping the
-- old ones deletes nothing elsewhere.
-- The copy keeps every id. The id counter in sqlite_sequence is carried over and kept
-- at least where it was, so the id of a deleted link is never given out again.

CREATE TABLE teacher_class_subjects_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    class_subject_id INTEGER NOT NULL REFERENCES class_subjects(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_subject_id, teacher_id)
);

INSERT INTO teacher_class_subjects_new (id, teacher_id, class_subject_id, created_at, updated_at)
    SELECT id, teacher_id, class_subject_id, created_at, updated_at FROM teacher_class_subjects;

INSERT INTO sqlite_sequence (name, seq)
    SELECT 'teacher_class_subjects_new', seq FROM sqlite_sequence
    WHERE name = 'teacher_class_subjects'
      AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'teacher_class_subjects_new');
UPDATE sqlite_sequence
    SET seq = max(seq, (SELECT seq FROM sqlite_sequence WHERE name = 'teacher_class_subjects'))
    WHERE name = 'teacher_class_subjects_new'
      AND EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'teacher_class_subjects');

DROP TABLE teacher_class_subjects;
ALTER TABLE teacher_class_subjects_new RENAME TO teacher_class_subjects;

-- Lookups by lesson used the index behind the old UNIQUE; they get their own now.
CREATE INDEX idx_tcs_teacher ON teacher_class_subjects (teacher_id);
CREATE INDEX idx_tcs_cs ON teacher_class_subjects (class_subject_id);

CREATE TRIGGER trg_teacher_cs_upd AFTER UPDATE ON teacher_class_subjects FOR EACH ROW
BEGIN
    UPDATE teacher_class_subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TABLE classroom_class_subjects_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    classroom_id INTEGER NOT NULL REFERENCES classrooms(id) ON DELETE CASCADE,
    class_subject_id INTEGER NOT NULL REFERENCES class_subjects(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (class_subject_id, classroom_id)
);

INSERT INTO classroom_class_subjects_new (id, classroom_id, class_subject_id, created_at, updated_at)
    SELECT id, classroom_id, class_subject_id, created_at, updated_at FROM classroom_class_subjects;

INSERT INTO sqlite_sequence (name, seq)
    SELECT 'classroom_class_subjects_new', seq FROM sqlite_sequence
    WHERE name = 'classroom_class_subjects'
      AND NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'classroom_class_subjects_new');
UPDATE sqlite_sequence
    SET seq = max(seq, (SELECT seq FROM sqlite_sequence WHERE name = 'classroom_class_subjects'))
    WHERE name = 'classroom_class_subjects_new'
      AND EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = 'classroom_class_subjects');

DROP TABLE classroom_class_subjects;
ALTER TABLE classroom_class_subjects_new RENAME TO classroom_class_subjects;

CREATE INDEX idx_ccs_classroom ON classroom_class_subjects (classroom_id);
CREATE INDEX idx_ccs_cs ON classroom_class_subjects (class_subject_id);

CREATE TRIGGER trg_classroom_cs_upd AFTER UPDATE ON classroom_class_subjects FOR EACH ROW
BEGIN
    UPDATE classroom_class_subjects SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
