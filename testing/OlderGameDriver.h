#pragma once
// Drives a game of the older engine the way a player would, without its
// clock: input goes into the canvas's event queue as the window would queue
// it, and the game advances one 40 ms logic step at a time.
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Event.h"
#include "platform/window/EventPump.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace testing_support {

class OlderGameDriver {
public:
    explicit OlderGameDriver(sprite::GameCanvas3* canvas) : m_canvas(canvas) {}
    virtual ~OlderGameDriver() = default;
    OlderGameDriver(const OlderGameDriver&) = delete;
    OlderGameDriver& operator=(const OlderGameDriver&) = delete;

    // Delivers window events (timers, posted messages) until done answers
    // true or the time passes.
    bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(20))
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
            m_canvas->processEvents();
            m_canvas->nextFrame();
        }
        m_canvas->processEvents();
    }

    // The screen point of a top-level sprite, or of a dialog's child (the
    // child's centre in the dialog's space, moved by the dialog's corner).
    bool centreOf(const std::string& path, int32_t& x, int32_t& y)
    {
        const size_t cut = path.find('/');
        sprite::SpriteBase* top = m_canvas->sprite(path.substr(0, cut).c_str());
        if (!top)
            return false;
        if (cut == std::string::npos) {
            x = top->left() + top->width() / 2;
            y = top->top() + top->height() / 2;
            return true;
        }
        auto* dialog = dynamic_cast<sprite::DialogSprite*>(top);
        sprite::SpriteBase* child = dialog ? dialog->sprite(path.substr(cut + 1).c_str()) : nullptr;
        if (!child)
            return false;
        x = dialog->left() + child->left() + child->width() / 2;
        y = dialog->top() + child->top() + child->height() / 2;
        return true;
    }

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
        post(window::Event::mouseMoved, x, y, 0);
        post(window::Event::mousePressed, x, y, 0, clicks);
        steps(1);
        post(window::Event::mouseReleased, x, y, 0);
        steps(after);
    }

    // The pointer moved to the point, then the steps for what it starts.
    void moveTo(int32_t x, int32_t y, int32_t after = 1)
    {
        post(window::Event::mouseMoved, x, y, 0);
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
        post(window::Event::keyTyped, 0, 0, code);
        steps(1);
    }

    bool showing(const std::string& path)
    {
        const size_t cut = path.find('/');
        sprite::SpriteBase* top = m_canvas->sprite(path.substr(0, cut).c_str());
        if (!top || cut == std::string::npos)
            return top && top->isShowing();
        auto* dialog = dynamic_cast<sprite::DialogSprite*>(top);
        sprite::SpriteBase* child = dialog ? dialog->sprite(path.substr(cut + 1).c_str()) : nullptr;
        return top->isShowing() && child && child->isShowing();
    }

protected:
    // After an event was offered to the queue; accepted tells whether it
    // went in.
    virtual void posted(bool) {}

    sprite::GameCanvas3* m_canvas;
    platform::EventPump m_pump;

private:
    void post(int32_t id, int32_t x, int32_t y, int32_t code, int32_t count = 1)
    {
        auto* e = new window::Event(m_canvas, m_canvas, id);
        e->x = x;
        e->y = y;
        e->key = code;
        e->count = count;
        const bool accepted = m_canvas->postEvent(e);
        e->release();
        posted(accepted);
    }
};

} // namespace testing_support
