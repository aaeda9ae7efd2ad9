/*
 * Holds script values in native code as references into the Lua registry. A value on the stack is
 * stored by refTop, pushed again by pushOn and given up by freeSlot; a copy owns a slot of its
 * own, while a move hands the slot over. Reads push the value, look at it and let a stack guard
 * restore the height. Fields are reached through LuaTableRef, call results are packed into one
 * value by fromStack, and iteration steps with lua_next inside a protected call.
 */
#include "engine/frame/lua/LuaVar.h"

#include "engine/frame/core/TextUtils.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/frame/lua/LuaTableRef.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace Vantor {
namespace {

// Absolute position of a stack index (pseudo-indexes stay as they are).
int absoluteIndex(lua_State* L, int index)
{
    // With five values on the stack, -1 becomes 5 and -2 becomes 4.
    return (index < 0 && index > LUA_REGISTRYINDEX) ? lua_gettop(L) + index + 1 : index;
}

std::string formatNumber(const char* format, double value)
{
    char buffer[512];
    std::snprintf(buffer, sizeof buffer, format, value);
    return buffer;
}

} // namespace

// Takes the value off the stack. One at the top is popped by refTop; a deeper one is copied up,
// stored and removed from its place, so the values above it move down by one. A pseudo-index is
// only read.
LuaVar::LuaVar(StatePtr state, int index) : m_state(std::move(state))
{
    lua_State* L = interpreter();
    if (!L)
        return;
    index = absoluteIndex(L, index);
    if (index == lua_gettop(L)) {
        refTop();
        keepOnMainThread();
        return;
    }
    lua_pushvalue(L, index);
    refTop();
    if (index > 0)
        lua_remove(L, index);
    keepOnMainThread();
}

// The value was taken from the stack it was on; the registry is shared by
// every thread, so the reference stays good on the main thread.
void LuaVar::keepOnMainThread() { m_state = LuaState::onMainThread(std::move(m_state)); }

LuaVar::LuaVar(lua_State* L, int index) : LuaVar(std::make_shared<LuaState>(L), index) {}

LuaVar::LuaVar(const LuaVar& other) : m_state(other.m_state)
{
    // Takes a second registry slot for the same value, so either variable can be freed without
    // touching the other. Tables are still shared, not duplicated.
    if (other.m_reference != NoReference && interpreter()) {
        other.push();
        refTop();
    }
}

LuaVar::LuaVar(LuaVar&& other) noexcept
    : m_state(std::move(other.m_state)), m_reference(std::exchange(other.m_reference, NoReference))
{
}

LuaVar::LuaVar(const LuaTableRef& field) : m_state(field.table().state())
{
    if (interpreter()) {
        field.push();
        refTop();
    }
}

LuaVar& LuaVar::operator=(const LuaVar& other)
{
    assign(other);
    return *this;
}

LuaVar& LuaVar::operator=(LuaVar&& other) noexcept
{
    if (this != &other) {
        // The old slot is freed while m_state still names the interpreter that holds it. Without
        // the test above, moving a variable onto itself would lose its value here.
        freeSlot();
        m_state = std::move(other.m_state);
        m_reference = std::exchange(other.m_reference, NoReference);
    }
    return *this;
}

LuaVar& LuaVar::operator=(const LuaTableRef& field)
{
    assign(field);
    return *this;
}

LuaVar::~LuaVar() { freeSlot(); }

LuaVar LuaVar::nilOn(StatePtr state)
{
    LuaVar value(std::move(state));
    value.m_reference = NilReference;
    return value;
}

LuaVar LuaVar::fromInteger(StatePtr state, int value)
{
    LuaVar result(std::move(state));
    if (lua_State* L = result.interpreter()) {
        lua_pushinteger(L, value);
        result.refTop();
    }
    return result;
}

LuaVar LuaVar::fromString(StatePtr state, const std::string& text)
{
    LuaVar result(std::move(state));
    if (lua_State* L = result.interpreter()) {
        // Passing the size keeps zero bytes inside the text.
        lua_pushlstring(L, text.data(), text.size());
        result.refTop();
    }
    return result;
}

void LuaVar::push() const { pushOn(interpreter()); }

// L may be another thread of the same interpreter, because threads share the registry. It must not
// be null or belong to a different interpreter, where the same number would name an unrelated
// slot.
void LuaVar::pushOn(lua_State* L) const
{
    if (m_reference == NoReference || m_reference == NilReference)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, m_reference);
}

// Pops the top value into the registry and makes it this variable's value. Needs an interpreter
// and something on the stack. The previous slot is freed only after the new one is taken.
void LuaVar::refTop()
{
    lua_State* L = interpreter();
    int reference = luaL_ref(L, LUA_REGISTRYINDEX);
    if (m_reference != NoReference && m_reference != reference)
        luaL_unref(L, LUA_REGISTRYINDEX, m_reference);
    m_reference = reference;
}

void LuaVar::freeSlot()
{
    // Negative references, such as nil's, own no slot.
    if (m_reference >= 0 && interpreter())
        luaL_unref(interpreter(), LUA_REGISTRYINDEX, m_reference);
    m_reference = NoReference;
}

void LuaVar::release() { freeSlot(); }

void LuaVar::setNil()
{
    freeSlot();
    m_reference = NilReference;
}

void LuaVar::setState(StatePtr state)
{
    // Must come before the change of state, as the slot belongs to the old interpreter; the held
    // value is lost.
    freeSlot();
    m_state = std::move(state);
}

void LuaVar::assign(const LuaVar& other)
{
    if (this == &other)
        return;
    // A variable that already has an interpreter keeps its own state and takes over only the
    // value; one without adopts the other's state first. The value is then pushed on this
    // variable's stack, so both must share one interpreter.
    if (!interpreter()) {
        release();
        m_state = other.m_state;
    }
    if (!interpreter())
        return;
    LuaStackGuard guard(interpreter());
    other.pushOn(interpreter());
    refTop();
}

void LuaVar::assign(const LuaTableRef& field) { assign(field.get()); }

void LuaVar::createTable()
{
    if (lua_State* L = interpreter()) {
        lua_newtable(L);
        refTop();
    }
}

LuaVar LuaVar::getMetatable() const
{
    lua_State* L = interpreter();
    if (!L)
        return *this;
    LuaStackGuard guard(L);
    push();
    if (!lua_getmetatable(L, -1))
        return nilOn(m_state);
    return LuaVar(m_state, -1);
}

// The common path of the read methods: read finds the value at -1 and may push more, as the guard
// restores the height. Its result must not point into a Lua string, which may be collected once
// popped. Without an interpreter the answer is none.
template <class R, class Read>
R LuaVar::inspect(R none, Read read) const
{
    lua_State* L = interpreter();
    if (!L)
        return none;
    LuaStackGuard guard(L);
    push();
    return read(L);
}

int LuaVar::type() const
{
    return inspect(LUA_TNONE, [](lua_State* L) { return lua_type(L, -1); });
}

std::string LuaVar::typeName() const { return LuaState::typeName(type()); }

bool LuaVar::isNil() const
{
    // A variable without an interpreter reports LUA_TNONE, so both codes count as nil.
    int kind = type();
    return kind == LUA_TNIL || kind == LUA_TNONE;
}

bool LuaVar::isCFunction() const
{
    return inspect(false, [](lua_State* L) { return lua_iscfunction(L, -1) != 0; });
}

int LuaVar::listLength() const
{
    return inspect(0, [](lua_State* L) {
        // lua_objlen ignores metamethods, and for a list with holes it may stop at any of them.
        return lua_istable(L, -1) ? static_cast<int>(std::min<std::size_t>(lua_objlen(L, -1), INT_MAX)) : 0;
    });
}

bool LuaVar::toBool() const
{
    // Lua's own truth: 0 and the empty string are true, only nil and false are not.
    return inspect(false, [](lua_State* L) { return lua_toboolean(L, -1) != 0; });
}

double LuaVar::toNumber() const
{
    return inspect(0.0, [](lua_State* L) { return static_cast<double>(lua_tonumber(L, -1)); });
}

std::string LuaVar::toStdString() const
{
    return inspect(std::string(), [](lua_State* L) {
        size_t size = 0;
        // Converts the pushed copy only; the variable keeps its number.
        const char* text = lua_tolstring(L, -1, &size);
        return text ? std::string(text, size) : std::string();
    });
}

UTF8String LuaVar::toText() const
{
    switch (type()) {
    case LUA_TBOOLEAN: return toBool() ? "true" : "false";
    case LUA_TNUMBER: return doubleToString(toNumber(), 6);
    case LUA_TSTRING: return toStdString();
    default: return {};
    }
}

// The word list must end with a null pointer. With the words "left", "right", null, the text
// "right" gives 1; a value that is no string or matches none gives -1.
int LuaVar::toEnum(const char* const* words) const
{
    if (!isString())
        return -1;
    std::string text = toStdString();
    for (int i = 0; words[i]; ++i)
        if (text == words[i])
            return i;
    return -1;
}

std::string LuaVar::toDebugString(const std::string& indent) const
{
    std::vector<const void*> open;
    int entriesLeft = kDebugEntries;
    return debugString(indent, open, entriesLeft);
}

// open holds the tables being printed from the outermost inwards, so only a table inside itself
// shows as a cycle; one named twice side by side is printed twice. entriesLeft is shared by all
// levels and bounds the whole dump. A table with a = 1 gives an opening brace, an indented line
// "a" = 1 with the key quoted, and a closing brace.
std::string LuaVar::debugString(const std::string& indent, std::vector<const void*>& open, int& entriesLeft) const
{
    int kind = type();
    switch (kind) {
    case LUA_TBOOLEAN: return toBool() ? "true" : "false";
    // Six significant digits: 1234567 shows as 1.23457e+06.
    case LUA_TNUMBER: return formatNumber("%lg", toNumber());
    case LUA_TSTRING: return std::string(1, '"').append(toStdString()).append(1, '"');
    case LUA_TTABLE: {
        // Scripts build tables that hold themselves (a node's "self", a
        // parent link); the dump must end all the same.
        const void* table = inspect<const void*>(nullptr, [](lua_State* L) { return lua_topointer(L, -1); });
        if (std::find(open.begin(), open.end(), table) != open.end())
            return "<cycle>";
        if (open.size() >= static_cast<std::size_t>(kDebugDepth))
            return "{...}";
        open.push_back(table);
        std::string inner = indent + "\t";
        std::string text = "{\n";
        for (const iterator& pair : *this) {
            if (entriesLeft <= 0) {
                text += inner + "...\n";
                break;
            }
            --entriesLeft;
            text += inner + pair.key().debugString(inner, open, entriesLeft) + " = "
                    + pair.value().debugString(inner, open, entriesLeft) + "\n";
        }
        open.pop_back();
        return text + indent + "}";
    }
    case LUA_TFUNCTION: {
        if (isCFunction())
            return "<C function>";
        lua_State* L = interpreter();
        LuaStackGuard guard(L);
        push();
        lua_Debug info;
        // The ">" makes lua_getinfo take the function from the top of the stack; "S" fills in
        // source and linedefined.
        if (!lua_getinfo(L, ">S", &info))
            return "<Lua function>";
        return std::string("<Lua function> ") + info.source + ":" + std::to_string(info.linedefined);
    }
    default: return std::string(1, '<').append(LuaState::typeName(kind)).append(1, '>');
    }
}

bool LuaVar::equals(int value) const
{
    return inspect(false, [value](lua_State* L) {
        lua_pushinteger(L, value);
        // Lua does not convert here, so the string "5" does not equal 5.
        return lua_equal(L, -1, -2) != 0;
    });
}

LuaObject* LuaVar::toObject() const
{
    lua_State* L = interpreter();
    if (!L)
        return nullptr;
    LuaStackGuard guard(L);
    push();
    // A table is replaced at the top by its handle field, while a user data value is examined
    // directly. Either way the address is only looked up by fromHandle, so a stale one gives null.
    if (lua_istable(L, -1))
        field(luaObjectField()).pushOn(L);
    if (lua_type(L, -1) != LUA_TLIGHTUSERDATA && lua_type(L, -1) != LUA_TUSERDATA)
        return nullptr;
    return LuaObject::fromHandle(lua_touserdata(L, -1));
}

// Unlike field, turns a nil variable into a new table first, so that a write through the returned
// reference has somewhere to go.
LuaTableRef LuaVar::getField(int key)
{
    if (isNil())
        createTable();
    return field(key);
}

LuaTableRef LuaVar::getField(const char* key)
{
    if (isNil())
        createTable();
    return field(key);
}

LuaTableRef LuaVar::getField(const std::string& key) { return getField(key.c_str()); }

LuaTableRef LuaVar::field(int key) const { return LuaTableRef(*this, fromInteger(m_state, key)); }

LuaTableRef LuaVar::field(const char* key) const { return LuaTableRef(*this, fromString(m_state, key)); }

LuaTableRef LuaVar::field(const std::string& key) const { return LuaTableRef(*this, fromString(m_state, key)); }

LuaTableRef LuaVar::field(const LuaVar& key) const { return LuaTableRef(*this, key); }

// Tries the whole key first, then its parts between bars, and returns the first that is not nil;
// false counts as found. For "width|w" the loop looks up positions 0 to 4, "width", then continues
// at 6 with "w", and ends when start reaches 8. Empty parts are skipped.
LuaVar LuaVar::getAltField(const std::string& key) const
{
    LuaVar whole = field(key).get();
    if (!whole.isNil() || key.find('|') == std::string::npos)
        return whole;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('|', start);
        if (end == std::string::npos)
            end = key.size();
        if (end > start) {
            LuaVar value = field(key.substr(start, end - start)).get();
            if (!value.isNil())
                return value;
        }
        start = end + 1;
    }
    return nilOn(m_state);
}

bool LuaVar::readField(const std::string& key, int& out) const
{
    LuaVar value = getAltField(key);
    // On a missing field or another type, out keeps what the caller put there, so it can hold a
    // default.
    if (!value.isNumber())
        return false;
    out = saturatedInt(value.toNumber());
    return true;
}

bool LuaVar::readField(const std::string& key, float& out) const
{
    LuaVar value = getAltField(key);
    if (!value.isNumber())
        return false;
    out = value.toFloat();
    return true;
}

bool LuaVar::readField(const std::string& key, bool& out) const
{
    LuaVar value = getAltField(key);
    if (!value.isBoolean())
        return false;
    out = value.toBool();
    return true;
}

bool LuaVar::readField(const std::string& key, std::string& out) const { return getAltField(key).readString(out); }

bool LuaVar::readField(const std::string& key, UTF8String& out) const { return getAltField(key).readUTF8String(out); }

int LuaVar::readField(const std::string& key, const char* const* words) const { return getAltField(key).toEnum(words); }

bool LuaVar::readString(std::string& out) const
{
    if (!isString())
        return false;
    out = toStdString();
    return true;
}

bool LuaVar::readUTF8String(UTF8String& out) const
{
    if (!isString())
        return false;
    out = toUTF8String();
    return true;
}

// Expects the function and its arguments directly above the handler, which is an absolute
// position: handler 3, function 4 and arguments 5 and 6 give 6 - 3 - 1 = 2 arguments. The handler
// is left on the stack, so the caller has to restore the height.
LuaVar LuaVar::callPushed(int handler, int resultCount) const
{
    lua_State* L = interpreter();
    if (protectedCall(L, lua_gettop(L) - handler - 1, resultCount, handler) != 0)
        return nilOn(m_state);
    return fromStack(handler);
}

LuaVar LuaVar::fromStack(int mark) const
{
    lua_State* L = interpreter();
    int results = lua_gettop(L) - mark;
    if (results == 0)
        return nilOn(m_state);
    if (results == 1)
        return LuaVar(m_state, -1);
    // Packs the results from last to first. With a, b and the new table on the stack, the table
    // moves below b and takes it as entry 2, then moves below a and takes it as entry 1, leaving
    // the table alone.
    lua_createtable(L, results, 0);
    for (int i = results; i >= 1; --i) {
        lua_insert(L, -2);
        lua_rawseti(L, -2, i);
    }
    return LuaVar(m_state, -1);
}

namespace {

// (table, key) -> the next key and value, or two nils at the end.
int nextEntry(lua_State* L)
{
    lua_settop(L, 2);
    if (lua_next(L, 1))
        return 2;
    lua_pushnil(L);
    lua_pushnil(L);
    return 2;
}

} // namespace

LuaVar::iterator LuaVar::begin() const
{
    // The iterator starts with a nil key, which lua_next takes as the place before the first
    // entry; the step then finds that entry or ends at once.
    iterator first(*this);
    return ++first;
}

LuaVar::iterator LuaVar::end() const { return iterator(); }

std::vector<LuaVar> LuaVar::values() const
{
    // Copies the values out first, so a caller can go on while scripts change the table. The order
    // is that of lua_next, which is unspecified.
    std::vector<LuaVar> held;
    for (const iterator& entry : *this)
        held.push_back(entry.value());
    return held;
}

LuaVar::iterator::iterator(const LuaVar& table)
    : m_table(table), m_key(LuaVar::nilOn(table.state())), m_value(LuaVar::nilOn(table.state()))
{
}

LuaVar::iterator& LuaVar::iterator::operator++()
{
    lua_State* L = m_table.interpreter();
    if (!L || !m_table.isTable()) {
        *this = iterator();
        return *this;
    }
    LuaStackGuard guard(L);
    m_table.push();
    m_key.push();
    // lua_next raises an error for a key that left the table (script code
    // run between two steps may change it); protected, that ends the walk.
    LuaState::callProtected(L, nextEntry, 2, 2);
    // A nil key means the end of the table or a failed step, since callProtected gives nils on an
    // error.
    if (!lua_isnil(L, -2)) {
        // refTop pops, so the value on top is stored before the key beneath it.
        m_value.refTop();
        m_key.refTop();
    } else {
        *this = iterator();
    }
    return *this;
}

bool LuaVar::iterator::operator==(const iterator& other) const
{
    // An ended iterator has dropped its table, so it matches the default one that end returns.
    bool ended = m_table.isNil();
    bool otherEnded = other.m_table.isNil();
    if (ended || otherEnded)
        return ended == otherEnded;
    return luaValuesEqual(m_table, other.m_table) && luaValuesEqual(m_key, other.m_key);
}

namespace {

int equalValues(lua_State* L)
{
    lua_pushboolean(L, lua_equal(L, 1, 2));
    return 1;
}

} // namespace

bool luaValuesEqual(const LuaVar& a, const LuaVar& b)
{
    lua_State* L = a.interpreter();
    if (!L)
        return !b.interpreter();
    LuaStackGuard guard(L);
    a.pushOn(L);
    b.pushOn(L);
    // Identical values are settled without a protected call. Otherwise a failing "__eq" leaves
    // nil, which reads as not equal.
    if (lua_rawequal(L, -1, -2))
        return true;
    // "__eq" is script code; it only applies to two tables or two user data.
    LuaState::callProtected(L, equalValues, 2, 1);
    return lua_toboolean(L, -1);
}

namespace lua_push {
void push(lua_State* L, const LuaVar& value) { value.pushOn(L); }

void push(lua_State* L, const LuaTableRef& value) { value.pushOn(L); }

void pushObject(lua_State* L, const LuaObject* object)
{
    if (object)
        object->luaTable().pushOn(L);
    else
        lua_pushnil(L);
}
} // namespace lua_push

} // namespace Vantor
