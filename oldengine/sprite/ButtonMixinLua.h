#pragma once
#include "oldengine/sprite/LuaObjectTable.h"

namespace sprite {

// The Lua methods that image and rectangle buttons share through their
// button state machine; each button class names itself for the argument
// check and keeps the table in its own class binding.
template <class Button>
struct ButtonMixinLua {
    static const char* const className;

    static Button* self(lua_State* L)
    {
        return static_cast<Button*>(luaobject::checkSelf(L, "not a Sprite object", className));
    }
    static int enable(lua_State* L)
    {
        Button* button = self(L);
        luaobject::maxArguments(L, 2);
        button->enable(lua_toboolean(L, 2));
        return 0;
    }
    static int isEnabled(lua_State* L)
    {
        Button* button = self(L);
        luaobject::maxArguments(L, 1);
        lua_pushboolean(L, button->isEnabled());
        return 1;
    }
    static int hittestAndEnabled(lua_State* L)
    {
        Button* button = self(L);
        luaobject::maxArguments(L, 3);
        const int32_t px = luaobject::checkInteger(L, 2), py = luaobject::checkInteger(L, 3);
        lua_pushboolean(L, button->hittestAndEnabled(px, py));
        return 1;
    }

    static constexpr luaL_Reg functions[] = {
        {"enable", enable},
        {"isEnabled", isEnabled},
        {"hittestAndEnabled", hittestAndEnabled},
        {nullptr, nullptr},
    };
};

} // namespace sprite
