#pragma once
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/Modifier.h"

namespace Vantor {

// Calls a Lua function once when it is reached, with the target's Lua
// table (no argument without a target). A script error is logged and the
// animation goes on.
class ModifierLuaFunction : public Modifier {
public:
    explicit ModifierLuaFunction(LuaVar function) : m_function(std::move(function)) {}

    void update(int) override { finishOnUpdate(); }
    void finish() override;
    std::string toString() const override;

protected:
    // Calls the function with the target's table (no argument without a
    // target); only its first result is kept.
    LuaVar callFunction() const;

private:
    LuaVar m_function;
};

// Calls its function each pass until its first result is false or nil;
// its followers wait that long.
class ModifierLuaFunctionDelay : public ModifierLuaFunction {
public:
    using ModifierLuaFunction::ModifierLuaFunction;

    void update(int ms) override;
};

} // namespace Vantor
