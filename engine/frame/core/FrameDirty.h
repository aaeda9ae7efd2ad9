#pragma once

namespace Vantor {

// Whether the next frame may look different from the picture on screen.
// Whatever changes what is drawn marks it: a node's property or its place
// in the tree, a text, an image's pixels, a window event. The render task
// draws and presents only a marked frame, taking the mark as it starts, so
// that a still screen costs no drawing. A stray mark costs one frame's
// drawing, a missing one leaves an old picture on screen: in doubt, mark.
// Any thread may mark (images load on the loader's).
void markFrameDirty();
// For work a draw left undone (a painting that failed): marks even while
// the frame is being drawn.
void markNextFrameDirty();
// True when the frame was marked since the last call; clears the mark.
bool takeFrameDirty();

// The window lost the picture it showed (it was uncovered or shown again,
// and the system keeps nothing of it): the next frame of the main target is
// drawn whole and presented, though it looks like the last one. Marks the
// frame too.
void markPictureLost();
// True when the picture was lost since the last call; clears the mark.
bool takePictureLost();

// Held by the render task while it draws a frame: what the drawing itself
// changes on this thread is in the picture it draws (a node that lends its
// own settings to a second pass and restores them, a background painted on
// first use), so those marks are dropped; marks of other threads count.
class FrameDrawing {
public:
    FrameDrawing();
    ~FrameDrawing();
    FrameDrawing(const FrameDrawing&) = delete;
    FrameDrawing& operator=(const FrameDrawing&) = delete;
};

} // namespace Vantor
