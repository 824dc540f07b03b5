-- How many teachers a duty location takes each day in one roster. Without a row the
-- application takes 1; 0 keeps the automatic fill away from the location.

CREATE TABLE duty_location_configs (
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    duty_location_id INTEGER NOT NULL REFERENCES duty_locations(id) ON DELETE CASCADE,
    required_count INTEGER NOT NULL CHECK (required_count BETWEEN 0 AND 50),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    UNIQUE (duty_schedule_id, duty_location_id)
);

CREATE INDEX idx_dlc_schedule ON duty_location_configs (duty_schedule_id);

CREATE TRIGGER trg_duty_location_configs_upd AFTER UPDATE ON duty_location_configs FOR EACH ROW
BEGIN
    UPDATE duty_location_configs SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
