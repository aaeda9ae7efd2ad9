#pragma once
// What a play driver needs of a game's canvas, whichever sprite layer the
// game stands on: input queued as the window would queue it, the logic
// steps, and where its sprites are.
#include <cstdint>
#include <string>

namespace testing_support {

class DrivenCanvas {
public:
    enum class Input { moved, pressed, released, typed };

    virtual ~DrivenCanvas() = default;

    // False when the canvas's queue refused the event.
    virtual bool post(Input input, int32_t x, int32_t y, int32_t code, int32_t clicks) = 0;
    // A canvas without threads: its queued input, then one logic step.
    virtual void processEvents() = 0;
    virtual void nextFrame() = 0;
    // A threaded canvas: the logic steps its render thread took, whether it
    // stopped, the events its input thread handled and its step period.
    virtual int32_t stepsTaken() = 0;
    virtual bool isStopped() = 0;
    virtual uint32_t eventsHandled() = 0;
    virtual int32_t periodMs() = 0;
    // Whether the steps from now on fill and show their pictures; a canvas
    // that cannot drop them ignores it (see platform::UnseenFrames).
    virtual void setFramesUnseen(bool) {}
    // The screen point of a top-level sprite "sprite", or of a dialog's
    // child "Dialog/child"; false when there is none.
    virtual bool centreOf(const std::string& path, int32_t& x, int32_t& y) = 0;
    virtual bool showing(const std::string& path) = 0;
};

} // namespace testing_support
