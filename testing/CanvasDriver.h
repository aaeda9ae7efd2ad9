#pragma once
// Drives a game's canvas the way a player would: input goes into the
// canvas's event queue as the window would queue it, and the game advances
// one 40 ms logic step at a time. The canvas is reached through
// DrivenCanvas, so one driver serves either sprite layer.
#include "platform/window/EventPump.h"
#include "testing/DrivenCanvas.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace testing_support {

class CanvasDriver {
public:
    explicit CanvasDriver(DrivenCanvas& canvas) : m_canvas(canvas) {}
    explicit CanvasDriver(std::unique_ptr<DrivenCanvas> canvas) : m_owned(std::move(canvas)), m_canvas(*m_owned) {}
    virtual ~CanvasDriver() = default;
    CanvasDriver(const CanvasDriver&) = delete;
    CanvasDriver& operator=(const CanvasDriver&) = delete;

    // Delivers window events (timers, posted messages) until done answers
    // true or the time passes. The limit is generous: a sanitizer build on a
    // busy two-core machine can take many seconds for what is quick alone.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(60))
    {
        const auto end = std::chrono::steady_clock::now() + limit;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end)
                return false;
            m_pump.pump();
            m_pump.wait(5);
        }
        return true;
    }

    // Queued input first, then the logic steps.
    virtual void steps(int32_t count)
    {
        for (int32_t i = 0; i < count; ++i) {
            m_canvas.processEvents();
            m_canvas.nextFrame();
        }
        m_canvas.processEvents();
    }

    bool centreOf(const std::string& path, int32_t& x, int32_t& y) { return m_canvas.centreOf(path, x, y); }

    // A press and a release at the sprite named "Dialog/child" or "sprite",
    // then a few steps for what they start. False when there is no such sprite.
    // clicks 2 makes the press a double click.
    bool click(const std::string& path, int32_t after = 2, int32_t clicks = 1)
    {
        int32_t x = 0;
        int32_t y = 0;
        if (!centreOf(path, x, y))
            return false;
        clickAt(x, y, after, clicks);
        return true;
    }

    void clickAt(int32_t x, int32_t y, int32_t after = 2, int32_t clicks = 1)
    {
        post(DrivenCanvas::Input::moved, x, y, 0);
        post(DrivenCanvas::Input::pressed, x, y, 0, clicks);
        steps(1);
        post(DrivenCanvas::Input::released, x, y, 0);
        steps(after);
    }

    // The pointer moved to the point, then the steps for what it starts.
    void moveTo(int32_t x, int32_t y, int32_t after = 1)
    {
        post(DrivenCanvas::Input::moved, x, y, 0);
        steps(after);
    }

    // Key codes as the window delivers typed characters.
    void type(const std::string& text)
    {
        for (unsigned char c : text)
            key(c);
    }

    void key(int32_t code)
    {
        post(DrivenCanvas::Input::typed, 0, 0, code);
        steps(1);
    }

    bool showing(const std::string& path) { return m_canvas.showing(path); }

    int32_t stepsTaken() { return m_canvas.stepsTaken(); }

protected:
    // After an event was offered to the queue; accepted tells whether it
    // went in.
    virtual void posted(bool) {}

    std::unique_ptr<DrivenCanvas> m_owned;
    DrivenCanvas& m_canvas;
    platform::EventPump m_pump;

private:
    void post(DrivenCanvas::Input input, int32_t x, int32_t y, int32_t code, int32_t clicks = 1)
    {
        posted(m_canvas.post(input, x, y, code, clicks));
    }
};

} // namespace testing_support
