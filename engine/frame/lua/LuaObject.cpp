/*
 * Keeps the addresses of constructed objects in one set, entered by the constructors and left
 * through retireHandle, so an address that comes back from a script is looked up before it is used
 * as a pointer.
 */
#include "engine/frame/lua/LuaObject.h"

#include <unordered_set>

namespace Vantor {
namespace {

// Main thread only, like everything that touches Lua.
std::unordered_set<const void*>& liveObjects()
{
    static std::unordered_set<const void*> objects;
    return objects;
}

} // namespace

LuaObject::LuaObject() { liveObjects().insert(this); }

LuaObject::LuaObject(const LuaObject&) { liveObjects().insert(this); }

LuaObject::~LuaObject() { retireHandle(); }

void LuaObject::retireHandle() { liveObjects().erase(this); }

LuaObject* LuaObject::fromHandle(const void* handle)
{
    if (!handle || !liveObjects().count(handle))
        return nullptr;
    return const_cast<LuaObject*>(static_cast<const LuaObject*>(handle));
}

} // namespace Vantor
