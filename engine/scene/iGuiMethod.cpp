/*
 * Delivers an event to a Lua function if the handler holds one, otherwise to the stored C++
 * callback. The target is held weakly and looked up again for each call, so this object does not
 * keep it alive. A separate flag tells a target that has gone from one that was never set.
 */
#include "engine/scene/iGuiMethod.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/lua/LuaStackGuard.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/GameNode.h"

namespace Vantor {
namespace {

// An engine object as a Lua value: its table, else light user data, nil for
// none.
LuaVar toLuaValue(const std::shared_ptr<LuaState>& state, ToStringable* object)
{
    lua_State* L = state->interpreter();
    LuaStackGuard guard(L);
    if (auto* bound = dynamic_cast<LuaObject*>(object))
        lua_push::pushObject(L, bound);
    else if (object)
        lua_pushlightuserdata(L, object);
    else
        lua_pushnil(L);
    // The result is built from the stack top before the guard leaves scope.
    return LuaVar(state, -1);
}

} // namespace

iGuiMethod::iGuiMethod(ToStringable* target, Callback callback_) : callback(callback_) { setTarget(target); }

void iGuiMethod::setTarget(ToStringable* target)
{
    m_node = WeakPtr<GameNode>();
    m_object.reset();
    m_objectView = nullptr;
    m_hasTarget = target != nullptr;
    if (auto* node = dynamic_cast<GameNode*>(target)) {
        m_node = WeakPtr<GameNode>(node);
    } else if (auto* object = dynamic_cast<BaseObject*>(target)) {
        // The object must already be owned by a shared_ptr; otherwise this weak pointer is empty
        // and the target counts as lost at once.
        m_object = object->weak_from_this();
        m_objectView = target;
    } else if (target) {
        // Nothing would tell when such an object goes: it is refused.
        log("iGuiMethod: target %s is neither a node nor a shared object", target->toShortString().c_str());
        m_hasTarget = false;
    }
}

ToStringable* iGuiMethod::target() const
{
    if (SmartPtr<GameNode> node = m_node.lock())
        return node.get();
    // The plain pointer is valid only while the weak one has not expired, so it is never returned
    // untested.
    if (!m_object.expired())
        return m_objectView;
    return nullptr;
}

bool iGuiMethod::targetLost() const { return m_hasTarget && !target(); }

void iGuiMethod::call(ToStringable* argument)
{
    // With no target set, the callback still runs and receives null.
    if (targetLost()) {
        log("iGuiMethod: the target of %s has gone; its callback is not called",
            argument ? argument->toShortString().c_str() : "a command");
        return;
    }
    // Held for the call: the callback may drop the last other reference.
    SmartPtr<GameNode> node = m_node.lock();
    std::shared_ptr<BaseObject> object = m_object.lock();
    callback(target(), argument);
}

void iGuiMethod::fire(ToStringable* argument)
{
    if (callback)
        call(argument);
}

void iGuiMethod::invoke(const LuaTableRef& handler, ToStringable* argument)
{
    if (handler.isFunction())
        callLua(handler, argument);
    else
        fire(argument);
}

void iGuiMethod::callLua(const LuaTableRef& handler, ToStringable* argument)
{
    LuaVar function = handler.get();
    if (!function.isFunction())
        return;
    const std::shared_ptr<LuaState>& state = function.state();
    // Lua gets the argument first and the target second, the reverse of the C++ callback. A lost
    // target does not stop this call; it arrives as nil.
    function.call(toLuaValue(state, argument), toLuaValue(state, target()));
}

} // namespace Vantor
