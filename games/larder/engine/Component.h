#pragma once
#include "games/larder/engine/Color.h"
#include "games/larder/engine/Cursor.h"
#include "games/larder/engine/Point.h"
#include "games/larder/engine/Receiver.h"
#include "oldengine/lang/Object.h"
#include "oldengine/util/Dimension.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/InputSink.h"
#include "oldengine/window/MouseButtons.h"
#include "platform/gdi/Geometry.h"

#include <cstdint>
#include <vector>

namespace platform {
class Window;
struct WindowEvent;
namespace gdi {
class Bitmap;
}
} // namespace platform

namespace larder {

class Event;
class Frame;
class Graphics;

// A window of Larder's layer. A frame owns the system window and its
// drawing surface; a component created inside a parent is a child area of
// its frame's window. windowProc turns the window's events into events and
// calls of the hooks below; mouse input reaches a component only while it
// holds the keyboard focus.
class Component : public lang::Object, public Receiver, private window::InputSink {
public:
    // Private messages.
    static constexpr uint32_t WMP_SET_FOCUS = 0x464;
    static constexpr uint32_t WMP_EXIT = 0x465;
    // A cursor set from another thread, shown by the window's thread.
    static constexpr uint32_t WMP_SHOW_CURSOR = 0x0020;
    // A frame's switch to or from full screen asked for on another thread.
    static constexpr uint32_t WMP_FULL_SCREEN = 0x512;

    Component();
    ~Component() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Component"; }
    bool receive(Event*) override { return true; }

    virtual void setSize(int32_t width, int32_t height);
    virtual void refresh() {}
    virtual util::Dimension& getSize() { return m_size; }
    virtual util::RectangleNM& getBounds() { return m_bounds; }
    virtual Component* getParent() { return m_parent; }
    virtual bool mouseDown(Event*, int32_t, int32_t) { return false; }
    virtual bool mouseUp(Event*, int32_t, int32_t) { return false; }
    virtual bool mouseMove(Event*, int32_t, int32_t) { return false; }
    virtual bool mouseDrag(Event*, int32_t, int32_t) { return false; }
    virtual bool keyDown(Event*, int32_t) { return false; }
    virtual bool keyUp(Event*, int32_t) { return false; }
    virtual void requestFocus();
    virtual bool contains(int32_t x, int32_t y) { return m_bounds.contains(x, y); }
    virtual void paint(Graphics*) {}
    // Fills the size with the background colour, then paint.
    virtual void update(Graphics* g);
    virtual void repaint();
    virtual void paintBackground(Graphics*) {}
    virtual void onWindowPosChanged() {}
    virtual void setVisible(bool visible);
    virtual bool isVisible() { return m_visible; }
    virtual void setCursor(Cursor* cursor);
    // The cursor last set, null before any.
    Cursor* getCursor() const { return m_cursor; }
    virtual void setMousePosition(int32_t x, int32_t y);
    // A new window graphics, owned by the caller.
    virtual Graphics* getGraphics();
    virtual void setBackground(const Color& colour) { m_background.value = colour.value; }
    virtual void setForeground(const Color& colour) { m_foreground.value = colour.value; }
    virtual Color& getBackground() { return m_background; }
    virtual Color& getForeground() { return m_foreground; }
    // The pointer in client coordinates.
    virtual Point getMousePosition();
    virtual bool isMouseInside();
    virtual bool create(Component* parent, const util::RectangleNM& bounds);
    virtual intptr_t windowProc(const platform::WindowEvent& event);
    // The system window of the frame above, null without one.
    virtual platform::Window* getFrameWindow();

    // Posts a private message to this component through its frame's window
    // (delivered at once while there is no window).
    void post(uint32_t message, intptr_t param = 0);
    virtual Frame* frame();
    // The surface the window draws on, and this component's corner on it.
    platform::gdi::Bitmap* surface();
    platform::gdi::Point surfaceOrigin();
    // Shows the surface in the frame's window.
    void presentSurface();
    // Whether this component holds the keyboard focus in an active frame.
    bool hasFocus();
    static Component* focusWindow();
    // Records the calling thread as the one that handles the windows.
    static void setWindowThread();
    static bool onWindowThread();
    const std::vector<Component*>& children() const { return m_children; }
    // Paints this component and its visible children (the window's paint).
    void paintWindow();

protected:
    void detach();

    Component* m_parent = nullptr;
    Cursor* m_cursor = nullptr;
    util::Dimension m_size;
    util::RectangleNM m_bounds;
    Color m_foreground{0xFFFFFFFFu};
    Color m_background{0xFF000000u};
    window::MouseButtons m_buttons;
    bool m_visible = false;

private:
    void inputMouseButton(const platform::WindowEvent& event, bool pressed) override;
    void inputMouseMove(const platform::WindowEvent& event) override;
    void inputCaptureLost() override;
    void inputKeyDown(const platform::WindowEvent& event) override;
    void inputText(const platform::WindowEvent& event) override;
    void inputKeyUp(const platform::WindowEvent& event) override;
    void bubbleKey(Event* event);
    Event* newEvent(int32_t type);
    // Starts a resize of the nearest frame when the press lies in its grip.
    bool startsResize(int32_t x, int32_t y);

    std::vector<Component*> m_children;
};

} // namespace larder
