#pragma once
#include <string>

namespace Vantor {

// One argument of a call into Lua: a boolean, a number, a text, or a table
// by its reference in the Lua registry (an engine node passes its own table).
struct LuaArgument {
    enum Kind { kBoolean = 1, kNumber = 3, kString = 4, kTable = 5 };

    static LuaArgument boolean(bool value) { return {0, {}, value, 0, kBoolean}; }
    static LuaArgument number(double value) { return {value, {}, false, 0, kNumber}; }
    static LuaArgument string(std::string value) { return {0, std::move(value), false, 0, kString}; }
    static LuaArgument table(int reference) { return {0, {}, false, reference, kTable}; }

    double numberValue = 0;
    std::string text;
    bool booleanValue = false;
    int reference = 0;
    int kind = kNumber;
};

} // namespace Vantor
