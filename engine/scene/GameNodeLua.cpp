// The Lua class "vtx.GameNode": the functions every node table offers, and
// the set-up of the class metatable when the first node is bound.
#include "engine/scene/GameNode.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaSandbox.h"
#include "platform/lua/RawFields.h"

namespace Vantor {
namespace {

constexpr const char* kRegistryName = "vtx.GameNode";

GameNode* checkGameNode(lua_State* L, int index) { return checkObject<GameNode>(L, index); }

// Functions with a fixed number of arguments report any other count at the
// argument after the last one they take.
void checkArgumentCount(lua_State* L, int count)
{
    if (lua_gettop(L) != count)
        luaL_argerror(L, count + 1, "too many arguments");
}

void pushNode(lua_State* L, GameNode* node) { lua_push::pushObject(L, node); }

// true/false set the flag, "flip" inverts it; any other value changes
// nothing.
bool flagArgument(lua_State* L, bool current)
{
    luaL_checkany(L, 2);
    if (lua_type(L, 2) == LUA_TBOOLEAN)
        return lua_toboolean(L, 2);
    if (lua_type(L, 2) == LUA_TSTRING && std::string(lua_tostring(L, 2)) == "flip")
        return !current;
    return current;
}

int toString(lua_State* L)
{
    luaL_checktype(L, 1, LUA_TTABLE);
    lua_getfield(L, 1, luaObjectField());
    if (lua_isnil(L, -1)) {
        lua_pushliteral(L, "GameNode metatable?");
        return 1;
    }
    std::string text = checkGameNode(L, 1)->toShortString();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int becomeChildOf(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    GameNode* parent = checkGameNode(L, 2);
    checkArgumentCount(L, 2);
    if (parent != node)
        node->becomeChildOfKeepPosition(parent);
    return 0;
}

int bringToFront(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    checkArgumentCount(L, 1);
    if (GameNode* parent = node->parent())
        node->becomeChildOfKeepPosition(parent);
    return 0;
}

// The walk goes through the whole animation tree: each modifier looked at is
// charged as an instruction, after it.
int cancelAnimations(lua_State* L)
{
    std::size_t visited = 0;
    checkGameNode(L, 1)->cancelAnimations(&visited);
    chargeScript(L, visited);
    return 0;
}

int child(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    if (lua_gettop(L) > 3)
        luaL_argerror(L, 4, "too many arguments");
    const char* name = luaL_checkstring(L, 2);
    bool recursive = lua_gettop(L) < 3 || lua_toboolean(L, 3);
    // The search goes through the subtree: each node looked at is charged
    // as an instruction, after the search (nothing is held meanwhile).
    std::size_t visited = 0;
    GameNode* found = node->child(name, recursive, &visited);
    chargeScript(L, visited);
    pushNode(L, found);
    return 1;
}

int doOften(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    checkArgumentCount(L, 2);
    const LuaVar& table = node->luaTable();
    table.pushOn(L);
    lua_pushvalue(L, 2);
    lua_setfield(L, -2, "__doOften");
    node->setHasDoOften(!lua_isnil(L, 2));
    return 0;
}

int isVisible(lua_State* L)
{
    lua_pushboolean(L, checkGameNode(L, 1)->isVisible());
    return 1;
}

// node:operation(sibling), exactly these two arguments.
template <void (GameNode::*Operation)(GameNode*)>
int withSibling(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    GameNode* sibling = checkGameNode(L, 2);
    checkArgumentCount(L, 2);
    (node->*Operation)(sibling);
    return 0;
}

int name(lua_State* L)
{
    const std::string& text = checkGameNode(L, 1)->name();
    lua_pushlstring(L, text.data(), text.size());
    return 1;
}

int parent(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    checkArgumentCount(L, 1);
    pushNode(L, node->parent());
    return 1;
}

int parentX(lua_State* L)
{
    GameNode* parent = checkGameNode(L, 1)->parent();
    lua_pushnumber(L, parent ? parent->worldX() : 0);
    return 1;
}

int parentY(lua_State* L)
{
    GameNode* parent = checkGameNode(L, 1)->parent();
    lua_pushnumber(L, parent ? parent->worldY() : 0);
    return 1;
}

int removeFromParent(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    checkArgumentCount(L, 1);
    node->setObsolete(true);
    return 0;
}

int setName(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    luaL_checkany(L, 2);
    if (!lua_isstring(L, 2))
        return 0;
    // The node keeps a copy of the name.
    chargeScriptMemory(L, lua_objlen(L, 2));
    node->setName(lua_tostring(L, 2));
    return 0;
}

int setSuspended(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    node->setSuspended(flagArgument(L, node->isSuspended()));
    return 0;
}

int setVisible(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    node->setVisible(flagArgument(L, node->isVisible()));
    return 0;
}

// node:setter(number), exactly these two arguments.
template <void (GameNode::*Setter)(float)>
int setCoordinate(lua_State* L)
{
    GameNode* node = checkGameNode(L, 1);
    checkArgumentCount(L, 2);
    (node->*Setter)(static_cast<float>(luaL_checknumber(L, 2)));
    return 0;
}

int suspended(lua_State* L)
{
    lua_pushboolean(L, checkGameNode(L, 1)->isSuspended());
    return 1;
}

template <float (GameNode::*Getter)() const>
int coordinate(lua_State* L)
{
    lua_pushnumber(L, (checkGameNode(L, 1)->*Getter)());
    return 1;
}

const luaL_Reg kGameNodeFunctions[] = {
    {"__tostring", toString},
    {"becomeChildOf", becomeChildOf},
    {"bringToFront", bringToFront},
    {"cancelAnimations", cancelAnimations},
    {"child", child},
    {"doOften", doOften},
    {"isVisible", isVisible},
    {"visible", isVisible},
    {"moveBehind", withSibling<&GameNode::moveBehind>},
    {"moveInFrontOf", withSibling<&GameNode::moveInFrontOf>},
    {"name", name},
    {"parent", parent},
    {"parentX", parentX},
    {"parentY", parentY},
    {"removeFromParent", removeFromParent},
    {"setName", setName},
    {"setSuspended", setSuspended},
    {"setVisible", setVisible},
    {"setX", setCoordinate<&GameNode::setX>},
    {"setY", setCoordinate<&GameNode::setY>},
    {"suspended", suspended},
    {"x", coordinate<&GameNode::x>},
    {"y", coordinate<&GameNode::y>},
    {nullptr, nullptr},
};

// "reset" and "set" are closures of the node's virtual operations, taking
// their node from self; they go in last, over any same-named script entry.
void bindMemberClosures(const std::shared_ptr<LuaState>& lua, int metatable)
{
    lua_State* L = lua->interpreter();
    lua_binding::pushClosure<LuaMemWrapper<void (GameNode::*)()>>(L, lua, &GameNode::reset, nullptr);
    lua_setfield(L, metatable, "reset");
    lua_binding::pushClosure<LuaMemWrapper<void (GameNode::*)(const LuaVar&)>>(L, lua, &GameNode::readLua, nullptr);
    lua_setfield(L, metatable, "set");
}

// Creates "vtx.GameNode" on first use. False when the class script fails:
// the metatable then stays with the native functions only, for later nodes.
bool setUpClass(const std::shared_ptr<LuaState>& lua)
{
    lua_State* L = lua->interpreter();
    LuaStackGuard guard(L);
    luaL_getmetatable(L, kRegistryName);
    if (!lua_isnil(L, -1))
        return true;
    lua_pop(L, 1);
    luaL_newmetatable(L, kRegistryName);
    int metatable = lua_gettop(L);
    lua_pushvalue(L, metatable);
    lua_setfield(L, metatable, "__index");
    luaL_register(L, nullptr, kGameNodeFunctions);
    bool scriptRan = loadClassScript(L, classScriptPath("GameNode.lua")) == 0 && protectedCall(L, 0, 0, 0) == 0;
    if (scriptRan) {
        // The class script's functions win over the native ones.
        platform::pushRawGlobal(L, "vtx");
        if (lua_istable(L, -1)) {
            platform::pushRawField(L, -1, "GameNode");
            if (lua_istable(L, -1))
                copyLuaFields(L, -1, metatable);
        }
    }
    lua_settop(L, metatable);
    bindMemberClosures(lua, metatable);
    return scriptRan;
}

} // namespace

void GameNode::bindLua(std::shared_ptr<LuaState> lua)
{
    if (!lua)
        lua = m_luaTable.state();
    if (!lua && gApplication)
        lua = gApplication->luaState();
    if (!lua || !lua->interpreter())
        return;
    m_luaTable.setState(lua);
    if (!setUpClass(lua))
        return;
    lua_State* L = lua->interpreter();
    LuaStackGuard guard(L);
    lua_createtable(L, 0, 1);
    lua_pushlightuserdata(L, static_cast<LuaObject*>(this));
    lua_setfield(L, -2, luaObjectField());
    luaL_getmetatable(L, kRegistryName);
    lua_setmetatable(L, -2);
    m_luaTable.refTop();
}

} // namespace Vantor
