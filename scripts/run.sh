#!/usr/bin/env bash
# Sets up, builds and starts the program; arguments go to the program. Without
# arguments it opens the window on a display, else serves on a free loopback port.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
# The engine built with the program solves at once; a path already set (even empty) wins.
export SCHEDULER_EXE_PATH="${SCHEDULER_EXE_PATH-$PWD/build/engine/scheduler.exe}"
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]; then set -- --serve; fi
exec ./build/app/brenu-orvanta "$@"
