#pragma once
// Judges a duty answer of the engine against its document, knowing nothing of how the
// engine fills: every broken rule is one line of the result.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace engine_test {

struct DutyCheck {
  bool even = true;  // also judge the evening out (a run cut short by its limit may skip it)
};

std::vector<std::string> check_duty_answer(const nlohmann::json& input, const nlohmann::json& answer,
                                           DutyCheck what = {});

}  // namespace engine_test
