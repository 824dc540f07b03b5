#pragma once
// The institution record: the school's name and the person who signs printed documents.
#include "core/db/pool.h"
#include "core/models/master_rows.h"

namespace orv::institution {

// The stored record; three empty texts while it was never saved.
Result<Institution> get(db::DbPool& pool);

// Each text is trimmed and must hold no "[" or "]" (VALIDATION_FAILED), since the print
// templates write their variables in square brackets; then at most 100 characters for the
// name and 50 for the signer's name and title (FIELD_TOO_LONG). Answers the stored record.
Result<Institution> update(db::DbPool& pool, const Institution& input);

}  // namespace orv::institution
