#!/usr/bin/env bash
# Checks the include graph of the game's folders against the folder stack.
#
#   tools/check_game_stack.sh [GAME_DIR]      (default: game, from the repository root)
#
# Every `#include "game/<folder>/..."` in a file under GAME_DIR/<folder>/ must name its own
# folder or one lower in the stack below; a folder on the same level, a higher one, a folder
# missing from the stack, or the files at GAME_DIR's top (which assemble every folder) are
# refused. A cycle between folders is reported too. One line per problem,
# "file:line: folder X may not include folder Y" (or the cycle), then a verdict line; the exit
# status is 1 when there is any problem, 2 when GAME_DIR is missing.
#
# THE STACK, lowest first (the one place it is written down; docs/game_layer.md points here).
# A folder may include only folders on lower levels.
#   level 0: core
#   level 1: enemies view
#   level 2: weapons
#   level 3: waves
#   level 4: ui effects
stack="core:0 enemies:1 view:1 weapons:2 waves:3 ui:4 effects:4"

set -uo pipefail
dir=${1:-game}
dir=${dir%/}
if [ ! -d "$dir" ]; then
  echo "check_game_stack: no folder $dir" >&2
  exit 2
fi

{ grep -rnE --include='*.hpp' --include='*.h' --include='*.cpp' --include='*.inl' \
  '^[[:space:]]*#[[:space:]]*include[[:space:]]*"game/' "$dir" || true; } |
  LC_ALL=C sort -t: -k1,1 -k2,2n |
  awk -v stack="$stack" -v dir="$dir" '
  BEGIN {
    n = split(stack, entries, " ")
    for (i = 1; i <= n; i++) { split(entries[i], kv, ":"); level[kv[1]] = kv[2] + 0 }
    problems = 0; files = 0
  }
  {
    # file:line:text (file names hold no colon in this tree)
    file = $0; sub(/:.*/, "", file)
    rest = substr($0, length(file) + 2)
    line = rest; sub(/:.*/, "", line)
    text = substr(rest, length(line) + 2)
    target = text; sub(/^[^"]*"game\//, "", target); sub(/".*$/, "", target)
    rel = substr(file, length(dir) + 2)
    from = (index(rel, "/") ? substr(rel, 1, index(rel, "/") - 1) : "")
    to = (index(target, "/") ? substr(target, 1, index(target, "/") - 1) : "")
    if (!(file in seen)) { seen[file] = 1; files++ }
    if (from == "") next                      # the top assembles every folder
    if (to == from) next
    if (!(from in level)) {
      printf "%s:%s: folder %s is not in the stack (tools/check_game_stack.sh)\n", file, line, from
      problems++; next
    }
    if (to == "") {
      printf "%s:%s: folder %s may not include %s (the top of game/ includes the folders, not the other way)\n", file, line, from, target
      problems++; next
    }
    edge[from SUBSEP to] = 1; nodes[from] = 1; nodes[to] = 1
    if (!(to in level)) {
      printf "%s:%s: folder %s may not include folder %s (not in the stack)\n", file, line, from, to
      problems++; next
    }
    if (level[to] >= level[from]) {
      printf "%s:%s: folder %s may not include folder %s\n", file, line, from, to
      problems++
    }
  }
  function visit(v, depth,    w, i, cycle) {
    state[v] = 1; on_path[depth] = v; at[v] = depth
    for (w in nodes) if ((v SUBSEP w) in edge) {
      if (state[w] == 1) {
        cycle = w
        for (i = at[w] + 1; i <= depth; i++) cycle = cycle " -> " on_path[i]
        printf "cycle between folders: %s -> %s\n", cycle, w; problems++
      } else if (state[w] == 0) visit(w, depth + 1)
    }
    state[v] = 2
  }
  END {
    for (v in nodes) state[v] = 0
    for (v in nodes) if (state[v] == 0) visit(v, 0)
    if (problems) { printf "game stack: FAILED, %d problem(s) in the includes of %d file(s)\n", problems, files; exit 1 }
    printf "game stack: clean, %d file(s) include only folders below their own\n", files
  }'
