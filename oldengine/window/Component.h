#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/util/Dimension.h"
#include "oldengine/util/Point.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ColorWin32.h"
#include "oldengine/window/InputSink.h"
#include "oldengine/window/MouseButtons.h"
#include "oldengine/window/Receiver.h"

#include <cstdint>
#include <vector>

namespace platform {
class Window;
struct WindowEvent;
} // namespace platform

namespace window {

class Cursor;
class Event;
class Frame;
class Graphics;

// A window of the engine. A frame owns a system window; a component made
// inside a parent is a child area of its frame's window: the frame hands it
// the input while it holds the keyboard focus, paints it after itself and
// delivers the private messages posted to it. The window procedure,
// windowProc, turns the platform's events into the virtual hooks below and
// into Event objects.
class Component : public lang::Object, public Receiver, private InputSink {
public:
    // Private messages.
    static constexpr uint32_t WMP_SET_FOCUS = 0x464;
    static constexpr uint32_t WMP_EXIT = 0x465;
    static constexpr uint32_t WMP_LOST_DEVICE = 0x510;
    static constexpr uint32_t WMP_SHOW = 0x511;
    // A paint request posted by repaint (the system's paint message number).
    static constexpr uint32_t WMP_PAINT = 0x000F;
    // A cursor set from another thread, shown by the window thread.
    static constexpr uint32_t WMP_SHOW_CURSOR = 0x0020;
    // A frame's switch to or from full screen asked for on another thread.
    static constexpr uint32_t WMP_FULL_SCREEN = 0x512;

    Component();
    // A component still attached detaches from its parent and frame.
    ~Component() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Component"; }
    bool receive(Event*) override { return true; }

    virtual void setSize(int32_t width, int32_t height);
    virtual void refresh() {}
    virtual util::Dimension& getSize() { return m_size; }
    virtual util::Dimension copySize() { return getSize(); }
    virtual util::RectangleNM& getBounds() { return m_bounds; }
    virtual util::RectangleNM& bounds() { return getBounds(); }
    virtual Component* getParent() { return m_parent; }
    virtual bool mouseDown(Event*, int32_t, int32_t) { return false; }
    virtual bool mouseUp(Event*, int32_t, int32_t) { return false; }
    virtual bool mouseMove(Event*, int32_t, int32_t) { return false; }
    virtual bool mouseDrag(Event*, int32_t, int32_t) { return false; }
    virtual bool keyDown(Event*, int32_t) { return false; }
    virtual bool keyUp(Event*, int32_t) { return false; }
    virtual void onExit() {}
    virtual void requestFocus();
    virtual bool contains(int32_t x, int32_t y);
    virtual void paint(Graphics*) {}
    // Fills the bounds with the background colour, then paint.
    virtual void update(Graphics* g);
    virtual void repaint();
    virtual void paintBackground(Graphics*) {}
    virtual void onWindowPosChanged() {}
    virtual void setVisible(bool visible);
    virtual bool isVisible();
    virtual bool RestoreDevice();
    virtual bool isDeviceReady() { return true; }
    virtual void RestoreDeviceIfMainThread() {}
    virtual void releaseDeviceResources() {}
    virtual bool isDisplayChanged() { return false; }
    virtual void setDisplayChanged(bool) {}
    // Keeps the cursor (counted); shown at once on the window thread,
    // otherwise when the window thread next handles its messages.
    virtual void setCursor(Cursor* cursor);
    virtual void setMousePosition(int32_t x, int32_t y);
    // The graphics this component draws with (one reference for the caller).
    virtual Graphics* getGraphics();
    virtual void disposeGraphics() {}
    virtual void setBackground(const ColorWin32& colour) { m_background = colour; }
    virtual void setForeground(const ColorWin32& colour) { m_foreground = colour; }
    virtual ColorWin32& getBackground() { return m_background; }
    virtual ColorWin32& getForeground() { return m_foreground; }
    virtual util::Point getMousePosition();
    virtual bool isMouseInside();
    // Becomes a child area of the parent at the bounds (relative to it);
    // hidden until setVisible. Answers whether it is attached to a window.
    virtual bool create(Component* parent, const util::RectangleNM& bounds);
    virtual void onSize(int32_t width, int32_t height);
    // The window procedure; answers the message's result.
    virtual intptr_t windowProc(const platform::WindowEvent& event);
    // The system window of the top-level frame, null without one.
    virtual platform::Window* getFrameWindow();

    // Posts a private message to this component through its frame's window.
    void post(uint32_t message, intptr_t param = 0);
    // The component that last asked for the keyboard focus (not counted).
    static Component* focusWindow();
    // Whether this component has the keyboard focus: it asked last and its
    // frame's window is active.
    bool hasFocus();
    // The frame this component belongs to, or null.
    virtual Frame* frame();
    // Paints this component and its visible children into an open drawing.
    void paintTree(Graphics* context);
    // Paints the visible children alone.
    void paintChildren(Graphics* context);
    const std::vector<Component*>& children() const { return m_children; }
    // The live component posted messages name, or null.
    static Component* byId(intptr_t id);

    // Whether painting draws this component itself; its children are
    // painted either way (the loading frame clears it when the canvas takes
    // over the screen).
    bool m_bShowFrame = true;

protected:
    // The paint procedure shared by posted paint requests and exposures.
    void paintWindow();
    void detach();

    Component* m_parent = nullptr;
    Cursor* m_cursor = nullptr;
    util::Dimension m_size;
    util::RectangleNM m_bounds;
    ColorWin32 m_foreground{0xFFFFFFFFu};
    ColorWin32 m_background{0xFF000000u};
    MouseButtons m_buttons;
    bool m_visible = false;
    bool m_hasCapture = false;

private:
    void inputMouseButton(const platform::WindowEvent& event, bool pressed) override;
    void inputMouseMove(const platform::WindowEvent& event) override;
    void inputCaptureLost() override;
    void inputKeyDown(const platform::WindowEvent& event) override;
    void inputText(const platform::WindowEvent& event) override;
    void inputKeyUp(const platform::WindowEvent& event) override;
    // Offers a key event to this component and then to each parent until
    // one takes it.
    void bubbleKey(Event* event);
    Event* newEvent(int32_t id);

    std::vector<Component*> m_children;
    intptr_t m_id;
    bool m_paintPosted = false;
};

} // namespace window
