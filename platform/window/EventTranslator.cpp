/*
 * Each SDL event enters through translate(), which appends its window events to the caller's list;
 * key and window events branch off to methods of their own. Mouse positions pass through the
 * window's PictureFit, so handlers get picture pixels even where the picture is scaled on the
 * screen. The held buttons and the files of a drop carry over from one call to the next, so one
 * translator has to see the events in SDL's order. The capture holder is asked of Window at the
 * moment it matters.
 */
#include "platform/window/EventTranslator.h"

#include "platform/window/Keys.h"
#include "platform/window/Window.h"

#include <SDL.h>

namespace platform {
namespace {

// Side buttons and other numbers become None, which translate() drops before it touches m_buttons.
MouseButton buttonOf(Uint8 button)
{
    switch (button) {
    case SDL_BUTTON_LEFT: return MouseButton::Left;
    case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
    case SDL_BUTTON_RIGHT: return MouseButton::Right;
    default: return MouseButton::None;
    }
}

// One flag per button lets a press set and a release clear it without disturbing the others; None
// gives 0 and so changes nothing.
unsigned bitOf(MouseButton button)
{
    switch (button) {
    case MouseButton::Left: return InputState::Left;
    case MouseButton::Middle: return InputState::Middle;
    case MouseButton::Right: return InputState::Right;
    case MouseButton::None: break;
    }
    return 0;
}

// Rebuilds the whole button state from SDL's mask, whose bits need not match those of InputState.
unsigned buttonsOfMask(Uint32 mask)
{
    return ((mask & SDL_BUTTON_LMASK) ? InputState::Left : 0) | ((mask & SDL_BUTTON_MMASK) ? InputState::Middle : 0)
        | ((mask & SDL_BUTTON_RMASK) ? InputState::Right : 0);
}

// Each of these KMOD masks covers the left and the right key, so either side sets the flag.
unsigned modifiersOf(unsigned mod)
{
    return ((mod & KMOD_SHIFT) ? InputState::Shift : 0) | ((mod & KMOD_CTRL) ? InputState::Control : 0)
        | ((mod & KMOD_ALT) ? InputState::Alt : 0);
}

WindowEvent eventFor(WindowEventType type, std::uint32_t windowId)
{
    WindowEvent event;
    event.type = type;
    event.windowId = windowId;
    return event;
}

// Keys that type a control character where the window system of the games
// sends one, though SDL sends no text for them.
const char* controlTextOf(SDL_Scancode scancode)
{
    // nullptr tells translateKey() to add no text of its own; for those keys, text comes from
    // SDL_TEXTINPUT alone.
    switch (scancode) {
    case SDL_SCANCODE_RETURN:
    case SDL_SCANCODE_KP_ENTER: return "\r";
    case SDL_SCANCODE_BACKSPACE: return "\b";
    case SDL_SCANCODE_TAB: return "\t";
    case SDL_SCANCODE_ESCAPE: return "\x1b";
    default: return nullptr;
    }
}

Point mouseInWindow(std::uint32_t windowId)
{
    // Used for drops, which are placed where the mouse is when they are translated. The id may
    // belong to a window already gone, which gives a default Point.
    Window* window = Window::fromId(windowId);
    return window ? window->mousePosition() : Point{};
}

// A position in the window's own pixels as the program sees it: in its
// picture, where the window fits one into a larger area.
void placeInPicture(WindowEvent& event, int x, int y)
{
    // Without a window there is no fit to apply, so the position passes through unchanged. In a
    // window that is not full screen the fit is one to one and changes nothing either.
    const Window* window = Window::fromId(event.windowId);
    const Point at = window ? window->pictureFit().toPicture({x, y}) : Point{x, y};
    event.x = at.x;
    event.y = at.y;
}

} // namespace

// Mouse events carry no modifiers, so these are read from SDL at translation time; key events
// bring their own and do not come through here.
unsigned EventTranslator::state(unsigned buttons) const { return buttons | modifiersOf(SDL_GetModState()); }

void EventTranslator::loseCapture(std::uint32_t windowId, std::vector<WindowEvent>& out)
{
    // captureWindowId() is 0 while nobody holds the capture, so an id of 0 has to be refused
    // before the comparison or it would match.
    if (windowId == 0 || Window::captureWindowId() != windowId)
        return;
    // Releasing sets the holder to 0, so a window that is minimised and then loses the focus
    // reports CaptureLost once, not twice.
    Window::releaseCapture();
    out.push_back(eventFor(WindowEventType::CaptureLost, windowId));
}

void EventTranslator::translate(const SDL_Event& event, std::vector<WindowEvent>& out)
{
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        WindowEvent move = eventFor(WindowEventType::MouseMove, event.motion.windowID);
        // The motion's mask replaces the tracked state, so a press or release that never arrived
        // here is corrected by the next movement.
        m_buttons = buttonsOfMask(event.motion.state);
        placeInPicture(move, event.motion.x, event.motion.y);
        move.state = state(m_buttons);
        out.push_back(move);
        break;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        MouseButton button = buttonOf(event.button.button);
        if (button == MouseButton::None)
            break;
        bool down = event.type == SDL_MOUSEBUTTONDOWN;
        // Updated before the state is taken: a press includes its own button and a release no
        // longer does. With Left held, pressing Right reports Left and Right; releasing Left then
        // reports Right alone.
        m_buttons = down ? (m_buttons | bitOf(button)) : (m_buttons & ~bitOf(button));
        WindowEvent press =
            eventFor(down ? WindowEventType::MouseDown : WindowEventType::MouseUp, event.button.windowID);
        placeInPicture(press, event.button.x, event.button.y);
        press.button = button;
        press.state = state(m_buttons);
        // Every second press of a run is a double click, as in the games'
        // window system (a third press starts a new pair).
        press.doubleClick = down && event.button.clicks >= 2 && event.button.clicks % 2 == 0;
        out.push_back(press);
        break;
    }
    case SDL_MOUSEWHEEL: {
        WindowEvent wheel = eventFor(WindowEventType::MouseWheel, event.wheel.windowID);
        // A flipped wheel (natural scrolling) reports the opposite sign; negating it gives
        // handlers one direction for both settings.
        wheel.wheel = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -event.wheel.preciseY : event.wheel.preciseY;
        placeInPicture(wheel, event.wheel.mouseX, event.wheel.mouseY);
        wheel.state = state(m_buttons);
        // A purely horizontal scroll has no vertical part and is dropped.
        if (wheel.wheel != 0)
            out.push_back(wheel);
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: translateKey(event, out); break;
    case SDL_TEXTINPUT: {
        WindowEvent text = eventFor(WindowEventType::Text, event.text.windowID);
        text.text = event.text.text;
        out.push_back(text);
        break;
    }
    case SDL_WINDOWEVENT: translateWindowEvent(event, out); break;
    // Window id 0 here and for Quit: the event belongs to no single window.
    case SDL_DISPLAYEVENT: out.push_back(eventFor(WindowEventType::DisplayChanged, 0)); break;
    case SDL_QUIT: out.push_back(eventFor(WindowEventType::Quit, 0)); break;
    case SDL_DROPBEGIN:
        // From here to SDL_DROPCOMPLETE files are only gathered, so several files dropped together
        // arrive as one FilesDropped.
        m_dropping = true;
        m_dropWindow = event.drop.windowID;
        m_dropFiles.clear();
        break;
    case SDL_DROPFILE:
        if (!event.drop.file)
            break;
        // Set again with each file, because a drop without a begin has given no window yet.
        m_dropWindow = event.drop.windowID;
        m_dropFiles.emplace_back(event.drop.file);
        if (m_dropping)
            break;
        [[fallthrough]]; // a drop without begin and end carries one file
    case SDL_DROPCOMPLETE:
        // A drop that brought no file, such as one of text only, reports nothing.
        if (!m_dropFiles.empty()) {
            WindowEvent drop = eventFor(WindowEventType::FilesDropped, m_dropWindow);
            Point at = mouseInWindow(m_dropWindow);
            drop.x = at.x;
            drop.y = at.y;
            drop.files = std::move(m_dropFiles);
            out.push_back(std::move(drop));
        }
        // Leaves the list empty whatever the move left in it, ready for the next drop.
        m_dropFiles.clear();
        m_dropping = false;
        break;
    default: break;
    }
}

void EventTranslator::translateKey(const SDL_Event& event, std::vector<WindowEvent>& out)
{
    bool down = event.type == SDL_KEYDOWN;
    WindowEvent key = eventFor(down ? WindowEventType::KeyDown : WindowEventType::KeyUp, event.key.windowID);
    SDL_Scancode scancode = event.key.keysym.scancode;
    VirtualKey virtualKey = virtualKeyOfScancode(scancode);
    key.scancode = scancode;
    key.virtualKey = virtualKey.code;
    key.extended = virtualKey.extended;
    key.repeat = event.key.repeat != 0;
    // Uses the modifiers recorded in the event, not those of the moment, which may have changed
    // while it waited in the queue.
    key.state = m_buttons | modifiersOf(event.key.keysym.mod);
    SDL_Keycode sym = event.key.keysym.sym;
    // SDL marks keys without a character (arrows, F1) with the mask bit, and control keys lie
    // below 32 or at 127. So the A key passes as 97, while Return (13) and Delete (127) leave
    // keyCharacter alone.
    if (!(sym & SDLK_SCANCODE_MASK) && sym >= 32 && sym != 127)
        key.keyCharacter = static_cast<char32_t>(sym);
    out.push_back(key);
    // The text follows its KeyDown, and key repeats produce it again; a release produces none.
    if (const char* control = down ? controlTextOf(scancode) : nullptr) {
        WindowEvent text = eventFor(WindowEventType::Text, event.key.windowID);
        text.text = std::string(control);
        out.push_back(text);
    }
}

void EventTranslator::translateWindowEvent(const SDL_Event& event, std::vector<WindowEvent>& out)
{
    std::uint32_t id = event.window.windowID;
    switch (event.window.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: out.push_back(eventFor(WindowEventType::Activated, id)); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // The capture goes first, so the window hears CaptureLost before Deactivated; minimising
        // keeps the same order.
        loseCapture(id, out);
        out.push_back(eventFor(WindowEventType::Deactivated, id));
        break;
    case SDL_WINDOWEVENT_MINIMIZED:
        loseCapture(id, out);
        out.push_back(eventFor(WindowEventType::Minimised, id));
        break;
    // Hiding has no event of its own; only a held capture is reported as lost.
    case SDL_WINDOWEVENT_HIDDEN: loseCapture(id, out); break;
    case SDL_WINDOWEVENT_MAXIMIZED: out.push_back(eventFor(WindowEventType::Maximised, id)); break;
    case SDL_WINDOWEVENT_RESTORED: out.push_back(eventFor(WindowEventType::Restored, id)); break;
    case SDL_WINDOWEVENT_LEAVE: out.push_back(eventFor(WindowEventType::MouseLeave, id)); break;
    case SDL_WINDOWEVENT_CLOSE: out.push_back(eventFor(WindowEventType::CloseRequested, id)); break;
    case SDL_WINDOWEVENT_EXPOSED: out.push_back(eventFor(WindowEventType::Exposed, id)); break;
    case SDL_WINDOWEVENT_DISPLAY_CHANGED: out.push_back(eventFor(WindowEventType::DisplayChanged, id)); break;
    case SDL_WINDOWEVENT_MOVED:
    // SDL sends SIZE_CHANGED for every change of size and RESIZED in addition for some. RESIZED is
    // left to the default case, so one change does not arrive twice.
    case SDL_WINDOWEVENT_SIZE_CHANGED: {
        bool moved = event.window.event == SDL_WINDOWEVENT_MOVED;
        WindowEvent change = eventFor(moved ? WindowEventType::Moved : WindowEventType::Resized, id);
        change.x = event.window.data1;
        change.y = event.window.data2;
        // A full-screen window keeps its picture's size for the program.
        const Window* window = moved ? nullptr : Window::fromId(id);
        // A program with an 800 x 600 picture on a 1920 x 1080 screen is told 800 x 600, in line
        // with the mouse positions it gets.
        if (window && window->options().fullscreen) {
            const PictureFit fit = window->pictureFit();
            change.x = fit.pictureWidth;
            change.y = fit.pictureHeight;
        }
        out.push_back(change);
        break;
    }
    default: break;
    }
}

} // namespace platform
