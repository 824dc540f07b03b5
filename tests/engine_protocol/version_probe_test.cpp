// The version probe and the engine_version command against the fake engine: the same
// engine behaviour, and what each makes of it.
#include <gtest/gtest.h>

#include "app/command_table.h"
#include "app/dispatch/dispatcher.h"
#include "app/engine/engine_version.h"
#include "fake_engine.h"
#include "support/coded.h"

namespace orv::test {
namespace {

// The probe's result as text: "none", "\"v\"" or the error code.
std::string probe_text() {
  // There are three outcomes: an error, success without a version because no engine is installed,
  // and success with a version. The error is returned first, because the optional inside may be
  // read only once the result is known to hold one.
  auto r = engine::probe_engine_version();
  if (!r.ok()) return coded(r);
  return *r ? "\"" + **r + "\"" : "none";
}

TEST(VersionProbe, TheProbeAndTheCommandReadTheSameAnswerTheirOwnWay) {
  struct Case {
    const char* name;
    Json version;
    const char* probe;
    const char* command;
    const char* probe_line;  // on standard error, or ""
  };
  // Once a version has been read, exit code 3 does not matter. Blank output is an error for the
  // probe, while output without one usable engine_version is not; the command answers null to
  // both. The byte that is not UTF-8 comes back as U+FFFD instead of failing the read. In the last
  // case 2 << 20 nines make 2,097,152 bytes, twice the cap of 1,048,576.
  const std::vector<Case> cases = {
      {"a version and a line break", {{"stdout", "{\"engine_version\":\"1.0.16\"}\n"}}, "\"1.0.16\"", "\"1.0.16\"", ""},
      {"a version, then a failing exit", {{"stdout", "{\"engine_version\":\"1.0.16\"}"}, {"exit_code", 3}},
       "\"1.0.16\"", "\"1.0.16\"", ""},
      {"other keys are ignored", {{"stdout", R"({"engine_version":"1.0.16","build":"x"})"}}, "\"1.0.16\"", "\"1.0.16\"", ""},
      {"white space only", {{"stdout", " \n\t"}}, "ENGINE_NOT_RUNNABLE", "null", "[engine] --version produced no output\n"},
      {"nothing at all", {{"stdout", ""}}, "ENGINE_NOT_RUNNABLE", "null", "[engine] --version produced no output\n"},
      {"a bare version", {{"stdout", "1.0.16"}}, "\"\"", "null", ""},
      {"a second object after it", {{"stdout", R"({"engine_version":"1.0.16"} {})"}}, "\"\"", "null", ""},
      {"no engine_version", {{"stdout", R"({"version":"1.0.16"})"}}, "\"\"", "null", ""},
      {"a null engine_version", {{"stdout", R"({"engine_version":null})"}}, "\"\"", "null", ""},
      {"the key twice", {{"stdout", R"({"engine_version":"1","engine_version":"2"})"}}, "\"\"", "null", ""},
      {"bytes that are not UTF-8", {{"stdout_hex", "7b22656e67696e655f76657273696f6e223a2231ff227d"}},
       "\"1\xEF\xBF\xBD\"", "\"1\xEF\xBF\xBD\"", ""},
      {"an answer beyond the cap", {{"stdout", "{\"engine_version\":\"" + std::string(2 << 20, '9') + "\"}"}},
       "SOLVER_INVALID_OUTPUT", "null", "[scheduler-bin] output beyond 1048576 bytes; engine stopped\n"},
  };
  AppFixture fx;
  dispatch::Dispatcher dispatcher(command_table());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeEngine fake;
    fake.script({{"version", c.version}});
    testing::internal::CaptureStderr();
    // The capture covers the probe alone; what the command writes afterwards is not compared.
    EXPECT_EQ(probe_text(), c.probe);
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.substr(0, std::strlen(c.probe_line)), c.probe_line) << err;
    // The prefix comparison above holds for whatever was written when no line is expected, so the
    // silent cases need this check of their own.
    if (!*c.probe_line) { EXPECT_EQ(err, ""); }
    Answer got = call(dispatcher, *fx.app, "engine_version", "{}");
    // Even where the probe reports an error, the command resolves, with null as its answer.
    EXPECT_EQ(got.kind, Answer::Resolved);
    EXPECT_EQ(got.json, c.command);
  }
}

TEST(VersionProbe, WhereThereIsNoEngine) {
  FakeEngine fake;
  AppFixture fx;
  dispatch::Dispatcher dispatcher(command_table());
  // Nothing at the path: the probe starts nothing and gives none; the command's failed
  // start answers null.
  fake.point_at((fake.dir() / "missing").string());
  EXPECT_EQ(probe_text(), "none");
  EXPECT_TRUE(fake.calls().empty());
  testing::internal::CaptureStderr();
  EXPECT_EQ(call(dispatcher, *fx.app, "engine_version", "{}").json, "null");
  // rfind with position 0 tests the start of the text, which leaves the reason after the colon
  // open.
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("[scheduler-bin] spawn failed: ", 0), 0u);
  // A folder exists, so an engine counts as installed, but it cannot start.
  fake.point_at(fake.dir().string());
  testing::internal::CaptureStderr();
  EXPECT_EQ(probe_text(), "SOLVER_EXE_NOT_FOUND");
  EXPECT_EQ(testing::internal::GetCapturedStderr().rfind("[scheduler-bin] spawn failed: ", 0), 0u);
  EXPECT_EQ(call(dispatcher, *fx.app, "engine_version", "{}").json, "null");
}

}  // namespace
}  // namespace orv::test
