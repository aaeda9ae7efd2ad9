#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/lua/LuaObject.h"
#include "engine/frame/lua/LuaStackGuard.h"
#include "engine/frame/lua/LuaState.h"

#include <array>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace Vantor {

class LuaTableRef;

// One Lua value pinned in the interpreter's registry, so native code can keep
// any number of values between frames without touching the stack. Every
// operation restores the stack height it found.
class LuaVar {
public:
    using StatePtr = std::shared_ptr<LuaState>;
    static constexpr int NoReference = LUA_NOREF; // -2: holds nothing
    static constexpr int NilReference = LUA_REFNIL; // -1: holds nil

    class iterator;

    LuaVar() = default;
    explicit LuaVar(StatePtr state) : m_state(LuaState::onMainThread(std::move(state))) {}
    // Takes the value at that index off the stack of the state.
    LuaVar(StatePtr state, int index);
    // The same inside a native function, on a wrapping state for the handle.
    LuaVar(lua_State* L, int index);
    LuaVar(const LuaVar& other);
    LuaVar(LuaVar&& other) noexcept;
    LuaVar(const LuaTableRef& field);
    LuaVar& operator=(const LuaVar& other);
    LuaVar& operator=(LuaVar&& other) noexcept;
    LuaVar& operator=(const LuaTableRef& field);
    virtual ~LuaVar();

    static LuaVar nilOn(StatePtr state);
    static LuaVar fromInteger(StatePtr state, int value);
    static LuaVar fromString(StatePtr state, const std::string& text);

    virtual void push() const;
    // Pushes onto the stack of another thread of the same interpreter (the
    // registry is shared).
    void pushOn(lua_State* L) const;

    const StatePtr& state() const { return m_state; }
    lua_State* interpreter() const { return m_state ? m_state->interpreter() : nullptr; }
    int reference() const { return m_reference; }

    // Pops the top of the stack into this variable.
    void refTop();
    void release();
    void setNil();
    void setState(StatePtr state);
    void assign(const LuaVar& other);
    void assign(const LuaTableRef& field);
    void createTable();
    LuaVar getMetatable() const;

    int type() const;
    std::string typeName() const;
    bool isNil() const;
    bool isNumber() const { return type() == LUA_TNUMBER; }
    bool isString() const { return type() == LUA_TSTRING; }
    bool isBoolean() const { return type() == LUA_TBOOLEAN; }
    bool isTable() const { return type() == LUA_TTABLE; }
    bool isFunction() const { return type() == LUA_TFUNCTION; }
    bool isCFunction() const;
    // A table's own list length, the length operator's answer read without
    // asking any metamethod; 0 for anything else.
    int listLength() const;

    bool toBool() const;
    double toNumber() const;
    float toFloat() const { return static_cast<float>(toNumber()); }
    // The bytes of a string, a number as Lua converts it ("%.14g").
    std::string toStdString() const;
    UTF8String toUTF8String() const { return UTF8String(toStdString()); }
    // Booleans as "true"/"false", numbers with six decimals, strings as they
    // are, anything else empty.
    UTF8String toText() const;
    int toEnum(const char* const* words) const;
    // A readable dump for messages. A table met again inside itself dumps as
    // "<cycle>", and tables nested deeper than kDebugDepth as "{...}". At
    // most kDebugEntries entries are written in all, then a line "...":
    // tables that each hold the next many times would otherwise multiply.
    std::string toDebugString(const std::string& indent = "") const;
    static constexpr int kDebugDepth = 8;
    static constexpr int kDebugEntries = 1000;
    bool equals(int value) const;
    // The live engine object a value stands for: a table's "__cpp", or a
    // light user datum itself; null for anything else.
    LuaObject* toObject() const;

    // t[key]; a variable holding nil first becomes a new table.
    LuaTableRef getField(int key);
    LuaTableRef getField(const char* key);
    LuaTableRef getField(const std::string& key);
    // t[key] without creating anything.
    LuaTableRef field(int key) const;
    LuaTableRef field(const char* key) const;
    LuaTableRef field(const std::string& key) const;
    LuaTableRef field(const LuaVar& key) const;
    // The first field that is not nil among "a|b|c" (the whole key first).
    LuaVar getAltField(const std::string& key) const;

    bool readField(const std::string& key, int& out) const;
    bool readField(const std::string& key, float& out) const;
    bool readField(const std::string& key, bool& out) const;
    bool readField(const std::string& key, std::string& out) const;
    bool readField(const std::string& key, UTF8String& out) const;
    int readField(const std::string& key, const char* const* words) const;
    bool readString(std::string& out) const;
    bool readUTF8String(UTF8String& out) const;

    // Calls the value protected: an error is logged with its traceback and
    // gives nil. No result gives nil, one the value, several a table 1..n.
    template <class... A>
    LuaVar call(const A&... args) const;
    // The same call keeping only its first result (nil when there is none).
    template <class... A>
    LuaVar callFirst(const A&... args) const;

    iterator begin() const;
    iterator end() const;
    // The values the table holds now, in traversal order; none for a value
    // that is no table. A walk that runs script code at each step (making an
    // object of each value does) walks these, so that code adding to the
    // table cannot keep the walk going.
    std::vector<LuaVar> values() const;

private:
    // Pushes the value, reads it and restores the stack; none without an
    // interpreter.
    template <class R, class Read>
    R inspect(R none, Read read) const;
    void freeSlot();
    void keepOnMainThread();
    // toDebugString below the tables in open, the path from the top, with
    // entriesLeft entries still to write.
    std::string debugString(const std::string& indent, std::vector<const void*>& open, int& entriesLeft) const;
    // Calls what was pushed above the message handler, protected; results as
    // `call` packs them, or only the first when `resultCount` is 1.
    LuaVar callPushed(int handler, int resultCount) const;
    // The values above the mark, taken off the stack: none gives nil, one
    // that value, several a table holding them at 1..n.
    LuaVar fromStack(int mark) const;
    template <class... A>
    LuaVar callWith(int resultCount, const A&... args) const;

    StatePtr m_state;
    int m_reference = NoReference;
};

// Lua equality of two values ("__eq" applies).
bool luaValuesEqual(const LuaVar& a, const LuaVar& b);

class LuaVar::iterator {
public:
    iterator() = default;
    explicit iterator(const LuaVar& table);
    iterator& operator++();
    bool operator==(const iterator& other) const;
    bool operator!=(const iterator& other) const { return !(*this == other); }
    const iterator& operator*() const { return *this; }
    const LuaVar& key() const { return m_key; }
    const LuaVar& value() const { return m_value; }

private:
    LuaVar m_table;
    LuaVar m_key;
    LuaVar m_value;
};

// How call arguments and bound results reach the stack.
namespace lua_push {
inline void push(lua_State* L, int value) { lua_pushinteger(L, value); }
inline void push(lua_State* L, float value) { lua_pushnumber(L, value); }
inline void push(lua_State* L, double value) { lua_pushnumber(L, value); }
inline void push(lua_State* L, bool value) { lua_pushboolean(L, value); }
inline void push(lua_State* L, const char* text)
{
    if (text)
        lua_pushstring(L, text);
    else
        lua_pushnil(L);
}
inline void push(lua_State* L, const std::string& text) { lua_pushlstring(L, text.data(), text.size()); }
inline void push(lua_State* L, const UTF8String& text) { push(L, text.str()); }
void push(lua_State* L, const LuaVar& value);
void push(lua_State* L, const LuaTableRef& value);
// An engine object as its table; a null pointer as nil.
void pushObject(lua_State* L, const LuaObject* object);
template <class T, class = std::enable_if_t<std::is_base_of_v<LuaObject, T>>>
void push(lua_State* L, const T* object)
{
    pushObject(L, object);
}
template <class T>
void push(lua_State* L, const SmartPtr<T>& object)
{
    pushObject(L, object.get());
}

template <class T>
struct IsSmartPtr : std::false_type {
};
template <class T>
struct IsSmartPtr<SmartPtr<T>> : std::true_type {
};

// Counted nodes passed by plain pointer or by reference to a smart pointer
// are held for the length of a call, so the callee may drop the last other
// reference (or reset the caller's pointer) safely.
template <class T>
SmartPtr<RefCountable> holdDuringCall(const T& value)
{
    if constexpr (std::is_pointer_v<T> && std::is_base_of_v<RefCountable, std::remove_cv_t<std::remove_pointer_t<T>>>)
        return SmartPtr<RefCountable>(const_cast<std::remove_cv_t<std::remove_pointer_t<T>>*>(value));
    else if constexpr (IsSmartPtr<T>::value)
        return SmartPtr<RefCountable>(const_cast<RefCountable*>(static_cast<const RefCountable*>(value.get())));
    else
        return {};
}
} // namespace lua_push

template <class... A>
LuaVar LuaVar::call(const A&... args) const
{
    return callWith(LUA_MULTRET, args...);
}

template <class... A>
LuaVar LuaVar::callFirst(const A&... args) const
{
    return callWith(1, args...);
}

template <class... A>
LuaVar LuaVar::callWith(int resultCount, const A&... args) const
{
    lua_State* L = interpreter();
    if (!L)
        return LuaVar(m_state);
    [[maybe_unused]] std::array<SmartPtr<RefCountable>, sizeof...(A)> held{lua_push::holdDuringCall(args)...};
    LuaStackGuard guard(L);
    lua_pushcfunction(L, &LuaState::onError);
    int handler = lua_gettop(L);
    push();
    (lua_push::push(L, args), ...);
    return callPushed(handler, resultCount);
}

} // namespace Vantor

// Fields come back as references, so users of values get both classes.
#include "engine/frame/lua/LuaTableRef.h"
