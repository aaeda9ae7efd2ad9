#pragma once

namespace platform {

// A drawer over OpenGL that can drop the pixels of frames nobody looks at:
// for a test that fast-forwards a game and checks its state, not its
// screen. While set, the frames meant for the window are still built and
// handed to OpenGL draw by draw, but fill no pixel and are not shown;
// pictures drawn into textures are made as always. It takes effect from
// the next frame. Found by a cast: a drawer without it draws every frame.
class UnseenFrames {
public:
    virtual ~UnseenFrames() = default;
    virtual void setFramesUnseen(bool unseen) = 0;
};

} // namespace platform
