#include "engine/frame/core/FrameDirty.h"

#include <atomic>

namespace Vantor {

namespace {

// The first frame has nothing on screen to keep.
std::atomic<bool> frameDirty{true};
thread_local bool drawingHere = false;

} // namespace

void markFrameDirty()
{
    if (!drawingHere)
        frameDirty.store(true);
}

void markNextFrameDirty() { frameDirty.store(true); }

bool takeFrameDirty() { return frameDirty.exchange(false); }

FrameDrawing::FrameDrawing() { drawingHere = true; }

FrameDrawing::~FrameDrawing() { drawingHere = false; }

} // namespace Vantor
