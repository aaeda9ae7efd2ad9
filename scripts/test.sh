#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs
# every test but the long walks (label long). Extra arguments go to ctest in
# place of that choice (for example: -L frame, or -L long for the long walks).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/deps.sh"
qm_install_deps
qm_ccache_env "$root"

build="$root/build/test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_CXX_FLAGS_DEBUG="-O1 -g" -DQM_SANITIZE=ON -DQM_BENCH=ON
cmake --build "$build"

export SDL_AUDIODRIVER=dummy
# The sanitizer's own record of dynamic TLS blocks misreads some of them on
# this glibc, now and then by address layout, and its leak check then dies
# reading that garbage; the blocks are heap chunks and scanned as such anyway.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$root/testing/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd "$build"
if [ $# -eq 0 ]; then
  set -- -LE long
fi
xvfb-run -a -s "-screen 0 1280x1024x24" ctest --output-on-failure -j"$(nproc)" "$@"
