#!/usr/bin/env bash
# The scripted walk through the front end and mission 1 in an X window under a virtual X server,
# by mouse and by touch (tests/game/ui/scripts/menu_walk_*.json), with a screenshot at each step:
# menu, mission cards, mission 1, paused, settings, the sensitivity slider moved, resumed, back at
# the menu, and the frame the quit ends the run. Each step is its own run of the same script stopped at that
# step's frame; the fixed frame time of screenshot runs makes every run take the same road.
#   tools/ui_walk_shots.sh [game binary] [output folder]
# Defaults: build/release/app/rearguard, build/walk-shots. A returning player's preferences
# (the help already shown) are written fresh for every run.
set -euo pipefail
cd "$(dirname "$0")/.."
bin=${1:-build/release/app/rearguard}
out=${2:-build/walk-shots}
mkdir -p "$out"
# frame:name, frames at 60 per second (the scripts' times are in seconds)
steps=(20:1-menu 50:2-mission-cards 170:3-mission-1 200:4-paused 230:5-settings 255:6-sensitivity
       330:7-resumed 450:8-back-at-menu 600:9-quit)
status=0
for input in mouse touch; do
  for step in "${steps[@]}"; do
    frames=${step%%:*}
    name=${step#*:}
    prefs="$out/$input-$name-prefs.json"
    printf '{"format": "rearguard-prefs", "values": {"ShownHelp": {"int": 1}}, "version": 1}\n' >"$prefs"
    log="$out/$input-$name.log"
    if ! SDL_AUDIODRIVER=dummy xvfb-run -a -s "-screen 0 1280x720x24" \
        "$bin" --content content --scene 0 --input "tests/game/ui/scripts/menu_walk_$input.json" \
        --frames "$frames" --screenshot "$out/$input-$name.png" --prefs "$prefs" >"$log" 2>&1; then
      echo "ui_walk_shots: $input $name FAILED (see $log)"
      status=1
      continue
    fi
    ended=$(grep -o "Run ended after [0-9]* frames" "$log" || true)
    sens="Sensitivity $(python3 -c 'import json,sys; print(json.load(open(sys.argv[1]))["values"].get("Sensitivity", {}).get("float"))' "$prefs")"
    echo "$input $name: $out/$input-$name.png  ${ended}  ${sens}"
  done
done
exit $status
