#!/usr/bin/env python3
"""Value fuzzing of the shipped content: each case copies the content folder, sets one field of
one component (of the game's own types or the engine's) in a shipped scene or template to an
extreme or out-of-range value, and plays a scene that uses the file for some frames, headless,
with the autopilot, under the sanitizer build.

The fields come from the type registry (`rearguard --describe-types`): every described field of
each component's type, set in the file or not, with numbers also set just outside the limits the
type declares. (A game built before that option gives only the fields the files set.)

Every case must either play (exit 0, no sanitizer report) or be refused with a message that
names the file it changed and the place in it ("scenes/motorcade.json: ..."). JSON has no NaN;
infinities are written as 1e999, which the reader takes as an overflow to infinity or refuses.

    tools/value_fuzz.py [--seconds 60] [--bin build/debug-asan/app/rearguard] [--seed 1] [--jobs 2]

Prints one line per failing case (its file, place, value, and the log kept in
build/logs/value-fuzz-<n>.log) and a last line with the cases tried; exit status 1 if any failed.
"""

import argparse
import copy
import json
import os
import random
import re
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SANITIZER = re.compile(r"ERROR: (AddressSanitizer|LeakSanitizer)|runtime error:|SUMMARY: (Address|Undefined|Leak)Sanitizer")
# The scenes played: the missions, survival, and the test scenes that hold the other weapons.
PLAYED_SCENES = ["scenes/motorcade", "scenes/rooftops", "scenes/airfield", "scenes/last_stand",
                 "scenes/proving_ground", "scenes/shooting_range", "scenes/menu"]

LONG = "x" * 5000
VALUES = {
    "number": [0, -1, -1e9, 1e9, 2147483647, -2147483648, 9.3e18, 1e38, -1e38, 1e999, -1e999, 1e-320, 0.5],
    "bool": [0, 1, "", None],
    "string": ["", LONG, "../../../etc/passwd", "/", "#", "no such thing", "\u00e9\u4e2d", None, 0],
    "array": [[], [None], [1e999, -1e999, 0], ["", LONG], [[]], None, {}],
    "object": [{}, None, [], 0],
}


def read_content_file(path):
    """The JSON of a content file (its leading // comment lines are skipped), and that header."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    lines = text.split("\n")
    head = 0
    while head < len(lines) and lines[head].lstrip().startswith("//"):
        head += 1
    return json.loads("\n".join(lines[head:])), "\n".join(lines[:head])


def components(node, path):
    """Yields (place, component) for every component in a scene or template object tree."""
    if isinstance(node, dict):
        for i, comp in enumerate(node.get("components", []) or []):
            if isinstance(comp, dict) and "type" in comp:
                yield f"{path}/components/{i}", comp
        for key in ("root", "objects", "children"):
            child = node.get(key)
            if isinstance(child, dict):
                yield from components(child, f"{path}/{key}")
            elif isinstance(child, list):
                for i, c in enumerate(child):
                    yield from components(c, f"{path}/{key}/{i}")


def kind_of(value):
    if isinstance(value, bool):
        return "bool"
    if isinstance(value, (int, float)):
        return "number"
    if isinstance(value, str):
        return "string"
    if isinstance(value, list):
        return "array"
    return "object"


def registry_kind(field):
    if field.get("number"):
        return "number"
    if "default" in field:
        return kind_of(field["default"])
    return "string"  # references and asset names are written as names


def fields(doc, registry):
    """Every (place, component, field name, kind, limits) a component of the file has."""
    out = []
    for place, comp in components(doc, ""):
        described = registry.get(comp["type"]) if registry else None
        if described:
            for f in described["fields"]:
                out.append((place, comp, f["name"], registry_kind(f), (f.get("min"), f.get("max"))))
        else:
            for name, value in comp.items():
                if name != "type":
                    out.append((place, comp, name, kind_of(value), (None, None)))
    return out


def beyond_limits(limits):
    """Numbers at and just past a field's declared limits."""
    lo, hi = limits
    out = []
    if lo is not None:
        out += [lo, lo - 1, lo - 1e-6]
    if hi is not None:
        out += [hi, hi + 1, hi + 1e-6]
    return out


def read_registry(binary, content):
    try:
        proc = subprocess.run([binary, "--describe-types", "--content", content], capture_output=True, text=True,
                              timeout=120)
    except (OSError, subprocess.TimeoutExpired):
        return None
    if proc.returncode != 0:
        return None
    try:
        return json.loads(proc.stdout)
    except ValueError:
        return None


def scene_for(asset, scene_texts):
    """A played scene that uses `asset` (itself, or a scene naming the template)."""
    if asset in PLAYED_SCENES:
        return [asset]
    return [s for s in PLAYED_SCENES if f'"{asset}"' in scene_texts[s]]


def run_case(number, args, base, asset, header, doc, place, comp_index_path, name, value, scene):
    work = tempfile.mkdtemp(prefix="rearguard-value-fuzz-")
    try:
        content = os.path.join(work, "content")
        shutil.copytree(base, content, symlinks=True)
        target = os.path.join(content, asset + ".json")
        os.unlink(target)  # the copy may share the file; write a fresh one
        with open(target, "w", encoding="utf-8") as f:
            f.write(header + "\n" + json.dumps(doc, indent=1, ensure_ascii=False).replace("Infinity", "1e999"))
        env = dict(os.environ)
        env.setdefault("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1")
        env.setdefault("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1")
        cmd = [args.bin, "--content", content, "--headless", "--scene", scene_name(scene), "--autopilot",
               "--frames", str(args.frames), "--seed", str(number), "--prefs", os.path.join(work, "prefs.json")]
        try:
            proc = subprocess.run(cmd, capture_output=True, text=True, errors="replace", env=env, timeout=args.timeout)
            status, log = proc.returncode, proc.stdout + proc.stderr
        except subprocess.TimeoutExpired as e:
            status, log = "timeout", (e.stdout or b"").decode(errors="replace") + (e.stderr or b"").decode(errors="replace")
        problem = None
        if SANITIZER.search(log):
            problem = "a sanitizer report"
        elif status == "timeout":
            problem = f"no end after {args.timeout} s"
        named = [line for line in log.splitlines()
                 if ("rearguard:" in line or "[error]" in line or "[warning]" in line)
                 and re.search(re.escape(asset) + r"\.json: .+: ", line)]
        if named and os.environ.get("RG_VALUE_FUZZ_SHOW"):
            print("value-fuzz: refused:", named[0][:200], flush=True)
        if problem is None and status != 0 and (status != 1 or not named):
            problem = f"exit status {status} without a message naming {asset}.json and the place"
        if problem:
            keep = os.path.join(ROOT, "build", "logs", f"value-fuzz-{number}.log")
            with open(keep, "w", encoding="utf-8") as f:
                f.write(" ".join(cmd) + "\n" + log)
            shown = json.dumps(value)[:60]
            return "failed", f"value-fuzz: case {number} FAILED ({problem}): {asset}.json{comp_index_path}/{name} = {shown}, " \
                   f"playing {scene}; log in build/logs/value-fuzz-{number}.log"
        # Refused: the file (or the part of it that the case changed) was turned down, by name.
        return ("refused" if named else "played"), None
    finally:
        shutil.rmtree(work, ignore_errors=True)


def scene_name(asset):
    return asset.split("/")[-1]


def main():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--seconds", type=float, default=60)
    p.add_argument("--bin", default=os.path.join(ROOT, "build", "debug-asan", "app", "rearguard"))
    p.add_argument("--content", default=os.path.join(ROOT, "content"))
    p.add_argument("--seed", type=int, default=int(time.time()))
    p.add_argument("--jobs", type=int, default=2)
    p.add_argument("--frames", type=int, default=240)
    p.add_argument("--timeout", type=float, default=120)
    args = p.parse_args()
    if not os.access(args.bin, os.X_OK):
        print(f"value-fuzz: FAILED, no game at {args.bin}")
        return 1
    os.makedirs(os.path.join(ROOT, "build", "logs"), exist_ok=True)
    rng = random.Random(args.seed)

    registry = read_registry(args.bin, args.content)
    scene_texts = {}
    for s in PLAYED_SCENES:
        with open(os.path.join(args.content, s + ".json"), encoding="utf-8") as f:
            scene_texts[s] = f.read()
    readable = {}  # asset -> (header, doc, text)
    for folder, _, names in os.walk(args.content):
        for n in sorted(names):
            if not n.endswith(".json"):
                continue
            asset = os.path.relpath(os.path.join(folder, n), args.content)[:-5]
            try:
                doc, header = read_content_file(os.path.join(folder, n))
                with open(os.path.join(folder, n), encoding="utf-8") as f:
                    readable[asset] = (header, doc, f.read())
            except (ValueError, OSError):
                continue
    # A template is played by a scene that names it, or by one that plays a template naming it.
    played_by = {a: scene_for(a, scene_texts) for a in readable}
    changed = True
    while changed:
        changed = False
        for asset in readable:
            if played_by[asset]:
                continue
            for other, (_, _, text) in readable.items():
                if played_by[other] and f'"{asset}"' in text:
                    played_by[asset] = sorted(set(played_by[asset]) | set(played_by[other]))
                    changed = True
    files = []  # (asset, header, doc, fields, scene that plays it)
    for asset, (header, doc, _) in sorted(readable.items()):
        found = fields(doc, registry)
        if found and played_by[asset]:
            files.append((asset, header, doc, found, played_by[asset]))
    if not files:
        print("value-fuzz: FAILED, no content fields found")
        return 1

    every_field = [(i, f) for i, entry in enumerate(files) for f in entry[3]]
    behaviour_fields = [(i, f) for i, f in every_field
                        if registry and registry.get(f[1]["type"], {}).get("behaviour")]

    def cases():
        number = 0
        while True:
            number += 1
            # Mostly the behaviours' fields (the game's own types), and numbers most of the time:
            # they load and reach play, where the extremes matter.
            pool = behaviour_fields if behaviour_fields and rng.random() < 0.7 else every_field
            file_index, (place, _, name, kind, limits) = rng.choice(pool)
            if kind != "number" and rng.random() < 0.5:
                numeric = [f for f in files[file_index][3] if f[3] == "number"]
                if numeric:
                    place, _, name, kind, limits = rng.choice(numeric)
            asset, header, doc, found, scenes = files[file_index]
            scene = rng.choice(scenes)
            if kind == "number":
                value = rng.choice(VALUES["number"] + beyond_limits(limits) * 2)
            else:
                value = rng.choice(VALUES[kind] + VALUES["number"][:3])
            mutated = copy.deepcopy(doc)
            comp = dict(components(mutated, ""))[place]
            comp[name] = value
            yield (number, args, args.content, asset, header, mutated, place, place, name, value, scene)

    deadline = time.monotonic() + args.seconds
    failures = []
    counts = {}
    tried = 0
    gen = cases()
    with ThreadPoolExecutor(max_workers=args.jobs) as pool:
        running = [pool.submit(run_case, *next(gen)) for _ in range(args.jobs)]
        while running:
            done = running.pop(0)
            outcome, result = done.result()
            tried += 1
            counts[outcome] = counts.get(outcome, 0) + 1
            if result:
                failures.append(result)
                print(result, flush=True)
            if time.monotonic() < deadline:
                running.append(pool.submit(run_case, *next(gen)))
    fields_total = sum(len(f[3]) for f in files)
    if failures:
        print(f"value-fuzz: FAILED, {len(failures)} of {tried} cases (seed {args.seed}, {len(files)} files, {fields_total} fields)")
        return 1
    source = "the type registry" if registry else "the files (no --describe-types)"
    print(f"value-fuzz: {tried} cases clean, {counts.get('played', 0)} played and {counts.get('refused', 0)} refused "
          f"naming the file and place (seed {args.seed}, {len(files)} files, {fields_total} fields from {source})")
    return 0


if __name__ == "__main__":
    sys.exit(main())
