#!/usr/bin/env bash
# Builds the game in release mode and starts it. Any arguments go to the game, for example
#   tools/play.sh --headless --seconds 10
# In a window the game opens at the front-end menu; a headless run without --scene starts the
# Proving Ground (scene 1), since nobody is there to press Play. Build output goes to build/logs/.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
mkdir -p build/logs
start=$(date +%s)
if ! { cmake --preset release && cmake --build --preset release -j "$(nproc)"; } >build/logs/build-release.log 2>&1; then
  echo "play: the release build FAILED; the errors from build/logs/build-release.log:"
  grep -E -A5 "error:|FAILED:" build/logs/build-release.log | head -n 60
  exit 1
fi
echo "play: release build ready in $(( $(date +%s) - start )) s"
args=("$@")
case " $* " in
  *" --scene"*|*" --check-content "*|*" --help "*|*" --version "*) ;;
  *" --headless "*) args=(--scene 1 "${args[@]}"); echo "play: starting the Proving Ground (pass --scene N for another scene)" ;;
esac
exec build/release/app/rearguard --content content "${args[@]}"
