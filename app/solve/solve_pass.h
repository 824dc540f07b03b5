#pragma once
// What the three timetable solves share around one engine pass: the words of its
// telemetry event, its duration, the bound of its answer, the memory of that answer, and
// reporting it through the host.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/solve/solve_host.h"
#include "core/db/pool.h"
#include "core/models/solve.h"
#include "core/solver/input.h"

namespace orv::solve {

// "full", "redistribute" (teacher, class or classroom) or "fill".
std::string mode_word(const solver::SolveScope& scope);

// The event's word for a failed pass: "no_solution", "cancelled", "timeout" or "error".
std::string failure_word(const AppError& error);

// Whole milliseconds since `start`.
std::uint64_t elapsed_ms(std::chrono::steady_clock::time_point start);

// The lessons of the input, the most that an answer to it may hold.
std::size_t lesson_count(const solver::SolverInput& input);

// The engine's output as text, taken over: an answer that is already UTF-8 (it may run
// to hundreds of megabytes) is moved, not copied.
std::string answer_text(std::string&& output);

// After a pass whose engine answer was large, the freed heap goes back to the system, so
// that the program does not stay at the size of its largest answer.
void give_back_memory(std::size_t answer_bytes);

// One "solve_lesson" event; with consent it carries the payload built from the text
// sent to the engine, the pass's lessons (none when it failed) and the version's rules.
void report_pass(SolveHost& host, db::DbPool& pool, std::int64_t schedule_id, std::string_view mode,
                 std::string_view input_text, const std::vector<ScheduledLessonOutput>* lessons,
                 std::string_view status, std::uint64_t duration_ms, std::optional<Json> search = std::nullopt);

}  // namespace orv::solve
