-- An optional label that groups subjects (for example the sciences). With the global
-- setting split_class_lesson_groups the solver puts different subjects of one class
-- that share a label on different days. Not related to the table lesson_groups.

ALTER TABLE subjects ADD COLUMN group_name TEXT CHECK (group_name IS NULL OR length(group_name) BETWEEN 1 AND 30);
