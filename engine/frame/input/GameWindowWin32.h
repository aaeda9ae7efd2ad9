#pragma once
#include "engine/frame/input/GameWindow.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

#include <map>
#include <memory>

namespace platform {
class VideoSystem;
}

namespace Vantor {

// The game window on the display. It switches between a framed window and
// full screen by making the window again, and turns the window's events into
// engine messages in game units. No game code runs here: input goes to the
// input handler's queue and reaches the game in the next frame.
//
// The session (lock, log-on) and power notifications of other systems have
// no source here and are not sent.
class GameWindowWin32 : public GameWindow, public platform::WindowHandler {
public:
    GameWindowWin32(bool windowedPossible, std::shared_ptr<MessageSender> messages);
    ~GameWindowWin32() override;

    // The window of the "gamewindow" command: centred and shown windowed
    // (the renderer clears it on its first frame); full screen follows
    // through applyFullscreen.
    static std::shared_ptr<GameWindowWin32> createFromManifest(const std::string& title, int width, int height,
                                                               bool windowedPossible,
                                                               std::shared_ptr<MessageSender> messages);

    void destroyWindow() override;
    void showWindow() override;
    void setMinimized(bool minimized) override;
    void setFullscreen(bool on) override;
    void setTitle(const std::string& utf8) override;
    platform::Rect getClientRect() const override;
    void acceptDroppedFiles(bool accept) override;
    // Switches through the message loop: a session end already waiting is
    // handled first, and a run that is ending makes no new window (the
    // start's switch rebuilds the window and its device, which can take
    // seconds on a busy machine).
    void applyFullscreen(bool on) override;
    bool createWindow() override;
    void applySize() override;
    platform::Rect getWindowRect() const override;
    // Without a window the pointer is unknown: (-1, -1), outside the game.
    Point_t<int> cursorPosition() const override;
    int displayIndex() const override;

    // The window procedure.
    void handleEvent(platform::Window& window, const platform::WindowEvent& event) override;
    void onEvent(const platform::WindowEvent& event);
    // Key down and key up become key messages (Escape leaves full screen,
    // Ctrl+P also sends the pause key); typed text becomes one character
    // message per character.
    void onKey(const platform::WindowEvent& event);

    platform::Window* window() const { return m_window.get(); }

    // The window is asked to close (the close box, or the game's own quit):
    // sends the close request (1026); unless a listener cancels it, the
    // game stops running.
    void onCloseRequest();
    // The session asks the program to end (a log-out or shut-down, SIGTERM
    // or SIGINT): the game stops running as after a close no one cancels,
    // so the run saves and exits. Nothing is asked, and nothing can cancel
    // it: there may be no one to answer, and the session will not wait.
    void onSessionEnd();

protected:
    void applySystemCursor() override;

private:
    void onMouse(const platform::WindowEvent& event);
    void onText(const std::string& utf8);
    void onActivation(bool nowActive);
    // Opened with the first window, not before: the window's logic works
    // without a display.
    bool openDisplay();

    std::unique_ptr<platform::VideoSystem> m_video;
    std::unique_ptr<platform::Window> m_window;
    // The display of the last window, for choosing the next one's mode.
    int m_display = 0;
    // System cursors made so far, made when first shown.
    std::map<platform::SystemCursor, std::unique_ptr<platform::Cursor>> m_cursors;
    // What is on the screen now, so that the frames that change nothing
    // cost no call to the display; reset with every new window.
    std::optional<std::optional<platform::SystemCursor>> m_shownCursor;
};

} // namespace Vantor
