#pragma once
// What surrounds a timetable solve before the engine runs: the parsed scope, the input
// document of each kind of run (all but the plain form start from the generic value and
// are written with every object's keys in byte order, so one input always gives the same
// bytes), the engine version that the input's features need, and the time limits.
// Nothing here touches the database or the engine.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/models/solve.h"
#include "core/result.h"
#include "core/solver/input.h"

namespace orv::solver {

// No argument: the full scope. "teacher", "class" and "classroom" need an "id";
// "fill_unplaced" ignores it; anything else (also "full") is VALIDATION_FAILED.
Result<SolveScope> parse_solve_scope(const std::optional<SolveScopeArg>& arg);

bool has_soft_blocked_hours(const SolverInput& input);

// First pass when soft blocked hours exist: they are merged into "blocked_lesson_hours"
// (sorted, each once); lessons without them keep their list as built.
Result<std::string> build_hard_input_json(const SolverInput& input);
// The soft pass: hard "blocked_lesson_hours", the soft hours apart as
// "soft_blocked_lesson_hours", and "soft": {"budget_seconds", "enabled"}.
Result<std::string> build_soft_input_json(const SolverInput& input, double budget_seconds);
// The budgets the preview documents give the engine, in seconds.
inline constexpr std::uint64_t kPartialBudgetSeconds = 30;
inline constexpr std::uint64_t kCompactBudgetSeconds = 60;
// A partial solve: no soft hours at all, and "partial" with its budget.
Result<std::string> build_partial_input_json(const SolverInput& input);
// A compaction: the hard document with "current_lesson_hours", and "compact" with its budget.
Result<std::string> build_compact_input_json(const SolverInput& input);
// Adds "current_lesson_hours" to each lesson that has current hours. The text must have
// been written from this input; a text that does not read as JSON or lacks a lesson's
// position is a JSON error.
Result<std::string> add_current_lesson_hours(std::string_view text, const SolverInput& input);

// The highest engine version that the input's features need: "1.0.14", "1.0.10",
// "1.0.9", "1.0.6", or none.
std::optional<std::string> required_engine_version(const SolverInput& input);
// ENGINE_TOO_OLD when a known engine version is below what the input needs; an unknown
// version is not gated.
Status check_engine_version_for_input(const std::optional<std::string>& engine_version, const SolverInput& input);
// The greater of a command's floor and the input's required version.
std::string minimum_engine_version(std::string_view floor, const std::optional<std::string>& required);

// Engine versions from which a feature of a solve is available.
inline constexpr std::string_view kSoftPassVersion = "1.0.8";
inline constexpr std::string_view kPartialSolveVersion = "1.0.7";
inline constexpr std::string_view kCompactSolveVersion = "1.0.11";
inline constexpr std::string_view kWarmStartVersion = "1.0.12";

// No limit stays none; a limit is raised to 180 and lowered to the upper bound (an upper
// bound below 180 counting as 180).
std::optional<std::uint64_t> clamp_time_limit(std::optional<std::uint64_t> limit, std::uint64_t upper_bound);
// The soft pass's budget: the limit up to 600 s, or 60 s without a limit.
double soft_budget_seconds(std::optional<std::uint64_t> limit);

// FNV-1a, 64 bits, over the bytes: the warm start's fingerprint of an input text.
std::uint64_t fnv1a_64(std::string_view bytes);

}  // namespace orv::solver
