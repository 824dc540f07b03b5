-- Duty rosters: duty locations (shared by all rosters), the rosters, their time slots
-- and the cells that give a teacher a location on a day and time slot.
-- The command that creates a roster adds its default time slots; none are stored here.

CREATE TABLE duty_locations (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 50),
    code TEXT NOT NULL CHECK (length(code) BETWEEN 1 AND 12),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (name),
    UNIQUE (code)
);

CREATE TABLE duty_schedules (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 100),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

CREATE TABLE duty_time_slots (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 30),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (duty_schedule_id, name)
);

-- day: 0 is Monday.
CREATE TABLE duty_assignments (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    teacher_id INTEGER NOT NULL REFERENCES teachers(id) ON DELETE CASCADE,
    day INTEGER NOT NULL CHECK (day BETWEEN 0 AND 6),
    duty_location_id INTEGER NOT NULL REFERENCES duty_locations(id) ON DELETE CASCADE,
    time_slot_id INTEGER NOT NULL REFERENCES duty_time_slots(id) ON DELETE CASCADE,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (duty_schedule_id, teacher_id, day, time_slot_id)
);

CREATE INDEX idx_dts_schedule ON duty_time_slots (duty_schedule_id);
CREATE INDEX idx_da_schedule ON duty_assignments (duty_schedule_id);
CREATE INDEX idx_da_teacher ON duty_assignments (teacher_id);
CREATE INDEX idx_da_location ON duty_assignments (duty_location_id);
CREATE INDEX idx_da_slot ON duty_assignments (time_slot_id);

CREATE TRIGGER trg_duty_locations_upd AFTER UPDATE ON duty_locations FOR EACH ROW
BEGIN
    UPDATE duty_locations SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_duty_schedules_upd AFTER UPDATE ON duty_schedules FOR EACH ROW
BEGIN
    UPDATE duty_schedules SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_duty_time_slots_upd AFTER UPDATE ON duty_time_slots FOR EACH ROW
BEGIN
    UPDATE duty_time_slots SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;

CREATE TRIGGER trg_duty_assignments_upd AFTER UPDATE ON duty_assignments FOR EACH ROW
BEGIN
    UPDATE duty_assignments SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
