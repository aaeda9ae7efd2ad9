// The Lua class "vtx.Label": the text functions label tables offer on top
// of those of "vtx.Sprite".
#include "engine/gui/LabelLua.h"

#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "engine/gui/Label.h"

namespace Vantor {
namespace {

// Checks come first: a Lua error unwinds past C++ objects without running
// their destructors.
Label* checkLabel(lua_State* L, int count, int argument)
{
    Label* label = checkObject<Label>(L, 1);
    if (lua_gettop(L) != count)
        luaL_argerror(L, argument, "too many arguments");
    return label;
}

int text(lua_State* L)
{
    Label* label = checkLabel(L, 1, 2);
    const std::string& bytes = label->text().str();
    lua_pushlstring(L, bytes.data(), bytes.size());
    return 1;
}

int setText(lua_State* L)
{
    Label* label = checkLabel(L, 2, 3);
    size_t length = 0;
    const char* bytes = luaL_checklstring(L, 2, &length);
    // The label keeps a copy of the text, laid out.
    chargeScriptMemory(L, length);
    label->setText(std::string(bytes, length));
    lua_settop(L, 2);
    return 1;
}

int setTextID(lua_State* L)
{
    Label* label = checkLabel(L, 2, 3);
    label->setTextFromKey(luaL_checkstring(L, 2));
    lua_settop(L, 2);
    return 1;
}

const luaL_Reg kLabelFunctions[] = {
    {"setText", setText},
    {"setTextID", setTextID},
    {"text", text},
    {nullptr, nullptr},
};

} // namespace

void bindLabelLuaClass(Label& label)
{
    lua_State* L = label.luaTable().interpreter();
    if (!L)
        return;
    ensureVtxClassTable(L, "Label");
    bindLuaClass("vtx.Label", kLabelFunctions, "Label", &label, "vtx.Sprite", nullptr);
}

} // namespace Vantor
