#pragma once
#include "oldengine/lang/String.h"
#include "oldengine/sprite/GameCanvas3.h"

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
        dirty = true;
    }
    void paint() override
    {
        ++paints;
        GameCanvas3::paint();
    }
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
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

} // namespace sprite_test
