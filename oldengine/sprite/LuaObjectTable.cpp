/*
 * Ties engine objects to Lua tables and checks what scripts pass back. A table carries its
 * object's address in a field, and a registry set records which addresses are live; objectAt
 * trusts an address only if both agree. Work that can raise Lua errors while a table is made,
 * rebound or called runs inside a protected call, with the parameters passed through a small
 * struct on the C++ stack. The remaining functions bring script numbers into ranges that the
 * sprite arithmetic can hold.
 */
#include "oldengine/sprite/LuaObjectTable.h"

#include "oldengine/lang/Object.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/util/RectangleNM.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace sprite::luaobject {

namespace {

constexpr const char* objectField = "__c++";

// The registry's set of the objects that have a table now, keyed by their
// addresses. A script can copy "__c++" into a table of its own, or put a
// userdata of Lua's own there: only an address in this set is an object.
constexpr const char* liveObjectsKey = "qm.liveObjects";

// Pushes the set; with make, a new one when there is none yet, else nil.
void pushLiveObjects(lua_State* L, bool make)
{
    // Raw access throughout, so no metamethod can run or raise an error during the lookup.
    lua_pushstring(L, liveObjectsKey);
    lua_rawget(L, LUA_REGISTRYINDEX);
    if (!make || lua_istable(L, -1))
        return;
    lua_pop(L, 1);
    lua_newtable(L);
    lua_pushstring(L, liveObjectsKey);
    lua_pushvalue(L, -2);
    lua_rawset(L, LUA_REGISTRYINDEX);
}

// Marks the object live (true) or gone (nil).
void markLive(lua_State* L, lang::Object* object, bool live)
{
    // Marking an object gone does not create the set: if there is none, there is nothing to
    // remove.
    pushLiveObjects(L, live);
    if (lua_istable(L, -1)) {
        lua_pushlightuserdata(L, object);
        if (live)
            lua_pushboolean(L, 1);
        else
            lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
}

struct Creation {
    lang::Object* object;
    const LuaClassBinding* binding;
    int32_t ref;
};

// Runs under lua_cpcall: an error in a script's metamethods or in the
// set-up is caught there instead of ending the process.
int createTable(lua_State* L)
{
    auto* creation = static_cast<Creation*>(lua_touserdata(L, 1));
    // The utility script comes first because it makes the "qm" table that class scripts fill.
    LuaHost::instance().loadUtilityScript();
    LuaHost::instance().setupMetatableForClass(*creation->binding);
    lua_createtable(L, 0, 1);
    lua_pushstring(L, objectField);
    lua_pushlightuserdata(L, creation->object);
    lua_rawset(L, -3);
    luaL_getmetatable(L, creation->binding->metatable);
    lua_setmetatable(L, -2);
    // luaL_ref pops the table and keeps it from being collected. The result travels back through
    // the struct, since lua_cpcall discards return values; until this line the struct still holds
    // noTable.
    creation->ref = luaL_ref(L, LUA_REGISTRYINDEX);
    markLive(L, creation->object, true);
    return 0;
}

struct Rebinding {
    int32_t ref;
    const LuaClassBinding* binding;
};

int rebindTable(lua_State* L)
{
    auto* rebinding = static_cast<Rebinding*>(lua_touserdata(L, 1));
    LuaHost::instance().setupMetatableForClass(*rebinding->binding);
    lua_rawgeti(L, LUA_REGISTRYINDEX, rebinding->ref);
    luaL_getmetatable(L, rebinding->binding->metatable);
    lua_setmetatable(L, -2);
    return 0;
}

// The method is looked up inside the protected call too: a script's
// metamethods may raise errors.
int callMethodNextFrame(lua_State* L)
{
    lua_getfield(L, 1, "nextFrame");
    // The stack turns from table, frame, method into method, table, frame, so the table arrives as
    // the method's self.
    lua_insert(L, 1);
    lua_call(L, 2, 0);
    return 0;
}

void reportSetupFailure(lua_State* L)
{
    LuaHost::instance().reportError("Lua set-up");
    lua_pop(L, 1);
}

} // namespace

int32_t create(lang::Object* object, const LuaClassBinding& binding)
{
    lua_State* L = LuaHost::instance().state();
    Creation creation{object, &binding, noTable};
    if (lua_cpcall(L, createTable, &creation) != 0)
        reportSetupFailure(L);
    return creation.ref;
}

void bindClass(int32_t ref, const LuaClassBinding& binding)
{
    if (ref == noTable)
        return;
    lua_State* L = LuaHost::instance().state();
    Rebinding rebinding{ref, &binding};
    if (lua_cpcall(L, rebindTable, &rebinding) != 0)
        reportSetupFailure(L);
}

void destroy(int32_t ref)
{
    if (ref == noTable)
        return;
    lua_State* L = LuaHost::instance().state();
    lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
    if (lua_istable(L, -1)) {
        // The address is read before the field is cleared, as it is the key for removing the
        // object from the live set. A script may still hold the table after the reference is
        // freed, hence both the field and the set entry go.
        lua_pushstring(L, objectField);
        lua_rawget(L, -2);
        if (lua_islightuserdata(L, -1))
            markLive(L, static_cast<lang::Object*>(lua_touserdata(L, -1)), false);
        lua_pop(L, 1);
        lua_pushstring(L, objectField);
        lua_pushnil(L);
        lua_rawset(L, -3);
    }
    lua_pop(L, 1);
    luaL_unref(L, LUA_REGISTRYINDEX, ref);
}

void callNextFrame(int32_t ref, int32_t frame)
{
    if (ref == noTable)
        return;
    lua_State* L = LuaHost::instance().state();
    // The C function goes below its two arguments, the table and the frame, which is the layout
    // protectedCall expects.
    lua_pushcfunction(L, callMethodNextFrame);
    push(L, ref);
    lua_pushinteger(L, frame);
    LuaHost::instance().protectedCall(2, 0);
}

void push(lua_State* L, int32_t ref)
{
    if (ref == noTable)
        lua_pushnil(L);
    else
        lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
}

lang::Object* objectAt(lua_State* L, int index)
{
    if (!lua_istable(L, index))
        return nullptr;
    lua_pushstring(L, objectField);
    // The key just pushed moves relative indices by one, so -1 has to become -2. Absolute indices
    // and pseudo-indices such as the registry stay as they are.
    lua_rawget(L, index < 0 && index > LUA_REGISTRYINDEX ? index - 1 : index);
    if (!lua_islightuserdata(L, -1)) {
        lua_pop(L, 1);
        return nullptr;
    }
    pushLiveObjects(L, false);
    bool live = false;
    if (lua_istable(L, -1)) {
        // The field's own value serves as the key, since light userdata with equal addresses are
        // equal keys.
        lua_pushvalue(L, -2);
        lua_rawget(L, -2);
        live = lua_toboolean(L, -1);
        lua_pop(L, 1);
    }
    auto* object = live ? static_cast<lang::Object*>(lua_touserdata(L, -2)) : nullptr;
    lua_pop(L, 2);
    return object;
}

lang::Object* checkSelf(lua_State* L, const char* noObjectText, const char* className)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lang::Object* object = objectAt(L, 1);
    // luaL_argerror does not return, so isInstanceOf is reached only with a live object.
    if (!object)
        luaL_argerror(L, 1, noObjectText);
    if (!object->isInstanceOf(className)) {
        char text[96];
        std::snprintf(text, sizeof text, "not a %s", className);
        luaL_argerror(L, 1, text);
    }
    return object;
}

namespace {

constexpr double integerLimit = util::kPlaneLimit;
constexpr double scaleLimit = 1000.0;

int32_t toInteger(double number)
{
    // Clamping comes before the cast because converting a double outside the int32_t range is
    // undefined. NaN gives 0, an infinity gives the limit on its side, and -2.7 gives -2.
    return std::isnan(number) ? 0 : int32_t(std::clamp(number, -integerLimit, integerLimit));
}

} // namespace

int32_t checkInteger(lua_State* L, int index) { return toInteger(luaL_checknumber(L, index)); }

double checkFinite(lua_State* L, int index)
{
    const double number = luaL_checknumber(L, index);
    if (!std::isfinite(number))
        luaL_argerror(L, index, "invalid argument (not a finite number)");
    return number;
}

// NaN needs its own case because std::clamp would pass it through; it means no scaling. A negative
// factor becomes 0.
double clampScale(double factor) { return std::isnan(factor) ? 1.0 : std::clamp(factor, 0.0, scaleLimit); }

double checkScale(lua_State* L, int index) { return clampScale(checkFinite(L, index)); }

double checkAngle(lua_State* L, int index)
{
    const double degrees = checkFinite(L, index);
    // Up to ten turns either way are kept as given. Beyond that the sign survives: 3700 becomes
    // 100 and -3700 becomes -100.
    return std::fabs(degrees) > 3600.0 ? std::fmod(degrees, 360.0) : degrees;
}

int32_t integerField(lua_State* L, int table, const char* key, int32_t fallback)
{
    lua_getfield(L, table, key);
    // lua_isnumber also accepts text that reads as a number, so a field "12" gives 12.
    const int32_t value = lua_isnumber(L, -1) ? toInteger(lua_tonumber(L, -1)) : fallback;
    lua_pop(L, 1);
    return value;
}

void maxArguments(lua_State* L, int count)
{
    if (lua_gettop(L) > count)
        luaL_argerror(L, count + 1, "too many arguments");
}

void exactArguments(lua_State* L, int count)
{
    const int top = lua_gettop(L);
    // The error points at the first missing or first surplus argument: with a count of 3, one
    // argument blames number 2 and five blame number 4.
    if (top != count)
        luaL_argerror(L, top < count ? top + 1 : count + 1, "wrong number of arguments");
}

} // namespace sprite::luaobject
