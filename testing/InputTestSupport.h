#pragma once
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/input/iInputListener.h"
#include "engine/scene/GameNode.h"
#include "testing/FakeGameWindow.h"

#include <functional>
#include <string>
#include <vector>

namespace Vantor::input_test {

using Log = std::vector<std::string>;

// A node that takes input: writes "<name>:<event>" to the log for every
// event offered and consumes the events named in consumes.
class ListenerNode : public GameNode, public iInputListener {
public:
    ListenerNode(const std::string& name, Log& log) : GameNode(name), m_log(log) {}

    bool isInputListener() const override { return true; }
    bool onKeyDown(const KeyboardMessageData& key) override { return note("key" + key.text.str()); }
    bool onChar(const KeyboardMessageData& key) override { return note("char" + key.text.str()); }
    bool onMouseMove(const MouseMessageData& at) override { return note(position("move", at)); }
    bool onLeftDown(const MouseMessageData& at) override { return note(position("down", at)); }
    bool onLeftUp(const MouseMessageData&) override { return note("up"); }
    bool onMouseWheel(const ScrollMessageData&) override { return note("wheel"); }
    bool onMouseLeave() override { return note("leave"); }
    void resetInputState() override { m_log.push_back(name() + ":reset"); }

    // Events (as logged, without the position) this listener consumes.
    std::vector<std::string> consumes;
    // Runs after the event is logged.
    std::function<void()> react;

private:
    static std::string position(const char* what, const MouseMessageData& at)
    {
        return std::string(what) + "@" + std::to_string(static_cast<int>(at.x)) + ","
            + std::to_string(static_cast<int>(at.y));
    }
    bool note(const std::string& event)
    {
        m_log.push_back(name() + ":" + event);
        if (react)
            react();
        std::string kind = event.substr(0, event.find('@'));
        for (const std::string& consumed : consumes)
            if (consumed == kind)
                return true;
        return false;
    }

    Log& m_log;
};

} // namespace Vantor::input_test
