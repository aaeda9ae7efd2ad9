// The Lua methods of text sprites ("qm.NewFontSprite"); each takes exactly
// one argument after the sprite.
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"
#include "oldengine/sprite/NewFontSprite.h"

#include <cmath>
#include <numbers>

namespace sprite {

namespace new_font_sprite_lua {

NewFontSprite* self(lua_State* L)
{
    NewFontSprite* text = static_cast<NewFontSprite*>(luaobject::checkSelf(L, "not a Sprite object", "NewFontSprite"));
    // Index 1 is the sprite, so the limit of 2 leaves one argument, which the methods below read
    // at index 2.
    luaobject::maxArguments(L, 2);
    return text;
}

int setKerning(lua_State* L)
{
    NewFontSprite* text = self(L);
    text->setKerning(luaobject::checkInteger(L, 2));
    return 0;
}

int setLeading(lua_State* L)
{
    NewFontSprite* text = self(L);
    text->setLeading(luaobject::checkInteger(L, 2));
    return 0;
}

int rotateText(lua_State* L)
{
    NewFontSprite* text = self(L);
    const double radians = luaobject::checkFinite(L, 2);
    // The argument is the angle to end at, not a turn to add: it becomes degrees within one full
    // turn, and the present rotation is taken off because rotateBy turns relative to it. With
    // rotation 30, pi / 2 turns the sprite by 60.
    text->rotateBy(std::fmod(radians * 180.0 / std::numbers::pi, 360.0) - text->rotation);
    return 0;
}

int setText(lua_State* L)
{
    NewFontSprite* text = self(L);
    // Fails with a Lua error on anything but a string or number, before a String exists that the
    // error could skip destroying.
    const char* value = luaL_checklstring(L, 2, nullptr);
    text->setText(lang::String(value));
    return 0;
}

int setWrapToWidth(lua_State* L)
{
    NewFontSprite* text = self(L);
    text->setWrapToWidth(luaobject::checkInteger(L, 2));
    return 0;
}

const luaL_Reg functions[] = {
    {"setKerning", setKerning}, {"setLeading", setLeading},         {"rotateText", rotateText},
    {"setText", setText},       {"setWrapToWidth", setWrapToWidth}, {nullptr, nullptr},
};

} // namespace new_font_sprite_lua

const LuaClassBinding NewFontSprite::luaClass{"qm.NewFontSprite", "qm.SpriteBase", "NewFontSprite.lua", "NewFontSprite",
                                              new_font_sprite_lua::functions};

} // namespace sprite
