-- Locked teacher-days of a duty roster. The automatic fill keeps a locked day that has
-- a cell as it is, and gives no duty on a locked day that has none.

CREATE TABLE duty_locks (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    day INTEGER NOT NULL CHECK (day BETWEEN 0 AND 6),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (duty_schedule_id, teacher_id, day)
);

CREATE INDEX idx_dl_schedule ON duty_locks (duty_schedule_id);

CREATE TRIGGER trg_duty_locks_upd AFTER UPDATE ON duty_locks FOR EACH ROW
BEGIN
    UPDATE duty_locks SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
