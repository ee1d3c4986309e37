#!/usr/bin/env bash
# Builds and runs the whole test suite under AddressSanitizer and UndefinedBehaviorSanitizer,
# then runs each fuzz target for a short fixed time. Exit status 0 means everything passed.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
jobs=$(nproc)

cmake --preset debug-asan >/dev/null
cmake --build --preset debug-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset debug-asan -j "$jobs"

tools/fuzz.sh "${RG_FUZZ_SECONDS:-20}"
