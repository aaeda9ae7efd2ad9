#pragma once
#include <lua.hpp>

namespace Vantor {

// Restores the Lua stack height it found, dropping whatever was pushed
// since. Every engine operation on the interpreter runs inside one, so
// native code never leaves values behind between operations.
class LuaStackGuard {
public:
    explicit LuaStackGuard(lua_State* L) : m_L(L), m_top(L ? lua_gettop(L) : 0) {}
    ~LuaStackGuard()
    {
        if (m_L)
            lua_settop(m_L, m_top);
    }
    LuaStackGuard(const LuaStackGuard&) = delete;
    LuaStackGuard& operator=(const LuaStackGuard&) = delete;

    int height() const { return m_top; }

private:
    lua_State* m_L;
    int m_top;
};

} // namespace Vantor
