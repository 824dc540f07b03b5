#pragma once
// The result documents the engine writes on its standard output.
#include <string>

#include "engine/model.h"
#include "engine/search.h"

namespace engine {

// {"status": status, "error_code": code} with no lessons.
std::string failure_answer(const std::string& status, const std::string& error_code);

// The answer to a search: "ok" with every lesson, "partial" with what could be placed,
// or "timeout" when a full or soft solve found no complete timetable in time.
std::string search_answer(const Model& m, SearchResult r, const SearchOptions& opt);

}  // namespace engine
