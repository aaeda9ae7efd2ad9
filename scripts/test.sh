#!/usr/bin/env bash
# scripts/test.sh [--long] [CTEST ARGUMENTS...]
# Installs what is missing, builds everything with the sanitizers and runs
# every test but the long walks (label long). Extra arguments go to ctest in
# place of that choice (for example: -L frame).
#
# Each test program that needs no display runs as one entry, started once;
# arguments that pick tests by name (-R, -E) list every case as an entry of
# its own instead, so that `scripts/test.sh -R Suite.Case` runs one case.
# Display tests are an entry per case, each on an X server of its own.
#
# --long builds without the sanitizers, optimised, and runs the long walks:
# each plays a whole game from a new player to its end.
set -euo pipefail
started=$SECONDS
# CPU seconds (user and system) of every command this script has waited for:
# the children's times of its own process.
cpu_seconds() {
  awk -v tick="$(getconf CLK_TCK)" '{ sub(/^.*\) /, ""); printf "%d", ($14 + $15) / tick }' "/proc/$$/stat"
}
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/deps.sh"
qm_install_deps
qm_ccache_env "$root"

long=no
if [ "${1:-}" = "--long" ]; then
  long=yes
  shift
fi

# A unity build compiles each target in a few large pieces: the shared
# headers are read and their inline code generated once per piece instead of
# once per file. Pieces of 48 files take a tenth less CPU than pieces of 16
# and still give two cores enough to do side by side. gold links the
# programs, each tens of megabytes with its line tables, in half the CPU of
# the default linker.
common=(-G Ninja -DQM_BENCH=OFF -DCMAKE_UNITY_BUILD=ON -DCMAKE_UNITY_BUILD_BATCH_SIZE=48
  -DCMAKE_EXE_LINKER_FLAGS=-fuse-ld=gold)
if [ $long = yes ]; then
  build="$root/build/long"
  cmake -S "$root" -B "$build" "${common[@]}" -DCMAKE_BUILD_TYPE=Release -DQM_SANITIZE=OFF
else
  build="$root/build/test"
  # The code under test is compiled with -Og: its units compile in about 40%
  # less time than at -O1, and the tests, whose time goes mostly to the
  # sanitizers' runtime and the software rasteriser, take about the same
  # CPU (the display cases a tenth more, the rest a twentieth less). The
  # sanitized programs are linked at
  # a fixed address: a position-independent one of these sizes has a
  # million pointers in its data (the sanitizers' descriptions of globals
  # and checks) for the loader to fix at every start, a third of the CPU of
  # starting one of the hundreds of programs the tests start.
  cmake -S "$root" -B "$build" "${common[@]}" -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-Og -g1" \
    -DCMAKE_EXE_LINKER_FLAGS_DEBUG=-no-pie -DQM_TEST_COMPILE_OPTIONS=-O0 -DQM_SANITIZE=ON
fi
cmake --build "$build"
built=$SECONDS
built_cpu=$(cpu_seconds)

export SDL_AUDIODRIVER=dummy
# The sanitizer's own record of dynamic TLS blocks misreads some of them on
# this glibc, now and then by address layout, and its leak check then dies
# reading that garbage; the blocks are heap chunks and scanned as such anyway.
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$root/testing/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# Each test's own home folder would give the software rasteriser a cache of
# its compiled shaders that nobody finds again: one cache for the whole run
# compiles each shader once, not once per test program.
export MESA_SHADER_CACHE_DIR="$build/mesa-shader-cache"

export QM_TEST_ENTRIES=program
for argument in "$@"; do
  case $argument in
    -R | -E | --tests-regex | --exclude-regex) export QM_TEST_ENTRIES=case ;;
  esac
done
if [ $# -eq 0 ]; then
  if [ $long = yes ]; then set -- -L long; else set -- -LE long; fi
fi

status=0
(cd "$build" && ctest --output-on-failure -j"$(nproc)" "$@") | tee "$build/ctest.out" || status=$?
all_cpu=$(cpu_seconds)
# The slowest entries, so that a slow addition shows at once.
echo "scripts/test.sh: the ten slowest entries:"
# awk reads the whole list: a reader that stopped at ten lines could end sort
# by SIGPIPE, and with pipefail the script with it.
sed -nE 's/^ *[0-9]+\/[0-9]+ Test +#[0-9]+: ([^ ]+) .* ([0-9.]+) sec$/\2 \1/p' "$build/ctest.out" | sort -rn |
  awk 'NR <= 10 { printf "  %7.1f s  %s\n", $1, $2 }'
# ctest shows a failing entry's output where it ends, in the middle of the
# run's log; its end (a failed check, a sanitizer's report) again here, where
# a reader of only the log's tail sees it.
if [ $status -ne 0 ] && [ -f "$build/Testing/Temporary/LastTest.log" ]; then
  echo "scripts/test.sh: the end of each failing entry's output:"
  awk -v keep=60 '
    /^[0-9]+\/[0-9]+ Test: / { name = $3; n = 0; next }
    /^Output:$/ { inside = 1; getline; next }
    /^<end of output>$/ { inside = 0; next }
    inside { tail[n++ % keep] = $0; next }
    /^Test Failed/ {
      print "== " name
      for (i = (n > keep ? n - keep : 0); i < n; i++) print tail[i % keep]
    }' "$build/Testing/Temporary/LastTest.log"
fi
echo "scripts/test.sh: built in $((built - started)) s ($built_cpu s of CPU)," \
  "tested in $((SECONDS - built)) s ($((all_cpu - built_cpu)) s of CPU), $((SECONDS - started)) s in all"
exit $status
