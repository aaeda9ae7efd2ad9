/*
 * Turns the driver's generic inputs and sprite paths into calls on one canvas. Input goes in as
 * posted events, which the canvas's own threads handle, while the step and event counts let the
 * driver follow their progress. Paths such as "Calendar/play_button" are resolved by one lookup,
 * shared by the position and visibility queries.
 */
#pragma once
// Larder's canvas as the threaded play driver sees it.
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/GameCanvas2.h"
#include "testing/DrivenCanvas.h"

namespace larder_test {

class LarderDriven : public testing_support::DrivenCanvas {
public:
    explicit LarderDriven(larder::GameCanvas2* canvas) : m_canvas(canvas) {}

    bool post(Input input, int32_t x, int32_t y, int32_t code, int32_t) override
    {
        // Indexed by the value of Input, so the order here must match that enum's.
        static constexpr int32_t kTypes[] = {larder::Event::moved, larder::Event::pressed, larder::Event::released,
                                             larder::Event::keyPressed};
        auto* event = new larder::Event(m_canvas, nullptr, kTypes[int(input)]);
        event->x = x;
        event->y = y;
        event->key = code;
        const bool accepted = m_canvas->postEvent(event);
        // Gives up the reference made above, whether or not the canvas accepted the event.
        event->release();
        return accepted;
    }
    // Larder's canvas always runs its own threads.
    void processEvents() override {}
    void nextFrame() override {}
    int32_t stepsTaken() override { return m_canvas->getFrameNumber(); }
    bool isStopped() override { return m_canvas->isStopped(); }
    uint32_t eventsHandled() override { return m_canvas->eventsHandled.load(); }
    int32_t periodMs() override { return larder::GameCanvas::kFramePeriodMs; }

    bool centreOf(const std::string& path, int32_t& x, int32_t& y) override
    {
        larder::SpriteBase* top = nullptr;
        larder::SpriteBase* child = nullptr;
        if (!find(path, top, child))
            return false;
        const util::RectangleNM outer = top->getBounds();
        if (!child) {
            x = outer.x + outer.width / 2;
            y = outer.y + outer.height / 2;
            return true;
        }
        // A dialog's children stand in the dialog's space.
        const util::RectangleNM inner = child->getBounds();
        // With the dialog at x 100 and a child at 20 that is 31 wide, this gives 100 + 20 + 15 =
        // 135.
        x = outer.x + inner.x + inner.width / 2;
        y = outer.y + inner.y + inner.height / 2;
        return true;
    }
    // A child counts as showing only while its dialog is visible too.
    bool showing(const std::string& path) override
    {
        larder::SpriteBase* top = nullptr;
        larder::SpriteBase* child = nullptr;
        return find(path, top, child) && top->isVisible() && (!child || child->isVisible());
    }

private:
    // Without a slash, success leaves child null and callers use top alone. With one, it fails
    // unless top is a DialogSprite holding that child; top may then be set even though the result
    // is false.
    bool find(const std::string& path, larder::SpriteBase*& top, larder::SpriteBase*& child)
    {
        const size_t cut = path.find('/');
        top = m_canvas->sprite(path.substr(0, cut).c_str());
        if (!top || cut == std::string::npos)
            return top != nullptr;
        auto* dialog = dynamic_cast<larder::DialogSprite*>(top);
        child = dialog ? dialog->sprite(path.substr(cut + 1).c_str()) : nullptr;
        return child != nullptr;
    }

    // Not owned: the canvas must outlive this object.
    larder::GameCanvas2* m_canvas;
};

} // namespace larder_test
