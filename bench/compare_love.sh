#!/usr/bin/env bash
# The newer engine's sprite frames beside LÖVE 11 drawing the same work, one
# after the other in one run under the same Xvfb screen: an 800 x 600 window
# without vsync, N sprites of one 32 x 32 texture of 0xC0FF8040 at integer
# positions, all turned by one shared angle that grows by 0.01 rad a frame,
# no clear, whole frames to the swap timed after 20 warm-up frames.
# Installs love when it is missing. A measuring script for people: CI runs
# no timing. SECONDS_PER_RUN (default 3) sets how long each side is timed.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/lib/deps.sh"
QM_PACKAGES+=(love)
qm_install_deps
qm_ccache_env "$root"

build="$root/build/bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF -DQM_BENCH=ON >/dev/null
cmake --build "$build" --target opengl_bench

seconds=${SECONDS_PER_RUN:-3}
game=$(mktemp -d)
trap 'rm -rf "$game"' EXIT
cat >"$game/conf.lua" <<'LUA'
function love.conf(t)
  t.window.width = 800
  t.window.height = 600
  t.window.vsync = 0
  t.modules.audio = false
  t.modules.sound = false
  t.modules.joystick = false
  t.modules.physics = false
end
LUA
cat >"$game/main.lua" <<'LUA'
local count = tonumber(os.getenv("SPRITES"))
local seconds = tonumber(os.getenv("SECONDS_PER_RUN"))

function love.run()
  local pixels = love.image.newImageData(32, 32)
  pixels:mapPixel(function() return 0xFF / 255, 0x80 / 255, 0x40 / 255, 0xC0 / 255 end)
  local image = love.graphics.newImage(pixels)
  local xs, ys = {}, {}
  for i = 1, count do
    xs[i] = love.math.random(0, 799)
    ys[i] = love.math.random(0, 599)
  end
  local angle = 0
  local function frame()
    love.event.pump()
    angle = angle + 0.01
    for i = 1, count do
      love.graphics.draw(image, xs[i], ys[i], angle, 1, 1, 16, 16)
    end
    love.graphics.present()
  end
  for _ = 1, 20 do frame() end
  local frames, start = 0, love.timer.getTime()
  repeat
    frame()
    frames = frames + 1
  until love.timer.getTime() - start >= seconds
  io.write(string.format("frame_ms %.4f\n", (love.timer.getTime() - start) * 1000 / frames))
  io.flush()
  return function() return 0 end
end
LUA

screen=(xvfb-run -a -s "-screen 0 1280x1024x24")
export SDL_AUDIODRIVER=dummy
printf '%8s %12s %12s %8s\n' sprites "ours ms" "LÖVE ms" ratio
for count in 200 2000 10000; do
  ours=$("${screen[@]}" "$build/bench/opengl/opengl_bench" \
    --benchmark_filter="rotatingSprites/sprites:$count/rotating:1/" --benchmark_min_time="$seconds" \
    --benchmark_format=json 2>/dev/null |
    python3 -c 'import json,sys; print(json.load(sys.stdin)["benchmarks"][0]["real_time"])')
  love=$(SPRITES=$count SECONDS_PER_RUN=$seconds "${screen[@]}" love "$game" 2>/dev/null | awk '/^frame_ms/ {print $2}')
  python3 -c "import sys; o, l = float(sys.argv[2]), float(sys.argv[3]); print(f'{int(sys.argv[1]):8d} {o:12.3f} {l:12.3f} {o / l:8.2f}')" \
    "$count" "$ours" "$love"
done
echo "goal: ratio at most 0.80 at 2000 and 10000 sprites"
