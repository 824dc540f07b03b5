-- Two administrative fields of a teacher; the solver sees neither.
-- ADD COLUMN with REFERENCES is allowed while foreign keys are enforced only when the
-- column defaults to NULL, so homeroom_class_id has no DEFAULT. Deleting the class
-- clears the field and keeps the teacher.

ALTER TABLE teachers ADD COLUMN homeroom_class_id INTEGER REFERENCES classes(id) ON DELETE SET NULL;
ALTER TABLE teachers ADD COLUMN social_club TEXT CHECK (social_club IS NULL OR length(social_club) BETWEEN 1 AND 50);

-- A class has at most one homeroom teacher; any number of teachers have none.
CREATE UNIQUE INDEX ux_teachers_homeroom_class ON teachers (homeroom_class_id) WHERE homeroom_class_id IS NOT NULL;
