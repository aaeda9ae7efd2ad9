#!/usr/bin/env bash
# scripts/gallery.sh GAME|all [--out DIR] [--programs BUILD] [--check] [--desktop]
# Builds what scripts/play.sh builds, then starts each game's real program on
# an X server of its own (Xvfb, 1280x1024, no window manager) with a fresh
# home folder, drives it with real X input through its main screens and
# saves what the window shows, screen by screen, as OUT/GAME/NN-screen.png,
# with OUT/index.html, a contact sheet of them all (default OUT: build/gallery).
#
# --programs BUILD takes the programs of an existing build folder instead
# (the sanitized test build in CI); --check compares every shot with its
# golden, checks it whole and in place and against the report the game writes
# of its frame (tools/gallery/check_shot.py); the script then fails naming
# the game and the screen.
#
# --desktop plays a player's desktop instead, on a 16:9 and a 5:4 screen
# (1600x900 and 1280x1024) in turn, each with a window manager (openbox):
# full screen off and on from the game's settings, minimise and restore, a
# click after it, then SIGTERM (tools/gallery/gallery.py --desktop); shots go
# to OUT/desktop-WIDTHxHEIGHT/GAME.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
games=(nookery5 larder4 nookery6 larder2 larder)
usage() {
  echo "usage: $0 GAME|all [--out DIR] [--programs BUILD] [--check] [--desktop]   (GAME: ${games[*]})" >&2
  exit 2
}
[ $# -ge 1 ] || usage
chosen=$1
shift
if [ "$chosen" = all ]; then
  chosen=("${games[@]}")
elif [[ " ${games[*]} " =~ " ${chosen} " ]]; then
  chosen=("$chosen")
else
  usage
fi
out="$root/build/gallery"
build=
check=()
desktop=no
while [ $# -gt 0 ]; do
  case $1 in
    --out) out=$2; shift 2 ;;
    --programs) build=$2; shift 2 ;;
    --check) check=(--check); shift ;;
    --desktop) desktop=yes; shift ;;
    *) usage ;;
  esac
done
mkdir -p "$out"
out=$(cd "$out" && pwd)

source "$root/scripts/lib/deps.sh"
if [ -z "$build" ]; then
  qm_install_deps
  qm_ccache_env "$root"
  build="$root/build/play"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQM_BENCH=OFF
  targets=()
  for game in "${chosen[@]}"; do targets+=("$game" "${game}_data"); done
  cmake --build "$build" --target "${targets[@]}"
fi

python=$(qm_gallery_python)
# The driver reads the window's whole picture several times a second, a reply
# of megabytes that python-xlib gathers in buffers it makes anew each time.
# At glibc's default thresholds each is a fresh mapping whose pages fault in
# again, which cost the driver more CPU than the game it watches; larger ones
# let the heap keep and reuse that memory.
driver_tunables=glibc.malloc.mmap_threshold=33554432:glibc.malloc.trim_threshold=1073741824

export SDL_AUDIODRIVER=dummy
status=0
if [ $desktop = yes ]; then
  for screen in 1600x900 1280x1024; do
    for game in "${chosen[@]}"; do
      GLIBC_TUNABLES=$driver_tunables QM_X_SCREEN=${screen}x24 "$root/testing/own-x-server.sh" \
        "$python" "$root/tools/gallery/gallery.py" \
        "$game" "$build/games/$game/$game" "$out/desktop-$screen" --desktop "${check[@]}" || status=1
    done
  done
  exit $status
fi
for game in "${chosen[@]}"; do
  GLIBC_TUNABLES=$driver_tunables "$root/testing/own-x-server.sh" "$python" "$root/tools/gallery/gallery.py" \
    "$game" "$build/games/$game/$game" "$out" "${check[@]}" || status=1
done
"$python" "$root/tools/gallery/contact_sheet.py" "$out"
echo "gallery: $out/index.html"
exit $status
