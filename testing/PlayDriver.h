#pragma once
// Plays a game program's library headless: the game's own application runs
// its own run() on its data folder, under Xvfb and the fake clock, while a
// per-frame hook acts as a player would. Input goes through the game
// window's event path, as the window's events would; the driver records
// which scene was shown in every frame.
//
// The game's own sleeps cost no real time on the fake clock, so its frames
// run far faster than real time, a still screen's in a fraction of a
// millisecond. The resource loader's thread works in real time, though: a
// screen that waits for it (the splash for its section, a transition for
// the loader to finish) would run through hundreds of frames while the
// loader waits for a processor, and a walk that counts its patience in
// frames would run out of it. So while the loader has sections queued, each
// frame lasts at least the game's frame period in real time, as it does in
// the game.
#include "engine/app/Application.h"
#include "engine/frame/ApplicationCore.h"
#include "testing/FakeClock.h"
#include "testing/ShownFrames.h"

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Vantor {
class GameNode;
}

namespace testing_support {

class PlayDriver {
public:
    // frame counts from 1; the hook runs after the frame's other tasks.
    using FrameHook = std::function<void(PlayDriver&, int frame)>;

    // programFolder: where the game's program would be, the folder its
    // manifest search starts from.
    explicit PlayDriver(std::filesystem::path programFolder);
    ~PlayDriver();
    PlayDriver(const PlayDriver&) = delete;
    PlayDriver& operator=(const PlayDriver&) = delete;

    void onFrame(FrameHook hook) { m_hook = std::move(hook); }
    // The game ends by itself once this many frames ran (a safety net
    // against a game that never gets where the test expects).
    void setFrameLimit(int frames) { m_frameLimit = frames; }
    // One frame in so many is drawn in full and shown (shownEvery()); the
    // others run every drawing step of the game and the renderer but fill
    // no pixel and are not shown (platform::UnseenFrames). 1 shows every
    // frame.
    void showEvery(int frames) { m_shownEvery = frames > 0 ? frames : 1; }

    // Makes an App, runs it to its end and lets it go. App is the game's
    // application class (default-constructible).
    template <class App>
    void run()
    {
        auto app = std::make_shared<Driven<App>>(*this);
        start(app);
    }

    // During the hook: the scene on screen ("" for none) and a node of it
    // found by name, depth first.
    std::string currentScene() const;
    Vantor::GameNode* findNode(const std::string& name) const;
    // A left click at the centre of the named node of the current scene;
    // false when there is no such node.
    bool click(const std::string& name);
    void clickAt(float gameX, float gameY);
    // The mouse moved to a point, no button held.
    void moveMouse(float gameX, float gameY);
    // A key pressed and released (Keys.h virtual key code).
    // state: the modifier bits held meanwhile (platform::InputState).
    void pressKey(int virtualKey, unsigned state = 0);
    // Text typed on the keyboard (UTF-8).
    void typeText(const std::string& text);
    // The left button pressed at one point, moved to another and released.
    void drag(float fromX, float fromY, float toX, float toY);
    // The player closes the window.
    void closeWindow();
    // The window gets or loses the keyboard focus. Only this moves it: the
    // display's own focus changes never reach the game (tests running side
    // by side share one display, and each new window takes the focus; a
    // full-screen game that loses it steps aside and stops its frames).
    void setFocus(bool focused);

    // Every scene shown, in order, each listed once per stay on screen.
    const std::vector<std::string>& scenesShown() const { return m_scenesShown; }
    int frames() const { return m_frames; }
    FakeClock& clock() { return m_clock; }

private:
    template <class App>
    class Driven : public App {
    public:
        explicit Driven(PlayDriver& driver) : m_driver(driver) {}
        void messageLoop() override
        {
            m_driver.attach();
            App::messageLoop();
        }

    private:
        PlayDriver& m_driver;
    };
    class FrameTask;
    class OwnFocus;

    void start(const std::shared_ptr<Vantor::Application>& app);
    void attach();
    void onFrameDone();
    // Holds the frame until the game's frame period has passed in real time
    // since the last one ended, while the resource loader has work queued.
    void keepPaceWithLoader();
    // Whether the frame after the one just done is drawn in full.
    void chooseNextFrameShown();

    std::filesystem::path m_programFolder;
    FakeClock m_clock;
    FrameHook m_hook;
    int m_frameLimit = 3000;
    int m_shownEvery = shownEvery();
    int m_frames = 0;
    std::vector<std::string> m_scenesShown;
    std::chrono::steady_clock::time_point m_frameEnded;
    std::unique_ptr<OwnFocus> m_ownFocus;
};

} // namespace testing_support
