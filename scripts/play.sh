#!/usr/bin/env bash
# Builds a game with optimisation, generates its demo data and starts it.
# Usage: scripts/play.sh GAME   (nookery6, nookery5, larder4, larder2, larder)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
games=(nookery6 nookery5 larder4 larder2 larder)
game=${1:-}
if [[ ! " ${games[*]} " =~ " ${game} " ]]; then
  echo "usage: $0 GAME   (one of: ${games[*]})" >&2
  exit 2
fi
source "$root/scripts/lib/deps.sh"
qm_install_deps
qm_ccache_env "$root"

build="$root/build/play"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQM_BENCH=OFF
targets=$(cmake --build "$build" --target "help")
program=$game
if ! grep -q "^${program}:" <<<"$targets"; then
  echo "$game cannot be played yet: its program is not built in this version (see README.md)." >&2
  exit 1
fi
cmake --build "$build" --target "$program" "${game}_data"
exec "$build/games/$game/$program"
