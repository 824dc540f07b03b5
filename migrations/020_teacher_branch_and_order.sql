-- branch: the teacher's subject field as free text, stored trimmed and NULL when
-- empty; the solver does not see it.
-- sort_order: the user's own order of the list (1, 2, 3, ...). NULL means no order
-- was set and the list falls back to the Turkish order of names.

ALTER TABLE teachers ADD COLUMN branch TEXT CHECK (branch IS NULL OR length(branch) BETWEEN 1 AND 50);
ALTER TABLE teachers ADD COLUMN sort_order INTEGER;
