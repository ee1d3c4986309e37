#!/usr/bin/env bash
# Builds the libFuzzer targets (they live in the debug-asan build, beside the tests) and runs
# each one for SECONDS (default 20) from its seed corpus. New inputs go to a scratch folder, so the committed corpus stays as it is.
# One line per target says whether it stayed clean; libFuzzer's own output goes to
# build/logs/fuzz_<name>.log, and a failing target shows the end of it. Exit status 1 if any failed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
mkdir -p build/logs
if ! { cmake --preset debug-asan && cmake --build --preset debug-asan --target fuzzers -j "$(nproc)"; } \
    >build/logs/build-fuzz.log 2>&1; then
  echo "fuzz: FAILED to build; the end of build/logs/build-fuzz.log:"
  grep -E "error|FAILED" build/logs/build-fuzz.log | head -n 20
  exit 1
fi
failed=0
count=0
for target in build/debug-asan/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  log=build/logs/$name.log
  scratch=$(mktemp -d)
  count=$((count + 1))
  if "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 \
      -artifact_prefix=build/logs/"$name"- "$scratch" "fuzz/corpus/${name#fuzz_}" >"$log" 2>&1; then
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
    echo "fuzz: $name clean, $runs runs in ${seconds} s"
  else
    failed=$((failed + 1))
    echo "fuzz: $name FAILED; the end of $log (the input is saved beside it):"
    tail -n 40 "$log"
  fi
  rm -rf "$scratch"
done
echo "fuzz: $((count - failed)) of $count targets clean"
[ "$failed" -eq 0 ]
