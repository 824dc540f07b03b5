-- The institution record: a single row with id 1, written by the commands when the
-- user first saves it. Its values fill the print variables of the templates.

CREATE TABLE institution (
    id INTEGER PRIMARY KEY CHECK (id = 1),
    name TEXT NOT NULL DEFAULT '' CHECK (length(name) <= 100),
    signer_name TEXT NOT NULL DEFAULT '' CHECK (length(signer_name) <= 50),
    signer_title TEXT NOT NULL DEFAULT '' CHECK (length(signer_title) <= 50),
    created_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now')),
    updated_at TEXT NOT NULL DEFAULT (strftime('%Y-%m-%dT%H:%M:%fZ','now'))
);

CREATE TRIGGER trg_institution_upd AFTER UPDATE ON institution FOR EACH ROW
BEGIN
    UPDATE institution SET updated_at = strftime('%Y-%m-%dT%H:%M:%fZ','now') WHERE id = NEW.id;
END;
