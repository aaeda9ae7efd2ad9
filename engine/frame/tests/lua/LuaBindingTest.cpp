/*
 * Checks how C++ objects and functions are offered to Lua scripts and how a Lua table is turned
 * back into a live object. A small test object owns a table that points back to it; tests bind
 * classes or members to such tables and then run short scripts against them. Class scripts are
 * loaded by relative name, so the fixture moves the working directory into a temporary folder for
 * the length of each test. A recorder collects the message boxes that failing class scripts raise.
 */
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "testing/MessageBoxRecorder.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <tuple>

using namespace Vantor;

namespace {

// The smallest engine object with a table of its own.
class Thing : public LuaObject {
public:
    // Builds the table on the Lua stack, stores the object's address in it and lets m_table hold
    // it. The cast to LuaObject* comes first because a light userdata keeps only a bare address,
    // which must be read back as the same type that was stored.
    explicit Thing(const std::shared_ptr<LuaState>& lua) : m_table(lua)
    {
        lua_State* L = lua->interpreter();
        lua_createtable(L, 0, 1);
        lua_pushlightuserdata(L, static_cast<LuaObject*>(this));
        lua_setfield(L, -2, "__cpp");
        m_table.refTop();
    }
    const LuaVar& luaTable() const override { return m_table; }

    void touch() { ++touched; }
    void take(const LuaVar& value) { taken = value.typeName(); }
    // Copies the LuaVar, so the value stays referenced after the call that passed it has returned.
    void keep(const LuaVar& value) { kept = value; }
    std::string describe(const std::string& prefix) { return prefix + "thing"; }
    bool isTouched() const { return touched > 0; }

    int touched = 0;
    std::string taken;
    LuaVar kept;

private:
    LuaVar m_table;
};

int nativeWho(lua_State* L)
{
    lua_pushliteral(L, "native");
    // Tells Lua that one value on the stack is the result.
    return 1;
}
int nativeBase(lua_State* L)
{
    lua_pushliteral(L, "native base");
    return 1;
}
// The entry with null pointers ends each list. The derived list has no "base", which lets the
// tests see where that function comes from when no native one covers it.
const luaL_Reg kBaseFunctions[] = {{"who", nativeWho}, {"base", nativeBase}, {nullptr, nullptr}};
const luaL_Reg kDerivedFunctions[] = {{"who", nativeWho}, {nullptr, nullptr}};

std::string greeting() { return "hello"; }

// The order of the members matters. The old directory is read before the constructor changes it,
// and lua exists before L is taken from it. The destructor moves back first, and folder, declared
// first, goes last, so the temporary folder is no longer the working directory when it is
// destroyed.
struct LuaBindingTest : ::testing::Test {
    testing_support::TempFolder folder;
    std::filesystem::path previous = std::filesystem::current_path();
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();
    lua_State* L = lua->interpreter();
    testing_support::MessageBoxRecorder boxes;

    LuaBindingTest() { std::filesystem::current_path(folder.path()); }
    ~LuaBindingTest() override { std::filesystem::current_path(previous); }

    // Makes the object the global "thing" and runs the code. The global stays set afterwards, so a
    // later script in the same test still sees it.
    LuaVar callWith(const Thing& thing, const std::string& code)
    {
        lua->getGlobals().field("thing").set(&thing);
        return lua->runString(code);
    }
};

// The Nookery5 form keeps the object under "__c++" instead.
TEST_F(LuaBindingTest, EachFormFindsObjectsUnderItsOwnField)
{
    Thing thing(lua);
    // The variant that decides the field name is kept in the application, so one has to exist for
    // this test.
    gApplication = std::make_shared<ApplicationCore>();
    for (const auto& [variant, field, other] :
         {std::tuple{EngineVariant::Nookery6, "__cpp", "__c++"}, {EngineVariant::Nookery5, "__c++", "__cpp"}}) {
        gApplication->setVariant(variant);
        // Tries both names under each variant, four lookups in all. The name of the other variant
        // must find nothing, even though it holds a valid address.
        for (const auto& [name, found] : {std::pair{field, true}, {other, false}}) {
            lua_createtable(L, 0, 1);
            lua_pushlightuserdata(L, static_cast<LuaObject*>(&thing));
            lua_setfield(L, -2, name);
            EXPECT_EQ(luaObjectHandleAt(L, -1) == &thing, found) << field << " / " << name;
            lua_pop(L, 1);
        }
    }
    gApplication.reset();
}

// Later sources overwrite earlier ones. "who" is in all of them and ends as the native function;
// "base" comes from the base class and is replaced by the derived script; "only" is in the base
// script alone and is inherited.
TEST_F(LuaBindingTest, DerivedClassesTakeBaseThenScriptThenNativeFunctions)
{
    folder.write("base.lua",
                 "vtx = vtx or {} vtx.Base = { who = function() return 'base script' end,"
                 " base = function() return 'base script' end, only = function() return 'base only' end }");
    folder.write("derived.lua",
                 "vtx.Derived = { who = function() return 'derived script' end,"
                 " base = function() return 'derived script' end }");
    Thing base(lua), derived(lua);
    // The base class has to be bound first, since the derived class starts from its entries.
    bindLuaClass("vtx.Base", kBaseFunctions, "Base", &base, nullptr, "base.lua");
    bindLuaClass("vtx.Derived", kDerivedFunctions, "Derived", &derived, "vtx.Base", "derived.lua");
    struct Case {
        const char* code;
        const char* expected;
    };
    const Case cases[] = {
        {"return thing:who()", "\"native\""}, // native over its own script
        {"return thing:base()", "\"derived script\""}, // derived script over base entries
        {"return thing:only()", "\"base only\""}, // base entries inherited
        {"return getmetatable(vtx.Derived) == getmetatable(thing)", "true"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(callWith(derived, c.code).toDebugString(), c.expected) << c.code;
    // A class script that failed would have shown a box.
    EXPECT_TRUE(boxes.shown().empty());
}

// The engine reads and writes "vtx" and the globals outside any call from a
// script: their metamethods, which may fail, are gone round (a failure
// there ended the process).
TEST_F(LuaBindingTest, TablesWhoseMetamethodsFailAreReadRoundThem)
{
    folder.write("strict.lua",
                 "vtx = vtx or {} vtx.Strict = { who = function() return 'strict script' end }\n"
                 "local function refuse() error('refused') end\n"
                 "setmetatable(vtx, {__index = refuse, __newindex = refuse})");
    Thing thing(lua);
    bindLuaClass("vtx.Strict", kDerivedFunctions, "Strict", &thing, nullptr, "strict.lua");
    EXPECT_EQ(callWith(thing, "return thing:who()").toDebugString(), "\"native\"");
    // "Other" is not in vtx yet, so a plain read or write of it would run refuse().
    ensureVtxClassTable(L, "Other");
    // The check uses rawget for the same reason: a plain index would raise the error if the entry
    // were absent.
    EXPECT_EQ(lua->runString("return rawget(vtx, 'Other') ~= nil").toDebugString(), "true");
    lua->runString("setmetatable(_G, {__index = function() error('refused') end,"
                   " __newindex = function() error('refused') end})");
    EXPECT_EQ(lua->runMethodCode(lua->newTable(), "return 7").toNumber(), 7);
    EXPECT_TRUE(boxes.shown().empty());
}

// The first object whose class script fails gets no metatable and a box is shown. The second
// object finds the class already begun, so the script does not warn again and the object receives
// the unfinished class.
TEST_F(LuaBindingTest, AFailingClassScriptWarnsOnceAndLeavesAPartialClass)
{
    folder.write("base.lua", "vtx = { Base = { inherited = function() return 'inherited' end } }");
    folder.write("broken.lua", "error('class script broke')");
    Thing base(lua), first(lua), second(lua);
    bindLuaClass("vtx.Base", kBaseFunctions, "Base", &base, nullptr, "base.lua");
    bindLuaClass("vtx.Broken", kDerivedFunctions, "Broken", &first, "vtx.Base", "broken.lua");
    bindLuaClass("vtx.Broken", kDerivedFunctions, "Broken", &second, "vtx.Base", "broken.lua");

    ASSERT_EQ(boxes.shown().size(), 1u);
    EXPECT_EQ(boxes.shown()[0].title, "setupMetatableForClass");
    EXPECT_NE(boxes.shown()[0].text.find("class script broke"), std::string::npos);
    // The failure came before this object was given its metatable.
    EXPECT_TRUE(first.luaTable().getMetatable().isNil());
    // The later object gets what was made: the base's entries only.
    EXPECT_EQ(callWith(second, "return getmetatable(thing).inherited()").toStdString(), "inherited");
    EXPECT_EQ(callWith(second, "return getmetatable(thing).who").toDebugString(), "<C function>");
}

// A member bound with an object calls that one, and its script arguments start at the first. A
// member bound without an object takes it from the first argument, so api.take(thing, {}) passes
// {} as the value. An absent argument arrives as nil, a void result gives no values at all, and
// the number 12 is converted to the string "12".
TEST_F(LuaBindingTest, BoundMembersAndFunctionsConvertArgumentsAndResults)
{
    Thing thing(lua);
    LuaVar api = lua->newTable();
    api.field("touch").bindMember(&Thing::touch, &thing);
    api.field("take").bindMember(&Thing::take); // takes its object from self
    api.field("describe").bindMember(&Thing::describe, &thing);
    api.field("touched").bindMember(&Thing::isTouched, &thing);
    api.field("greeting").bindFunction(&greeting);
    lua->getGlobals().field("api").set(api);

    EXPECT_EQ(callWith(thing, "return select('#', api.touch())").toNumber(), 0);
    EXPECT_EQ(thing.touched, 1);
    EXPECT_TRUE(lua->runString("return api.touched()").toBool());
    callWith(thing, "api.take(thing)");
    EXPECT_EQ(thing.taken, "nil");
    callWith(thing, "api.take(thing, {})");
    EXPECT_EQ(thing.taken, "table");
    EXPECT_EQ(lua->runString("return api.describe(12)").toStdString(), "12thing");
    EXPECT_EQ(lua->runString("return api.greeting()").toStdString(), "hello");
    // A self that is no engine object raises a Lua error, which pcall can catch, with a text that
    // says so.
    EXPECT_NE(lua->runString("return select(2, pcall(api.take, {}))").toStdString().find("not a C++ object"),
              std::string::npos);
}

// The tables outlive the object and still hold its old address, so that address alone cannot be
// relied on. After the object is destroyed, both its own table and a plain table with a copy of
// the pointer give null.
TEST_F(LuaBindingTest, OnlyLiveObjectsAreTakenFromScripts)
{
    std::unique_ptr<Thing> thing = std::make_unique<Thing>(lua);
    callWith(*thing, "kept = thing copied = { __cpp = thing.__cpp }");
    EXPECT_EQ(lua->getGlobal("kept").get().toObject(), thing.get());

    // The global "null" is a light userdata and not nil, so the field is present here but leads to
    // no object.
    EXPECT_EQ(lua->runString("return { __cpp = null }").toObject(), nullptr);
    thing.reset();
    EXPECT_EQ(lua->getGlobal("kept").get().toObject(), nullptr);
    EXPECT_EQ(lua->getGlobal("copied").get().toObject(), nullptr);
}

// A native member called from a coroutine may keep what it was given, here
// a function it calls later; Lua frees the coroutine's stack when it
// collects the coroutine.
TEST_F(LuaBindingTest, ArgumentsKeptFromACoroutineOutliveIt)
{
    Thing thing(lua);
    LuaVar api = lua->newTable();
    api.field("keep").bindMember(&Thing::keep, &thing);
    lua->getGlobals().field("api").set(api);
    lua->runString("local co = coroutine.create(function() api.keep(function() return 5 end) end)\n"
                   "coroutine.resume(co)");
    // The coroutine is no longer reachable once the chunk has ended, so this collects it together
    // with its stack. The kept function must be held by a reference that does not depend on that
    // stack.
    lua->collectGarbage();
    EXPECT_EQ(thing.kept.callFirst().toNumber(), 5);
}

} // namespace
