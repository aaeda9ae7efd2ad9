/*
 * Checks the Lua value wrapper against a real interpreter: stack balance, calls, field access,
 * conversions, iteration, debug text and equality. Each test gets its own Lua state from the
 * fixture and builds its inputs by evaluating Lua source, so values, table references and the raw
 * lua_State* all belong to one interpreter. That lets a test compare the stack height before and
 * after an operation. Where a script error is provoked on purpose, a log capture is put in scope
 * before the failing step.
 */
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "testing/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <functional>

using namespace Vantor;

namespace {

struct LuaVarTest : ::testing::Test {
    // Must stay above L: members are initialised in declaration order, and L is fetched from the
    // state this pointer owns.
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();
    lua_State* L = lua->interpreter();

    // The text has to be a Lua expression, since "return " is put in front of it: "5" runs as
    // "return 5". Tests that need statements call runString themselves.
    LuaVar eval(const std::string& expression) { return lua->runString("return " + expression); }
};

TEST_F(LuaVarTest, EveryOperationLeavesTheStackAsItFoundIt)
{
    // The operations below run in order on this one table and some of them change it: "c" and
    // "deep" are absent here and are created on the way, so a later entry sees what an earlier one
    // added.
    LuaVar table = eval("{ a = 1, b = 'x', sub = {}, f = function(...) return ... end }");
    LuaVar number = eval("5");
    const char* words[] = {"x", "y", nullptr};
    const std::vector<std::pair<const char*, std::function<void()>>> operations = {
        {"type", [&] { table.type(); }},
        {"isCFunction", [&] { table.isCFunction(); }},
        {"toNumber", [&] { number.toNumber(); }},
        {"toStdString", [&] { number.toStdString(); }},
        {"toText", [&] { number.toText(); }},
        {"toEnum", [&] { table.field("b").get().toEnum(words); }},
        {"toDebugString", [&] { table.toDebugString(); }},
        {"toObject", [&] { table.toObject(); }},
        {"equals", [&] { number.equals(5); }},
        {"getMetatable", [&] { table.getMetatable(); }},
        {"getAltField", [&] { table.getAltField("z|b"); }},
        {"readField",
         [&] {
             int i = 0;
             table.readField("a", i);
         }},
        {"field set", [&] { table.field("c").set(3); }},
        {"getField chain", [&] { table.field("deep").getField("er").setBool(true); }},
        {"call", [&] { table.field("f").call(1, 2.5f, "three", true, table); }},
        {"callMethod", [&] { table.field("f").callMethod(); }},
        {"failing call", [&] { eval("error").call("boom"); }},
        {"iterate",
         [&] {
             for (const auto& pair : table)
                 pair.value().type();
         }},
        {"equality", [&] { luaValuesEqual(table, number); }},
        {"copy and assign",
         [&] {
             LuaVar copy(table);
             copy = number;
             copy.setNil();
         }},
    };
    // The "failing call" entry raises an error on purpose, so the capture has to be alive while
    // the operations run.
    testing_support::LogCapture quiet;
    for (const auto& [name, operation] : operations) {
        // Measured afresh for each operation, so a leftover value is blamed on the operation that
        // pushed it and does not fail the ones after it.
        int height = lua_gettop(L);
        operation();
        EXPECT_EQ(lua_gettop(L), height) << name;
    }
}

TEST_F(LuaVarTest, CallResultsAreNilOneValueOrAPackedTable)
{
    EXPECT_TRUE(eval("function() end").call().isNil());
    EXPECT_EQ(eval("function(a) return a * 2 end").call(21).toNumber(), 42);
    // With a = "x" and b = 7 the function returns 7, "x", nil, packed from index 1 in that order.
    // A nil entry in a Lua table is the same as an absent one, so the table alone does not tell
    // that three values came back.
    LuaVar packed = eval("function(a, b) return b, a, nil end").call("x", 7);
    ASSERT_TRUE(packed.isTable());
    EXPECT_EQ(packed.field(1).toNumber(), 7);
    EXPECT_EQ(packed.field(2).toStdString(), "x");
    EXPECT_TRUE(packed.field(3).isNil());
}

TEST_F(LuaVarTest, ACallThatFailsIsLoggedAndGivesNil)
{
    testing_support::LogCapture log;
    // The function compiles; the error comes only when the call indexes the nil local.
    LuaVar result = eval("function() local t = nil; return t.field end").call();
    EXPECT_TRUE(result.isNil());
    EXPECT_TRUE(log.contains("attempt to index"));
    // A traceback can only be gathered before the failing frames are unwound, so this checks more
    // than the message.
    EXPECT_TRUE(log.contains("stack traceback"));
    // Calling something that is not a function fails the same way.
    EXPECT_TRUE(eval("42").call().isNil());
    // Two failed calls must leave the state fit for further calls.
    EXPECT_EQ(eval("function() return 'still fine' end").call().toStdString(), "still fine");
}

TEST_F(LuaVarTest, CopiesShareTablesAndFieldsCreateTablesWhereAsked)
{
    LuaVar first = lua->newTable();
    LuaVar copy(first);
    // Both handles name the same Lua table, so a write through the copy shows up in the first.
    copy.getField("added").set(1);
    EXPECT_EQ(first.field("added").toNumber(), 1);

    LuaVar source = eval("nil");
    LuaVar fromNil(source);
    // Nil has no identity to share: the write puts a new table into this handle alone, and the
    // source stays nil.
    fromNil.getField("x").set(2);
    EXPECT_TRUE(fromNil.isTable());
    EXPECT_TRUE(source.isNil());

    // The reference stands for a place, not for the value found there, so set() writes into
    // vtx.settings itself and script code can read it back.
    LuaTableRef settings = lua->getGlobal("vtx").getField("settings");
    settings.set("on");
    EXPECT_EQ(eval("vtx.settings").toStdString(), "on");

    LuaVar released = eval("{}");
    released.release();
    EXPECT_EQ(released.reference(), LuaVar::NoReference);
    EXPECT_TRUE(released.isNil());
}

TEST_F(LuaVarTest, AlternativeKeysTakeTheFirstThatIsNotNil)
{
    LuaVar table = eval("{ y = 'why', f = false, ['a|b'] = 'whole' }");
    EXPECT_EQ(table.getAltField("x|y").toStdString(), "why");
    // False is a value, not nil, so it is taken. A test for truth would have gone on to "why".
    EXPECT_EQ(table.getAltField("f|y").type(), LUA_TBOOLEAN);
    // The table has neither "a" nor "b", so the text can only come from the key that contains the
    // bar.
    EXPECT_EQ(table.getAltField("a|b").toStdString(), "whole");
    EXPECT_TRUE(table.getAltField("p|q").isNil());

    // Both start with marker values to show that a failed readField leaves its output untouched.
    int number = -1;
    std::string text = "kept";
    // The type has to match: '12' could be converted to a number but is still refused.
    EXPECT_FALSE(eval("{ n = '12' }").readField("n", number));
    EXPECT_EQ(number, -1);
    // The fraction is cut towards zero; rounding down would give -3.
    EXPECT_TRUE(eval("{ n = -2.7 }").readField("n", number));
    EXPECT_EQ(number, -2);
    EXPECT_FALSE(eval("{ s = 3 }").readField("s", text));
    EXPECT_EQ(text, "kept");
    const char* words[] = {"left", "right", nullptr};
    EXPECT_EQ(eval("{ a = 'right' }").readField("a", words), 1);
}

TEST_F(LuaVarTest, IntegerFieldsSaturateOutsideTheIntRange)
{
    struct Case {
        const char* table;
        int expected;
    };
    // Converting a double outside int's range is undefined in C++, so the limits must be applied
    // before the cast. NaN gives 0, and 2147483647 is the largest value that passes unchanged.
    const Case cases[] = {
        {"{ n = 1e20 }", INT_MAX}, {"{ n = math.huge }", INT_MAX},  {"{ n = -1e20 }", INT_MIN},
        {"{ n = 0/0 }", 0},        {"{ n = 2147483647 }", INT_MAX},
    };
    for (const Case& c : cases) {
        // No case expects -1, so a read that reports success without writing would be noticed.
        int number = -1;
        EXPECT_TRUE(eval(c.table).readField("n", number)) << c.table;
        EXPECT_EQ(number, c.expected) << c.table;
    }
}

TEST_F(LuaVarTest, ConversionsGiveNeutralResultsForOtherTypes)
{
    struct Case {
        const char* expression;
        double number;
        const char* text;
        const char* stdString;
        bool isNumber;
    };
    // A string converts as a whole or not at all, so '12abc' gives 0 and not 12, and isNumber
    // tells the real type, so '5' is no number. The two text forms differ: 1 is "1.000000" from
    // toText and "1" from toStdString, and only toText gives text for a boolean.
    const Case cases[] = {
        {"'12abc'", 0, "12abc", "12abc", false},
        {"'2.5'", 2.5, "2.5", "2.5", false},
        {"'5'", 5, "5", "5", false},
        {"1", 1, "1.000000", "1", true},
        {"0.1", 0.1, "0.100000", "0.1", true},
        {"true", 0, "true", "", false},
        {"{}", 0, "", "", false},
        {"nil", 0, "", "", false},
    };
    for (const Case& c : cases) {
        LuaVar value = eval(c.expression);
        EXPECT_DOUBLE_EQ(value.toNumber(), c.number) << c.expression;
        EXPECT_EQ(value.toText().str(), c.text) << c.expression;
        EXPECT_EQ(value.toStdString(), c.stdString) << c.expression;
        EXPECT_EQ(value.isNumber(), c.isNumber) << c.expression;
    }
    // The null pointer ends the list. The result is the word's index, or -1 for an unknown word
    // and for a value that is not a string; the number 1 is not taken as an index.
    const char* words[] = {"first", "second", nullptr};
    EXPECT_EQ(eval("'first'").toEnum(words), 0);
    EXPECT_EQ(eval("'third'").toEnum(words), -1);
    EXPECT_EQ(eval("1").toEnum(words), -1);
    EXPECT_TRUE(eval("3").equals(3));
}

TEST_F(LuaVarTest, IterationAndDebugText)
{
    LuaVar empty = lua->newTable();
    EXPECT_TRUE(empty.begin() == empty.end());
    int count = 0;
    for (const auto& pair : eval("{ 10, 20, 30 }"))
        count += static_cast<int>(pair.value().toNumber());
    EXPECT_EQ(count, 60);

    EXPECT_EQ(eval("{ a = 1 }").toDebugString(), "{\n\t\"a\" = 1\n}");
    EXPECT_EQ(eval("{ a = { b = true } }").toDebugString(), "{\n\t\"a\" = {\n\t\t\"b\" = true\n\t}\n}");
    EXPECT_EQ(eval("print").toDebugString(), "<C function>");
    EXPECT_EQ(eval("null").toDebugString(), "<light user data>");
    EXPECT_EQ(lua->runString("\n\nreturn function() end").toDebugString(),
              "<Lua function> \n\nreturn function() end:3");
}

TEST_F(LuaVarTest, DebugTextEndsOnTablesThatHoldThemselves)
{
    EXPECT_EQ(lua->runString("local t = {} t.me = t return t").toDebugString(), "{\n\t\"me\" = <cycle>\n}");
    // Through another table; a table met twice side by side is no cycle.
    EXPECT_EQ(lua->runString("local t = {} t.a = { up = t } return t").toDebugString(),
              "{\n\t\"a\" = {\n\t\t\"up\" = <cycle>\n\t}\n}");
    // Only a table still being printed further up counts as a cycle, so the shared one is written
    // out twice. Number keys carry no quotes.
    EXPECT_EQ(lua->runString("local s = {} return { s, s }").toDebugString(), "{\n\t1 = {\n\t}\n\t2 = {\n\t}\n}");
    // Nesting deeper than the limit is cut.
    std::string deep = lua->runString("local t = {} for i = 1, 100 do t = { t } end return t").toDebugString();
    // The tables form a single chain, so each level printed opens one brace; the extra one belongs
    // to the "{...}" that marks the cut.
    EXPECT_EQ(std::count(deep.begin(), deep.end(), '{'), LuaVar::kDebugDepth + 1);
    EXPECT_NE(deep.find("{...}"), std::string::npos);
    // Eight tables, each holding the next a hundred times, would dump 10^16
    // entries: the dump ends after its share.
    std::string wide = lua->runString("local t = {} for level = 1, 8 do local u = {} for i = 1, 100 do u[i] = t end "
                                      "t = u end return t")
                           .toDebugString();
    // Each entry prints one equals sign, so counting them counts entries. The limit covers the
    // whole dump, not each table.
    EXPECT_EQ(std::count(wide.begin(), wide.end(), '='), LuaVar::kDebugEntries);
    EXPECT_NE(wide.find("\t...\n"), std::string::npos);
}

// Script code run between two steps of a walk may take the current key out
// of the table and make it grow: Lua refuses that key to "next", which ended
// the process outside a protected call; the walk ends there instead.
TEST_F(LuaVarTest, AWalkWhoseKeyLeftTheTableEnds)
{
    // Kept in the global t as well, so the script run inside the loop reaches the very table being
    // walked.
    LuaVar table = lua->runString("t = { a = 1, b = 2, c = 3 } return t");
    testing_support::LogCapture log;
    const int height = lua_gettop(L);
    int steps = 0;
    for (const auto& pair : table) {
        // Lua allows the current key to be cleared during a walk; it is the hundred new keys that
        // force a rehash, after which the cleared key can no longer be found.
        lua->runString("t." + pair.key().toStdString()
                       + " = nil collectgarbage() for i = 1, 100 do t['x' .. i] = i end");
        ++steps;
    }
    EXPECT_GE(steps, 1);
    EXPECT_TRUE(log.contains("invalid key to 'next'"));
    EXPECT_EQ(lua_gettop(L), height);
}

TEST_F(LuaVarTest, EqualityFollowsLua)
{
    // Both tables share one metatable and so the same __eq function, which Lua 5.1 requires before
    // it calls it.
    lua->runString(
        "local mt = { __eq = function() return true end } a = setmetatable({}, mt) b = setmetatable({}, mt)");
    EXPECT_TRUE(luaValuesEqual(lua->getGlobal("a").get(), lua->getGlobal("b").get()));
    // Without __eq, tables are equal only if they are the same object, while strings compare by
    // content.
    EXPECT_FALSE(luaValuesEqual(eval("{}"), eval("{}")));
    EXPECT_TRUE(luaValuesEqual(eval("'s'"), eval("'s'")));
}

TEST_F(LuaVarTest, MetamethodsThatFailAreLoggedAndReadAsNil)
{
    lua->runString("local mt = { __index = function() error('index broke') end,"
                   " __newindex = function() error('newindex broke') end,"
                   " __eq = function() error('eq broke') end }"
                   " a = setmetatable({}, mt) b = setmetatable({}, mt)");
    LuaVar a = lua->getGlobal("a").get();
    testing_support::LogCapture log;
    int height = lua_gettop(L);
    EXPECT_TRUE(a.field("missing").isNil());
    a.field("missing").set(1);
    // Needs two different tables: Lua finds a table equal to itself without calling __eq.
    EXPECT_FALSE(luaValuesEqual(a, lua->getGlobal("b").get()));
    EXPECT_EQ(a.toObject(), nullptr);
    EXPECT_EQ(lua_gettop(L), height);
    // The texts differ, so the log proves that each metamethod really ran and was not bypassed by
    // raw access.
    for (const char* text : {"index broke", "newindex broke", "eq broke"})
        EXPECT_TRUE(log.contains(text)) << text;
}

} // namespace
