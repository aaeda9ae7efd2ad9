// The Lua methods of dialogs ("qm.DialogSprite").
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/LuaHost.h"
#include "oldengine/sprite/LuaObjectTable.h"

namespace sprite {

namespace dialog_sprite_lua {

DialogSprite* self(lua_State* L)
{
    return static_cast<DialogSprite*>(luaobject::checkSelf(L, "not a Sprite object", "DialogSprite"));
}

int bringToFront(lua_State* L)
{
    DialogSprite* dialog = self(L);
    luaobject::maxArguments(L, 2);
    lang::Object* child = luaobject::objectAt(L, 2);
    // An argument that is no sprite is passed over without an error. A sprite that is not yet a
    // child is added on top, without an entry in the name table.
    if (child && child->isInstanceOf("SpriteBase"))
        dialog->bringToFront(static_cast<SpriteBase*>(child));
    return 0;
}

int dialogAction(lua_State* L)
{
    DialogSprite* dialog = self(L);
    luaobject::maxArguments(L, 2);
    const char* command = luaL_checklstring(L, 2, nullptr);
    // The answer of 0 to 3 is dropped, so a script cannot tell from this call whether the dialog
    // or one of its child dialogs took the command.
    dialog->dialogAction(lang::String(command));
    return 0;
}

int lastCommand(lua_State* L)
{
    DialogSprite* dialog = self(L);
    luaobject::maxArguments(L, 1);
    lua_pushstring(L, dialog->command.c_str());
    return 1;
}

int sprite(lua_State* L)
{
    DialogSprite* dialog = self(L);
    luaobject::maxArguments(L, 2);
    const char* childName = luaL_checklstring(L, 2, nullptr);
    SpriteBase* child = dialog->sprite(lang::String(childName));
    // A name the dialog does not know gives the script noTable's entry instead of an error. The
    // child came without a reference, so nothing is released here.
    luaobject::push(L, child ? child->luaRef : luaobject::noTable);
    return 1;
}

const luaL_Reg functions[] = {
    {"bringToFront", bringToFront},
    {"dialogAction", dialogAction},
    {"lastCommand", lastCommand},
    {"sprite", sprite},
    {nullptr, nullptr},
};

} // namespace dialog_sprite_lua

const LuaClassBinding DialogSprite::luaClass{"qm.DialogSprite", "qm.SpriteBase", "DialogSprite.lua", "DialogSprite",
                                             dialog_sprite_lua::functions};

} // namespace sprite
