#pragma once
// Where this build put the programs and files the tests use. Only build_paths.cpp is
// compiled with these folders: every other test object stays the same whatever folder the
// checkout lives in, so a clone elsewhere takes it from the compiler cache. The test
// binaries' precompiled header carries this file.
namespace orv::test::build_paths {
extern const char* const orvanta_exe;
extern const char* const source_dir;
extern const char* const ui_dist;
extern const char* const artifacts;
extern const char* const fake_servers_exe;
extern const char* const fake_engine_exe;
extern const char* const scheduler_exe;
extern const char* const minisign_exe;
extern const char* const test_engine_secret_key;
}  // namespace orv::test::build_paths

#define ORVANTA_EXE (::orv::test::build_paths::orvanta_exe)
#define ORVANTA_SOURCE_DIR (::orv::test::build_paths::source_dir)
#define ORVANTA_UI_DIST (::orv::test::build_paths::ui_dist)
#define ORVANTA_ARTIFACTS (::orv::test::build_paths::artifacts)
#define FAKE_SERVERS_EXE (::orv::test::build_paths::fake_servers_exe)
#define FAKE_ENGINE_EXE (::orv::test::build_paths::fake_engine_exe)
#define SCHEDULER_EXE (::orv::test::build_paths::scheduler_exe)
#define MINISIGN_EXE (::orv::test::build_paths::minisign_exe)
#define TEST_ENGINE_SECRET_KEY (::orv::test::build_paths::test_engine_secret_key)
