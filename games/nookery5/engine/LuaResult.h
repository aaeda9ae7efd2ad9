#pragma once
#include <string>

namespace Vantor {

class GameNode;

// The first result of a call into Lua; empty (all fields at their defaults)
// when the call failed or gave nothing of these kinds.
struct LuaResult {
    double number = 0;
    bool boolean = false;
    std::string text;
    bool isText = false;
    // The live engine node of a table that carries one.
    GameNode* object = nullptr;
    // The function was found and returned without an error; callers that
    // wait for a script's answer run the awaited step themselves otherwise.
    bool ran = false;
};

} // namespace Vantor
