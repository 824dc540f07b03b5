#pragma once
// The real schools' weeks, read from beside the checkout (never copied into it).
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/build_paths.h"

namespace engine_test {

inline const std::filesystem::path kRealSchools = std::filesystem::path(ORVANTA_SOURCE_DIR) / ".." / "shared" / "schools";

// A school's week (school-b.json, say), or empty where the real schools are not there.
inline std::string real_school(const std::string& file) {
  std::ifstream in(kRealSchools / file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace engine_test
