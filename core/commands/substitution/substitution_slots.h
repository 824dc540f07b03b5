#pragma once
// Substitution slots: the stored decision for one lesson block of an absent teacher on one
// date (pending, assigned to a substitute, left without one, or carried on by the lesson's
// other teacher). A block becomes a stored slot when its day is first written; every block
// of the day is stored then, so that one slot's change never leaves its neighbours unsaved.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/db/pool.h"
#include "core/models/substitutions.h"

namespace orv::substitution_slots {

// Stores every row of the day that has no slot yet and is not stale, as "pending", inside
// the caller's write transaction, and gives those rows the ids they were stored under.
Status insert_pending_substitutions(db::Connection& c, SubstitutionDay& day);

// UPDATE of one slot by id that must change exactly that row (NOT_FOUND otherwise).
template <class... Ps>
Status update_one_slot(db::Connection& c, std::string_view sql, const Ps&... ps) {
  ORV_TRY(std::int64_t changed, c.exec(sql, ps...));
  if (changed != 1) return AppError::coded(ErrorCode::NotFound);
  return {};
}

// --- Commands ------------------------------------------------------------------------

Result<Substitution> set_substitution(db::DbPool& pool, const SetSubstitutionInput& input);
Status clear_substitution(db::DbPool& pool, std::int64_t id);
Result<std::vector<Substitution>> list_substitutions(db::DbPool& pool, const std::string& from,
                                                     const std::string& to);

}  // namespace orv::substitution_slots
