#pragma once
// Drives a game of the older engine the way a player would, without its
// clock: input goes into the canvas's event queue as the window would queue
// it, and the game advances one 40 ms logic step at a time.
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Event.h"
#include "testing/CanvasDriver.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace testing_support {

// The older engine's canvas as the driver sees it.
class Canvas3Driven : public DrivenCanvas {
public:
    explicit Canvas3Driven(sprite::GameCanvas3* canvas) : m_canvas(canvas) {}

    bool post(Input input, int32_t x, int32_t y, int32_t code, int32_t clicks) override
    {
        static constexpr int32_t kIds[] = {window::Event::mouseMoved, window::Event::mousePressed,
                                           window::Event::mouseReleased, window::Event::keyTyped};
        auto* e = new window::Event(m_canvas, m_canvas, kIds[int(input)]);
        e->x = x;
        e->y = y;
        e->key = code;
        e->count = clicks;
        const bool accepted = m_canvas->postEvent(e);
        e->release();
        return accepted;
    }
    void processEvents() override { m_canvas->processEvents(); }
    void nextFrame() override { m_canvas->nextFrame(); }
    int32_t stepsTaken() override { return std::atomic_ref<int32_t>(m_canvas->frameNumber).load(); }
    bool isStopped() override { return m_canvas->stopped; }
    uint32_t eventsHandled() override { return m_canvas->eventsHandled.load(); }
    int32_t periodMs() override { return sprite::GameCanvas3::kFrameMs; }

    bool centreOf(const std::string& path, int32_t& x, int32_t& y) override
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
    bool showing(const std::string& path) override
    {
        const size_t cut = path.find('/');
        sprite::SpriteBase* top = m_canvas->sprite(path.substr(0, cut).c_str());
        if (!top || cut == std::string::npos)
            return top && top->isShowing();
        auto* dialog = dynamic_cast<sprite::DialogSprite*>(top);
        sprite::SpriteBase* child = dialog ? dialog->sprite(path.substr(cut + 1).c_str()) : nullptr;
        return top->isShowing() && child && child->isShowing();
    }

private:
    sprite::GameCanvas3* m_canvas;
};

class OlderGameDriver : public CanvasDriver {
public:
    explicit OlderGameDriver(sprite::GameCanvas3* canvas) : CanvasDriver(std::make_unique<Canvas3Driven>(canvas)) {}
};

} // namespace testing_support
