-- When an absence was recorded, by the interface's clock: the date and the first period
-- of that date not yet over (0-based; 100 when every period was over). A lesson that a
-- substitute had already given by then keeps him. Null: recorded without a clock, so
-- nothing counts as given before.

ALTER TABLE teacher_absences ADD COLUMN recorded_on TEXT CHECK (recorded_on IS NULL OR recorded_on GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]');
ALTER TABLE teacher_absences ADD COLUMN recorded_period INTEGER CHECK (recorded_period IS NULL OR (recorded_period >= 0 AND recorded_period <= 100));
