/*
 * Checks calls from C++ to global Lua functions: how arguments are converted, what comes back, and
 * what happens when the function fails or does not exist. A counted object that records its own
 * end in a flag shows that an argument stays alive for the whole call, even if the script makes
 * the caller let go of it. Failures are seen through the captured log and a nil or false result.
 */
#include "engine/frame/lua/LuaGlobalCall.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/lua/LuaBinding.h"
#include "engine/frame/lua/LuaState.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace Vantor;

namespace {

// A counted engine object with a table that tells whether it still lives.
class Piece : public iRefCountImpl, public LuaObject {
public:
    // Sets the flag through the reference it keeps, so the flag can be read after the object is
    // gone.
    Piece(const std::shared_ptr<LuaState>& lua, bool& alive) : m_table(lua), m_alive(alive)
    {
        m_alive = true;
        lua_State* L = lua->interpreter();
        lua_createtable(L, 0, 1);
        // With two base classes the LuaObject part need not start at the object's own address, so
        // the cast decides which address is stored.
        lua_pushlightuserdata(L, static_cast<LuaObject*>(this));
        lua_setfield(L, -2, "__cpp");
        m_table.refTop();
    }
    ~Piece() override { m_alive = false; }
    const LuaVar& luaTable() const override { return m_table; }

private:
    LuaVar m_table;
    bool& m_alive;
};

// owner is declared last and so destroyed first: the destructor of Piece still writes to alive,
// which must exist at that point.
struct LuaGlobalCallTest : ::testing::Test {
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();
    bool alive = false;
    SmartPtr<Piece> owner{new Piece(lua, alive)};

    // The script's way to drop the caller's reference in the middle of a call.
    void dropOwner() { owner = nullptr; }
    bool isAlive() const { return alive; }
};

// An object arrives as its own table, recognised by its __cpp field, and a null object pointer
// arrives as nil. The nil still takes its place, so 3 and "Ann" stay the third and fourth
// arguments.
TEST_F(LuaGlobalCallTest, ArgumentsArriveInOrderAsLuaValues)
{
    lua->runString(
        "function describe(a, b, n, text)"
        " return type(a) .. ',' .. type(b) .. ',' .. n .. ',' .. text .. ',' .. tostring(a.__cpp ~= nil) end");
    const Piece* none = nullptr;
    LuaVar result = callLuaGlobal(lua->getGlobal("describe"), owner.get(), none, 3, UTF8String("Ann"));
    EXPECT_EQ(result.toStdString(), "table,nil,3,Ann,true");
}

// The script drops the only outside reference and then asks whether the object lives. True means
// that the call holds a reference of its own; the flag is false right after it, so that reference
// ends with the call.
TEST_F(LuaGlobalCallTest, AnObjectTheScriptReleasesLivesUntilTheCallReturns)
{
    lua->getGlobals().field("dropOwner").bindMember(&LuaGlobalCallTest::dropOwner, this);
    lua->getGlobals().field("isAlive").bindMember(&LuaGlobalCallTest::isAlive, this);
    lua->runString("function release(piece) dropOwner() return isAlive() end");
    // Passed both ways a caller holds it: as a plain pointer and as its own smart pointer.
    EXPECT_TRUE(callLuaGlobal(lua->getGlobal("release"), owner.get()).toBool());
    EXPECT_FALSE(alive);
    // The first call left owner empty, so the second needs a new object. This time owner itself is
    // passed, the very variable that dropOwner() clears during the call.
    owner = new Piece(lua, alive);
    EXPECT_TRUE(callLuaGlobal(lua->getGlobal("release"), owner).toBool());
    EXPECT_FALSE(alive);
}

// Indexing the absent field "missing" raises an error inside the script, which ends in the log and
// not in the caller.
TEST_F(LuaGlobalCallTest, AFailingOrMissingFunctionIsLoggedAndGivesNil)
{
    testing_support::LogCapture log;
    lua->runString("function broken(piece) return piece.missing.field end");
    EXPECT_TRUE(callLuaGlobal(lua->getGlobal("broken"), owner.get()).isNil());
    EXPECT_TRUE(log.contains("attempt to index"));
    EXPECT_TRUE(callLuaGlobal(lua->getGlobal("noSuchFunction"), 1, 2).isNil());
    lua->runString("function pair() return 1, 2 end");
    LuaVar both = callLuaGlobal(lua->getGlobal("pair"));
    // Several results come back as one value that holds each under its position, so the second is
    // field 2.
    EXPECT_EQ(both.field(2).toNumber(), 2);
}

// Three calls through both functions, with different arguments, leave one line in the log for the
// name. callLuaGlobalIfPresent returns false for a skipped call and true once the function exists
// and has run.
TEST_F(LuaGlobalCallTest, AMissingFunctionIsReportedOncePerNameAndTellsTheCallerItWasSkipped)
{
    testing_support::LogCapture log;
    EXPECT_FALSE(callLuaGlobalIfPresent(lua->getGlobal("neverDefinedOnce"), owner.get()));
    EXPECT_FALSE(callLuaGlobalIfPresent(lua->getGlobal("neverDefinedOnce"), 2));
    EXPECT_TRUE(callLuaGlobal(lua->getGlobal("neverDefinedOnce")).isNil());
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                            [](const std::string& line) { return line.find("neverDefinedOnce") != std::string::npos; }),
              1);

    lua->runString("answered = 0 function answer(n) answered = n end");
    EXPECT_TRUE(callLuaGlobalIfPresent(lua->getGlobal("answer"), 7));
    EXPECT_EQ(lua->getGlobal("answered").toNumber(), 7);
}

} // namespace
