/*
 * Keeps the game's one platform window and turns its events into engine messages. Events enter at
 * handleEvent and pass through onEvent, which picks a handler; positions are mapped to game units
 * before they are sent. Switching between frame and full screen destroys the window and makes
 * another, so what must outlast it (position, size, title, the fullscreen flag, the last display)
 * lives in fields that createWindow reads. Those fields therefore have to be set before
 * createWindow is called. Between windows m_window is null, and the methods that use it test for
 * that first.
 */
#include "engine/frame/input/GameWindowWin32.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "platform/window/VideoSystem.h"

#include <algorithm>
#include <cstdlib>

namespace Vantor {
namespace {

using platform::WindowEvent;
using platform::WindowEventType;

// The window's own posted message: applyFullscreen's switch, on in param1.
constexpr std::uint32_t kApplyFullscreenMessage = 0x8001;

// The part of an event's state that mouse messages carry to the game; other bits are masked off in
// onMouse.
constexpr unsigned kMouseStateBits = platform::InputState::Left | platform::InputState::Right
    | platform::InputState::Middle | platform::InputState::Shift | platform::InputState::Control;

// Message numbers of a button's press and release.
struct ButtonMessages {
    int down;
    int up;
};

// None would fall into the default and count as the left button, so onMouse drops it before
// calling this.
ButtonMessages messagesOf(platform::MouseButton button)
{
    switch (button) {
    case platform::MouseButton::Middle: return {kMsgMiddleButtonDown, kMsgMiddleButtonUp};
    case platform::MouseButton::Right: return {kMsgRightButtonDown, kMsgRightButtonUp};
    default: return {kMsgLeftButtonDown, kMsgLeftButtonUp};
    }
}

// The engine key that names the side of a key with two (left and right
// Shift, ...), its side (1 left, 2 right) and the key's own engine code.
struct SideOfKey {
    int keyCode;
    int side;
    int sideKeyCode;
};

// The extended flag, as 0 or 1, is added both to the side and to the left key's code, which needs
// each right-hand code to be the left one plus 1. An extended kKeyCtrl gives side 2 and
// kKeyLeftCtrl + 1; without the flag it gives side 1 and kKeyLeftCtrl.
SideOfKey sideOf(int keyCode, bool extended)
{
    int right = extended ? 1 : 0;
    switch (keyCode) {
    case kKeyShift: return {keyCode, 1 + right, kKeyLeftShift + right};
    case kKeyCtrl: return {keyCode, 1 + right, kKeyLeftCtrl + right};
    case kKeyAlt: return {keyCode, 1 + right, kKeyLeftAlt + right};
    // These two arrive as separate codes already, so the mapping runs the other way: the common
    // code is put in keyCode and the received one is kept as the side's code.
    case kKeyLeftWindows:
    case kKeyRightWindows: return {kKeyWindows, 1 + right, keyCode};
    default: return {keyCode, 0, keyCode};
    }
}

} // namespace

GameWindowWin32::GameWindowWin32(bool windowedPossible_, std::shared_ptr<MessageSender> messages)
    : GameWindow(windowedPossible_, std::move(messages))
{
}

GameWindowWin32::~GameWindowWin32()
{
    // Cursors and window go before m_video, which is a member and is destroyed only after this
    // body, so the video system outlives what was made while it was open.
    m_cursors.clear();
    m_window.reset();
}

// Size and position must be in the fields before createWindow, which copies them into its options.
// The object is returned even when no platform window could be made; window() is null then.
std::shared_ptr<GameWindowWin32> GameWindowWin32::createFromManifest(const std::string& title_, int width_, int height_,
                                                                     bool windowedPossible_,
                                                                     std::shared_ptr<MessageSender> messages)
{
    auto window = std::make_shared<GameWindowWin32>(windowedPossible_, std::move(messages));
    window->setTitle(title_);
    window->width = width_;
    window->height = height_;
    window->applySize();
    window->setFullscreenFlag(false);
    window->openDisplay(); // the screen's size is needed to centre the window
    window->centerOnScreen();
    window->createWindow();
    window->showWindow();
    return window;
}

void GameWindowWin32::destroyWindow()
{
    // Read while the window still exists: createWindow hands this number to the next window so
    // that it opens on the same display.
    if (m_window)
        m_display = m_window->displayIndex();
    m_window.reset();
}

int GameWindowWin32::displayIndex() const { return m_window ? m_window->displayIndex() : m_display; }

void GameWindowWin32::showWindow()
{
    if (m_window)
        m_window->show();
}

void GameWindowWin32::setMinimized(bool minimized)
{
    if (minimized == minimised)
        return;
    // The base goes first, so the state has changed by the time the platform window reacts. The
    // Minimised or Restored event that follows then finds nothing new, and kMsgMinimizedChanged is
    // not sent twice.
    GameWindow::setMinimized(minimized);
    platform::Window::releaseCapture();
    if (!m_window)
        return;
    // A window the window manager minimised already is not asked again: the
    // request could reach the manager after the player brought it back.
    if (minimized && !m_window->isMinimised())
        m_window->minimise();
    else if (!minimized)
        m_window->restore();
}

void GameWindowWin32::setFullscreen(bool on)
{
    if (on == fullscreen)
        return;
    // The flag comes before createWindow, which takes position, mode and maximise box from it.
    setFullscreenFlag(on);
    destroyWindow();
    // Only a failed switch to full screen is tried again, as a framed window; fullscreen is then
    // false although true was asked for.
    if (!createWindow() && on) {
        setFullscreenFlag(false);
        createWindow();
    }
    showWindow();
    // The mode asked for, also when the window fell back to a frame.
    sendBool(kMsgFullScreenChanged, on);
}

void GameWindowWin32::applyFullscreen(bool on)
{
    // Without a window there is nothing to post to, so the switch is made at once. Otherwise the
    // request returns through onEvent as a Posted event with param1 1 or 0.
    if (!m_window) {
        setFullscreen(on);
        return;
    }
    platform::postWindowMessage(m_window.get(), kApplyFullscreenMessage, on ? 1 : 0);
}

void GameWindowWin32::setTitle(const std::string& utf8)
{
    GameWindow::setTitle(utf8);
    // Passes on the stored title, not the argument, so that the window shows the same text a later
    // createWindow would use.
    if (m_window)
        m_window->setTitle(title);
}

platform::Rect GameWindowWin32::getClientRect() const
{
    return m_window ? m_window->clientRect() : platform::Rect{x, y, width, height};
}

void GameWindowWin32::acceptDroppedFiles(bool accept)
{
    if (m_window)
        m_window->acceptDroppedFiles(accept);
}

bool GameWindowWin32::openDisplay()
{
    // Created once and kept. After a failure later calls ask the same object again instead of
    // making another.
    if (!m_video)
        m_video = std::make_unique<platform::VideoSystem>();
    return m_video->ok();
}

bool GameWindowWin32::createWindow()
{
    if (!openDisplay())
        return false;
    platform::WindowOptions options;
    options.title = title;
    // Full screen leaves the stored x and y unused but unchanged, so the framed window can return
    // to them.
    options.x = fullscreen ? platform::WindowOptions::kCentred : x;
    options.y = fullscreen ? platform::WindowOptions::kCentred : y;
    options.width = width;
    options.height = height;
    options.fullscreen = fullscreen;
    // Back on the display it left, where the full-screen mode was chosen.
    options.display = m_display;
    // The query is asked only for full screen. Without an answer the option keeps its default.
    if (fullscreen)
        if (std::optional<platform::DisplayMode> mode = fullScreenMode())
            options.fullscreenMode = *mode;
    options.maximisable = windowedPossible && !fullscreen;
    // Made hidden: callers have to follow with showWindow, as setFullscreen and createFromManifest
    // do.
    options.visible = false;
    m_window = platform::Window::create(options, this);
    // Forgets what the old window showed, so the next applySystemCursor sets the cursor even if
    // its kind is the same.
    m_shownCursor.reset();
    return m_window != nullptr;
}

void GameWindowWin32::applySize()
{
    // In full screen the size belongs to the display mode, so the stored rectangle is applied to a
    // framed window only.
    if (m_window && !fullscreen)
        m_window->setClientRect({x, y, width, height});
}

platform::Rect GameWindowWin32::getWindowRect() const
{
    // A negative size is turned round: x 100 with width -50 becomes left edge 50 and width 50.
    // With borders of 8 at the left and right, a client area at x 100 and 800 wide gives an outer
    // left edge of 92 and a width of 816.
    platform::Rect outer{std::min(x, x + width), std::min(y, y + height), std::abs(width), std::abs(height)};
    if (!m_window || fullscreen)
        return outer;
    platform::Window::Borders borders = m_window->borders();
    return {outer.x - borders.left, outer.y - borders.top, outer.width + borders.left + borders.right,
            outer.height + borders.top + borders.bottom};
}

Point_t<int> GameWindowWin32::cursorPosition() const
{
    if (!m_window)
        return {-1, -1};
    platform::Point pixel = m_window->mousePosition();
    // Scale first, then offset, and the cast cuts the fraction toward zero: pixel 301 with scale
    // 0.5 and offset 10 gives 140.5, so 140.
    return {static_cast<int>(scaleX * static_cast<float>(pixel.x) - offsetX),
            static_cast<int>(scaleY * static_cast<float>(pixel.y) - offsetY)};
}

void GameWindowWin32::applySystemCursor()
{
    std::optional<platform::SystemCursor> kind = systemCursor();
    // Two levels of optional: an empty outer one means nothing has been set for this window yet,
    // an empty inner one means the pointer is hidden. Comparing only the inner value would confuse
    // the two.
    if (!m_window || (m_shownCursor && *m_shownCursor == kind))
        return;
    m_shownCursor = kind;
    if (!kind) {
        platform::showCursor(nullptr);
        return;
    }
    // The lookup adds an empty entry for a new kind, which is filled on first use and kept for
    // later windows. If the cursor cannot be made, the one on the screen stays.
    std::unique_ptr<platform::Cursor>& cursor = m_cursors[*kind];
    if (!cursor)
        cursor = platform::Cursor::system(*kind);
    if (cursor)
        platform::showCursor(cursor.get());
}

void GameWindowWin32::handleEvent(platform::Window&, const WindowEvent& event) { onEvent(event); }

void GameWindowWin32::onCloseRequest()
{
    // A minimised window is brought back first, so that whatever a listener shows in answer can be
    // seen.
    setMinimized(false);
    auto request = std::make_shared<CancelMessage>();
    send(kMsgCloseRequested, request);
    // The answer is read straight after send, so a listener has to set cancel before send returns.
    if (request->cancel)
        return;
    if (gApplication)
        gApplication->setRunning(false);
}

void GameWindowWin32::onSessionEnd()
{
    if (gApplication)
        gApplication->setRunning(false);
}

void GameWindowWin32::onActivation(bool nowActive)
{
    if (nowActive == active)
        return;
    // Set before any message goes out, because receivers read it: the input handler drops mouse
    // moves while it is false. In full screen the minimise message precedes the activation
    // message.
    active = nowActive;
    // A full-screen game steps aside while another program has the focus.
    if (fullscreen)
        setMinimized(!nowActive);
    sendBool(kMsgActivationChanged, nowActive);
}

void GameWindowWin32::onMouse(const WindowEvent& event)
{
    Point_t<float> at = pixelToGame(static_cast<float>(event.x), static_cast<float>(event.y));
    int buttons = static_cast<int>(event.state & kMouseStateBits);
    switch (event.type) {
    case WindowEventType::MouseMove:
        send(kMsgMouseMove, std::make_shared<MouseMessageData>(at.x, at.y, buttons));
        break;
    case WindowEventType::MouseDown:
        if (event.button == platform::MouseButton::None)
            break;
        // Drags keep reporting while the pointer is outside the window.
        if (m_window && !event.doubleClick)
            m_window->setCapture();
        send(messagesOf(event.button).down, std::make_shared<MouseMessageData>(at.x, at.y, buttons, event.doubleClick));
        break;
    case WindowEventType::MouseUp:
        if (event.button == platform::MouseButton::None)
            break;
        // The release is sent while the capture still holds, and the capture ends afterwards.
        send(messagesOf(event.button).up, std::make_shared<MouseMessageData>(at.x, at.y, buttons));
        platform::Window::releaseCapture();
        break;
    default: break;
    }
}

void GameWindowWin32::onKey(const WindowEvent& event)
{
    if (event.type == WindowEventType::Text) {
        onText(event.text);
        return;
    }
    int type = event.type == WindowEventType::KeyDown ? kMsgKeyDown : kMsgKeyUp;
    int keyCode = engineKeyOfVirtualKey(event.virtualKey);
    int character = characterOfEngineKey(keyCode);
    // Letters and digits without an engine code travel as characters: the A key gives character 65
    // with kKeyNone, whether or not Shift is down. Other keys without a code are dropped.
    if (keyCode == kKeyNone) {
        bool letterOrDigit = (event.virtualKey >= 'A' && event.virtualKey <= 'Z')
            || (event.virtualKey >= '0' && event.virtualKey <= '9');
        if (!letterOrDigit)
            return;
        character = event.virtualKey;
    }
    // Both shortcuts act on the press only and do not use the key up: its ordinary message is
    // still sent below.
    if (type == kMsgKeyDown) {
        if (keyCode == kKeyEscape) {
            if (windowedPossible)
                setFullscreen(false);
        } else if (character == 'P' && (event.state & platform::InputState::Control)) {
            send(kMsgPauseKey);
        }
    }
    SideOfKey side = sideOf(keyCode, event.extended);
    // Every key message of the games' system carries a repeat count of at
    // least one, and the flag reports that count, so it is always set.
    send(type, std::make_shared<KeyboardMessageData>(character, side.keyCode, true, side.side, side.sideKeyCode));
}

void GameWindowWin32::onText(const std::string& utf8)
{
    for (std::size_t at = 0; at < utf8.size();) {
        auto lead = static_cast<unsigned char>(utf8[at]);
        // Cut to the bytes that remain, so a sequence broken off at the end of the text is not
        // read past it. The two bytes C3 A9 make one message with character 233, and the loop
        // moves on by 2.
        int length = std::min<int>(utf8SequenceLength(lead), static_cast<int>(utf8.size() - at));
        auto character =
            static_cast<int>(utf8Combine(reinterpret_cast<const unsigned char*>(utf8.data() + at), length));
        at += static_cast<std::size_t>(length);
        send(kMsgCharacter, std::make_shared<KeyboardMessageData>(character, kKeyNone, true, 0, kKeyNone));
    }
}

void GameWindowWin32::onEvent(const WindowEvent& event)
{
    // The picture is drawn again after any event: an exposed or resized
    // window needs it, and input may have changed what it shows.
    markFrameDirty();
    switch (event.type) {
    case WindowEventType::Exposed: markPictureLost(); break;
    case WindowEventType::CloseRequested: onCloseRequest(); break;
    case WindowEventType::Quit: onSessionEnd(); break;
    case WindowEventType::MouseMove:
    case WindowEventType::MouseDown:
    case WindowEventType::MouseUp: onMouse(event); break;
    case WindowEventType::MouseWheel: send(kMsgMouseWheel, std::make_shared<ScrollMessageData>(event.wheel)); break;
    case WindowEventType::MouseLeave: send(kMsgMouseLeave); break;
    case WindowEventType::KeyDown:
    case WindowEventType::KeyUp:
    case WindowEventType::Text: onKey(event); break;
    case WindowEventType::Minimised:
        // The field is set directly because setMinimized would ask the window to do what it has
        // just done. The test skips changes that setMinimized has already reported.
        if (!minimised) {
            minimised = true;
            sendBool(kMsgMinimizedChanged, true);
        }
        break;
    case WindowEventType::Restored:
        if (minimised) {
            minimised = false;
            sendBool(kMsgMinimizedChanged, false);
        }
        // Sent for each Restored event, also when the minimised state was already cleared.
        send(kMsgWindowRestored);
        break;
    // The maximise box serves as the switch to full screen; setFullscreen ignores it when already
    // there.
    case WindowEventType::Maximised: setFullscreen(true); break;
    case WindowEventType::Activated: onActivation(true); break;
    case WindowEventType::Deactivated: onActivation(false); break;
    case WindowEventType::DisplayChanged:
        // A framed window gets its stored rectangle back after the display changed. The message
        // carries false although no switch took place, so receivers must not take it as proof of
        // one.
        if (!fullscreen) {
            applySize();
            sendBool(kMsgFullScreenChanged, false);
        }
        break;
    case WindowEventType::FilesDropped: {
        Point_t<float> at = pixelToGame(static_cast<float>(event.x), static_cast<float>(event.y));
        VtVector<std::string> files;
        for (const std::string& file : event.files)
            files.push_back(file);
        send(kMsgFilesDropped, std::make_shared<DragDropMessageData>(std::move(files), at.x, at.y));
        break;
    }
    case WindowEventType::Posted:
        // Once the application has stopped running the posted switch is ignored; with no
        // application object it goes ahead.
        if (event.id == kApplyFullscreenMessage && (!gApplication || gApplication->isRunning()))
            setFullscreen(event.param1 != 0);
        break;
    default: break;
    }
}

} // namespace Vantor
