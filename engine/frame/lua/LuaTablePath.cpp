/*
 * Bounds recursive walks through script tables by keeping, per thread, the addresses of the tables
 * being walked. The constructor checks the step count, then repetition, then depth, and pushes the
 * address; the destructor pops the last one, so steps must end in reverse order of their start, as
 * nested local objects do.
 */
#include "engine/frame/lua/LuaTablePath.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaVar.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace Vantor {
namespace {

// The tables the walks of this thread are inside, outermost first.
std::vector<const void*>& openTables()
{
    static thread_local std::vector<const void*> path;
    return path;
}

const void* tableAddress(const LuaVar& table)
{
    lua_State* L = table.interpreter();
    if (!L)
        return nullptr;
    LuaStackGuard guard(L);
    table.push();
    return lua_istable(L, -1) ? lua_topointer(L, -1) : nullptr;
}

} // namespace

LuaTablePath::LuaTablePath(const LuaVar& table)
{
    const void* address = tableAddress(table);
    if (!address) {
        // Nothing was pushed, so m_onPath stays false and the destructor pops nothing.
        m_entered = true;
        return;
    }
    std::vector<const void*>& path = openTables();
    // Tables entered since the outermost step, and whether the walk was told
    // it has had its share.
    static thread_local std::size_t steps = 0;
    static thread_local bool toldSteps = false;
    if (path.empty()) {
        steps = 0;
        toldSteps = false;
    }
    if (steps >= kMaxSteps) {
        if (!std::exchange(toldSteps, true))
            log("Lua: a walk through tables that name one another met more than %zu; the rest are not read\n",
                kMaxSteps);
        return;
    }
    // Only tables still open are compared: one reached twice side by side is entered twice and
    // counts as two steps.
    if (std::find(path.begin(), path.end(), address) != path.end()) {
        log("Lua: a table names itself through its own fields; it is not read again inside itself\n");
        return;
    }
    if (path.size() >= kMaxDepth) {
        log("Lua: tables nest deeper than %zu; the deeper ones are not read\n", kMaxDepth);
        return;
    }
    path.push_back(address);
    ++steps;
    m_entered = m_onPath = true;
}

LuaTablePath::~LuaTablePath()
{
    if (m_onPath)
        openTables().pop_back();
}

} // namespace Vantor
