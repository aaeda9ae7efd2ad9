#pragma once
#include <lua.hpp>

#include <cstdint>

namespace lang {
class Object;
}

namespace sprite {

struct LuaClassBinding;

// The Lua table that stands for an engine object: one field "__c++" with
// the object's address, and the metatable of its class. The table does not
// keep the object alive; the object clears the field and frees the table's
// registry reference when it goes, so a script that kept the table gets an
// argument error instead of a dangling object.
namespace luaobject {

// What an object without a table holds (LUA_NOREF).
constexpr int32_t noTable = -2;

// A new table for the object with the class's metatable (the utility
// script run and the class set up first);
// its registry reference, or noTable when the set-up failed in Lua (the
// failure is reported).
int32_t create(lang::Object* object, const LuaClassBinding& binding);
// Gives the object's table the class's metatable (set up first).
void bindClass(int32_t ref, const LuaClassBinding& binding);
// Clears the object field and frees the reference; nothing for noTable.
void destroy(int32_t ref);
// The table's "nextFrame" method with the frame number, in a protected
// call; nothing for noTable.
void callNextFrame(int32_t ref, int32_t frame);
// Pushes the table (nil for noTable).
void push(lua_State* L, int32_t ref);

// The object of the table at the index, or null (for nil, a table without
// an object, an object that is gone, a userdata that is no object, or
// anything else).
lang::Object* objectAt(lua_State* L, int index);
// Argument 1 must be an object table ("not a Sprite object" or the
// caller's text) whose object is of the class ("not a " + class name).
lang::Object* checkSelf(lua_State* L, const char* noObjectText, const char* className);
// Numbers from scripts are kept within ranges that no screen, frame count
// or picture comes near, so that the sums and products the sprites make of
// them stay representable: integers within +-2^24, scales within 0-1000;
// a number that is not finite raises an argument error.

// A number argument as an integer, truncated and clamped.
int32_t checkInteger(lua_State* L, int index);
// A number field of the table at the (absolute) index as an integer, or the
// fallback when the field is not a number.
int32_t integerField(lua_State* L, int table, const char* key, int32_t fallback);
// A finite number argument.
double checkFinite(lua_State* L, int index);
// A scale factor argument, clamped.
double checkScale(lua_State* L, int index);
double clampScale(double factor);
// An angle in degrees; a large one is first reduced to less than a turn.
double checkAngle(lua_State* L, int index);
// At most count arguments.
void maxArguments(lua_State* L, int count);
// Exactly count arguments.
void exactArguments(lua_State* L, int count);

} // namespace luaobject
} // namespace sprite
