#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each one for SECONDS (default 20) from its
# seed corpus. New inputs go to a scratch folder, so the committed corpus stays as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-20}
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
for target in build/fuzz/fuzz/fuzz_*; do
  [ -x "$target" ] || continue
  name=$(basename "$target")
  scratch=$(mktemp -d)
  echo "fuzz: $name for ${seconds}s"
  "$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    "$scratch" "fuzz/corpus/${name#fuzz_}" 2>&1 | tail -n 3
  rm -rf "$scratch"
done
