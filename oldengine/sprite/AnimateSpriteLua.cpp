// The Lua methods of animated sprites ("qm.AnimateSprite").
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"

#include <algorithm>

namespace sprite {

namespace animate_sprite_lua {

// The cast itself checks nothing, so the methods here rely on checkSelf to turn away other
// objects.
AnimateSprite* self(lua_State* L)
{
    return static_cast<AnimateSprite*>(luaobject::checkSelf(L, "not a Sprite object", "AnimateSprite"));
}

int animating(lua_State* L)
{
    AnimateSprite* sprite = self(L);
    luaobject::maxArguments(L, 1);
    // A repeat without a loop count does not make this true by itself.
    lua_pushboolean(L, sprite->isAnimating());
    return 1;
}

int getFrame(lua_State* L)
{
    // Cells count from 0, and a hidden sprite can give a negative number.
    lua_pushinteger(L, self(L)->currentFrame);
    return 1;
}

int getNumFrames(lua_State* L)
{
    lua_pushinteger(L, self(L)->cellCount());
    return 1;
}

int playAnimation(lua_State* L)
{
    AnimateSprite* sprite = self(L);
    // These defaults play the whole grid once, one cell per frame. They also stand when the
    // arguments fit neither form below.
    int32_t start = 0, end = -1, loops = 0, rate = 1;
    // A table may leave fields out: startFrame 2 and loops 3 play from cell 2 to the last one
    // three times.
    if (lua_gettop(L) == 2 && lua_istable(L, 2)) {
        start = luaobject::integerField(L, 2, "startFrame", 0);
        end = luaobject::integerField(L, 2, "endFrame", -1);
        loops = luaobject::integerField(L, 2, "loops", 0);
        rate = luaobject::integerField(L, 2, "frameRate", 1);
    } else if (lua_gettop(L) == 5) {
        start = luaobject::checkInteger(L, 2);
        end = luaobject::checkInteger(L, 3);
        loops = luaobject::checkInteger(L, 4);
        rate = luaobject::checkInteger(L, 5);
    }
    // From Lua a play goes forward by single cells, without turning back.
    sprite->playAnimation(start, end, loops, rate, false, 1);
    return 0;
}

int setFrame(lua_State* L)
{
    AnimateSprite* sprite = self(L);
    luaobject::maxArguments(L, 2);
    sprite->setFrame(luaobject::checkInteger(L, 2));
    return 0;
}

int setFrameRate(lua_State* L)
{
    AnimateSprite* sprite = self(L);
    luaobject::maxArguments(L, 3);
    const int32_t rate = luaobject::checkInteger(L, 2);
    // A missing or nil delay is 0, which also clears a delay still running.
    const int32_t delay = lua_isnoneornil(L, 3) ? 0 : luaobject::checkInteger(L, 3);
    sprite->setFrameRate(rate, delay);
    return 0;
}

int hittestImage(lua_State* L)
{
    AnimateSprite* sprite = self(L);
    luaobject::maxArguments(L, 3);
    const int32_t px = luaobject::checkInteger(L, 2), py = luaobject::checkInteger(L, 3);
    // With a negative cell this tests the bounds, not pixels.
    lua_pushboolean(L, sprite->hittestImage(px, py));
    return 1;
}

// The null pair ends the list and must stay last.
const luaL_Reg functions[] = {
    {"animating", animating},         {"getFrame", getFrame}, {"getNumFrames", getNumFrames},
    {"playAnimation", playAnimation}, {"setFrame", setFrame}, {"setFrameRate", setFrameRate},
    {"hittestImage", hittestImage},   {nullptr, nullptr},
};

} // namespace animate_sprite_lua

// Takes the table above, so a new method needs its function and a row there.
const LuaClassBinding AnimateSprite::luaClass{"qm.AnimateSprite", "qm.SpriteBase", "AnimateSprite.lua", "AnimateSprite",
                                              animate_sprite_lua::functions};

} // namespace sprite
