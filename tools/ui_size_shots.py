#!/usr/bin/env python3
"""Offscreen screenshots of the front-end menu's panels and of a level's HUD screens at phone and
tablet sizes (1280x720, 2340x1080, 1024x768), for looking at: nothing may overlap, be cut off or be
too small to read.

    tools/ui_size_shots.py [--bin build/release/app/rearguard] [--out build/size-shots] [--only NAME]

Each view is one run of the game stopped at a frame, driven by clicks given as fractions of the
screen (the interface is laid out by anchors, so a fraction hits the same widget at every size).
The menu runs on preferences with missions 1 and 2 completed (three and two stars) so the mission
cards show their scores, stars and completion marks; the levels run for a returning player.
"""

import argparse
import json
import os
import subprocess
import sys

SIZES = [(1280, 720), (2340, 1080), (1024, 768)]
FPS = 60

# Where the shipped widgets sit, as fractions of the screen (centres of their anchor boxes).
PLAY, WEAPONS, OPTIONS = (0.5, 0.56), (0.5, 0.41), (0.5, 0.27)
MISSION_1 = (0.19, 0.49)
SHOWCASE_NEXT, SHOWCASE_PREVIOUS = (0.91, 0.525), (0.09, 0.525)
RESET_PROGRESS = (0.5, 0.27)
PAUSE_BUTTON = (0.5, 0.935)
PAUSE_SETTINGS, PAUSE_HELP, PAUSE_RESUME = (0.5, 0.51), (0.5, 0.37), (0.5, 0.66)
HELP_NEXT = (0.5, 0.18)
SETTINGS_LEFT_HAND = (0.15 + 0.7 * 0.505, 0.08 + 0.7 * 0.34)
SETTINGS_RIGHT_HAND = (0.15 + 0.7 * 0.695, 0.08 + 0.7 * 0.34)
SETTINGS_BACK = (0.5, 0.08 + 0.7 * 0.12)

MENU_PREFS = {"ShownHelp": {"int": 1}, "CompletedLevel_1": {"int": 8281}, "CompletedLevel_2": {"int": 5900}}
LEVEL_PREFS = {"ShownHelp": {"int": 1}}

# name, scene, preferences, frames, clicks [(seconds, (x, y))]
VIEWS = [
    ("menu-root", 0, MENU_PREFS, 30, []),
    ("menu-missions", 0, MENU_PREFS, 45, [(0.3, PLAY)]),
    ("menu-weapons", 0, MENU_PREFS, 90, [(0.3, WEAPONS), (0.6, SHOWCASE_NEXT)]),
    ("menu-weapons-sniper", 0, MENU_PREFS, 90, [(0.3, WEAPONS), (0.6, SHOWCASE_PREVIOUS)]),
    ("menu-options", 0, MENU_PREFS, 45, [(0.3, OPTIONS)]),
    ("menu-reset-confirm", 0, MENU_PREFS, 60, [(0.3, OPTIONS), (0.6, RESET_PROGRESS)]),
    ("menu-loading", 0, MENU_PREFS, 37, [(0.3, PLAY), (0.6, MISSION_1)]),
]
for scene, label in ((1, "proving"), (2, "yard")):
    VIEWS += [
        (f"hud-{label}", scene, LEVEL_PREFS, 150, []),
        (f"hud-{label}-paused", scene, LEVEL_PREFS, 150, [(2.0, PAUSE_BUTTON)]),
        (f"hud-{label}-settings", scene, LEVEL_PREFS, 160, [(2.0, PAUSE_BUTTON), (2.3, PAUSE_SETTINGS)]),
        (f"hud-{label}-help-1", scene, LEVEL_PREFS, 160, [(2.0, PAUSE_BUTTON), (2.3, PAUSE_HELP)]),
        (f"hud-{label}-help-2", scene, LEVEL_PREFS, 170, [(2.0, PAUSE_BUTTON), (2.3, PAUSE_HELP), (2.6, HELP_NEXT)]),
        (f"hud-{label}-help-3", scene, LEVEL_PREFS, 190,
         [(2.0, PAUSE_BUTTON), (2.3, PAUSE_HELP), (2.6, HELP_NEXT), (2.9, HELP_NEXT)]),
        (f"hud-{label}-left-hand", scene, LEVEL_PREFS, 220,
         [(2.0, PAUSE_BUTTON), (2.3, PAUSE_SETTINGS), (2.6, SETTINGS_LEFT_HAND), (2.9, SETTINGS_BACK),
          (3.2, PAUSE_RESUME)]),
        (f"hud-{label}-right-hand", scene, LEVEL_PREFS, 220,
         [(2.0, PAUSE_BUTTON), (2.3, PAUSE_SETTINGS), (2.6, SETTINGS_RIGHT_HAND), (2.9, SETTINGS_BACK),
          (3.2, PAUSE_RESUME)]),
    ]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--bin", default="build/release/app/rearguard")
    parser.add_argument("--out", default="build/size-shots")
    parser.add_argument("--only", default="", help="take only the views whose name contains this")
    args = parser.parse_args()
    os.chdir(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
    os.makedirs(args.out, exist_ok=True)
    env = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
    failed = 0
    for name, scene, prefs, frames, clicks in VIEWS:
        if args.only not in name:
            continue
        for width, height in SIZES:
            stem = os.path.join(args.out, f"{name}-{width}x{height}")
            with open(stem + "-prefs.json", "w") as f:
                json.dump({"format": "rearguard-prefs", "values": prefs, "version": 1}, f)
            events = [{"t": t, "click": "left", "at": [round(x * width), round(y * height)]} for t, (x, y) in clicks]
            with open(stem + "-input.json", "w") as f:
                json.dump({"events": events}, f)
            command = [args.bin, "--content", "content", "--scene", str(scene), "--size", f"{width}x{height}",
                       "--frames", str(frames), "--screenshot", stem + ".png", "--prefs", stem + "-prefs.json"]
            if events:
                command += ["--input", stem + "-input.json"]
            run = subprocess.run(command, env=env, capture_output=True, text=True)
            with open(stem + ".log", "w") as f:
                f.write(run.stdout + run.stderr)
            print(("" if run.returncode == 0 else "FAILED ") + stem + ".png")
            failed += run.returncode != 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
