#pragma once
#include "engine/frame/lua/LuaVar.h"

namespace Vantor {

// The field t[key] of a table, read and written on demand: the reference
// holds the table and the key, never the field's value. Metamethods apply.
class LuaTableRef {
public:
    LuaTableRef(const LuaVar& table, const LuaVar& key) : m_table(table), m_key(key) {}
    virtual ~LuaTableRef() = default;

    // Pushes t[key].
    virtual void push() const;
    void pushOn(lua_State* L) const;
    LuaVar get() const { return LuaVar(*this); }
    const LuaVar& table() const { return m_table; }
    const LuaVar& key() const { return m_key; }

    // t[key] = value, for every kind of value a call can take (numbers,
    // booleans, texts, values, fields, engine objects).
    template <class T>
    void set(const T& value) const;
    // Assigns the value on top of the stack and pops it.
    void setFromStack() const;
    void setNil() const;
    void setBool(bool value) const { set(value); }
    void setString(const char* text) const { set(text); }
    void createTable() const;

    // t[key][k2]; a missing t[key] first becomes a new table.
    LuaTableRef getField(const LuaVar& key) const;
    LuaTableRef getField(const char* key) const;
    LuaTableRef getField(const std::string& key) const { return getField(key.c_str()); }
    LuaTableRef getField(int key) const;

    int type() const { return get().type(); }
    bool isNil() const { return get().isNil(); }
    bool isString() const { return get().isString(); }
    bool isTable() const { return get().isTable(); }
    bool isFunction() const { return get().isFunction(); }
    bool toBool() const { return get().toBool(); }
    double toNumber() const { return get().toNumber(); }
    float toFloat() const { return get().toFloat(); }
    std::string toStdString() const { return get().toStdString(); }
    UTF8String toUTF8String() const { return get().toUTF8String(); }
    UTF8String toText() const { return get().toText(); }
    bool equals(int value) const { return get().equals(value); }

    template <class... A>
    LuaVar call(const A&... args) const
    {
        return get().call(args...);
    }
    // t[key](t): a method call without arguments.
    LuaVar callMethod() const { return get().call(m_table); }

    // Stores a closure of a native function or member in t[key]; see
    // LuaBinding.h.
    template <class F>
    void bindFunction(F function) const;
    template <class M, class T>
    void bindMember(M member, T* object) const;
    template <class M>
    void bindMember(M member) const;

private:
    LuaVar m_table;
    LuaVar m_key;
};

template <class T>
void LuaTableRef::set(const T& value) const
{
    lua_State* L = m_table.interpreter();
    if (!L)
        return;
    LuaStackGuard guard(L);
    lua_push::push(L, value);
    setFromStack();
}

} // namespace Vantor
