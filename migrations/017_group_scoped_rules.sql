-- Class-and-subject rules may name one group of the class. group_id NULL: the rule
-- holds for every lesson of that class and subject (the meaning of every existing
-- row); set: only for that group's lesson, and deleting the group deletes the rule.
-- The key stays class and subject, so a rule survives removing and re-adding a lesson.

-- ADD COLUMN with REFERENCES needs a NULL default while foreign keys are enforced.
ALTER TABLE schedule_blocked_hours ADD COLUMN group_id INTEGER REFERENCES class_groups(id) ON DELETE CASCADE
    CHECK (group_id IS NULL OR (class_id IS NOT NULL AND subject_id IS NOT NULL AND teacher_id IS NULL));

DROP INDEX ux_sbh_class_subject;
CREATE UNIQUE INDEX ux_sbh_class_subject ON schedule_blocked_hours (schedule_id, class_id, subject_id, hour)
    WHERE class_id IS NOT NULL AND subject_id IS NOT NULL AND group_id IS NULL;
CREATE UNIQUE INDEX ux_sbh_class_subject_group ON schedule_blocked_hours (schedule_id, class_id, subject_id, group_id, hour)
    WHERE group_id IS NOT NULL;
CREATE INDEX idx_sbh_group ON schedule_blocked_hours (group_id);

-- The overrides lose their table UNIQUE, which SQLite cannot drop in place: rebuild.
-- Nothing refers to this table, so the drop deletes nothing elsewhere; the count gate
-- guards the copy all the same.
CREATE TABLE schedule_class_subject_configs_new (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE CASCADE,
    group_id INTEGER REFERENCES class_groups(id) ON DELETE CASCADE,
    pattern_min_gap INTEGER CHECK (pattern_min_gap BETWEEN 0 AND 5),
    split_two_hour_blocks INTEGER CHECK (split_two_hour_blocks IN (0,1)),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

INSERT INTO schedule_class_subject_configs_new
        (id, schedule_id, class_id, subject_id, pattern_min_gap, split_two_hour_blocks, created_at, updated_at)
    SELECT id, schedule_id, class_id, subject_id, pattern_min_gap, split_two_hour_blocks, created_at, updated_at
    FROM schedule_class_subject_configs;

-- Count gate: on a mismatch the CASE gives NULL and the NOT NULL insert fails.
CREATE TABLE _mig017_assert (x INTEGER NOT NULL);
INSERT INTO _mig017_assert (x) SELECT CASE WHEN
    (SELECT COUNT(*) FROM schedule_class_subject_configs_new) = (SELECT COUNT(*) FROM schedule_class_subject_configs)
    THEN 1 END;
DROP TABLE _mig017_assert;

DROP TABLE schedule_class_subject_configs;
ALTER TABLE schedule_class_subject_configs_new RENAME TO schedule_class_subject_configs;

CREATE INDEX idx_scsc_schedule ON schedule_class_subject_configs (schedule_id);
CREATE INDEX idx_scsc_group ON schedule_class_subject_configs (group_id);
CREATE UNIQUE INDEX ux_scsc_whole ON schedule_class_subject_configs (schedule_id, class_id, subject_id)
    WHERE group_id IS NULL;
CREATE UNIQUE INDEX ux_scsc_group ON schedule_class_subject_configs (schedule_id, class_id, subject_id, group_id)
    WHERE group_id IS NOT NULL;

CREATE TRIGGER trg_schedule_class_subject_configs_upd AFTER UPDATE ON schedule_class_subject_configs FOR EACH ROW
BEGIN
    UPDATE schedule_class_subject_configs SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
