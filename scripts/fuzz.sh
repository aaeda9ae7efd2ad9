#!/usr/bin/env bash
# scripts/fuzz.sh [--seconds N] [--jobs J] [TARGET...]
# Builds the libFuzzer targets with clang and the sanitizers (build/fuzz) and
# runs each one named (all without names) for N seconds (60 by default),
# J processes at a time (1). A target starts from a corpus of its own under
# build/fuzz/corpus, seeded from its fuzz/seeds/<name>/ folder, with the
# words of testing/fuzz/extreme_numbers.dict and its own fuzz/<name>.dict.
# An overflow, an out-of-range access or a leak stops the target: its crash
# file is left in build/fuzz/crashes and the script fails at the end. The
# last line of each target's log is its count of runs.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/deps.sh"
qm_install_deps
qm_ccache_env "$root"

seconds=60
jobs=1
targets=()
while [ $# -gt 0 ]; do
  case $1 in
    --seconds) seconds=$2; shift 2 ;;
    --jobs) jobs=$2; shift 2 ;;
    *) targets+=("$1"); shift ;;
  esac
done

build="$root/build/fuzz"
CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQM_FUZZ=ON -DQM_SANITIZE=ON -DBUILD_TESTING=OFF -DQM_BENCH=OFF >/dev/null
if [ ${#targets[@]} -eq 0 ]; then
  mapfile -t targets < <(awk '{print $1}' "$build/fuzz_targets.txt")
fi
cmake --build "$build" --target "${targets[@]}"

export ASAN_OPTIONS=detect_leaks=1:intercept_tls_get_addr=0
export LSAN_OPTIONS="suppressions=$root/testing/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy
mkdir -p "$build/crashes" "$build/logs" "$build/dict"

run_one() {
  local target=$1 line folder name corpus dict program
  line=$(grep "^$target " "$build/fuzz_targets.txt")
  folder=$(echo "$line" | cut -d' ' -f2)
  name=$(echo "$line" | cut -d' ' -f3)
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  if [ -d "$folder/seeds/$name" ]; then
    cp -n "$folder/seeds/$name"/* "$corpus"/ 2>/dev/null || true
  fi
  dict="$build/dict/$target.dict"
  cat "$root/testing/fuzz/extreme_numbers.dict" > "$dict"
  [ -f "$folder/$name.dict" ] && cat "$folder/$name.dict" >> "$dict"
  program=$(find "$build" -name "$target" -type f -executable -print -quit)
  if "$program" -max_total_time="$seconds" -dict="$dict" -artifact_prefix="$build/crashes/$target-" \
      -print_final_stats=1 "$corpus" >"$build/logs/$target.log" 2>&1; then
    echo "$target: $(grep -o 'Done [0-9]* runs' "$build/logs/$target.log" | tail -1)"
  else
    echo "$target: FAILED, see $build/logs/$target.log"
    return 1
  fi
}
export -f run_one
export build root seconds

status=0
printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one {}' || status=$?
exit $status
