-- The given substitutions of a range of dates are read whole, for the month's counts of
-- the substitution day and for the timesheet, and those of one date for the day's busy
-- substitutes: every column they read is here, so none of them visits the table's rows,
-- and only slots decided with a substitute are kept.
CREATE INDEX idx_substitutions_given
    ON substitutions (date, substitute_teacher_id, hour, hours, substitute_gave, status)
 WHERE status = 'assigned' AND substitute_teacher_id IS NOT NULL;
