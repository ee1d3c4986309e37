#!/usr/bin/env bash
# A long headless run with the autopilot, watching the game's memory:
#   tools/soak.sh SCENE SECONDS [extra game options]
# SCENE is a build index or a scene name, SECONDS the game time to play. A story mission that
# completes is played again (--repeat-scene); survival plays on. The resident memory of the
# process is read from /proc every RG_SOAK_SAMPLE seconds (default 5). The last line is the verdict:
#   soak: PASS scene "3" (release), 3600 s of game time, 7 plays, highest wave 9, 12 scene loads
#   (restarts included), memory MiB start 150 end 152 peak 160 (...), no sanitizer report
# It fails on a non-zero exit, a sanitizer report, or memory at the end above the first-quarter
# sample by more than RG_SOAK_GROWTH_MB (default 64 MiB) plus RG_SOAK_GROWTH_PCT percent of it
# (default 10). The binary is the release build's unless RG_SOAK_BUILD=debug-asan (the sanitizer
# build) or RG_SOAK_BIN names one; the full log is build/logs/soak-<scene>.log.
set -uo pipefail
cd "$(dirname "$0")/.."
if [ $# -lt 2 ]; then
  echo "usage: tools/soak.sh SCENE SECONDS [extra game options]" >&2
  exit 2
fi
scene=$1
seconds=$2
shift 2
build=${RG_SOAK_BUILD:-release}
bin=${RG_SOAK_BIN:-build/$build/app/rearguard}
# The verdict names what ran: the build, or the binary given instead.
label=${RG_SOAK_BIN:+$RG_SOAK_BIN}
label=${label:-$build}
sample=${RG_SOAK_SAMPLE:-5}
growth_mb=${RG_SOAK_GROWTH_MB:-64}
growth_pct=${RG_SOAK_GROWTH_PCT:-10}
if [ ! -x "$bin" ]; then
  echo "soak: FAIL no game at $bin (build it, or set RG_SOAK_BIN)"
  exit 1
fi
mkdir -p build/logs
tag=$(tr -c 'A-Za-z0-9_-' '_' <<<"$scene" | sed 's/_*$//')
log=build/logs/soak-$tag.log
samples=build/logs/soak-$tag.rss
prefs=$(mktemp /tmp/rearguard-soak-XXXXXX.json)
rm -f "$prefs"  # a fresh preference file: no stored checkpoint or first-run help state
trap 'rm -f "$prefs"' EXIT

# A game built before --repeat-scene plays one mission and stays in the scene that follows it.
repeat=(--repeat-scene)
"$bin" --help 2>/dev/null | grep -q -- "--repeat-scene" || repeat=()
# A small quarantine for freed memory, so that the sanitizer's own holding of it (256 MiB by
# default) does not read as the game's growth.
ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:quarantine_size_mb=16} UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1} \
  "$bin" --content content --headless --scene "$scene" --autopilot "${repeat[@]}" \
  --seconds "$seconds" --prefs "$prefs" "$@" >"$log" 2>&1 &
pid=$!
# Stopped early (Ctrl-C, a timeout), the soak stops its game too.
trap 'kill "$pid" 2>/dev/null; rm -f "$prefs"' EXIT
trap 'exit 130' INT TERM
: >"$samples"
# The first sample is taken once the scene is loaded (its first wave placed or announced).
loaded=0
while kill -0 "$pid" 2>/dev/null; do
  if [ "$loaded" -eq 0 ] && grep -q -E "Wave [0-9]+ placed|Announcement:" "$log" 2>/dev/null; then loaded=1; fi
  if [ "$loaded" -eq 1 ]; then
    rss=$(awk '/^VmRSS:/ { print $2 }' "/proc/$pid/status" 2>/dev/null)
    [ -n "$rss" ] && echo "$(date +%s) $rss" >>"$samples"
  fi
  sleep "$sample"
done
wait "$pid"
status=$?

mib() { echo $(( ($1 + 512) / 1024 )); }
count=$(wc -l <"$samples")
verdict=PASS
reasons=()
if [ "$count" -gt 0 ]; then
  start_kb=$(head -n 1 "$samples" | cut -d' ' -f2)
  end_kb=$(tail -n 1 "$samples" | cut -d' ' -f2)
  peak_kb=$(cut -d' ' -f2 "$samples" | sort -n | tail -n 1)
  quarter_kb=$(sed -n "$(( (count + 3) / 4 ))p" "$samples" | cut -d' ' -f2)
  bound_kb=$(( quarter_kb + growth_mb * 1024 + quarter_kb * growth_pct / 100 ))
  memory="memory MiB start $(mib "$start_kb") end $(mib "$end_kb") peak $(mib "$peak_kb") (first quarter $(mib "$quarter_kb"), $count samples)"
  if [ "$end_kb" -gt "$bound_kb" ]; then
    verdict=FAIL
    reasons+=("memory grew past $(mib "$bound_kb") MiB")
  fi
else
  memory="memory not sampled (the run ended before its first sample)"
fi
if [ "$status" -ne 0 ]; then
  verdict=FAIL
  reasons+=("exit status $status")
fi
if grep -a -q -E "ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)" "$log"; then
  verdict=FAIL
  sanitizer="a sanitizer report (see $log)"
  reasons+=("sanitizer report")
else
  sanitizer="no sanitizer report"
fi
summary=$(grep -a "Run summary:" "$log" | tail -n 1)
plays=$(sed -nE 's/.*, plays ([0-9]+).*/\1/p' <<<"$summary")
# The highest wave reached (story waves are placed; survival waves are announced).
wave=$(grep -a -o -E "Wave [0-9]+ placed|Announcement: Wave [0-9]+" "$log" | grep -o -E "[0-9]+" | sort -n | tail -n 1)
loads=$(grep -a -c "Loaded scene" "$log")
line="soak: $verdict scene \"$scene\" ($label), $seconds s of game time, ${plays:-0} plays, highest wave ${wave:-none}, $loads scene loads (restarts included), $memory, $sanitizer"
[ ${#reasons[@]} -gt 0 ] && line+="; failed: $(IFS=,; echo "${reasons[*]}" | sed 's/,/, /g')"
echo "$line"
[ "$verdict" = PASS ]
