// The memory of the real executable with --serve across calls: the heap an ordinary call
// took stays for the next one, and a huge call gives its memory back when it ends.
// Only resident sizes are compared, so a busy machine does not change the outcome.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "support/app_fixture.h"
#include "support/served_program.h"

namespace orv {
namespace {

// A "Vm..." figure of the process's status, in KiB; -1 when it cannot be read.
long status_kib(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + ":", 0) == 0) return std::stol(line.substr(key.size() + 1));
  return -1;
}

// Arguments with a list of `n` one-element lists besides the id: the decoded value is
// made of small blocks, as a large answer's is.
std::string arguments_of_small_blocks(std::size_t n) {
  std::string text = R"({"id":1,"unused":[)";
  text.reserve(text.size() + 4 * n + 2);
  for (std::size_t i = 0; i < n; ++i) text += i ? ",[1]" : "[1]";
  return text + "]}";
}

TEST(ServeMemory, AnOrdinaryCallKeepsItsHeapAndAHugeOneGivesItsMemoryBack) {
  test::TempDir xdg;
  test::ServedProgram program{xdg.path()};
  auto at = program.endpoint();
  ASSERT_TRUE(at);
  ASSERT_EQ(test::invoke(*at, "get_teacher", R"({"id":1})").status, 400);  // no such teacher
  const long idle = status_kib(program.pid(), "VmRSS");
  ASSERT_GT(idle, 0);

  // About 10 MiB of small blocks, freed when the call ends.
  ASSERT_NE(test::invoke(*at, "get_teacher", arguments_of_small_blocks(150'000)).status, 0);
  const long after_ordinary = status_kib(program.pid(), "VmRSS");
  EXPECT_GE(after_ordinary - idle, 4 * 1024) << "the heap of an ordinary call is kept for the next one";

  // Hundreds of MiB of small blocks.
  ASSERT_NE(test::invoke(*at, "get_teacher", arguments_of_small_blocks(4'000'000)).status, 0);
  const long peak = status_kib(program.pid(), "VmHWM");
  const long after_huge = status_kib(program.pid(), "VmRSS");
  ASSERT_GE(peak - after_ordinary, 200 * 1024) << "the call was not huge";
  EXPECT_LE(after_huge - after_ordinary, 16 * 1024) << "a huge call gives its memory back; peak " << peak << " KiB";
}

}  // namespace
}  // namespace orv
