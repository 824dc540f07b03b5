-- 1: in a roster of several weeks with rotation 'day_and_location', the solver
-- engine (1.0.16 and later) tries to give a teacher's duty on another day each week.
-- No effect with rotation 'location' or in a one-week roster.

ALTER TABLE duty_schedules ADD COLUMN vary_days INTEGER NOT NULL DEFAULT 0 CHECK (vary_days IN (0, 1));
