// A tiny game on the older engine, on screen: its frame derives the loading
// frame and its canvas the game canvas; it starts from its data manifest,
// shows its loading screen, runs its sprites, sounds and input, keeps its
// settings and scores in the registry store and quits cleanly.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/ImagePack.h"
#include "oldengine/sprite/LoaderFrame2.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/User.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Event.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageBase.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/registry/RegistryKey.h"
#include "platform/window/EventPump.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/SharedDisplay.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <thread>

namespace {

// Timer ids and the posted message id are told apart in DemoFrame::windowProc by event type and id
// together.
constexpr uint32_t kTickTimer = 1;
constexpr uint32_t kLoadingTimer = 2;
constexpr uint32_t WMP_START_TICKS = 0x512;

// Takes "play" and "quit" for itself and hands other commands to the base canvas. The counters let
// the test see that the window's events had an effect.
class DemoCanvas : public sprite::GameCanvas3 {
public:
    void handleAction(lang::Object* sender, const lang::String& command) override
    {
        if (command.equals("play")) {
            ++plays;
            playSound(0);
            // The score grows with the plays: the first press stores 100 * 1, which the test reads
            // back after the game has quit.
            user->addScore("Ann", "blitz", 1, 100 * plays, 0);
            user->setInt("PLAYS", plays);
            return;
        }
        if (command.equals("quit")) {
            quit();
            return;
        }
        GameCanvas3::handleAction(sender, command);
    }
    void paint() override
    {
        ++paints;
        GameCanvas3::paint();
    }

    int plays = 0;
    int paints = 0;
};

class DemoFrame : public sprite::LoaderFrame2 {
public:
    void paint(window::Graphics* g) override
    {
        // The loading screen: a bar that fills with the canvas's progress.
        ++loadingPaints;
        // The canvas can still be null when the frame is painted. While the item count is 0 no bar
        // is drawn, which also avoids dividing by zero; 3 of 6 items fill 200 of the 400 pixels,
        // and min() keeps the bar inside its frame.
        const int32_t total = canvas ? canvas->itemCount.load() : 0;
        const int32_t done = canvas ? canvas->progress.load() : 0;
        g->fillRect(200, 290, 400, 20, 0xFF404040u);
        if (total > 0)
            g->fillRect(200, 290, 400 * std::min(done, total) / total, 20, 0xFF40C040u);
    }
    void showCanvas() override
    {
        // On the loader thread. A load this small can end before the
        // loading timer's first repaint: the loading screen is seen once
        // before the canvas takes over.
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // Polls every 5 ms for five seconds at most, so a window that never paints delays the
        // loader thread but does not hang it.
        while (loadingPaints.load() == 0 && std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        // The window thread starts the ticks.
        platform::postWindowMessage(getFrameWindow(), WMP_START_TICKS);
        LoaderFrame2::showCanvas();
    }
    // The two timers never run together: the posted message kills the loading timer before it
    // starts the 16 ms tick, about 60 ticks a second. Events not handled here must reach the base
    // class.
    intptr_t windowProc(const platform::WindowEvent& event) override
    {
        using platform::WindowEventType;
        if (event.type == WindowEventType::Timer && event.id == kTickTimer) {
            canvas->tick();
            return 0;
        }
        if (event.type == WindowEventType::Timer && event.id == kLoadingTimer) {
            repaint();
            return 0;
        }
        if (event.type == WindowEventType::Posted && event.id == WMP_START_TICKS) {
            getFrameWindow()->killTimer(kLoadingTimer);
            getFrameWindow()->setTimer(kTickTimer, 16);
            return 0;
        }
        return LoaderFrame2::windowProc(event);
    }

    // Atomic because paint() raises it on the window thread while showCanvas() reads it on the
    // loader thread.
    std::atomic<int> loadingPaints{0};
};

// A short mono 16-bit WAV tone.
std::string wav()
{
    // At 22050 samples a second this is a tenth of a second. The sign changes every 25 samples, so
    // a wave takes 50 and the tone is 441 Hz.
    const int samples = 2205;
    std::string data;
    for (int i = 0; i < samples; ++i) {
        const int16_t value = int16_t((i / 25) % 2 ? 8000 : -8000);
        data += char(value & 0xFF);
        data += char((value >> 8) & 0xFF);
    }
    // WAV numbers are stored lowest byte first, whatever the machine's own order.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The 36 counts the header bytes after the size field: 4 for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's head. With 4410 bytes of samples the field holds 4446. 44100 is
    // the byte rate, 22050 samples of 2 bytes.
    return "RIFF" + u32(36 + uint32_t(data.size())) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100)
        + u16(2) + u16(16) + "data" + u32(uint32_t(data.size())) + data;
}

std::string solidPng(int w, int h, uint32_t argb)
{
    return testing_support::makePng(w, h, std::vector<uint32_t>(size_t(w * h), argb));
}

// Whether the colours differ by at most 3 in each channel.
bool near(uint32_t a, uint32_t b)
{
    // Stops before bit 24, so alpha is ignored and 0xFF2040A0 matches 0x2040A0.
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > 3)
            return false;
    return true;
}

// Pumps the frame's events until done answers true or ten seconds pass.
bool pumpUntil(platform::EventPump& pump, const std::function<bool()>& done)
{
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // The condition is tried before pumping, so one that already holds handles no events. The
    // window's events are handled only inside this loop, on the calling thread.
    while (!done()) {
        if (std::chrono::steady_clock::now() > limit)
            return false;
        pump.pump();
        pump.wait(5);
    }
    return true;
}

TEST(CanvasDemoDisplayTest, TheDemoGameStartsPlaysAndQuitsCleanly)
{
    if (!testing_support::sharedDisplay())
        GTEST_SKIP() << "no X display";
    testing_support::TempHome home;
    testing_support::TempFolder data;
    lang_test::ArchiveFixture archive;
    // A leading + names an archive entry; art.bin has none and is found in the loader's folder, so
    // both ways of loading are used. The play button lies exactly over the logo, 300 to 500 by 200
    // to 300.
    archive.open({{"datfile",
                   "; the demo's manifest\n"
                   "<images> art.bin\n"
                   "  backdrop +backdrop.png\n"
                   "<sounds> +click.wav\n"
                   "<strings> \"Larder demo\"\n"
                   "<sprites>\n"
                   "  backdrop Sprite backdrop 0 0\n"
                   "  logo Sprite logo 300 200\n"
                   "  play RectButtonSprite 300 200 200 100 1\n"
                   "<end>\n"},
                  {"backdrop.png", solidPng(800, 600, 0xFF2040A0u)},
                  {"click.wav", wav()}});
    data.write("art.bin", sprite::ImagePack::build({{"logo", solidPng(200, 100, 0xFFE03020u)}}));
    // Written before setup(), which picks the setting up; the frame is checked to be windowed
    // below.
    platform::RegistryKey::create(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\LarderDemo")
        .setValue("FULLSCREEN", platform::RegistryValue::fromNumber(0));

    window::Cursor::initCursors();
    auto* frame = new DemoFrame;
    frame->loader.folder = data.path().string().c_str();
    frame->m_clientWidth = 800;
    frame->m_clientHeight = 600;
    ASSERT_TRUE(frame->create(nullptr, util::RectangleNM(0, 0, 800, 600)));
    auto* canvas = new DemoCanvas;
    canvas->create(frame, util::RectangleNM(0, 0, 800, 600));
    canvas->requestFocus();
    frame->setup(canvas, "+datfile", "LarderDemo");
    EXPECT_FALSE(frame->m_bFullScreen);
    frame->setVisible(true);
    // Started before the load, because its repaints are what showCanvas() waits for.
    frame->getFrameWindow()->setTimer(kLoadingTimer, 20);
    frame->startLoading();

    platform::EventPump pump;
    // The canvas must be running, painted and visible before it is clicked or its loaded items are
    // read.
    ASSERT_TRUE(pumpUntil(pump, [&] { return canvas->running && canvas->paints > 0 && canvas->isVisible(); }));
    EXPECT_GT(frame->loadingPaints.load(), 0);
    EXPECT_EQ(canvas->progress.load(), canvas->itemCount.load());
    // Two images, one sound and three sprites; the string is not counted as an item.
    EXPECT_EQ(canvas->itemCount.load(), 2 + 1 + 3);
    EXPECT_STREQ(canvas->strings.get(0)->c_str(), "Larder demo");

    // A click on the button, through the window's queue.
    auto press = [&](int32_t id) {
        // The point 400, 250 is inside the play button. Both handlers are called directly with an
        // event this lambda owns and releases; the "play" command itself is only expected while
        // the events are pumped.
        auto* e = new window::Event(canvas, canvas, id);
        e->x = 400;
        e->y = 250;
        e->count = 1;
        id == window::Event::mousePressed ? canvas->mouseDown(e, e->x, e->y) : canvas->mouseUp(e, e->x, e->y);
        e->release();
    };
    press(window::Event::mousePressed);
    press(window::Event::mouseReleased);
    ASSERT_TRUE(pumpUntil(pump, [&] { return canvas->plays == 1; }));
    EXPECT_TRUE(static_cast<window::AudioClip*>(canvas->sounds[0])->hasSound());

    // The picture on screen, captured by a screen transition.
    auto* transition = new sprite::TransitionBase;
    transition->begin();
    canvas->setScreenTransition(transition);
    // Asks for another paint, since a still picture may give the transition nothing to capture.
    canvas->dirty = true;
    ASSERT_TRUE(pumpUntil(pump, [&] { return !transition->needsCapture(); }));
    window::ImageBase* picture = transition->layers[0].image;
    ASSERT_NE(picture, nullptr);
    const uint32_t* pixels = picture->getData();
    // Pixels are found at y * 800 + x. The point 50, 50 shows the bare backdrop; 400, 250 must
    // show the logo, as the rectangle button above it draws nothing.
    EXPECT_TRUE(near(pixels[50 * 800 + 50], 0x2040A0u)) << std::hex << pixels[50 * 800 + 50];
    EXPECT_TRUE(near(pixels[250 * 800 + 400], 0xE03020u)) << std::hex << pixels[250 * 800 + 400];
    transition->finished = true;
    // The picture belongs to the transition's layer, so it is read before this reference is given
    // up.
    transition->release();

    canvas->handleAction(nullptr, "quit");
    // The frame window turning null marks the end of the shutdown; the stored settings are read
    // only after it.
    ASSERT_TRUE(pumpUntil(pump, [&] { return frame->getFrameWindow() == nullptr; }));

    // A second store on the same profile shows what was really saved, not what the canvas still
    // holds in memory. The defaults -1 and 0 differ from the expected values, so a missing value
    // fails.
    sprite::User stored;
    stored.open("LarderDemo");
    EXPECT_EQ(stored.getInt("NORMALEXIT", -1), 1);
    EXPECT_EQ(stored.getInt("PLAYS", 0), 1);
    EXPECT_EQ(stored.getScore("blitz", 0), 100);
    // The test's own reference keeps the canvas and its list of sounds readable after quitting;
    // the clip itself has let go of its sound.
    EXPECT_FALSE(static_cast<window::AudioClip*>(canvas->sounds[0])->hasSound());

    canvas->release();
    frame->release();
    // The flag belongs to the whole process, so it is put back for tests that run after this one.
    window::process::setShuttingDown(false);
}

} // namespace
