-- Whether the substitute gave the block although an absence of his takes its hours: it was
-- over when the absence reached it (recorded or widened during the day), or the user said
-- so when recording an absence of a day already past. Only then does an absence of his
-- leave him the block; otherwise he was away and covered none of it.
--
-- The blocks that the absences recorded so far left their substitute, those over by the
-- recorded period on the day of recording, say so here. A block of a day before the
-- recording was never confirmed by anyone: it stays unmarked.

ALTER TABLE substitutions ADD COLUMN substitute_gave INTEGER NOT NULL DEFAULT 0 CHECK (substitute_gave IN (0, 1));

UPDATE substitutions SET substitute_gave = 1
 WHERE status = 'assigned' AND substitute_teacher_id IS NOT NULL
   AND EXISTS (SELECT 1 FROM teacher_absences a
                WHERE a.teacher_id = substitutions.substitute_teacher_id
                  AND a.recorded_on = substitutions.date
                  AND a.start_date <= substitutions.date AND a.end_date >= substitutions.date
                  AND (substitutions.hour % 100) + MAX(substitutions.hours, 1) - 1 < a.recorded_period);
