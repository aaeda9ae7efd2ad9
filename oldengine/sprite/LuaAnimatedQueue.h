#pragma once
#include <cstdint>

namespace sprite {

class SpriteBase;

// The sprites whose Lua "nextFrame" is due this logic frame: a sprite that
// asked for it queues itself in its update (or its transition step), and the canvas runs the queue
// after the frame's updates. The queue holds a reference on each sprite
// until it has run.
void addLuaAnimated(SpriteBase* sprite);
// Runs every queued sprite's runLuaNextFrame in queue order and empties
// the queue.
void runLuaAnimated(int32_t frame);

} // namespace sprite
