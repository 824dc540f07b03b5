#!/usr/bin/env bash
# Sets up, builds and runs every test; then builds the C++ tests once more under
# AddressSanitizer and UndefinedBehaviorSanitizer and runs them (the interface's own
# checks run only in the first pass).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
ctest --test-dir build --output-on-failure -j "$(nproc)" --timeout 600

# -O0 and line tables only: the sanitizers need no more, and compiling with them costs a
# third less than at -O1.
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DORVANTA_SANITIZE=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O0 -g1 -DNDEBUG" >/dev/null
cmake --build build-asan -j "$(nproc)"
# Left out: the interface's checks, and the large import beside concurrent creates, whose
# point is how briefly the import holds the write lock (the sanitizers slow it several
# times over; the first pass runs it).
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp" \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$(nproc)" --timeout 600 \
    -E '^ui_|^Teachers\.ALargeBulkCreateLetsConcurrentCreatesThrough$'
