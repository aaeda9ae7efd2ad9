#!/usr/bin/env bash
# The older engine's blend blit of an 800 x 600 frame beside pixman's OVER
# of the same straight-alpha bytes (and a plain memcpy of the frame), all in
# one optimised program run. Installs libpixman-1-dev when it is missing.
# A measuring script for people: CI runs no timing.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/deps.sh"
QM_PACKAGES+=(libpixman-1-dev)
qm_install_deps
qm_ccache_env "$root"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQM_BENCH=ON >/dev/null
cmake --build "$build" --target oldwindow_bench

report=$(mktemp)
trap 'rm -f "$report"' EXIT
"$build/bench/oldwindow/oldwindow_bench" --benchmark_filter='Frame$' --benchmark_repetitions="${REPETITIONS:-5}" \
  --benchmark_report_aggregates_only=true --benchmark_out="$report" --benchmark_out_format=json >/dev/null
python3 - "$report" <<'PY'
import json, sys
rates = {}
for b in json.load(open(sys.argv[1]))["benchmarks"]:
    if b.get("aggregate_name") == "median":
        rates[b["run_name"]] = b["Mpx/s"]
ours, pixman, copy = (rates.get(n) for n in ("BM_BlendBlitFrame", "BM_PixmanOverFrame", "BM_MemcpyFrame"))
print(f"blend blit   {ours:8.0f} Mpx/s")
if pixman is None:
    sys.exit("pixman's OVER was not built (no pixman-1 for pkg-config)")
print(f"pixman OVER  {pixman:8.0f} Mpx/s")
print(f"memcpy       {copy:8.0f} Mpx/s")
print(f"blend / pixman = {ours / pixman:.2f} (goal: at least 1.00)")
PY
