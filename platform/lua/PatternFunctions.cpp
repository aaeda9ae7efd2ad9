#include "platform/lua/PatternFunctions.h"

#include "platform/lua/PatternMatcher.h"

#include <cctype>
#include <cstring>

namespace platform {
namespace {

// A place given from 1, or from the end when negative, as an offset from 0
// into a string of `size` bytes: 0 before the start, size at most.
std::size_t startOffset(lua_Integer place, std::size_t size)
{
    if (place < 0)
        place += static_cast<lua_Integer>(size) + 1;
    if (place <= 1)
        return 0;
    return static_cast<std::size_t>(place - 1) > size ? size : static_cast<std::size_t>(place - 1);
}

// string.find and string.match: the first match from init on; find answers
// its places and captures, match its captures (or the whole match).
int findOrMatch(lua_State* L, bool find)
{
    std::size_t size = 0;
    std::size_t patternSize = 0;
    const char* subject = luaL_checklstring(L, 1, &size);
    const char* pattern = luaL_checklstring(L, 2, &patternSize);
    const char* start = subject + startOffset(luaL_optinteger(L, 3, 1), size);
    PatternMatcher matcher(L, subject, size, pattern);
    // A pattern without special bytes (up to its first zero byte) is looked
    // for as it stands, whole.
    if (find && (lua_toboolean(L, 4) || !std::strpbrk(pattern, "^$*+?.([%-"))) {
        const char* found = matcher.findPlain(start, pattern, patternSize);
        matcher.chargeSteps();
        if (!found) {
            lua_pushnil(L);
            return 1;
        }
        lua_pushinteger(L, found - subject + 1);
        lua_pushinteger(L, found - subject + static_cast<lua_Integer>(patternSize));
        return 2;
    }
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    const char* subjectEnd = subject + size;
    do {
        if (const char* end = matcher.matchAt(start, pattern)) {
            int results = 0;
            if (find) {
                lua_pushinteger(L, start - subject + 1);
                lua_pushinteger(L, end - subject);
                results = 2 + matcher.pushCaptures(nullptr, nullptr);
            } else {
                results = matcher.pushCaptures(start, end);
            }
            matcher.chargeSteps();
            return results;
        }
    } while (start++ < subjectEnd && !anchored);
    matcher.chargeSteps();
    lua_pushnil(L);
    return 1;
}

int find(lua_State* L) { return findOrMatch(L, true); }

int match(lua_State* L) { return findOrMatch(L, false); }

// The iterator of gmatch; its up-values are the subject, the pattern and
// the offset to go on from. An empty match moves on by one byte; '^' is an
// ordinary byte here, as in Lua 5.1.
int nextMatch(lua_State* L)
{
    std::size_t size = 0;
    const char* subject = lua_tolstring(L, lua_upvalueindex(1), &size);
    const char* pattern = lua_tostring(L, lua_upvalueindex(2));
    PatternMatcher matcher(L, subject, size, pattern);
    for (const char* start = subject + lua_tointeger(L, lua_upvalueindex(3)); start <= subject + size; ++start) {
        if (const char* end = matcher.matchAt(start, pattern)) {
            lua_pushinteger(L, end - subject + (end == start ? 1 : 0));
            lua_replace(L, lua_upvalueindex(3));
            const int results = matcher.pushCaptures(start, end);
            matcher.chargeSteps();
            return results;
        }
    }
    matcher.chargeSteps();
    return 0;
}

int gmatch(lua_State* L)
{
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    lua_settop(L, 2);
    lua_pushinteger(L, 0);
    lua_pushcclosure(L, nextMatch, 3);
    return 1;
}

// Adds the replacement text "%0"-"%9" and "%%" stand for; any other byte
// after '%' stands for itself (a '%' at the end for the zero byte that ends
// the string, as in Lua 5.1).
void addReplacementText(lua_State* L, PatternMatcher& matcher, luaL_Buffer& buffer, const char* start,
                        const char* end)
{
    std::size_t size = 0;
    const char* text = lua_tolstring(L, 3, &size);
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] != '%') {
            luaL_addchar(&buffer, text[i]);
            continue;
        }
        const char next = text[++i];
        if (!std::isdigit(static_cast<unsigned char>(next))) {
            luaL_addchar(&buffer, next);
        } else if (next == '0') {
            luaL_addlstring(&buffer, start, end - start);
        } else {
            matcher.pushCapture(next - '1', start, end);
            luaL_addvalue(&buffer);
        }
    }
}

// Adds what replaces the match [start, end): the text, or the value the
// table or function gives for it; false or nil keep the match as it was.
void addReplacement(lua_State* L, PatternMatcher& matcher, luaL_Buffer& buffer, const char* start,
                    const char* end)
{
    switch (lua_type(L, 3)) {
    case LUA_TFUNCTION: {
        lua_pushvalue(L, 3);
        const int captures = matcher.pushCaptures(start, end);
        lua_call(L, captures, 1);
        break;
    }
    case LUA_TTABLE:
        matcher.pushCapture(0, start, end);
        lua_gettable(L, 3);
        break;
    default:
        addReplacementText(L, matcher, buffer, start, end);
        return;
    }
    if (!lua_toboolean(L, -1)) {
        lua_pop(L, 1);
        lua_pushlstring(L, start, end - start);
    } else if (!lua_isstring(L, -1)) {
        luaL_error(L, "invalid replacement value (a %s)", luaL_typename(L, -1));
    }
    luaL_addvalue(&buffer);
}

int gsub(lua_State* L)
{
    std::size_t size = 0;
    const char* subject = luaL_checklstring(L, 1, &size);
    const char* pattern = luaL_checkstring(L, 2);
    const int replacementType = lua_type(L, 3);
    const int most = luaL_optint(L, 4, static_cast<int>(size + 1));
    luaL_argcheck(L,
                  replacementType == LUA_TNUMBER || replacementType == LUA_TSTRING
                      || replacementType == LUA_TFUNCTION || replacementType == LUA_TTABLE,
                  3, "string/function/table expected");
    const bool anchored = *pattern == '^';
    if (anchored)
        ++pattern;
    PatternMatcher matcher(L, subject, size, pattern);
    luaL_Buffer buffer;
    luaL_buffinit(L, &buffer);
    const char* at = subject;
    const char* subjectEnd = subject + size;
    int replaced = 0;
    while (replaced < most) {
        const char* end = matcher.matchAt(at, pattern);
        if (end) {
            ++replaced;
            addReplacement(L, matcher, buffer, at, end);
        }
        if (end && end > at)
            at = end;
        else if (at < subjectEnd)
            luaL_addchar(&buffer, *at++);
        else
            break;
        if (anchored)
            break;
    }
    luaL_addlstring(&buffer, at, subjectEnd - at);
    luaL_pushresult(&buffer);
    lua_pushinteger(L, replaced);
    matcher.chargeSteps();
    return 2;
}

} // namespace

void openPatternFunctions(lua_State* L)
{
    const luaL_Reg functions[] = {{"find", find}, {"match", match}, {"gsub", gsub}};
    lua_getglobal(L, "string");
    for (const luaL_Reg& function : functions) {
        lua_pushcfunction(L, function.func);
        lua_setfield(L, -2, function.name);
    }
    lua_getfield(L, -1, "gfind");
    const bool hasOldName = !lua_isnil(L, -1);
    lua_pop(L, 1);
    lua_pushcfunction(L, gmatch);
    if (hasOldName) {
        lua_pushvalue(L, -1);
        lua_setfield(L, -3, "gfind");
    }
    lua_setfield(L, -2, "gmatch");
    lua_pop(L, 1);
}

} // namespace platform
