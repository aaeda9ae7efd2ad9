// The Lua class "vtx.Dialog": what dialog tables offer on top of
// "vtx.Sprite".
#include "engine/gui/DialogLua.h"

#include "engine/frame/lua/LuaBinding.h"
#include "engine/gui/Dialog.h"

namespace Vantor {
namespace {

// dialog:addComponent(component): the component joins the dialog and its
// commands go to the dialog.
int addComponent(lua_State* L)
{
    Dialog* dialog = checkObject<Dialog>(L, 1);
    GameNode* component = checkObject<GameNode>(L, 2);
    dialog->addComponent(SmartPtr<GameNode>(component), true);
    return 0;
}

const luaL_Reg kDialogFunctions[] = {
    {"addComponent", addComponent},
    {nullptr, nullptr},
};

} // namespace

void bindDialogLuaClass(Dialog& dialog)
{
    lua_State* L = dialog.luaTable().interpreter();
    if (!L)
        return;
    ensureVtxClassTable(L, "Dialog");
    bindLuaClass("vtx.Dialog", kDialogFunctions, "Dialog", &dialog, "vtx.Sprite", nullptr);
}

} // namespace Vantor
