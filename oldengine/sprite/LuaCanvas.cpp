// The Lua methods of the game canvas ("qm.GameCanvas3").
#include "oldengine/sprite/LuaCanvas.h"

#include "oldengine/lang/Object.h"
#include "oldengine/sprite/LuaAnimatedQueue.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/SpriteBase.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/TransitionFactory.h"
#include "platform/lua/RawFields.h"

#include <cstdio>

namespace sprite {

namespace lua_canvas {

// Checks argument 1 for the methods below. The cast goes across from lang::Object to the canvas
// interface, hence dynamic_cast. luaL_argerror does not return, so callers never get null.
iLuaCanvas* self(lua_State* L)
{
    lang::Object* object = luaobject::checkSelf(L, "not a Canvas object", "GameCanvas3");
    auto* canvas = dynamic_cast<iLuaCanvas*>(object);
    if (!canvas)
        luaL_argerror(L, 1, "not a GameCanvas3");
    return canvas;
}

// Answers null for anything but a sprite; add and bringToFront then do nothing and raise no error.
SpriteBase* spriteAt(lua_State* L, int index)
{
    lang::Object* object = luaobject::objectAt(L, index);
    return object && object->isInstanceOf("SpriteBase") ? static_cast<SpriteBase*>(object) : nullptr;
}

int toString(lua_State* L)
{
    // Does not go through self, so printing a value without an object behind it gives the class
    // name and a null pointer instead of an error. Text beyond 128 characters is cut.
    lang::Object* object = luaobject::objectAt(L, 1);
    char text[129];
    std::snprintf(text, sizeof text, "%s: %p", object ? object->getClassName() : "GameCanvas3",
                  static_cast<void*>(object));
    lua_pushstring(L, text);
    return 1;
}

int add(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 3);
    const char* spriteName = luaL_checklstring(L, 2, nullptr);
    // The name comes from the script here, whereas bringToFront uses the one the sprite already
    // has.
    if (SpriteBase* sprite = spriteAt(L, 3))
        canvas->bringToFront(lang::String(spriteName), sprite, -1);
    return 0;
}

int bringToFront(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 2);
    if (SpriteBase* sprite = spriteAt(L, 2))
        canvas->bringToFront(sprite->name, sprite, -1);
    return 0;
}

int bendSound(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 4);
    const int32_t index = luaobject::checkInteger(L, 2), pitch = luaobject::checkInteger(L, 3);
    canvas->bendSound(index, float(pitch), luaobject::checkInteger(L, 4));
    return 0;
}

int codeBase(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    // Lua makes its own copy of the text, so the pointer only has to last for this call.
    lua_pushstring(L, canvas->codeBase().c_str());
    return 1;
}

int doTransition(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    // Anything but a table is ignored without an error.
    if (!lua_istable(L, 2))
        return 0;
    // Drops extra arguments so that the description table is on top of the stack when the factory
    // reads it.
    lua_settop(L, 2);
    TransitionBase* transition =
        TransitionFactory::createFromLua(L, util::RectangleNM(0, 0, 800, 600), false, 400, 300);
    // The point 400, 300 given to the factory is the middle of the 800 by 600 area. The reference
    // from the factory is released right after the start, so the canvas needs its own to keep the
    // transition running.
    canvas->startScreenTransition(transition);
    transition->release();
    return 0;
}

int fadeSound(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 5);
    const int32_t index = luaobject::checkInteger(L, 2), volume = luaobject::checkInteger(L, 3);
    const int32_t frames = luaobject::checkInteger(L, 4);
    // A missing fifth argument counts as false and gives 0; by Lua's rules every value but nil and
    // false is true, even the number 0.
    canvas->fadeSound(index, volume, frames, lua_toboolean(L, 5) ? 1 : 0);
    return 0;
}

int handleAction(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 3);
    // The sender is not checked and may be null, while the command has to be a string.
    lang::Object* sender = luaobject::objectAt(L, 2);
    const char* command = luaL_checklstring(L, 3, nullptr);
    canvas->handleAction(sender, lang::String(command));
    return 0;
}

int loopSound(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 2);
    canvas->loopSound(luaobject::checkInteger(L, 2));
    return 0;
}

int playSound(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 2);
    canvas->playSound(luaobject::checkInteger(L, 2));
    return 0;
}

int stopSound(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 2);
    canvas->stopSound(luaobject::checkInteger(L, 2));
    return 0;
}

int setHasLuaAnimations(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    // The exact count makes a forgotten flag an error; otherwise it would read as false and switch
    // the animations off.
    luaobject::exactArguments(L, 2);
    canvas->hasLuaAnimations = lua_toboolean(L, 2);
    return 0;
}

int size(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    int32_t width = 0, height = 0;
    canvas->getCanvasSize(width, height);
    // Each call makes a new table, so a script may change the one it gets. lua_setfield takes the
    // value off the stack, which leaves the table on top as the result.
    lua_createtable(L, 0, 2);
    lua_pushinteger(L, width);
    lua_setfield(L, -2, "width");
    lua_pushinteger(L, height);
    lua_setfield(L, -2, "height");
    return 1;
}

int sprite(lua_State* L)
{
    iLuaCanvas* canvas = self(L);
    luaobject::maxArguments(L, 2);
    const char* spriteName = luaL_checklstring(L, 2, nullptr);
    SpriteBase* found = canvas->spriteNamed(lang::String(spriteName));
    // An unknown name takes the noTable reference, as there is no sprite to read luaRef from.
    luaobject::push(L, found ? found->luaRef : luaobject::noTable);
    return 1;
}

// The names scripts call the methods by. The null pair marks the end of the table and has to stay
// last.
const luaL_Reg functions[] = {
    {"__tostring", toString},
    {"add", add},
    {"bendSound", bendSound},
    {"bringToFront", bringToFront},
    {"codeBase", codeBase},
    {"doTransition", doTransition},
    {"fadeSound", fadeSound},
    {"handleAction", handleAction},
    {"loopSound", loopSound},
    {"playSound", playSound},
    {"setHasLuaAnimations", setHasLuaAnimations},
    {"size", size},
    {"sprite", sprite},
    {"stopSound", stopSound},
    {nullptr, nullptr},
};

const LuaClassBinding canvasClass{"qm.GameCanvas3", nullptr, "Canvas.lua", "Canvas", functions};

} // namespace lua_canvas

// The two parameters are the same canvas seen as two types: the object goes into the Lua table,
// the interface keeps the reference to it. With Lua disabled, luaRef stays as it was.
void bindLuaCanvas(lang::Object* object, iLuaCanvas* canvas)
{
    if (luaDisabled)
        return;
    canvas->luaRef = luaobject::create(object, lua_canvas::canvasClass);
    // Without a table the global is left alone.
    if (canvas->luaRef == luaobject::noTable)
        return;
    lua_State* L = LuaHost::instance().state();
    // Scripts reach the canvas through the global "canvas", which is set to the table just made.
    luaobject::push(L, canvas->luaRef);
    platform::setRawGlobal(L, "canvas");
}

void runCanvasLuaFrame(iLuaCanvas* canvas, int32_t frame)
{
    if (canvas->hasLuaAnimations)
        luaobject::callNextFrame(canvas->luaRef, frame);
    // Runs even when the canvas has no animation of its own, since sprites queue themselves
    // independently. Coming second, it also takes in sprites that the canvas's nextFrame has just
    // queued.
    runLuaAnimated(frame);
}

void unbindLuaCanvas(iLuaCanvas* canvas)
{
    luaobject::destroy(canvas->luaRef);
    // Reset so that nothing uses the destroyed reference later.
    canvas->luaRef = luaobject::noTable;
}

} // namespace sprite
