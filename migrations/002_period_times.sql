-- When each period of the day begins and ends, the same on every day. school_hours
-- says which day and period cells exist; this table only gives their clock times.
-- No rows here: start-up seeds the default times into an empty table.

CREATE TABLE school_period_times (
    period INTEGER PRIMARY KEY CHECK (period BETWEEN 0 AND 99),
    start_time TEXT,
    end_time TEXT,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

CREATE TRIGGER trg_school_period_times_upd AFTER UPDATE ON school_period_times FOR EACH ROW
BEGIN
    UPDATE school_period_times SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE period = NEW.period;
END;
