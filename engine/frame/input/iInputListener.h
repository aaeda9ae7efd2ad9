#pragma once
#include <memory>

namespace Vantor {

class KeyboardMessageData;
class LuaVar;
class MouseMessageData;
class ScrollMessageData;

// An object that takes mouse and keyboard input from the input handler.
// Every handler answers true when it consumed the event, which then goes to
// no one else; the base consumes nothing. Every listener carries a life
// token so that no input is ever delivered to a listener that has gone.
class iInputListener {
public:
    iInputListener() = default;
    // A copy is a different listener with a life of its own.
    iInputListener(const iInputListener& other)
        : selfInputActive(other.selfInputActive), childrenInputActive(other.childrenInputActive), modal(other.modal)
    {
    }
    iInputListener& operator=(const iInputListener& other);
    virtual ~iInputListener() = default;

    virtual void initInputFlags();
    // "inputactive|inputActive", "selfinputactive|selfInputActive",
    // "childreninputactive|childrenInputActive" and "modal", each read only
    // when it holds a boolean.
    virtual void readLua(const LuaVar& table);
    // Only what differs from the defaults.
    virtual void writeLua(LuaVar& table) const;

    virtual bool onKeyDown(const KeyboardMessageData&) { return false; }
    virtual bool onKeyUp(const KeyboardMessageData&) { return false; }
    virtual bool onChar(const KeyboardMessageData&) { return false; }
    virtual bool onMouseMove(const MouseMessageData&) { return false; }
    virtual bool onLeftDown(const MouseMessageData&) { return false; }
    virtual bool onLeftUp(const MouseMessageData&) { return false; }
    virtual bool onMiddleDown(const MouseMessageData&) { return false; }
    virtual bool onMiddleUp(const MouseMessageData&) { return false; }
    virtual bool onRightDown(const MouseMessageData&) { return false; }
    virtual bool onRightUp(const MouseMessageData&) { return false; }
    virtual bool onMouseWheel(const ScrollMessageData&) { return false; }
    virtual bool onMouseLeave() { return false; }
    // Drops pressed and hover states (widgets); called when the listener
    // stops receiving input.
    virtual void resetInputState() {}

    // A listener that stops receiving input drops its pressed states.
    void setSelfInputActive(bool active);

    // Expires when this listener is destroyed.
    std::weak_ptr<const void> inputLifeToken() const { return m_life; }

    // The object itself receives events.
    bool selfInputActive = true;
    // The object's descendants may receive events.
    bool childrenInputActive = true;
    // Nothing drawn beneath this object receives events.
    bool modal = false;

private:
    std::shared_ptr<const char> m_life = std::make_shared<const char>(0);
};

} // namespace Vantor
