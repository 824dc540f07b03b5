#pragma once
// A checker of engine answers, written from the rules and apart from the engine: it
// reads the input document and the answer as plain JSON and lists every hard rule the
// answer breaks. An empty list means the timetable may be stored. Spreading subjects
// over days (the split switches) and teachers' gaps are soft rules and not checked here.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace checker {

// With `partial`, an answer of status "partial" may leave hours out; what it places must
// still keep every rule (the day minimums of teachers aside, as a week with missing
// lessons is not judged on them).
std::vector<std::string> broken_rules(const nlohmann::json& input, const nlohmann::json& answer, bool partial = false);

}  // namespace checker
