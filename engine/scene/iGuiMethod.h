#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/ToStringable.h"

#include <memory>

namespace Vantor {

class GameNode;
class LuaTableRef;

// How a widget (or any other engine object) reports an event: to a target
// held weakly, through a plain callback, or to a Lua handler found in the
// widget's own table at the moment of the event. A handler in Lua is
// called as handler(argument, target); the callback as callback(target,
// argument). Objects with a Lua table reach Lua as that table, other
// objects as light user data, none as nil. Main thread only.
class iGuiMethod {
public:
    // Engine objects are handed over untyped; a callback casts them itself.
    using Callback = void (*)(ToStringable* target, ToStringable* argument);

    explicit iGuiMethod(ToStringable* target = nullptr, Callback callback = nullptr);
    virtual ~iGuiMethod() = default;

    // The callback with the current target; a target that was set and has
    // gone is logged and nothing is called, so no handler acts for a
    // dialog or scene that no longer exists.
    virtual void call(ToStringable* argument);
    // The Lua handler when the field holds one, else fire.
    virtual void invoke(const LuaTableRef& handler, ToStringable* argument);
    // call when a callback is bound.
    virtual void fire(ToStringable* argument);
    // handler(argument, target) when the field holds a function.
    virtual void callLua(const LuaTableRef& handler, ToStringable* argument);

    // A node is held through its weak count; another engine object through
    // its own weak self-reference (it must be held by a shared pointer);
    // null clears the target.
    void setTarget(ToStringable* target);
    // The target while it lives, else null.
    ToStringable* target() const;
    // Whether a target was set and has since gone.
    bool targetLost() const;

    Callback callback = nullptr;

private:
    WeakPtr<GameNode> m_node;
    std::weak_ptr<BaseObject> m_object;
    ToStringable* m_objectView = nullptr;
    bool m_hasTarget = false;
};

} // namespace Vantor
