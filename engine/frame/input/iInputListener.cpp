/*
 * Keeps a listener's three input flags and carries them to and from Lua tables. Turning its own
 * input off through setSelfInputActive() also resets input state, whereas assignment and
 * initInputFlags() write the flags directly.
 */
#include "engine/frame/input/iInputListener.h"

#include "engine/frame/lua/LuaVar.h"

namespace Vantor {

iInputListener& iInputListener::operator=(const iInputListener& other)
{
    selfInputActive = other.selfInputActive;
    childrenInputActive = other.childrenInputActive;
    modal = other.modal;
    return *this;
}

void iInputListener::initInputFlags()
{
    selfInputActive = true;
    childrenInputActive = true;
    modal = false;
}

void iInputListener::readLua(const LuaVar& table)
{
    bool value = false;
    // The combined field is read first so that the specific ones override it: inputActive false
    // with selfInputActive true leaves only the children off.
    if (table.readField("inputactive|inputActive", value)) {
        setSelfInputActive(value);
        childrenInputActive = value;
    }
    if (table.readField("selfinputactive|selfInputActive", value))
        setSelfInputActive(value);
    if (table.readField("childreninputactive|childrenInputActive", value))
        childrenInputActive = value;
    if (table.readField("modal", value))
        modal = value;
}

void iInputListener::setSelfInputActive(bool active)
{
    bool stopped = selfInputActive && !active;
    selfInputActive = active;
    if (stopped)
        resetInputState();
}

void iInputListener::writeLua(LuaVar& table) const
{
    // Both flags off become one field, which readLua() spreads over both again.
    if (!selfInputActive && !childrenInputActive) {
        table.getField("inputActive").set(false);
    } else {
        if (!selfInputActive)
            table.getField("selfInputActive").set(false);
        if (!childrenInputActive)
            table.getField("childrenInputActive").set(false);
    }
    if (modal)
        table.getField("modal").set(true);
}

} // namespace Vantor
