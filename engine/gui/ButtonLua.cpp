// The Lua class "vtx.Button": what button tables offer on top of
// "vtx.Sprite".
#include "engine/gui/ButtonLua.h"

#include "engine/frame/lua/LuaBinding.h"
#include "engine/gui/Button.h"

namespace Vantor {
namespace {

int isEnabled(lua_State* L)
{
    Button* button = checkObject<Button>(L, 1);
    lua_pushboolean(L, button->isEnabled());
    return 1;
}

int setEnabled(lua_State* L)
{
    Button* button = checkObject<Button>(L, 1);
    // lua_toboolean reads a missing argument as false, so without this check a bare setEnabled()
    // would disable the button. An explicit nil still counts as an argument and disables it.
    if (lua_gettop(L) < 2)
        luaL_argerror(L, 2, "value expected");
    button->setEnabled(lua_toboolean(L, 2) != 0);
    return 0;
}

// The null row ends the list.
const luaL_Reg kButtonFunctions[] = {
    {"enabled", isEnabled},
    {"isEnabled", isEnabled},
    {"setEnabled", setEnabled},
    {nullptr, nullptr},
};

} // namespace

void bindButtonLuaClass(Button& button)
{
    lua_State* L = button.luaTable().interpreter();
    // Without an interpreter the button is left with no Lua methods.
    if (!L)
        return;
    ensureVtxClassTable(L, "Button");
    bindLuaClass("vtx.Button", kButtonFunctions, "Button", &button, "vtx.Sprite", nullptr);
}

} // namespace Vantor
