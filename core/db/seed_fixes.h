#pragma once
// Mends of data that a released migration seeded wrongly. A released migration text never
// changes (every database that applied it keeps its checksum, and older programs check
// it), so what its seed got wrong is put right after the migrations instead, without a
// migration of its own: the schema version stays what the migrations make it.
#include <sqlite3.h>

#include "core/result.h"

namespace orv {

// Runs every mend whose table the migrations have made. Each mend is one statement that
// changes only rows still holding the wrong seed, so running it again, on every start,
// changes nothing.
Status mend_seeded_data(sqlite3* db);

}  // namespace orv
