-- The user's own list order for the other master data, with the rule of
-- teachers.sort_order: NULL means Turkish name order. The solver input keeps its
-- own order.

ALTER TABLE classes ADD COLUMN sort_order INTEGER;
ALTER TABLE subjects ADD COLUMN sort_order INTEGER;
ALTER TABLE classrooms ADD COLUMN sort_order INTEGER;
ALTER TABLE duty_locations ADD COLUMN sort_order INTEGER;
