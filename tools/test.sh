#!/usr/bin/env bash
# Builds with AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, checks the
# shipped content and the include rules (tools/check_engine_layers.sh, check_game_stack.sh),
# checks that the same seed plays the same game (tools/determinism.sh), sets content fields to
# extreme values for a minute (tools/value_fuzz.py, RG_VALUE_FUZZ_SECONDS), then runs each fuzz
# target for a short fixed time (RG_FUZZ_SECONDS, default 20). Each stage
# prints one line (and the details of whatever failed); the last line says whether everything
# passed, with the counts. Full logs are in build/logs/. Exit status 0 means everything passed.
set -uo pipefail
cd "$(dirname "$0")/.."
mkdir -p build/logs
jobs=$(nproc)
start=$(date +%s)
failures=()

tools/setup.sh || exit 1

stage_start=$(date +%s)
if ! { cmake --preset debug-asan && cmake --build --preset debug-asan -j "$jobs"; } >build/logs/build-debug-asan.log 2>&1; then
  echo "build: FAILED; the errors from build/logs/build-debug-asan.log:"
  grep -E -A5 "error:|FAILED:" build/logs/build-debug-asan.log | head -n 60
  echo "test: FAILED (the debug-asan build did not finish) after $(( $(date +%s) - start )) s"
  exit 1
fi
echo "build: debug-asan built in $(( $(date +%s) - stage_start )) s"

stage_start=$(date +%s)
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --preset debug-asan -j "$jobs" >build/logs/ctest.log 2>&1
ctest_status=$?
summary=$(grep -E "tests passed, [0-9]+ tests? failed out of [0-9]+" build/logs/ctest.log | tail -n 1)
total=$(sed -nE 's/.* out of ([0-9]+).*/\1/p' <<<"$summary")
failed=$(sed -nE 's/.*passed, ([0-9]+) tests? failed.*/\1/p' <<<"$summary")
if [ "$ctest_status" -ne 0 ] || [ -z "$total" ]; then
  echo "tests: FAILED; from build/logs/ctest.log:"
  sed -n '/The following tests FAILED/,$p' build/logs/ctest.log | head -n 40
  failures+=("tests")
fi
total=${total:-0}
failed=${failed:-$total}
echo "tests: $((total - failed)) passed, $failed failed in $(( $(date +%s) - stage_start )) s"

if build/debug-asan/app/rearguard --help 2>/dev/null | grep -q -- "--check-content"; then
  if build/debug-asan/app/rearguard --check-content --content content >build/logs/check-content.log 2>&1; then
    echo "content: $(tail -n 1 build/logs/check-content.log)"
  else
    echo "content: FAILED; build/logs/check-content.log:"
    head -n 40 build/logs/check-content.log
    failures+=("content check")
  fi
fi

# The include rules: the engine's kernel below its modules, the game's folders in their stack.
for check in engine-layers game-stack; do
  if tools/check_${check//-/_}.sh >build/logs/$check.log 2>&1; then
    echo "$(tail -n 1 build/logs/$check.log)"
  else
    echo "${check//-/ }: FAILED; build/logs/$check.log:"
    head -n 40 build/logs/$check.log
    failures+=("${check//-/ }")
  fi
done

# Same seed, same game: each mission and survival twice, and a window against its replay.
stage_start=$(date +%s)
if tools/determinism.sh build/debug-asan/app/rearguard >build/logs/determinism.log 2>&1; then
  echo "$(tail -n 1 build/logs/determinism.log) in $(( $(date +%s) - stage_start )) s"
else
  grep -E "FAILED" build/logs/determinism.log
  failures+=("determinism")
fi

# The shipped content with one field at a time set to extreme values, for RG_VALUE_FUZZ_SECONDS.
stage_start=$(date +%s)
if tools/value_fuzz.py --seconds "${RG_VALUE_FUZZ_SECONDS:-60}" --jobs "$jobs" >build/logs/value-fuzz.log 2>&1; then
  echo "$(tail -n 1 build/logs/value-fuzz.log) in $(( $(date +%s) - stage_start )) s"
else
  cat build/logs/value-fuzz.log
  failures+=("value fuzzing")
fi

stage_start=$(date +%s)
if tools/fuzz.sh "${RG_FUZZ_SECONDS:-20}" >build/logs/fuzz.log 2>&1; then
  echo "$(tail -n 1 build/logs/fuzz.log) in $(( $(date +%s) - stage_start )) s"
else
  grep -v "clean," build/logs/fuzz.log
  failures+=("fuzzing")
fi

elapsed=$(( $(date +%s) - start ))
if [ ${#failures[@]} -eq 0 ]; then
  echo "test: everything passed: $((total - failed)) passed, $failed failed; content, include rules, determinism, value fuzzing and fuzzers clean; $elapsed s"
else
  echo "test: FAILED ($(IFS=,; echo "${failures[*]}" | sed 's/,/, /g')): $((total - failed)) passed, $failed failed; $elapsed s"
  exit 1
fi
