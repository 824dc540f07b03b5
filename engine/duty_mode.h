#pragma once
// The engine's duty roster mode: it reads a roster's duty document and answers
// {"status","error_code","assignments"} with the fixed duties kept and the open places of
// every duty day filled.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::duty {

struct CandidateDay {
  std::int64_t day = 0;
  std::int64_t spread = 0;
  int last_resort = 0;  // 0 ordinary, 1 few lessons, 2 no lessons
};

struct Teacher {
  std::int64_t id = 0;
  std::vector<CandidateDay> days;
};

struct Cell {
  std::int64_t teacher_id = 0;
  std::int64_t day = 0;
  std::int64_t location_id = 0;
  bool operator==(const Cell&) const = default;
};

struct Location {
  std::int64_t id = 0;
  std::int64_t count = 0;
};

struct Problem {
  std::vector<std::int64_t> days;
  std::vector<Location> locations;
  std::vector<Teacher> teachers;
  std::vector<Cell> assigned;
  std::optional<double> time_limit_seconds;
  std::int64_t weeks = 1;
  bool fixed_days = false;
  bool vary_days = false;
};

// Throws engine::InvalidInput naming what is wrong.
Problem read_problem(const std::string& text);

struct Filled {
  std::vector<Cell> cells;  // the fixed ones first, in their order
  std::int64_t open = 0;    // places that stayed empty
  std::int64_t placed = 0;  // cells added to the fixed ones
};

// `seconds` bounds the evening-out after the first filling, which is always made whole.
Filled fill(const Problem& p, double seconds);

// The whole mode: the document's text in, the answer's text out.
std::string run(const std::string& text, std::optional<double> env_seconds);

}  // namespace engine::duty
