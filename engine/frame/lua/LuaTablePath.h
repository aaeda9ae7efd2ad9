#pragma once
#include <cstddef>

namespace Vantor {

class LuaVar;

// One step of a walk that follows script tables into the tables they name (a
// node's "setup", its "children"). The step is taken only when the table is
// not already on the walk's path on this thread (a table that holds itself,
// or two that name each other) and the path is shorter than kMaxDepth, so
// that no script can make a walk recurse without end. Tables that each name
// several of the next ones multiply within that depth, so a walk enters at
// most kMaxSteps tables in all, counted from its outermost step. The step
// ends with the object's life. A value that is no table leads nowhere and is
// always entered.
class LuaTablePath {
public:
    static constexpr std::size_t kMaxDepth = 64;
    static constexpr std::size_t kMaxSteps = 10000;

    explicit LuaTablePath(const LuaVar& table);
    ~LuaTablePath();
    LuaTablePath(const LuaTablePath&) = delete;
    LuaTablePath& operator=(const LuaTablePath&) = delete;

    // Whether the walk may go into the table; logged once when it may not.
    bool entered() const { return m_entered; }

private:
    bool m_entered = false;
    bool m_onPath = false;
};

} // namespace Vantor
