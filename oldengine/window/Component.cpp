/*
 * Implements a node in a tree of components that reach their window and graphics through their
 * parents. Repaints, first focus and cursor changes from other threads are posted to that window
 * with the component's id, and windowProc carries them out. Input arrives in windowProc too, is
 * turned into Event objects and handed to the mouse and key handlers, with key presses climbing
 * the parents until one accepts them. Painting runs from a component down through its visible
 * children. The focused component and the table of live components are shared by the whole
 * process.
 */
#include "oldengine/window/Component.h"

#include "oldengine/lang/ObjectLock.h"

#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/HeldButtonRelease.h"
#include "oldengine/window/KeyCodes.h"
#include "oldengine/window/KeyEvents.h"
#include "oldengine/window/TreeLinks.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/system/Clock.h"
#include "platform/system/DebugLog.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

#include <atomic>
#include <mutex>
#include <unordered_map>

namespace window {

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// Holds no reference; detach clears it when the focused component goes.
std::atomic<Component*> focus{nullptr};

// Components by the id their posted messages carry, so that a message
// arriving after its component went finds nothing.
std::mutex liveMutex;
// The returned table may be used only while liveMutex is held.
std::unordered_map<intptr_t, Component*>& live()
{
    // Never freed, so a component destroyed at exit can still take itself out.
    static auto* const table = new std::unordered_map<intptr_t, Component*>;
    return *table;
}
// Ids count up and are not handed out again, so a late message cannot reach a newer component by
// mistake.
std::atomic<intptr_t> nextId{1};

uint32_t doubleClickTime()
{
    // Asked for once; a setting changed later has no effect on the running process.
    static const uint32_t time = platform::doubleClickTimeMs();
    return time;
}

} // namespace

Component::Component() : m_id(nextId++)
{
    std::lock_guard guard(liveMutex);
    live()[m_id] = this;
}

Component::~Component()
{
    {
        // The lock ends with this block, before detach runs, so that unlinking is not done under
        // liveMutex.
        std::lock_guard guard(liveMutex);
        live().erase(m_id);
    }
    detach();
    lang::release(m_cursor);
}

void Component::detach()
{
    // The exchange succeeds only if this component still has the focus, so another's focus is left
    // alone.
    Component* expected = this;
    focus.compare_exchange_strong(expected, nullptr);
    window::unlinkNode(this, &Component::m_parent, &Component::m_children);
}

Component* Component::byId(intptr_t id)
{
    // The lock covers the lookup only, and the pointer returned carries no added reference.
    std::lock_guard guard(liveMutex);
    auto found = live().find(id);
    return found == live().end() ? nullptr : found->second;
}

bool Component::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Component") || lang::Object::isInstanceOf(className);
}

void Component::setSize(int32_t width, int32_t height)
{
    // Both sizes must change together: contains tests m_bounds, isMouseInside tests m_size.
    m_bounds.width = width;
    m_bounds.height = height;
    m_size.width = width;
    m_size.height = height;
}

// Climbs until an ancestor's override answers; a root that keeps this version gives null.
Frame* Component::frame() { return m_parent ? m_parent->frame() : nullptr; }

platform::Window* Component::getFrameWindow() { return m_parent ? m_parent->getFrameWindow() : nullptr; }

void Component::post(uint32_t message, intptr_t param)
{
    // With no window to be reached through the parents, the message is dropped.
    if (platform::Window* window = getFrameWindow())
        platform::postWindowMessage(window, message, m_id, param);
}

Component* Component::focusWindow() { return focus.load(); }

bool Component::hasFocus()
{
    Frame* owner = frame();
    // Being the focused component is not enough: input is also refused while the frame is
    // inactive.
    return focus.load() == this && owner && owner->isActive();
}

void Component::requestFocus()
{
    Component* previous = focus.exchange(this);
    // A message is needed only when nothing had the focus; between two components the exchange
    // above is the whole change.
    if (!previous)
        post(WMP_SET_FOCUS);
}

bool Component::contains(int32_t x, int32_t y)
{
    // Takes the parent's coordinates. The right and bottom edges are outside: x 10 with width 5
    // covers 10 to 14.
    return x >= m_bounds.x && x < m_bounds.x + m_bounds.width && y >= m_bounds.y && y < m_bounds.y + m_bounds.height;
}

void Component::update(Graphics* g)
{
    g->color = m_background;
    g->fillRect(0, 0, m_bounds.width, m_bounds.height);
    paint(g);
}

void Component::repaint()
{
    // Requests made while a paint is pending share that one message.
    if (m_paintPosted)
        return;
    m_paintPosted = true;
    post(WMP_PAINT);
}

void Component::setVisible(bool visible) { m_visible = visible; }
bool Component::isVisible() { return m_visible; }

bool Component::RestoreDevice()
{
    platform::traceLog("Root RestoreDevice");
    return true;
}

void Component::setCursor(Cursor* cursor)
{
    // The new reference is taken before the old one is dropped, so setting the current cursor
    // again cannot free it.
    if (cursor)
        cursor->addRef();
    lang::release(m_cursor);
    m_cursor = cursor;
    if (!process::onWindowThread()) {
        // Shown by the window thread when it handles its messages.
        post(WMP_SHOW_CURSOR);
        return;
    }
    Cursor::showIfAny(m_cursor);
}

void Component::setMousePosition(int32_t x, int32_t y)
{
    if (platform::Window* window = getFrameWindow())
        window->moveMouse(x + m_bounds.x, y + m_bounds.y);
}

Graphics* Component::getGraphics() { return m_parent ? m_parent->getGraphics() : nullptr; }

util::Point Component::getMousePosition()
{
    platform::Window* window = getFrameWindow();
    if (!window)
        return {};
    const platform::Point at = window->mousePosition();
    // With a parent, the component's own offset comes off: 110 in the window with m_bounds.x at
    // 100 gives 10. A root uses the window's position as it is.
    return {at.x - (m_parent ? m_bounds.x : 0), at.y - (m_parent ? m_bounds.y : 0)};
}

bool Component::isMouseInside()
{
    const util::Point at = getMousePosition();
    return at.x >= 0 && at.x < m_size.width && at.y >= 0 && at.y < m_size.height;
}

bool Component::create(Component* parent, const util::RectangleNM& bounds)
{
    if (!parent)
        return false;
    // Copied once; a later change of the parent's background does not follow. The parent's list
    // takes a plain pointer, which detach must remove.
    m_background = parent->getBackground();
    m_parent = parent;
    parent->m_children.push_back(this);
    m_bounds.setBounds(bounds);
    m_size.width = bounds.width;
    m_size.height = bounds.height;
    return true;
}

void Component::onSize(int32_t width, int32_t height)
{
    m_size.width = width;
    m_size.height = height;
    m_bounds.width = width;
    m_bounds.height = height;
}

void Component::paintTree(Graphics* context)
{
    update(context);
    paintChildren(context);
}

void Component::paintChildren(Graphics* context)
{
    // Later children are painted over earlier ones, and a hidden child hides its whole subtree.
    for (Component* child : m_children) {
        if (!child->isVisible())
            continue;
        context->translate(child->m_bounds.x, child->m_bounds.y);
        child->paintTree(context);
        // Undoes the shift, so the next sibling starts from the parent's origin again.
        context->translate(-child->m_bounds.x, -child->m_bounds.y);
    }
}

void Component::paintWindow()
{
    // Cleared before any early return, so a repaint asked for during or after this call posts a
    // new message even if nothing is drawn now.
    m_paintPosted = false;
    lang::ObjectLock lock(&process::restoreLock(), true);
    if (process::isShuttingDown())
        return;
    // Whether the device is ready is asked of the root, whichever component is painted.
    Component* root = this;
    while (root->m_parent)
        root = root->m_parent;
    if (!root->isDeviceReady()) {
        platform::traceLog("WM_PAINT: device lost");
        return;
    }
    Graphics* graphics = getGraphics();
    if (!graphics)
        return;
    if (Graphics* context = graphics->create()) {
        // A frame that shows nothing of its own still has its children
        // painted: each stands for a window of its own, which an exposure
        // asks to paint, and a canvas that draws only when it is dirty
        // would otherwise leave the uncovered window black.
        if (m_bShowFrame)
            paintTree(context);
        else
            paintChildren(context);
        context->dispose();
        context->release();
    }
    graphics->release();
}

// The caller owns the returned event and releases it after the handler, so a handler that keeps it
// needs its own reference.
Event* Component::newEvent(int32_t id)
{
    auto* event = new Event(this, this, id);
    event->time = platform::timeGetTime();
    return event;
}

void Component::inputMouseButton(const WindowEvent& event, bool pressed)
{
    // A button without a bit is ignored, as is input while the component lacks the focus.
    const int32_t bit = MouseButtons::bitOf(event.button);
    if (bit == 0 || !hasFocus())
        return;
    Event* e = newEvent(pressed ? Event::mousePressed : Event::mouseReleased);
    // The cast is unsigned here, turning -1 into 65535, while inputMouseMove casts to signed and
    // keeps -1.
    e->x = static_cast<uint16_t>(event.x);
    e->y = static_cast<uint16_t>(event.y);
    if (pressed) {
        e->modifiers = MouseButtons::pressModifiers(bit, keyModifiers(event.state));
        e->count = m_buttons.press(bit, e->time, doubleClickTime());
        // Capture is taken on the first press and kept while further buttons go down; a root does
        // not take it.
        if (m_parent && !m_hasCapture) {
            m_hasCapture = true;
            if (platform::Window* window = getFrameWindow())
                window->setCapture();
        }
        mouseDown(e, e->x, e->y);
    } else {
        e->modifiers = MouseButtons::releaseModifiers(bit);
        // Done before the handler, so that held() no longer includes this button. With left and
        // right down, capture lasts until the second one is up.
        m_buttons.release(bit);
        mouseUp(e, e->x, e->y);
        if (m_hasCapture && m_buttons.held() == 0) {
            m_hasCapture = false;
            if (getFrameWindow())
                platform::Window::releaseCapture();
        }
    }
    e->release();
}

void Component::inputMouseMove(const WindowEvent& event)
{
    if (!hasFocus())
        return;
    Event* e = newEvent(Event::mouseMoved);
    e->x = static_cast<int16_t>(event.x);
    e->y = static_cast<int16_t>(event.y);
    // Left wins when both buttons are held; the right-button modifiers are set only for a drag
    // with right and not left.
    if (m_buttons.held() & MouseButtons::left) {
        e->id = Event::mouseDragged;
        mouseDrag(e, e->x, e->y);
    } else if (m_buttons.held() & MouseButtons::right) {
        e->id = Event::mouseDragged;
        e->modifiers = MouseButtons::rightModifiers;
        mouseDrag(e, e->x, e->y);
    } else {
        mouseMove(e, e->x, e->y);
    }
    e->release();
}

void Component::inputCaptureLost()
{
    m_hasCapture = false;
    // Collects and clears the held buttons in one step. After an ordinary release nothing is held
    // and no event is sent; otherwise the handlers get the mouseUp they would still be waiting
    // for.
    const int32_t held = m_buttons.releaseAll();
    if (held == 0)
        return;
    const util::Point at = getMousePosition();
    releaseHeldButtons(
        held, at.x, at.y, [this] { return newEvent(Event::mouseReleased); },
        [this](Event* e) { mouseUp(e, e->x, e->y); });
}

void Component::bubbleKey(Event* event)
{
    // The same event goes from this component up to the root, stopping at the first keyDown that
    // returns true.
    for (Component* c = this; c; c = c->m_parent)
        if (c->keyDown(event, event->key))
            return;
}

void Component::inputKeyDown(const WindowEvent& event)
{
    const int32_t code = keyDownCode(event, engineKeyTable());
    if (code < 0)
        return; // the character event follows
    // Key presses and typed characters both carry the keyTyped id and end in keyDown.
    Event* e = newEvent(Event::keyTyped);
    fillKeyPress(*e, event, code);
    bubbleKey(e);
    e->release();
}

void Component::inputText(const WindowEvent& event)
{
    // One text event may hold several characters; each gets an event of its own.
    for (char32_t code : typedCharacters(event)) {
        Event* e = newEvent(Event::keyTyped);
        fillTypedCharacter(*e, event, code);
        bubbleKey(e);
        e->release();
    }
}

void Component::inputKeyUp(const WindowEvent& event)
{
    Event* e = newEvent(Event::keyReleased);
    e->key = static_cast<uint16_t>(keyUpCode(event, engineKeyTable()));
    // Unlike a press, a release goes to this component alone and does not climb the parents.
    keyUp(e, e->key);
    e->release();
}

intptr_t Component::windowProc(const WindowEvent& event)
{
    // Input is tried first; only what dispatchInput does not take reaches the switch.
    if (InputSink::dispatchInput(*this, event))
        return 0;
    switch (event.type) {
    case WindowEventType::Exposed: paintWindow(); return 0;
    case WindowEventType::Posted:
        switch (event.id) {
        case WMP_SET_FOCUS: focus = this; return 0;
        case WMP_EXIT: onExit(); return 0;
        case WMP_SHOW: setVisible(true); return 0;
        case WMP_PAINT: paintWindow(); return 0;
        // Shows the cursor set at the time of arrival, so after several quick changes the latest
        // one counts.
        case WMP_SHOW_CURSOR: Cursor::showIfAny(m_cursor); return 0;
        default: return 0;
        }
    default: return 0;
    }
}

} // namespace window
