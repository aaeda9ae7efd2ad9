#pragma once
#include "oldengine/lang/String.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "testing/SoftwareScreenGraphics.h"

#include <string>
#include <utility>
#include <vector>

namespace sprite_test {

// A canvas of 800 x 600 that records its logic steps, paints and commands.
class RecordingCanvas : public sprite::GameCanvas3 {
public:
    RecordingCanvas() { setSize(800, 600); }

    void nextFrame() override
    {
        ++steps;
        GameCanvas3::nextFrame();
        // Set after the base call, so a step leaves the canvas dirty whatever the base did with
        // the flag.
        dirty = true;
    }
    void paint() override
    {
        ++paints;
        GameCanvas3::paint();
    }
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
        // The four vectors grow together, so one index describes one command until a test empties
        // one of them.
        commands.push_back(command.c_str());
        senders.push_back(sender);
        framesFired.push_back(frameNumber);
        lockDepths.push_back(getLockDepth());
        GameCanvas3::handleAction(sender, command);
    }

    int steps = 0;
    int paints = 0;
    std::vector<std::string> commands;
    std::vector<lang::Object*> senders;
    std::vector<int32_t> framesFired;
    std::vector<int32_t> lockDepths;
};

// The screen as software graphics whose back buffer is its own picture.
class ScreenGraphics : public testing_support::SoftwareScreenGraphics {
public:
    using SoftwareScreenGraphics::SoftwareScreenGraphics;
    void getBackBuffer(int32_t x, int32_t y, int32_t w, int32_t h, uint32_t* out) override
    {
        // The rectangle must lie within the screen, as nothing is clipped. At width 800, x = 5 and
        // y = 2 start at pixel 1605.
        for (int32_t row = 0; row < h; ++row)
            for (int32_t column = 0; column < w; ++column)
                out[row * w + column] = pixels()[size_t(y + row) * width() + x + column];
    }
};

// A canvas painting onto that screen, recording its captures.
class ScreenCanvas : public RecordingCanvas {
public:
    ~ScreenCanvas() override { screen->release(); }
    window::Graphics* getGraphics() override
    {
        // The caller gets a reference of its own; the member's lasts until the destructor.
        screen->addRef();
        return screen;
    }
    void onScreenCaptured(int32_t layer) override { captured.push_back(layer); }

    ScreenGraphics* screen = new ScreenGraphics(800, 600, 0xFF2040A0u);
    std::vector<int32_t> captured;
};

} // namespace sprite_test
