#!/usr/bin/env bash
# Builds the benchmarks and the games with optimisation and runs every one
# of them. Extra arguments go to each program (for example
# --benchmark_filter=Blit); the games' benchmark takes the filter as well,
# over GAME/SCREEN names (--benchmark_filter=nookery6/12).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/deps.sh"
qm_install_deps
qm_ccache_env "$root"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQM_BENCH=ON
cmake --build "$build"

# Some benchmarks draw through OpenGL: every one runs under its own X server.
export SDL_AUDIODRIVER=dummy
find "$build/bench" -type f -executable -name '*_bench' | sort | while read -r program; do
  echo "== $(basename "$program")"
  xvfb-run -a -s "-screen 0 1280x1024x24" "$program" "$@"
done

# The games' own frames: each game's real program walked by its gallery
# walk to its screens and measured there, on an X server of its own whose
# screen is the games' picture, 800x600 (one that starts full screen draws
# no more than its picture).
python=$(qm_gallery_python)
echo "== games"
QM_X_SCREEN=800x600x24 "$root/testing/own-x-server.sh" "$python" "$root/bench/games/games_bench.py" "$build" "$@"
