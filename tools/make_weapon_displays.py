#!/usr/bin/env python3
"""Writes content/Weapons/Display/<Name>.json for the nine carousel weapons: the weapon's "Model"
with its mesh renderers only (no muzzle flash, shell ejector, sounds or play behaviours), centred on
its own middle and scaled to one length, for the menu's showcase. Run again after a weapon's model
changes; tests/game/ui/weapon_display_test.cpp checks the displays still match the models."""
import json
import pathlib
import re

ROOT = pathlib.Path(__file__).resolve().parent.parent / "content" / "Weapons"
WEAPONS = ["Pistol", "SubMachineGun", "AssultRifle", "GPMAchineGun", "BullpupRifle", "ShotGun",
           "LightMachineGun", "SniperRifle", "BoltActionSniperRifle"]
LENGTH = 0.9  # metres, muzzle to stock, of every display


def read(path):
    text = re.sub(r"^\s*//.*$", "", path.read_text(), flags=re.M)
    return json.loads(text)


def renderers_only(node):
    """The node with its mesh renderers and the children that hold some; None if it holds none."""
    if "template" in node:
        return None
    kept = {k: node[k] for k in ("name", "position", "rotation", "scale") if k in node}
    comps = [c for c in node.get("components", []) if c["type"] == "MeshRenderer"]
    children = [c for c in (renderers_only(ch) for ch in node.get("children", [])) if c]
    if not comps and not children:
        return None
    if comps:
        kept["components"] = comps
    if children:
        kept["children"] = children
    return kept


def extent(node, offset, lo, hi):
    pos = [o + p for o, p in zip(offset, node.get("position", [0, 0, 0]))]
    if node.get("components"):
        half = [abs(s) / 2 for s in node.get("scale", [1, 1, 1])]
        for a in range(3):
            lo[a] = min(lo[a], pos[a] - half[a])
            hi[a] = max(hi[a], pos[a] + half[a])
    for child in node.get("children", []):
        extent(child, pos, lo, hi)


for name in WEAPONS:
    weapon = read(ROOT / f"{name}.json")["root"]
    model = renderers_only(next(c for c in weapon["children"] if c["name"] == "Model"))
    lo, hi = [1e9] * 3, [-1e9] * 3
    extent(model, [0, 0, 0], lo, hi)
    centre = [round((l + h) / 2, 4) for l, h in zip(lo, hi)]
    scale = round(LENGTH / (hi[2] - lo[2]), 3)
    model["position"] = [-c for c in centre]
    display = {"template": f"{name} Display",
               "root": {"name": name, "rotation": [0, 90, 0], "scale": [scale] * 3, "children": [model]}}
    header = (f"// {name} for the menu's showcase: the model of Weapons/{name}.json with its mesh renderers\n"
              f"// only, centred and {LENGTH} m long. Made by tools/make_weapon_displays.py; do not edit by hand.\n")
    (ROOT / "Display" / f"{name}.json").write_text(header + json.dumps(display, indent=1) + "\n")
    print(name, "scale", scale, "centre", centre)
