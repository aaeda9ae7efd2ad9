/*
 * Reads and writes t[key] by way of the Lua stack. Both directions first check whether the value
 * can be indexed at all, then use raw access for a plain table and a protected call where a
 * metatable may run script code, so a failing metamethod gives nil or ends the write instead of
 * raising an error in native code.
 */
#include "engine/frame/lua/LuaTableRef.h"

#include "engine/frame/lua/ProtectedIndex.h"

namespace Vantor {
namespace {

// Tables, and values whose metatable may index them; indexing anything else
// is an error.
bool indexable(lua_State* L, int index)
{
    if (lua_istable(L, index))
        return true;
    // Strings can pass here too, as Lua's string library gives them a metatable.
    if (!lua_getmetatable(L, index))
        return false;
    lua_pop(L, 1);
    return true;
}

// Whether t[key] may run script code: it may unless t is a plain table.
bool hasMetatable(lua_State* L, int index)
{
    if (!lua_getmetatable(L, index))
        return false;
    lua_pop(L, 1);
    return true;
}

int getTableField(lua_State* L)
{
    lua_gettable(L, 1);
    return 1;
}

int setTableField(lua_State* L)
{
    lua_settable(L, 1);
    return 0;
}

} // namespace

// Replaces the table and key on top of the stack by the field's value: two values go and one comes
// on each path.
void indexProtected(lua_State* L)
{
    if (!indexable(L, -2)) {
        lua_pop(L, 2);
        lua_pushnil(L);
        return;
    }
    if (!hasMetatable(L, -2)) {
        lua_rawget(L, -2);
        lua_remove(L, -2);
        return;
    }
    // An "__index" function is script code: a failure in it is logged and
    // reads as nil.
    LuaState::callProtected(L, getTableField, 2, 1);
}

void pushFieldProtected(lua_State* L, int index, const char* key)
{
    // Copied before the key is pushed, while a relative index still counts from the caller's top.
    lua_pushvalue(L, index);
    lua_pushstring(L, key);
    indexProtected(L);
}

void LuaTableRef::push() const { pushOn(m_table.interpreter()); }

void LuaTableRef::pushOn(lua_State* L) const
{
    m_table.pushOn(L);
    m_key.pushOn(L);
    indexProtected(L);
}

void LuaTableRef::setFromStack() const
{
    lua_State* L = m_table.interpreter();
    if (!L)
        return;
    m_table.push();
    if (!indexable(L, -1)) {
        lua_pop(L, 2);
        return;
    }
    m_key.pushOn(L);
    // The stack is now value, table, key, value. Either kind of write uses up the key and this
    // copy; the protected one takes the table as well, hence the different pops below.
    lua_pushvalue(L, -3);
    if (!hasMetatable(L, -3)) {
        lua_rawset(L, -3);
        lua_pop(L, 2);
        return;
    }
    LuaState::callProtected(L, setTableField, 3, 0);
    lua_pop(L, 1);
}

void LuaTableRef::setNil() const
{
    lua_State* L = m_table.interpreter();
    if (!L)
        return;
    LuaStackGuard guard(L);
    lua_pushnil(L);
    setFromStack();
}

void LuaTableRef::createTable() const
{
    lua_State* L = m_table.interpreter();
    if (!L)
        return;
    LuaStackGuard guard(L);
    lua_newtable(L);
    setFromStack();
}

LuaTableRef LuaTableRef::getField(const LuaVar& key) const
{
    LuaVar value = get();
    if (value.isNil()) {
        createTable();
        // Read back rather than assumed, since the write may not have taken, for example when the
        // parent cannot be indexed.
        value = get();
    }
    return LuaTableRef(value, key);
}

LuaTableRef LuaTableRef::getField(const char* key) const { return getField(LuaVar::fromString(m_table.state(), key)); }

LuaTableRef LuaTableRef::getField(int key) const { return getField(LuaVar::fromInteger(m_table.state(), key)); }

} // namespace Vantor
