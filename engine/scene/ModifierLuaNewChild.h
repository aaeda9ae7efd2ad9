#pragma once
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/Modifier.h"

namespace Vantor {

// Creates a node from a Lua description through the object factory when
// it is reached and appends it as the last child of the target.
class ModifierLuaNewChild : public Modifier {
public:
    explicit ModifierLuaNewChild(LuaVar description) : m_description(std::move(description)) {}

    void update(int) override { finishOnUpdate(); }
    void finish() override;

private:
    LuaVar m_description;
};

// Sends a command text to the target node when it is reached.
class ModifierLuaSendCommand : public Modifier {
public:
    // The sender is the sprite that built the animation; it is not held.
    ModifierLuaSendCommand(const std::string& command, GameNode* sender) : m_command(command), m_sender(sender) {}

    void update(int) override { finishOnUpdate(); }
    void finish() override;
    std::string toString() const override;

private:
    std::string m_command;
    WeakPtr<GameNode> m_sender;
};

} // namespace Vantor
