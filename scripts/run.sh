#!/usr/bin/env bash
# Sets up, builds and starts the program; arguments go to the program (none: the
# headless shell on a free loopback port).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/build.sh
[ $# -gt 0 ] || set -- --serve
exec ./build/app/brenu-orvanta "$@"
