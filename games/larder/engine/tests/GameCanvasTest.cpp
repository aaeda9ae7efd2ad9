// The canvas's logic step, dirty area, scheduled actions and input queue,
// driven by hand without its threads.
#include "games/larder/engine/Event.h"
#include "games/larder/engine/GameCanvas2.h"
#include "games/larder/engine/Sprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using larder::GameCanvas2;

// A 200 x 100 canvas with a back buffer and no window.
class OpenCanvas : public GameCanvas2 {
public:
    OpenCanvas()
    {
        GameCanvas2::setSize(200, 100);
        backBuffer = new larder::Image(200, 100, 1, true);
    }
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
        handled.push_back(command.c_str());
        GameCanvas2::handleAction(sender, command);
    }
    void paintNow() { paintBackBuffer(nullptr); }
    uint32_t pixel(int32_t x, int32_t y) { return backBuffer->pixels()[y * 200 + x]; }
    void poison(int32_t x, int32_t y) { backBuffer->pixels()[y * 200 + x] = 0xFF123456u; }
    void markRunning() { running = true, stopped = false; }
    int32_t queued() { return eventQueue.count(); }

    std::vector<std::string> handled;
};

larder::Sprite* block(uint32_t colour)
{
    auto* sprite = new larder::Sprite();
    auto* image = new larder::Image(10, 10, 1, false);
    std::fill_n(image->pixels(), 100, colour);
    sprite->setImage(image);
    image->release();
    return sprite;
}

TEST(LarderGameCanvas, OnlyTheDirtyAreaIsRepainted)
{
    auto* canvas = new OpenCanvas();
    larder::Sprite* sprite = block(0xFFFFFFFFu);
    canvas->addSprite(sprite);
    canvas->nextFrame();
    canvas->paintNow();
    canvas->poison(50, 5);
    canvas->poison(150, 50);

    sprite->setPosition(100, 0);
    canvas->nextFrame();
    EXPECT_TRUE(canvas->isDirty());
    const util::RectangleNM dirty = canvas->dirtyRectangle();
    EXPECT_EQ(dirty.x, 0);
    EXPECT_EQ(dirty.width, 110);
    EXPECT_EQ(dirty.height, 10);
    canvas->paintNow();
    EXPECT_EQ(canvas->pixel(105, 5), 0xFFFFFFFFu);
    // Nothing clears first, and what the region leaves out stays.
    EXPECT_EQ(canvas->pixel(50, 5), 0xFF123456u);
    EXPECT_EQ(canvas->pixel(150, 50), 0xFF123456u);
    EXPECT_FALSE(canvas->isDirty());

    // Moved off the canvas: the region learns of it, nothing needs a present.
    sprite->setPosition(300, 0);
    canvas->nextFrame();
    canvas->paintNow();
    sprite->setPosition(400, 0);
    canvas->nextFrame();
    EXPECT_FALSE(canvas->isDirty());

    canvas->invalidate(nullptr);
    EXPECT_EQ(canvas->dirtyRectangle().width, 200);
    const util::RectangleNM none(5, 5, 0, 10);
    canvas->paintNow();
    canvas->invalidate(&none);
    EXPECT_FALSE(canvas->isDirty());
    sprite->release();
    canvas->release();
}

TEST(LarderGameCanvas, ScheduledActionsAndCompletionsBecomeCommands)
{
    auto* canvas = new OpenCanvas();
    canvas->scheduleAction(2, "later", 0, nullptr, nullptr);
    canvas->scheduleAction(0, "every", GameCanvas2::Flags::repeating, nullptr, nullptr);
    for (int i = 0; i < 3; ++i)
        canvas->nextFrame();
    EXPECT_EQ(canvas->handled, (std::vector<std::string>{"every", "every", "later", "every"}));

    auto* notice = new larder::Event(new lang::String("done"), nullptr, larder::Event::completion);
    notice->source->release();
    EXPECT_TRUE(canvas->receive(notice));
    notice->release();
    EXPECT_EQ(canvas->handled.back(), "done");
    canvas->release();
}

TEST(LarderGameCanvas, InputIsQueuedOnlyWhileRunningAndStopWakesTheQueue)
{
    auto* canvas = new OpenCanvas();
    auto* press = new larder::Event(nullptr, nullptr, larder::Event::pressed);
    // Stopped: consumed, not queued.
    EXPECT_TRUE(canvas->mouseDown(press, 1, 1));
    EXPECT_EQ(canvas->queued(), 0);
    canvas->markRunning();
    EXPECT_TRUE(canvas->mouseDown(press, 1, 1));
    EXPECT_EQ(canvas->queued(), 1);
    canvas->stop();
    EXPECT_EQ(canvas->queued(), 0);
    EXPECT_FALSE(canvas->postEvent(press));
    press->release();
    canvas->release();
}

TEST(LarderGameCanvas, SoundsOutsideTheListDoNothing)
{
    auto* canvas = new OpenCanvas();
    canvas->playSound(3);
    canvas->stopSound(-1);
    EXPECT_EQ(canvas->soundAt(0), nullptr);
    canvas->release();
}

} // namespace
