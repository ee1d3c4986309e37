#!/usr/bin/env bash
# Installs the Debian packages the build needs, and nothing when they are all there.
# Safe to run again and again; the play and test commands run it first. The last line it
# prints says what it did; apt-get's own output goes to build/logs/setup.log, and is shown
# only when the installation fails.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libglm-dev libsdl2-dev
  libbullet-dev librecast-dev
  libepoxy-dev libstb-dev fonts-dejavu-core
  libgl1-mesa-dri libegl-mesa0 libegl1 libgles2 xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

mkdir -p build/logs
log=build/logs/setup.log
echo "setup: installing ${#missing[@]} packages (${missing[*]}); apt-get's output goes to $log"
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
start=$(date +%s)
if ! { "${sudo_cmd[@]}" apt-get update -qq && \
       "${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } >"$log" 2>&1; then
  echo "setup: FAILED to install the packages; the end of $log:"
  tail -n 30 "$log"
  exit 1
fi
echo "setup: installed ${#missing[@]} packages in $(( $(date +%s) - start )) s"
