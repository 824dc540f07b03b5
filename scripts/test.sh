#!/usr/bin/env bash
# Sets up, builds and runs every test; then links the C++ tests once more, against the code
# under test built with AddressSanitizer and UndefinedBehaviorSanitizer, and runs them (the
# interface's own checks run only in the first pass, whose interface the second reuses).
set -euo pipefail
cd "$(dirname "$0")/.."
started=$SECONDS
stage_started=$SECONDS
stage_done() {
  echo "== stage: $1 took $((SECONDS - stage_started)) s (total $((SECONDS - started)) s)"
  stage_started=$SECONDS
}

# Twice as many tests as cores at a time: the interface suites spend most of their time
# waiting on the browser and the program (a suite keeps about a quarter of two cores busy),
# so one per core leaves the machine mostly idle.
jobs=$(( $(nproc) * 2 ))
./scripts/build.sh
stage_done "set-up and build"
ctest --test-dir build --output-on-failure -j "$jobs" --timeout 600
stage_done "tests"

. ./scripts/compiler_cache.sh
# -O1 and line tables only: the sanitizers need no more, and the build costs far less.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE=ON \
  -DORVANTA_UI_FROM="$PWD/build/ui" -DORVANTA_TEST_OBJECTS_FROM="$PWD/build" "${compiler_launcher[@]}" \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -g1 -DNDEBUG" >/dev/null
asan_tests=(test_assets test_backup test_codec test_collate test_core test_dates test_db
  test_desktop test_dispatch test_http test_master_data test_migrations test_records_a
  test_records_b test_shell test_solve test_telemetry test_telemetry_upload test_validation
  test_lessons test_versions test_solver_input test_engine_protocol test_engine test_engine_install test_precheck
  test_grid test_audit test_substitution test_duty test_bridge test_timesheet
  fake-engine scheduler)
cmake --build build-asan -j "$(nproc)" --target "${asan_tests[@]}"
stage_done "sanitizer build"
# Left out: the interface's checks, the binaries not built above, the large import
# beside concurrent creates, whose point is how briefly the import holds the write lock
# (the sanitizers slow it several times over; the first pass runs it), and the checks of
# how much memory a huge answer keeps or peaks at, a body's announced length takes, or
# heads that never end hold, which measure glibc's heap: the sanitizers' allocator holds freed blocks in its
# quarantine, ignores malloc_trim and has a shadow of its own. So are the checks that
# bound the address space a little above what the process holds (the answers for want of
# memory, the connections where no thread can start): the shadow's mappings cannot grow
# under such a bound, and the sanitizers' runtime ends the process when one fails. And the
# count of a call's reads of its faulted pages: the shadow's pages fault too, so a small
# call can pass the mark at which the heap is given back, which reads the count once more.
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs" --timeout 600 \
    -E '^ui_|_NOT_BUILT$|^Teachers\.ALargeBulkCreateLetsConcurrentCreatesThrough$|^ServeMemory\.AnOrdinaryCallKeepsItsHeapAndAHugeOneGivesItsMemoryBack$|^ServeMemory\.ABurstOfConcurrentCallsGivesItsMemoryBackOnceTheLastHasAnswered$|^ServeMemory\.AnAnnouncedBodyTakesNoMemoryBeforeItComes$|^ServeMemory\.ACallWithALargeBodyGivesItsMemoryBack$|^ServeMemory\.HeadsThatNeverEndHoldNoMoreThanTheBuffersBoundAndGiveItBack$|^Memory\.AnEngineAnswerOfHundredsOfMegabytesCostsNoMoreThanItsOwnSize$|^ServeLimitsTest\.ConnectionsWhereNoThreadCanStartWaitOrAreRefusedAndTheProgramGoesOn$|^ServeOutOfMemory\.EveryFailureForWantOfMemoryIsAnsweredAsAJsonError$|^DispatcherTest\.ACallThatNoThreadCanTakeIsAnsweredAsAnInternalError$|^FaultReads\.EachCallAsksTheKernelOnce$'
stage_done "sanitizer tests"
