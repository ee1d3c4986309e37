#!/usr/bin/env bash
# Builds the game in release mode and starts it. Any arguments go to the game, for example
#   tools/play.sh --headless --seconds 10
set -euo pipefail
cd "$(dirname "$0")/.."
tools/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/app/rearguard --content content "$@"
