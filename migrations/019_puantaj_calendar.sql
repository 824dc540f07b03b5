-- The school calendar and the locks of the monthly teacher timesheet (puantaj).

-- Days without lessons: official holidays and days the school adds. The timesheet
-- shows them as holidays and no substitutes are sought on them.
CREATE TABLE calendar_days (
    date TEXT PRIMARY KEY CHECK (date GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    name TEXT NOT NULL CHECK (length(name) BETWEEN 1 AND 100),
    kind TEXT NOT NULL CHECK (kind IN ('official', 'school')),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

-- A locked month keeps its computed timesheet as a JSON snapshot, so later changes to
-- timetables, teacher links or absences do not change it.
-- locked_through: the earlier of the month's last day and the day of locking.
CREATE TABLE puantaj_locks (
    month TEXT PRIMARY KEY CHECK (month GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]'),
    locked_through TEXT NOT NULL CHECK (locked_through GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]'),
    snapshot TEXT NOT NULL,
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

-- The timetable versions and duty rosters in force during a locked month: they have
-- history and are locked against changes.
CREATE TABLE puantaj_lock_schedules (
    month TEXT NOT NULL REFERENCES puantaj_locks(month) ON DELETE CASCADE,
    schedule_id INTEGER NOT NULL REFERENCES schedules(id) ON DELETE CASCADE,
    PRIMARY KEY (month, schedule_id)
);

CREATE INDEX idx_pls_schedule ON puantaj_lock_schedules (schedule_id);

CREATE TABLE puantaj_lock_duty_schedules (
    month TEXT NOT NULL REFERENCES puantaj_locks(month) ON DELETE CASCADE,
    duty_schedule_id INTEGER NOT NULL REFERENCES duty_schedules(id) ON DELETE CASCADE,
    PRIMARY KEY (month, duty_schedule_id)
);

CREATE INDEX idx_plds_duty ON puantaj_lock_duty_schedules (duty_schedule_id);

-- The official holidays of 2026 to 2028, the same days that the calendar's holiday
-- rule gives for those years. Religious holidays follow the official religious
-- calendar; half days (the eves, the afternoon of 28 October) are not included.
INSERT OR IGNORE INTO calendar_days (date, name, kind) VALUES
    ('2026-01-01', 'Yılbaşı', 'official'),
    ('2026-03-20', 'Ramazan Bayramı', 'official'),
    ('2026-03-21', 'Ramazan Bayramı', 'official'),
    ('2026-03-22', 'Ramazan Bayramı', 'official'),
    ('2026-04-23', 'Ulusal Egemenlik ve Çocuk Bayramı', 'official'),
    ('2026-05-01', 'Emek ve Dayanışma Günü', 'official'),
    ('2026-05-19', 'Dorvük''ü Anma, Gençlik ve Spor Bayramı', 'official'),
    ('2026-05-27', 'Kurban Bayramı', 'official'),
    ('2026-05-28', 'Kurban Bayramı', 'official'),
    ('2026-05-29', 'Kurban Bayramı', 'official'),
    ('2026-05-30', 'Kurban Bayramı', 'official'),
    ('2026-07-15', 'Demokrasi ve Millî Birlik Günü', 'official'),
    ('2026-08-30', 'Zafer Bayramı', 'official'),
    ('2026-10-29', 'Cumhuriyet Bayramı', 'official'),
    ('2027-01-01', 'Yılbaşı', 'official'),
    ('2027-03-09', 'Ramazan Bayramı', 'official'),
    ('2027-03-10', 'Ramazan Bayramı', 'official'),
    ('2027-03-11', 'Ramazan Bayramı', 'official'),
    ('2027-04-23', 'Ulusal Egemenlik ve Çocuk Bayramı', 'official'),
    ('2027-05-01', 'Emek ve Dayanışma Günü', 'official'),
    ('2027-05-16', 'Kurban Bayramı', 'official'),
    ('2027-05-17', 'Kurban Bayramı', 'official'),
    ('2027-05-18', 'Kurban Bayramı', 'official'),
    ('2027-05-19', 'Dorvük''ü Anma, Gençlik ve Spor Bayramı', 'official'),
    ('2027-07-15', 'Demokrasi ve Millî Birlik Günü', 'official'),
    ('2027-08-30', 'Zafer Bayramı', 'official'),
    ('2027-10-29', 'Cumhuriyet Bayramı', 'official'),
    ('2028-01-01', 'Yılbaşı', 'official'),
    ('2028-02-26', 'Ramazan Bayramı', 'official'),
    ('2028-02-27', 'Ramazan Bayramı', 'official'),
    ('2028-02-28', 'Ramazan Bayramı', 'official'),
    ('2028-04-23', 'Ulusal Egemenlik ve Çocuk Bayramı', 'official'),
    ('2028-05-01', 'Emek ve Dayanışma Günü', 'official'),
    ('2028-05-05', 'Kurban Bayramı', 'official'),
    ('2028-05-06', 'Kurban Bayramı', 'official'),
    ('2028-05-07', 'Kurban Bayramı', 'official'),
    ('2028-05-08', 'Kurban Bayramı', 'official'),
    ('2028-05-19', 'Dorvük''ü Anma, Gençlik ve Spor Bayramı', 'official'),
    ('2028-07-15', 'Demokrasi ve Millî Birlik Günü', 'official'),
    ('2028-08-30', 'Zafer Bayramı', 'official'),
    ('2028-10-29', 'Cumhuriyet Bayramı', 'official');
