/*
 * Runs Lua expressions and compares the text of what they give, so that replaced library functions
 * can be held against Lua's own. newState builds either a plain state or one with the replacements
 * in place, and evaluate turns an expression into one string that holds the type and value of each
 * result, or the error message. The first test sends the list from comparedCases through one state
 * of each kind and wants equal strings. The second uses only the replaced functions, on patterns
 * that nest too deep for a comparison. A state lives for its whole test, so what a case leaves
 * behind is there for the next.
 */
#include "platform/lua/LibraryCharges.h"
#include "platform/lua/PatternFunctions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each value of a call as "type value", and each match of gmatch so.
const char* const kShow = R"(
function show(...)
  local out = {}
  for i = 1, select('#', ...) do
    local v = select(i, ...)
    out[i] = type(v) .. ' ' .. tostring(v)
  end
  return table.concat(out, ', ')
end
function each(s, p)
  local out = {}
  for a, b, c in string.gmatch(s, p) do out[#out + 1] = show(a, b, c) end
  return table.concat(out, '; ')
end
every = ''
for i = 0, 255 do every = every .. string.char(i) end
)";

// A state with the standard libraries; with ours, its pattern functions are
// PatternMatcher's and the functions that charge their work stand in front
// of the library's.
lua_State* newState(bool ours)
{
    lua_State* L = luaL_newstate();
    // The libraries have to be open before the two calls below: these put functions in front of
    // library entries, and opening the libraries afterwards would set the plain ones again.
    luaL_openlibs(L);
    if (ours) {
        platform::openPatternFunctions(L);
        platform::openLibraryCharges(L);
    }
    // Both kinds of state get the same helpers, so results are put into text in the same way. The
    // check is EXPECT_EQ because ASSERT_EQ returns without a value and does not compile in a
    // function that returns one.
    EXPECT_EQ(luaL_dostring(L, kShow), 0);
    // The caller owns the state and ends it with lua_close.
    return L;
}

// show(expression) in the state, or "error: " and its message.
std::string evaluate(lua_State* L, const std::string& expression)
{
    // The expression becomes the argument list of show, so it may be several expressions parted by
    // commas. By Lua's rules only the last call in the list passes on all its results; the ones
    // before it are cut to one. ('hello'):find('(l)(l)') alone gives "number 3, number 4, string
    // l, string l", and with another expression after it would give just "number 3".
    const std::string chunk = "return show(" + expression + ")";
    // The leading '=' makes Lua use the rest as the chunk name unchanged, so a message begins with
    // "case:1:" in both states. A name that differed between the states would make equal errors
    // compare as different.
    int status = luaL_loadbuffer(L, chunk.data(), chunk.size(), "=case");
    if (status == 0)
        status = lua_pcall(L, 0, 1, 0);
    // One value is on top on each path: the string from show, the load error or the run error.
    // lua_tostring gives null for an error value that is neither a string nor a number, and
    // std::string cannot be built from null, so a case must not raise a table, nil or a boolean.
    std::string result = (status == 0 ? "" : "error: ") + std::string(lua_tostring(L, -1));
    lua_pop(L, 1);
    return result;
}

// Each entry must give the same text in both states. A table, function or file handle prints as an
// address, which differs from state to state, so such values are compared inside the expression,
// as in io.write() == io.output(), or reduced to their type, as the clock's reading is.
std::vector<std::string> comparedCases()
{
    // Backslashes are doubled so that Lua, not C++, reads the escape: '\\0b' arrives as \0b and
    // becomes a zero byte and a b. Several cases sit on either side of a bound. For 'hello', an
    // init of 10 is past the end and Lua 5.1 pulls it back to just after the last byte, so finding
    // '' gives 6 and 5; 32 captures are the most its default build takes, and 33 fail.
    std::vector<std::string> cases = {
        // find: plain and pattern, places, init and the plain flag.
        "('hello world'):find('o w')",
        "('hello world'):find('o', 6)",
        "('hello world'):find('l', -3)",
        "('hello world'):find('l', -100)",
        "('hello world'):find('h', 0)",
        "('hello'):find('', 10)",
        "('hello'):find('', 6)",
        "('hello'):find('', -1)",
        "('hello'):find('x', 100)",
        "('a.b'):find('.', 1, true)",
        "('a.b'):find('%.')",
        "('a+b'):find('+', 1, true)",
        "('a\\0b'):find('\\0b')",
        "('a\\0b'):find('\\0b', 1, true)",
        "('a\\0%b'):find('\\0%')",
        "('ab'):find('b\\0%')",
        "(''):find('')",
        "(''):find('^$')",
        "('abc'):find('^b')",
        "('abc'):find('c$')",
        "('a$c'):find('$c')",
        "('a^c'):find('a^')",
        "(12345):find(34)",
        "('hello'):find('(l)(l)')",
        "('hello'):find('()ll()')",
        // match: captures, whole match, anchors, init.
        "('key = value'):match('(%w+)%s*=%s*(%w+)')",
        "('hello'):match('.-l')",
        "('hello'):match('.*l')",
        "('hello'):match('l+')",
        "('hello'):match('x?h')",
        "('hello'):match('^(h)(e)')",
        "('hello'):match('^e')",
        "('hello'):match('l', -2)",
        "('hello'):match('()')",
        "('hello'):match('((l)(l))')",
        "('abcabc'):match('(abc)%1')",
        "('abab'):match('(a)(b)%1%2')",
        "('aa'):match('()%1')",
        "('aaa'):match('a-$')",
        "('aaab'):match('a-b')",
        "('[x]'):match('[]]')",
        "('x]'):match('[^]]+')",
        "('a-z'):match('[a-]+')",
        "('-a'):match('[-a]+')",
        "('%]'):match('[%]]')",
        "('a-b'):match('[a%-z]+')",
        "('m'):match('[z-a]')",
        "('a_1!'):match('[%a_]+')",
        "('A1b'):match('[%u%d]+')",
        "('\\200\\255'):match('[\\128-\\255]+')",
        "('f(a(b)c)d'):match('%b()')",
        "('f(a(b c)d'):match('%b()')",
        "('xax'):match('%bxx')",
        "('THE (quick) fox'):find('%f[%a]%a+', 5)",
        "('THE (quick) fox'):match('%f[%l]%a+')",
        "('abc'):find('%f[%z]')",
        "('a.b'):match('%.')",
        "('aQb'):match('%Q')",
        // Malformed patterns and bad capture indexes.
        "('abc'):find('%')",
        "('abc'):find('[a')",
        "('abc'):find('[')",
        "('abc'):find('[^')",
        "('abc'):find('[%')",
        "('abc'):find('[a%')",
        "('abc'):find('x[')",
        "('abc'):find('(a')",
        "('abc'):find('a)')",
        "('abc'):find('%1')",
        "('abc'):find('(a)%2')",
        "('abc'):find('(a%1)')",
        "('abc'):find('%0')",
        "('abc'):find('%b')",
        "('abc'):find('%ba')",
        "('abc'):find('%f')",
        "('abc'):find('%fa')",
        "('abc'):find(string.rep('()', 33))",
        "('abc'):find(string.rep('()', 32))",
        "('abc'):match('(()')",
        // gsub: text with %0-%9 and %%, table, function, the count.
        "('hello world'):gsub('o', '0')",
        "('hello world'):gsub('(o)', '[%1%0%%]')",
        "('hello'):gsub('l', '%x')",
        "('hello'):gsub('l', '%')",
        "('hello'):gsub('l', '%1')",
        "('hello'):gsub('l', '%2')",
        "('hello'):gsub('(l)', '%2')",
        "('hello'):gsub('()l', '%1')",
        "('hello'):gsub('', '-')",
        "('hello'):gsub('x*', '-')",
        "('hello'):gsub('l*', '-')",
        "('hello'):gsub('^h', 'H')",
        "('hello'):gsub('^', '>')",
        "('hello'):gsub('$', '<')",
        "('hello'):gsub('l', 'L', 1)",
        "('hello'):gsub('l', 'L', 0)",
        "('hello'):gsub('l', 'L', -1)",
        "('hello'):gsub('.', {h = 'H', e = false, l = 7})",
        "('hello'):gsub('(.)(.)', {he = 'x'})",
        "('hello'):gsub('.', {h = {}})",
        "('hello'):gsub('(l)(l)', function(a, b) return b .. a .. '!' end)",
        "('hello'):gsub('l', function() end)",
        "('hello'):gsub('()l', function(p) return p end)",
        "('hello'):gsub('l', function() return true end)",
        "('hello'):gsub('l', 5)",
        "('hello'):gsub('l', true)",
        "('hello'):gsub('l')",
        "('abc'):gsub('%w', '%2')",
        "('abc'):gsub('(', 'x')",
        // gmatch: empty matches, '^' as a byte, captures.
        "each('hello world from lua', '%a+')",
        "each('ab', 'a*')",
        "each('abc', 'x*')",
        "each('key=val, k2=v2', '(%w+)=(%w+)')",
        "each('a^a^a', '^a')",
        "each('hello', '()l()')",
        "each('', '')",
        "each('abc', '(')",
        "string.gfind == string.gmatch or each('aXbX', '(%a)X')",
        // Arguments of the wrong type.
        "string.find(nil, 'a')",
        "string.find('a', {})",
        "string.match('a')",
        "string.gsub({}, 'a', 'b')",
        "string.gmatch('a', nil)",
        "('a'):find('a', 'x')",
        // Long enough to backtrack a little.
        "string.rep('a', 300):find('.-b')",
        "string.rep('ab', 100):match('(.*)b(.-)$')",
        // The functions that charge their work answer and fail as before.
        "string.rep('ab', 3), string.rep('', 5), string.rep('x', -1), string.rep(5, 2)",
        "string.rep()",
        "('hello'):sub(2, -2), ('hello'):upper(), ('HeLLo'):lower(), ('abc'):reverse(), string.char(104, 105)",
        "string.format('%5.2f|%q|%s', 3.14159, 'a\\nb', 12)",
        "string.sub()",
        "table.concat({1, 'a', 2.5}, ', '), table.concat({}), table.concat({1, 2, 3}, '', 2), table.concat({1, 2}, '-', 1, 2)",
        "table.concat({1, 2, 3}, '', 3, 2), table.concat({'a', 'b'}, 1)",
        "table.concat({1, {}, 3})",
        "table.concat({1, 2}, '', 1, 5)",
        "table.concat()",
        "table.concat({}, {})",
        "table.maxn({1, 2, [10] = 3, [2.5] = 4, x = 5, [-3] = 6}), table.maxn({})",
        "table.maxn()",
        "(function() local t = {1, 2, 3} table.insert(t, 1, 0) table.insert(t, 9) return table.concat(t, ' ') end)()",
        "(function() local t = {1, 2, 3} table.insert(t, 7, 'x') return t[7], #t end)()",
        "table.insert({}, 1, 2, 3)",
        "table.insert(nil, 1)",
        "(function() local t = {1, 2, 3} return table.remove(t, 1), table.remove(t), table.concat(t) end)()",
        "table.remove({}), table.remove({1, 2}, 5), table.remove({1, 2}, 0), table.remove({1, 2}, -2^31 + 2)",
        "(function() local t = {3, 1, 2} table.sort(t) local u = {'b', 'c', 'a'} table.sort(u, function(a, b) return a > b end) return table.concat(t) .. table.concat(u) end)()",
        "table.sort({1, 'x'})",
        "table.sort({}, 5)",
        "(function() local n = 0 table.foreachi({1, 2}, function(i, v) n = n + v end) table.foreach({a = 3}, function(k, v) n = n + v end) return n end)()",
        "table.foreachi({'a', 'b'}, rawequal), table.foreach({x = 1}, tonumber)",
        "tonumber('0x1F'), tonumber('z', 36), tonumber(' 12 '), tonumber('1e')",
        "tonumber('12', 99)",
        "collectgarbage('count') > 0, collectgarbage('collect'), collectgarbage('bad')",
        "loadstring('return 1 +')",
        "tostring(1.5), tostring(nil), tostring(setmetatable({}, {__tostring = function() return 'T' end}))",
        "tostring()",
        "math.randomseed(3), os.time({year = 2000, month = 1, day = 1, hour = 12}) ~= nil, type(os.clock())",
        "os.date('!%Y-%m-%d', 0)",
        "io.write() == io.output()",
    };
    // Every class and its complement over every byte.
    for (char letter : std::string("acdlpsuwxzACDLPSUWXZ")) {
        // The letter 'a' makes every:gsub('%a', ''), then the class inside a set, then inside a
        // negated set: 20 letters add 60 cases. The std::string has to come first, since adding a
        // char to a bare literal would move the pointer instead of appending. The global named
        // every comes from kShow, so these cases need a state from newState.
        cases.push_back(std::string("every:gsub('%") + letter + "', '')");
        cases.push_back(std::string("every:gsub('[%") + letter + "]', '')");
        cases.push_back(std::string("every:gsub('[^%") + letter + "]', '')");
    }
    return cases;
}

} // namespace

// string.find, match, gmatch and gsub answer and fail as Lua 5.1's own do.
TEST(PatternFunctions, AnswerAsLuasOwn)
{
    lua_State* reference = newState(false);
    lua_State* ours = newState(true);
    // Both states run the cases in the same order. A mismatch is recorded with its expression and
    // the loop goes on, so one run lists all the differences and still reaches the lua_close
    // calls.
    for (const std::string& expression : comparedCases())
        EXPECT_EQ(evaluate(ours, expression), evaluate(reference, expression)) << expression;
    lua_close(reference);
    lua_close(ours);
}

// A pattern whose items nest deeper than the matcher allows fails with an
// error instead of running off the C stack.
TEST(PatternFunctions, ADeepPatternIsTooComplex)
{
    // There is no reference state here: Lua 5.1's own matcher calls itself in C for each of these
    // items with no bound on the depth, so these patterns could overrun the stack of the test
    // program.
    lua_State* L = newState(true);
    // One case for each of the four functions, gmatch being reached through each, with '?', '*'
    // and '-' as the repeated item. An item is still open while the rest of the pattern is tried:
    // the first 'a*' takes all 50000 bytes, and the other 49999 then match nothing, one inside the
    // other. string.rep builds the long strings in the state, which keeps the chunk itself short.
    const std::string deep[] = {
        "string.find(string.rep('a', 200000), string.rep('a?', 200000))",
        "string.match(string.rep('a', 50000), string.rep('a*', 50000))",
        "string.gsub(string.rep('a', 50000), string.rep('a-', 50000), '')",
        "each(string.rep('a', 50000), string.rep('a?', 50000))",
    };
    // The message is searched for as a part of the result, because evaluate puts "error: " in
    // front and Lua may add the position.
    for (const std::string& expression : deep)
        EXPECT_NE(evaluate(L, expression).find("pattern too complex"), std::string::npos) << expression;
    // A hundred nested items must still work, and in the same state that has just failed four
    // times. The optional items first take all three bytes, which leaves none for the final 'aaa',
    // and have to give them back. Of the 166,751 ways to let at most three of the 100 items take a
    // byte, only the one where none does leads to a match, from 1 to 3.
    EXPECT_EQ(evaluate(L, "('aaa'):find(string.rep('a?', 100) .. 'aaa')"), "number 1, number 3");
    lua_close(L);
}
