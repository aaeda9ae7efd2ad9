#pragma once
#include "engine/frame/input/GameWindow.h"

namespace Vantor::input_test {

// A window without a display: the pointer is where the test puts it and the
// system cursor is only remembered.
class FakeWindow : public GameWindow {
public:
    FakeWindow(std::shared_ptr<MessageSender> messages = {}) : GameWindow(true, std::move(messages))
    {
        width = 800;
        height = 600;
    }

    void destroyWindow() override {}
    void showWindow() override {}
    void setFullscreen(bool on) override { fullscreen = on; }
    platform::Rect getClientRect() const override { return {x, y, width, height}; }
    void acceptDroppedFiles(bool) override {}
    bool createWindow() override { return true; }
    void applySize() override {}
    platform::Rect getWindowRect() const override { return getClientRect(); }
    Point_t<int> cursorPosition() const override { return pointer; }

    Point_t<int> pointer{10, 10};
    int cursorsApplied = 0;

protected:
    void applySystemCursor() override { ++cursorsApplied; }
};

} // namespace Vantor::input_test
