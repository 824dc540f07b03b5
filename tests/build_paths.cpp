/*
 * Turns the BUILD_ macros into named constants, so a test reads these strings by linking here and
 * needs no macros itself.
 */
#include "support/build_paths.h"

namespace orv::test::build_paths {
const char* const orvanta_exe = BUILD_ORVANTA_EXE;
const char* const source_dir = BUILD_SOURCE_DIR;
const char* const ui_dist = BUILD_UI_DIST;
const char* const artifacts = BUILD_ARTIFACTS;
const char* const fake_servers_exe = BUILD_FAKE_SERVERS_EXE;
const char* const fake_engine_exe = BUILD_FAKE_ENGINE_EXE;
const char* const scheduler_exe = BUILD_SCHEDULER_EXE;
const char* const minisign_exe = BUILD_MINISIGN_EXE;
const char* const test_engine_secret_key = BUILD_TEST_ENGINE_SECRET_KEY;
// Declared by the tests that use it.
extern const char* const orvanta_test_key_exe;
// A namespace-scope const has internal linkage by default; the extern declaration before it makes
// this one linkable.
const char* const orvanta_test_key_exe = BUILD_ORVANTA_TEST_KEY_EXE;
}  // namespace orv::test::build_paths
