#!/usr/bin/env bash
# Checks the include graph of the engine's folders against its layers.
#
#   tools/check_engine_layers.sh [ENGINE_DIR]      (default: engine, from the repository root)
#
# THE LAYERS, lowest first (engine/CMakeLists.txt builds the kernel folders into rg_kernel and
# the rest into rg_engine; keep the lists the same):
#   kernel   log files time random math object reflect input prefs core
#            the objects, the type registry, the Engine and its frame and what it holds.
#            A kernel folder includes only kernel folders.
#   modules  every other folder (content scene physics nav anim audio render_data ui view
#            services render, and any new one): each may include the kernel and other modules,
#            never the set-up.
#   setup    the standard set-up that installs every module; it may include anything.
# No engine file includes game/ or app/. Files at ENGINE_DIR's top belong to no folder and are
# refused. One line per problem, "file:line: <layer> folder X may not include <layer> folder Y",
# then a verdict line; the exit status is 1 when there is any problem, 2 when ENGINE_DIR is missing.
kernel="log files time random math object reflect input prefs core"
setup="setup"

set -uo pipefail
dir=${1:-engine}
dir=${dir%/}
if [ ! -d "$dir" ]; then
  echo "check_engine_layers: no folder $dir" >&2
  exit 2
fi

{ grep -rnE --include='*.hpp' --include='*.h' --include='*.cpp' --include='*.inl' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"(engine|game|app)/' "$dir" || true; } |
  LC_ALL=C sort -t: -k1,1 -k2,2n |
  awk -v kernel="$kernel" -v setup="$setup" -v dir="$dir" '
  function layer_of(folder) {
    if (folder in in_kernel) return "kernel"
    if (folder in in_setup) return "setup"
    return "module"
  }
  BEGIN {
    n = split(kernel, k, " "); for (i = 1; i <= n; i++) in_kernel[k[i]] = 1
    n = split(setup, s, " "); for (i = 1; i <= n; i++) in_setup[s[i]] = 1
    rank["kernel"] = 0; rank["module"] = 1; rank["setup"] = 2
    problems = 0; files = 0
  }
  {
    # file:line:text (file names hold no colon in this tree)
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    target = text; sub(/^[^"]*"/, "", target); sub(/".*$/, "", target)
    rel = substr(file, length(dir) + 2)
    from = (index(rel, "/") ? substr(rel, 1, index(rel, "/") - 1) : "")
    if (!(file in seen)) { seen[file] = 1; files++ }
    if (from == "") {
      printf "%s:%s: %s is at the top of the engine, in no folder\n", file, line, rel
      problems++; next
    }
    top = substr(target, 1, index(target, "/") - 1)
    if (top != "engine") {
      printf "%s:%s: engine folder %s may not include %s (the engine knows nothing of the game)\n", file, line, from, target
      problems++; next
    }
    inner = substr(target, length("engine/") + 1)
    to = (index(inner, "/") ? substr(inner, 1, index(inner, "/") - 1) : "")
    if (to == "") {
      printf "%s:%s: engine folder %s may not include %s (in no folder)\n", file, line, from, target
      problems++; next
    }
    if (to == from) next
    lf = layer_of(from); lt = layer_of(to)
    if (rank[lt] > rank[lf] || (lf == "kernel" && lt != "kernel")) {
      printf "%s:%s: %s folder %s may not include %s folder %s\n", file, line, lf, from, lt, to
      problems++
    }
  }
  END {
    if (problems) { printf "engine layers: FAILED, %d problem(s) in the includes of %d file(s)\n", problems, files; exit 1 }
    printf "engine layers: clean, %d file(s); the kernel (%s) includes no module\n", files, kernel
  }'
