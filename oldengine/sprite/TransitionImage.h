#pragma once
#include "oldengine/lang/String.h"
#include "oldengine/util/Point.h"
#include "oldengine/util/RectangleNM.h"

namespace window {
class ImageBase;
}

namespace sprite {

// One layer of a transition: a picture, the part of it drawn now and at the
// start of the phase, and where that part stands on the screen now and at
// the start.
struct TransitionImage {
    TransitionImage() = default;
    TransitionImage(const TransitionImage&) = delete;
    TransitionImage& operator=(const TransitionImage&) = delete;
    ~TransitionImage();

    // Keeps a reference on the new picture (or none) and releases the old.
    void setImage(window::ImageBase* picture);

    window::ImageBase* image = nullptr;
    lang::String name; // a mask picture's file name; empty for layers
    util::RectangleNM srcRect;
    util::RectangleNM srcRectStart;
    util::Point pos;
    util::Point posStart;
};

} // namespace sprite
