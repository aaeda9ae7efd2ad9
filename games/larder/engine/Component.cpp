/*
 * Turns window events into Event objects and hook calls for one component, and paints a tree of
 * components on the surface their frame owns. windowProc passes input through InputSink to the
 * input methods and handles exposure and posted messages itself. Mouse presses and moves count
 * only while the shared focus pointer names this component and its frame is active. The parent
 * links lead to the frame, its window and its surface, so a component outside a frame gets null
 * for these and paints nothing.
 */
#include "games/larder/engine/Component.h"

#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/Frame.h"
#include "games/larder/engine/GraphicsW.h"
#include "oldengine/window/HeldButtonRelease.h"
#include "oldengine/window/KeyCodes.h"
#include "oldengine/window/KeyEvents.h"
#include "oldengine/window/TreeLinks.h"
#include "platform/system/Clock.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

#include <atomic>
#include <thread>

namespace larder {

namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// One focus shared by all components. It holds no reference, so detach has to clear it before the
// component goes.
std::atomic<Component*> focus{nullptr};

// Larder's keys given as 1000 + virtual-key code: the arrows, F1-F3 and F5.
constexpr int larderKeys[] = {37, 38, 39, 40, 112, 113, 114, 116};

// The shared button state gives the older layer's modifier bits.
static_assert(int32_t(Event::rightButton) == window::MouseButtons::rightModifiers);

// Presses closer than this count up.
constexpr uint32_t kDoubleClickMs = 500;

// The thread that made the frames: the pointer is set there only.
std::atomic<std::thread::id> windowThread{};

} // namespace

Component::Component() = default;

Component::~Component()
{
    detach();
    lang::release(m_cursor);
}

void Component::detach()
{
    Component* expected = this;
    // Clears the focus only if it is still this component; a plain store could take it from
    // another one.
    focus.compare_exchange_strong(expected, nullptr);
    window::unlinkNode(this, &Component::m_parent, &Component::m_children);
}

bool Component::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Component") || Object::isInstanceOf(className);
}

// Climbs the parents and ends in null at the top, so an answer has to come from an override on the
// way.
Frame* Component::frame() { return m_parent ? m_parent->frame() : nullptr; }

platform::Window* Component::getFrameWindow() { return m_parent ? m_parent->getFrameWindow() : nullptr; }

Component* Component::focusWindow() { return focus.load(); }

void Component::setWindowThread() { windowThread = std::this_thread::get_id(); }

bool Component::onWindowThread() { return std::this_thread::get_id() == windowThread.load(); }

bool Component::hasFocus()
{
    Frame* owner = frame();
    return focus.load() == this && owner && owner->isActive();
}

void Component::requestFocus()
{
    focus = this;
    if (platform::Window* window = getFrameWindow())
        window->raise();
}

bool Component::create(Component* parent, const util::RectangleNM& bounds)
{
    if (!parent)
        return false;
    // The background is copied once, so a later change of the parent's colour does not reach this
    // component. No reference is counted for either link between parent and child.
    m_background.value = parent->getBackground().value;
    m_parent = parent;
    parent->m_children.push_back(this);
    m_bounds.setBounds(bounds);
    m_size.width = bounds.width;
    m_size.height = bounds.height;
    m_visible = true;
    return true;
}

void Component::setSize(int32_t width, int32_t height)
{
    m_size.width = m_bounds.width = width;
    m_size.height = m_bounds.height = height;
    refresh();
}

void Component::update(Graphics* g)
{
    g->fillRect(0, 0, m_size.width, m_size.height, m_background.value);
    paint(g);
}

void Component::repaint() { paintWindow(); }

void Component::paintWindow()
{
    // A hidden component returns before the loop below, so its children are not painted either.
    if (!m_visible || !surface())
        return;
    Graphics* g = getGraphics();
    update(g);
    g->dispose();
    g->release();
    // Walks a copy of the list, because a paint hook that adds or unlinks a child would invalidate
    // the iterators. Children come after the parent and so draw over its background.
    for (Component* child : std::vector<Component*>(m_children))
        child->paintWindow();
}

void Component::setVisible(bool visible)
{
    // Hiding only sets the flag; the old pixels stay until something paints over them.
    m_visible = visible;
    if (visible)
        repaint();
}

void Component::setCursor(Cursor* cursor)
{
    // The new cursor is counted before the old one is released, so setting the same cursor again
    // cannot destroy it.
    if (cursor)
        cursor->addRef();
    lang::release(m_cursor);
    m_cursor = cursor;
    // Another thread asks the window's thread to show it.
    if (!onWindowThread() && getFrameWindow()) {
        post(WMP_SHOW_CURSOR);
        return;
    }
    Cursor::showIfAny(m_cursor);
}

platform::gdi::Bitmap* Component::surface()
{
    Frame* owner = frame();
    return owner ? owner->surface() : nullptr;
}

platform::gdi::Point Component::surfaceOrigin()
{
    platform::gdi::Point origin;
    // Adds up the offsets below the topmost component, whose own position is left out. A component
    // at (10, 5) in a parent at (100, 40), itself directly in the frame, starts at (110, 45).
    for (Component* c = this; c && c->m_parent; c = c->m_parent) {
        origin.x += c->m_bounds.x;
        origin.y += c->m_bounds.y;
    }
    return origin;
}

void Component::presentSurface()
{
    if (Frame* owner = frame())
        owner->presentSurface();
}

Graphics* Component::getGraphics() { return new GraphicsW(this); }

Point Component::getMousePosition()
{
    platform::Window* window = getFrameWindow();
    if (!window)
        return {};
    const platform::Point at = window->mousePosition();
    const platform::gdi::Point origin = surfaceOrigin();
    return {at.x - origin.x, at.y - origin.y};
}

void Component::setMousePosition(int32_t x, int32_t y)
{
    if (platform::Window* window = getFrameWindow()) {
        const platform::gdi::Point origin = surfaceOrigin();
        window->moveMouse(x + origin.x, y + origin.y);
    }
}

bool Component::isMouseInside()
{
    const Point at = getMousePosition();
    // Without a window the position has no meaning, hence the window test. The right and bottom
    // edges lie outside: at width 50, x = 49 is inside and x = 50 is not.
    return getFrameWindow() && at.x >= 0 && at.y >= 0 && at.x < m_size.width && at.y < m_size.height;
}

void Component::post(uint32_t message, intptr_t param)
{
    platform::Window* window = getFrameWindow();
    // Without a window the message is handled on the calling thread, before post returns.
    if (!window) {
        WindowEvent event;
        event.type = WindowEventType::Posted;
        event.id = message;
        event.param2 = param;
        windowProc(event);
        return;
    }
    // The component travels as a bare address and no reference is taken here, so it has to outlive
    // the message.
    platform::postWindowMessage(window, message, reinterpret_cast<intptr_t>(this), param);
}

// The caller owns the new event. The input methods release it after the hook returns, so a hook
// that keeps it must add a reference.
Event* Component::newEvent(int32_t type)
{
    auto* event = new Event(this, this, type);
    event->time = platform::timeGetTime();
    return event;
}

bool Component::startsResize(int32_t x, int32_t y)
{
    Frame* owner = frame();
    if (!owner || !owner->resizable)
        return false;
    const platform::gdi::Point origin = surfaceOrigin();
    const int32_t fx = x + origin.x, fy = y + origin.y;
    const util::Dimension& size = owner->getSize();
    // The press is compared in frame coordinates and must be within the last kGripSize pixels both
    // across and down, which leaves just the bottom right corner.
    if (fx < size.width - Frame::kGripSize || fy < size.height - Frame::kGripSize)
        return false;
    // The window's own hit test takes presses there into a resize; one that
    // comes through all the same makes no event.
    owner->refresh();
    return true;
}

void Component::inputMouseButton(const WindowEvent& event, bool pressed)
{
    const int32_t bit = window::MouseButtons::bitOf(event.button);
    if (bit == 0 || !hasFocus())
        return;
    if (pressed && bit == window::MouseButtons::left && startsResize(event.x, event.y))
        return;
    Event* e = newEvent(pressed ? Event::pressed : Event::released);
    e->x = event.x;
    e->y = event.y;
    if (pressed) {
        e->modifiers = window::MouseButtons::pressModifiers(bit, window::keyModifiers(event.state));
        e->count = m_buttons.press(bit, e->time, kDoubleClickMs);
        // Captured before the hook runs, so that a drag leaving the window still reports here. The
        // capture is given up once the last held button is released: with left and right down,
        // letting go of one keeps it.
        if (platform::Window* window = getFrameWindow())
            window->setCapture();
        mouseDown(e, e->x, e->y);
    } else {
        e->modifiers = window::MouseButtons::releaseModifiers(bit);
        m_buttons.release(bit);
        mouseUp(e, e->x, e->y);
        if (m_buttons.held() == 0 && getFrameWindow())
            platform::Window::releaseCapture();
    }
    e->release();
}

void Component::inputMouseMove(const WindowEvent& event)
{
    if (!hasFocus())
        return;
    const int32_t held = m_buttons.held();
    Event* e = newEvent(held ? Event::dragged : Event::moved);
    e->x = event.x;
    e->y = event.y;
    // Left wins when both buttons are held; a right drag is told apart by its modifier.
    if (held & window::MouseButtons::left) {
        mouseDrag(e, e->x, e->y);
    } else if (held & window::MouseButtons::right) {
        e->modifiers = Event::rightButton;
        mouseDrag(e, e->x, e->y);
    } else {
        mouseMove(e, e->x, e->y);
    }
    e->release();
}

void Component::inputCaptureLost()
{
    // Emptying the held set first gives each held button one release event. Giving up the capture
    // after the last button came up finds nothing held and ends here.
    const int32_t held = m_buttons.releaseAll();
    if (held == 0)
        return;
    // In client coordinates, like every other mouse event.
    const Point at = getMousePosition();
    window::releaseHeldButtons(
        held, at.x, at.y, [this] { return newEvent(Event::released); }, [this](Event* e) { mouseUp(e, e->x, e->y); });
}

void Component::bubbleKey(Event* event)
{
    // Starts at this component and stops at the first keyDown that returns true. Key releases do
    // not climb: inputKeyUp calls this component's keyUp alone.
    for (Component* c = this; c; c = c->m_parent)
        if (c->keyDown(event, event->key))
            return;
}

void Component::inputKeyDown(const WindowEvent& event)
{
    const int32_t code = window::keyDownCode(event, larderKeys);
    if (code < 0)
        return; // the character event follows
    Event* e = newEvent(Event::keyPressed);
    window::fillKeyPress(*e, event, code);
    bubbleKey(e);
    e->release();
}

void Component::inputText(const WindowEvent& event)
{
    // One text event can carry several characters; each becomes a key press of its own.
    for (char32_t code : window::typedCharacters(event)) {
        Event* e = newEvent(Event::keyPressed);
        window::fillTypedCharacter(*e, event, code);
        bubbleKey(e);
        e->release();
    }
}

void Component::inputKeyUp(const WindowEvent& event)
{
    Event* e = newEvent(Event::keyReleased);
    e->key = window::keyUpCode(event, larderKeys);
    keyUp(e, e->key);
    e->release();
}

intptr_t Component::windowProc(const WindowEvent& event)
{
    if (InputSink::dispatchInput(*this, event))
        return 0;
    switch (event.type) {
    case WindowEventType::Exposed: paintWindow(); return 0;
    // Other message ids, such as WMP_EXIT, have no effect at this level.
    case WindowEventType::Posted:
        if (event.id == WMP_SET_FOCUS)
            requestFocus();
        else if (event.id == WMP_SHOW_CURSOR)
            Cursor::showIfAny(m_cursor);
        return 0;
    default: return 0;
    }
}

} // namespace larder
