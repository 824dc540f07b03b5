-- Teacher working rules (solver engine 1.0.6 and later), globally and per teacher.
-- A teacher's value wins when set; NULL lets the global value hold. On the global row
-- NULL means no rule, teacher_no_consecutive_days included.

ALTER TABLE schedule_global_configs ADD COLUMN teacher_min_days INTEGER CHECK (teacher_min_days BETWEEN 1 AND 7);
ALTER TABLE schedule_global_configs ADD COLUMN teacher_max_days INTEGER CHECK (teacher_max_days BETWEEN 1 AND 7);
ALTER TABLE schedule_global_configs ADD COLUMN teacher_weekly_max_free INTEGER CHECK (teacher_weekly_max_free BETWEEN 0 AND 60);
ALTER TABLE schedule_global_configs ADD COLUMN teacher_no_consecutive_days INTEGER CHECK (teacher_no_consecutive_days IN (0,1));

ALTER TABLE schedule_teacher_configs ADD COLUMN teacher_min_days INTEGER CHECK (teacher_min_days BETWEEN 1 AND 7);
ALTER TABLE schedule_teacher_configs ADD COLUMN teacher_max_days INTEGER CHECK (teacher_max_days BETWEEN 1 AND 7);
ALTER TABLE schedule_teacher_configs ADD COLUMN teacher_weekly_max_free INTEGER CHECK (teacher_weekly_max_free BETWEEN 0 AND 60);
ALTER TABLE schedule_teacher_configs ADD COLUMN teacher_no_consecutive_days INTEGER CHECK (teacher_no_consecutive_days IN (0,1));

-- Subject settings overridden for one subject in one class. Keyed by class and subject
-- rather than by the lesson's id, so a setting survives removing the lesson from the
-- class and adding it again.
CREATE TABLE schedule_class_subject_configs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    class_id INTEGER NOT NULL REFERENCES classes(id) ON DELETE CASCADE,
    subject_id INTEGER NOT NULL REFERENCES subjects(id) ON DELETE CASCADE,
    pattern_min_gap INTEGER CHECK (pattern_min_gap BETWEEN 0 AND 5),
    split_two_hour_blocks INTEGER CHECK (split_two_hour_blocks IN (0,1)),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (schedule_id, class_id, subject_id)
);

CREATE INDEX idx_scsc_schedule ON schedule_class_subject_configs (schedule_id);

CREATE TRIGGER trg_schedule_class_subject_configs_upd AFTER UPDATE ON schedule_class_subject_configs FOR EACH ROW
BEGIN
    UPDATE schedule_class_subject_configs SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
