/*
 * Keeps two process-wide flags that are read and cleared in one atomic exchange, plus a per-thread
 * flag that mutes ordinary marks while that thread draws.
 */
#include "engine/frame/core/FrameDirty.h"

#include <atomic>

namespace Vantor {

namespace {

// The first frame has nothing on screen to keep.
std::atomic<bool> frameDirty{true};
std::atomic<bool> pictureLost{false};
thread_local bool drawingHere = false;

} // namespace

void markFrameDirty()
{
    if (!drawingHere)
        frameDirty.store(true);
}

void markNextFrameDirty() { frameDirty.store(true); }

bool takeFrameDirty() { return frameDirty.exchange(false); }

void markPictureLost()
{
    // Stored before the frame mark, so a thread that sees the mark can also see the loss.
    pictureLost.store(true);
    frameDirty.store(true);
}

bool takePictureLost() { return pictureLost.exchange(false); }

FrameDrawing::FrameDrawing() { drawingHere = true; }

FrameDrawing::~FrameDrawing() { drawingHere = false; }

} // namespace Vantor
