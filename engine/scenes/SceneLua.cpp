// The functions of a scene's own table: scene:createDialog(template) and
// scene:openDialog(name or dialog).
#include "engine/scenes/SceneLua.h"

#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/scenes/Scene.h"

namespace Vantor {
namespace {

int createDialog(lua_State* L)
{
    Scene* scene = checkObject<Scene>(L, 1);
    luaL_checkstring(L, 2);
    chargeScriptMemory(L, kMadeNodeBytes);
    const std::string name = lua_tostring(L, 2);
    SmartPtr<Dialog> dialog = scene->createDialog(name);
    lua_push::pushObject(L, dialog.get());
    return 1;
}

// A name finds only dialogs of the scene's list; a dialog table may name
// any dialog. Anything else opens nothing.
int openDialog(lua_State* L)
{
    Scene* scene = checkObject<Scene>(L, 1);
    Dialog* dialog = nullptr;
    if (lua_type(L, 2) == LUA_TSTRING)
        dialog = scene->getDialog(lua_tostring(L, 2));
    else
        dialog = luaObjectAt<Dialog>(L, 2);
    scene->openDialog(dialog);
    return 0;
}

} // namespace

void bindSceneLuaMethods(Scene& scene)
{
    lua_State* L = scene.luaTable().interpreter();
    if (!L)
        return;
    LuaStackGuard guard(L);
    lua_pushcfunction(L, createDialog);
    scene.luaTable().field("createDialog").setFromStack();
    lua_pushcfunction(L, openDialog);
    scene.luaTable().field("openDialog").setFromStack();
}

} // namespace Vantor
