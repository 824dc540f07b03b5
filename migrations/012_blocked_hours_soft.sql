-- kind 0: banned (every row before this migration); kind 1: keep empty if possible.
-- The solver first treats kind 1 as banned and, when that has no solution, solves
-- again with those hours open, using as few as it can. The per-scope unique indexes
-- stay, so within a scope an hour has one kind.

ALTER TABLE schedule_blocked_hours ADD COLUMN kind INTEGER NOT NULL DEFAULT 0 CHECK (kind IN (0, 1));
