#pragma once
// Drives a game of the older engine the way a player would, without its
// clock: input goes into the canvas's event queue as the window would queue
// it, and the game advances one 40 ms logic step at a time.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "platform/gl/UnseenFrames.h"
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
    void setFramesUnseen(bool unseen) override
    {
        // The canvas's lock keeps its render thread from painting, or
        // making its device, meanwhile. A walk steps a canvas that has
        // painted: its frame's graphics are made already, and are not made
        // here on the wrong thread. A stopped canvas has none to tell.
        lang::ObjectLock hold(m_canvas, true);
        if (!m_canvas->running || m_canvas->stopped)
            return;
        window::Graphics* graphics = m_canvas->getGraphics();
        if (!graphics)
            return;
        if (auto* dx = dynamic_cast<window::GraphicsWWinDX*>(graphics))
            if (auto* device = dynamic_cast<platform::UnseenFrames*>(dx->device()))
                device->setFramesUnseen(unseen);
        graphics->release();
        // The canvas paints only when something changed, and the unseen
        // frames left the window as it was (after a mode switch, black): the
        // first frame seen again is painted, changed or not, as the window
        // would ask for it.
        if (m_unseen && !unseen)
            m_canvas->dirty = true;
        m_unseen = unseen;
    }

    bool centreOf(const std::string& path, int32_t& x, int32_t& y) override
    {
        const Found found = find(path);
        if (!found.sprite)
            return false;
        x = found.left + found.sprite->left() + found.sprite->width() / 2;
        y = found.top + found.sprite->top() + found.sprite->height() / 2;
        return true;
    }
    bool showing(const std::string& path) override { return find(path).showing; }

private:
    bool m_unseen = false;
    // The sprite a path names: a canvas sprite, then a child of each dialog
    // named before it ("Dialog/child", "Dialog/inner/child"). A child's place
    // is its dialogs' places added to its own.
    struct Found {
        sprite::SpriteBase* sprite = nullptr;
        int32_t left = 0;
        int32_t top = 0;
        bool showing = false;
    };
    Found find(const std::string& path) const
    {
        Found found;
        size_t cut = path.find('/');
        found.sprite = m_canvas->sprite(path.substr(0, cut).c_str());
        found.showing = found.sprite && found.sprite->isShowing();
        while (found.sprite && cut != std::string::npos) {
            const size_t from = cut + 1;
            cut = path.find('/', from);
            auto* dialog = dynamic_cast<sprite::DialogSprite*>(found.sprite);
            found.left += dialog ? dialog->left() : 0;
            found.top += dialog ? dialog->top() : 0;
            found.sprite = dialog ? dialog->sprite(path.substr(from, cut - from).c_str()) : nullptr;
            found.showing = found.showing && found.sprite && found.sprite->isShowing();
        }
        if (!found.sprite)
            found.showing = false;
        return found;
    }

    sprite::GameCanvas3* m_canvas;
};

class OlderGameDriver : public CanvasDriver {
public:
    explicit OlderGameDriver(sprite::GameCanvas3* canvas) : CanvasDriver(std::make_unique<Canvas3Driven>(canvas)) {}
};

} // namespace testing_support
