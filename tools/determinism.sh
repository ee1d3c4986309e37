#!/usr/bin/env bash
# Same seed, same game: each mission (scenes 1 to 3) and survival (4) is played twice headless
# by the autopilot for RG_DET_SECONDS (default 60) seconds of game time from a fresh preference
# file, and the two final state hashes must be equal. Then a windowed run of mission 1 under a
# virtual X server (xvfb-run) is recorded and replayed headless: the replay must end with the
# recorded run's hash (skipped, and said so, when xvfb-run is missing).
#   tools/determinism.sh [BINARY]      (default build/debug-asan/app/rearguard)
# Runs two games at a time. One line per check, the last one the verdict; the games' output is
# in build/logs/determinism-*.log. Exit status 1 if any check failed.
set -uo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/debug-asan/app/rearguard}
seconds=${RG_DET_SECONDS:-60}
seed=${RG_DET_SEED:-7}
scenes=(1 2 3 4)
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
if [ ! -x "$bin" ]; then
  echo "determinism: FAILED, no game at $bin"
  exit 1
fi
mkdir -p build/logs
scratch=$(mktemp -d /tmp/rearguard-determinism-XXXXXX)
trap 'rm -rf "$scratch"' EXIT

# play NAME ARGS...: one game from a fresh preference file, its log in build/logs/determinism-NAME.log.
play() {
  local name=$1
  shift
  "$bin" --content content --prefs "$scratch/$name.json" "$@" >"build/logs/determinism-$name.log" 2>&1
}
end_hash() { grep -o -E "State hash at the end \(frame [0-9]+\): [0-9a-f]+" "build/logs/determinism-$1.log" | tail -n 1; }

failed=0
checks=0
for scene in "${scenes[@]}"; do
  args=(--headless --scene "$scene" --autopilot --seconds "$seconds" --seed "$seed" --hash-every 600)
  play "scene$scene-a" "${args[@]}" &
  first=$!
  play "scene$scene-b" "${args[@]}"
  second_status=$?
  wait "$first"
  first_status=$?
  checks=$((checks + 1))
  a=$(end_hash "scene$scene-a")
  b=$(end_hash "scene$scene-b")
  name=$(grep -o -E "Loaded scene '[^']*'" "build/logs/determinism-scene$scene-a.log" | head -n 1 | cut -d"'" -f2)
  if [ "$first_status" -ne 0 ] || [ "$second_status" -ne 0 ] || [ -z "$a" ] || [ "$a" != "$b" ]; then
    failed=$((failed + 1))
    echo "determinism: scene $scene ($name) FAILED: exit $first_status and $second_status, hashes '${a##*: }' and '${b##*: }' (build/logs/determinism-scene$scene-[ab].log)"
  else
    echo "determinism: scene $scene ($name) twice for $seconds s: the same hash ${a##*: }"
  fi
done

# A window (under Xvfb, on the clock) recorded, then replayed headless from the same start.
if command -v xvfb-run >/dev/null; then
  checks=$((checks + 1))
  recording=$scratch/window.txt
  LSAN_OPTIONS=suppressions=$PWD/tools/lsan-system.supp SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
    "$bin" --content content --prefs "$scratch/window.json" --scene 1 --autopilot --size 320x180 \
    --frames 600 --seed "$seed" --record "$recording" --hash-every 600 >build/logs/determinism-window.log 2>&1
  window_status=$?
  play replay --headless --scene 1 --seed "$seed" --input "$recording" --hash-every 600
  replay_status=$?
  w=$(end_hash window)
  r=$(end_hash replay)
  if [ "$window_status" -ne 0 ] || [ "$replay_status" -ne 0 ] || [ -z "$w" ] || [ "$w" != "$r" ]; then
    failed=$((failed + 1))
    echo "determinism: window vs headless replay of scene 1 FAILED: exit $window_status and $replay_status, hashes '${w##*: }' and '${r##*: }' (build/logs/determinism-window.log, -replay.log)"
  else
    echo "determinism: a windowed run of scene 1 under Xvfb and its headless replay: the same hash ${w##*: }"
  fi
else
  echo "determinism: window vs headless replay skipped (no xvfb-run)"
fi

if [ "$failed" -eq 0 ]; then
  echo "determinism: $checks of $checks checks gave the same hash"
else
  echo "determinism: FAILED, $failed of $checks checks differ"
  exit 1
fi
