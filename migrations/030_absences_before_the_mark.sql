-- The words of the absences of a folder that came from the build before the slots had
-- their mark, decided by an order no clock can move. Where 027 was applied in this same
-- run, nobody wrote an absence under the mark: every stored absence is one of the build
-- before, and says what its recording moment said (a block of a day before the day of
-- recording, or of that day before the recorded period, was given), whatever the wall
-- clock said when it was written. 029 told them apart by comparing that clock with 027's
-- installation, and gave the mark's word to an absence stamped later than it (written
-- while the clock was ahead, and the clock set right since). Where 027 ran in an earlier
-- run, each absence keeps the word 029 gave it.

DELETE FROM absence_gave_slots
 WHERE EXISTS (SELECT 1 FROM temp.migrations_of_this_run WHERE version = 27);

INSERT INTO absence_gave_slots (absence_id, substitution_id)
SELECT a.id, s.id
  FROM substitutions s
  JOIN teacher_absences a
    ON a.teacher_id = s.substitute_teacher_id AND a.start_date <= s.date AND a.end_date >= s.date
 WHERE EXISTS (SELECT 1 FROM temp.migrations_of_this_run WHERE version = 27)
   AND s.status = 'assigned' AND s.substitute_teacher_id IS NOT NULL
   AND (a.from_period IS NULL OR a.to_period IS NULL
        OR (a.from_period <= (s.hour % 100) + MAX(s.hours, 1) - 1 AND (s.hour % 100) <= a.to_period))
   AND a.recorded_on IS NOT NULL
   AND (s.date < a.recorded_on
        OR (s.date = a.recorded_on AND (s.hour % 100) + MAX(s.hours, 1) - 1 < a.recorded_period));
