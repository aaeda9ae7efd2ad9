// Windows on a real X display (Xvfb in the test run).
#include "platform/window/Display.h"
#include "platform/window/Cursor.h"
#include "platform/window/EventPump.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"
#include "platform/window/WindowEvent.h"

#include <SDL.h>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

using platform::Window;
using platform::WindowEvent;
using platform::WindowEventType;

namespace {

// One display connection for the whole suite: opening one takes a while.
class OnDisplay : public ::testing::Test {
protected:
    // Without DISPLAY no video system is opened, video stays null and SetUp skips every test
    // instead of failing it.
    static void SetUpTestSuite()
    {
        if (std::getenv("DISPLAY"))
            video = new platform::VideoSystem;
    }
    static void TearDownTestSuite()
    {
        delete video;
        video = nullptr;
    }
    void SetUp() override
    {
        // Both the skip and a failed assertion here keep GoogleTest from running the test body.
        if (!video)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(video->ok());
    }
    // Shared by all tests of the suite and owned by the set-up and tear-down functions above.
    static platform::VideoSystem* video;
};

platform::VideoSystem* OnDisplay::video = nullptr;

// Stores copies of the events, so they can be examined after the pump has returned. The window
// holds only a plain pointer to its handler, so the tests declare the recorder before the window
// and it is destroyed after it.
class Recorder final : public platform::WindowHandler {
public:
    void handleEvent(Window&, const WindowEvent& event) override { events.push_back(event); }
    std::vector<WindowEvent> events;
};

// Pumps until an event matches or five seconds pass (the X server answers
// asynchronously); act runs before every round.
template <typename Match, typename Act>
std::optional<WindowEvent> pumpUntil(platform::EventPump& pump, Recorder& recorder, Match match, Act act)
{
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        // Repeating the action each round matters where its effect can be lost or overridden
        // before it is seen.
        act();
        pump.pump();
        // The predicate runs once per recorded event, so a round that brings no events never
        // evaluates it, even when it looks only at the window's state. The match is returned as a
        // copy.
        for (const WindowEvent& event : recorder.events)
            if (match(event))
                return event;
        // Events that did not match are dropped, so the next round looks only at new ones.
        recorder.events.clear();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return std::nullopt;
}

// Position and display keep their defaults, which ask for a window centred on the first display.
platform::WindowOptions options(platform::WindowContent content)
{
    platform::WindowOptions options;
    // The two escaped bytes are one UTF-8 character, which checks that titles pass through without
    // conversion.
    options.title = "Sp\xc3\xa4ter";
    options.width = 200;
    options.height = 150;
    options.content = content;
    return options;
}

TEST_F(OnDisplay, AWindowIsCentredWithItsTitleAndClientSize)
{
    auto window = Window::create(options(platform::WindowContent::OpenGl));
    ASSERT_TRUE(window);
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Sp\xc3\xa4ter");
    platform::Rect client = window->clientRect();
    EXPECT_EQ(client.width, 200);
    EXPECT_EQ(client.height, 150);
    platform::Rect screen = platform::displayBounds(window->displayIndex());
    // On a 1024 x 768 display the expected corner is 412, 309. The tolerance of 1 allows for
    // rounding.
    EXPECT_NEAR(client.x, (screen.width - 200) / 2, 1);
    EXPECT_NEAR(client.y, (screen.height - 150) / 2, 1);
    EXPECT_FALSE(window->isFullscreen());
    window->setTitle("Larder");
    EXPECT_STREQ(SDL_GetWindowTitle(window->sdlWindow()), "Larder");
}

TEST_F(OnDisplay, TheDesktopModeIsAmongTheDisplaysModes)
{
    ASSERT_GE(platform::displayCount(), 1);
    platform::DisplayMode desktop = platform::desktopMode(0);
    EXPECT_GT(desktop.width, 0);
    EXPECT_EQ(desktop.bitsPerPixel, 32);
    bool found = false;
    // Only the sizes are compared; other fields of a listed mode may differ from the desktop's.
    for (const platform::DisplayMode& mode : platform::displayModes(0))
        found = found || (mode.width == desktop.width && mode.height == desktop.height);
    EXPECT_TRUE(found);
    // An index beyond the displays gives a default-constructed mode, not an error.
    EXPECT_EQ(platform::desktopMode(99), platform::DisplayMode{});
}

TEST_F(OnDisplay, AMouseMovedByTheServerArrivesInClientPixels)
{
    Recorder recorder;
    auto window = Window::create(options(platform::WindowContent::OpenGl), &recorder);
    ASSERT_TRUE(window);
    platform::EventPump pump;
    // Other programs may share the test display and its pointer: move it again until it is seen.
    auto moved = pumpUntil(
        pump, recorder,
        [&](const WindowEvent& e) {
            // The window id is checked too, so a move reported for another window does not count.
            return e.type == WindowEventType::MouseMove && e.windowId == window->id() && e.x == 30 && e.y == 40;
        },
        [&] { window->moveMouse(30, 40); });
    ASSERT_TRUE(moved);
    // No button or modifier key is expected to be down during a plain move.
    EXPECT_EQ(moved->state, 0u);
}

TEST_F(OnDisplay, PresentedPixelsReachTheWindowSurface)
{
    auto window = Window::create(options(platform::WindowContent::Software));
    ASSERT_TRUE(window);
    // The picture is 300 x 10 in a 200 x 150 window, and the marked index 605 is column 5 of row
    // 2. The pitch is given in bytes, 1200 for a row.
    std::vector<std::uint32_t> pixels(300 * 10, 0xff000000);
    pixels[2 * 300 + 5] = 0xff3366cc; // wider than the window: clipped
    ASSERT_TRUE(window->presentPixels(pixels.data(), 300, 10, 300 * 4));

    SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_TRUE(surface);
    // The surface has its own pitch and pixel format, so the offset is worked out from its fields
    // and not from those of the source picture.
    const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + 2 * surface->pitch;
    Uint32 pixel = 0;
    // Copies just the bytes one pixel has; the rest of the variable stays zero.
    std::memcpy(&pixel, row + 5 * surface->format->BytesPerPixel, surface->format->BytesPerPixel);
    Uint8 r, g, b;
    SDL_GetRGB(pixel, surface->format, &r, &g, &b);
    EXPECT_EQ(r, 0x33);
    EXPECT_EQ(g, 0x66);
    EXPECT_EQ(b, 0xcc);
}

TEST_F(OnDisplay, PointersComeFromTheSystemOrFromColourPixels)
{
    auto window = Window::create(options(platform::WindowContent::OpenGl));
    auto hand = platform::Cursor::system(platform::SystemCursor::Hand);
    ASSERT_TRUE(hand);
    std::vector<std::uint32_t> pixels(16 * 16, 0x80ff0000);
    auto custom = platform::Cursor::fromArgb(pixels.data(), 16, 16, 40, -1); // hot spot kept inside
    ASSERT_TRUE(custom);
    // A picture without width gives no cursor.
    EXPECT_FALSE(platform::Cursor::fromArgb(pixels.data(), 0, 16, 0, 0));

    platform::showCursor(custom.get());
    EXPECT_EQ(SDL_GetCursor(), custom->sdlCursor());
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_ENABLE);
    // Null hides the pointer instead of choosing a default one.
    platform::showCursor(nullptr);
    EXPECT_EQ(SDL_ShowCursor(SDL_QUERY), SDL_DISABLE);
    // SDL's cursor state is global, so the pointer is made visible again before the test ends.
    platform::showCursor(hand.get());
}

TEST_F(OnDisplay, AWindowGoesFullScreenAndBackToItsFrameStayingTheSameWindow)
{
    auto window = Window::create(options(platform::WindowContent::OpenGl));
    ASSERT_TRUE(window);
    window->setTitle("Larder");
    const std::uint32_t id = window->id();
    SDL_Window* system = window->sdlWindow();
    platform::WindowOptions full = window->options();
    // Makes the title in the options differ from the one shown. The final check for "Larder" then
    // proves that reconfigure leaves the window's title alone.
    full.title.clear();
    full.fullscreen = true;
    // Asking for the desktop's own mode needs no switch of the display. The client width must then
    // be the mode's, not the 200 still in the options.
    full.fullscreenMode = platform::desktopMode(0);
    ASSERT_TRUE(window->reconfigure(full));
    EXPECT_TRUE(window->isFullscreen());
    EXPECT_EQ(window->clientRect().width, full.fullscreenMode.width);

    // Width and height were never changed in the full-screen options, so this copy brings back the
    // 200 x 150 client area.
    platform::WindowOptions framed = window->options();
    framed.fullscreen = false;
    // Makes the window resizable, which is what brings in the minimum size checked at the end.
    framed.maximisable = true;
    ASSERT_TRUE(window->reconfigure(framed));
    EXPECT_FALSE(window->isFullscreen());
    EXPECT_EQ(window->clientRect().width, 200);
    // The desktop's window list, the OpenGL context and the title follow
    // the window itself.
    EXPECT_EQ(window->id(), id);
    EXPECT_EQ(window->sdlWindow(), system);
    EXPECT_STREQ(SDL_GetWindowTitle(system), "Larder");
    int minWidth = 0, minHeight = 0;
    SDL_GetWindowMinimumSize(window->sdlWindow(), &minWidth, &minHeight);
    EXPECT_EQ(minWidth, 200); // it may grow, never shrink below the game
    EXPECT_EQ(minHeight, 150);
}

TEST_F(OnDisplay, WithoutAModeOfItsSizeFullScreenCoversTheDesktopAndFitsThePicture)
{
    // A listed 800 x 600 mode could make the display switch to it, and the fitting tested here
    // would not take place.
    for (const platform::DisplayMode& mode : platform::displayModes(0))
        if (mode.width == 800 && mode.height == 600)
            GTEST_SKIP() << "the display has an 800 x 600 mode";
    Recorder recorder;
    platform::WindowOptions full = options(platform::WindowContent::Software);
    full.width = 800;
    full.height = 600;
    full.fullscreen = true;
    auto window = Window::create(full, &recorder);
    ASSERT_TRUE(window);
    window->show();
    platform::EventPump pump;
    const platform::Rect desktop = platform::displayBounds(0);
    // The window reaches the desktop's size asynchronously. The predicate ignores the event and
    // asks the window itself, but some event still has to arrive for it to be asked.
    ASSERT_TRUE(pumpUntil(
        pump, recorder, [&](const WindowEvent&) { return window->pictureFit().areaWidth == desktop.width; }, [] {}));
    EXPECT_TRUE(window->isFullscreen());
    // The program keeps its client size; the window shows it fitted.
    EXPECT_EQ(window->clientRect().width, 800);
    EXPECT_EQ(window->clientRect().height, 600);
    const platform::PictureFit fit = window->pictureFit();
    // On a 1280 x 1024 desktop the scale is 1.6, so the picture takes 1280 x 960 and leaves 64
    // rows to the bars.
    EXPECT_EQ(fit.picture, platform::fitPicture(800, 600, desktop.width, desktop.height).picture);

    // The pointer in the middle of the screen is in the middle of the picture.
    auto moved = pumpUntil(
        pump, recorder,
        [&](const WindowEvent& e) { return e.type == WindowEventType::MouseMove && e.x == 400 && e.y == 300; },
        [&] { window->moveMouse(400, 300); });
    EXPECT_TRUE(moved);
    EXPECT_EQ(window->mousePosition(), (platform::Point{400, 300}));

    // A picture's corner pixels land in the corners of its place, the bars are black.
    std::vector<std::uint32_t> pixels(800 * 600, 0xff3366cc);
    ASSERT_TRUE(window->presentPixels(pixels.data(), 800, 600, 800 * 4));
    SDL_Surface* surface = SDL_GetWindowSurface(window->sdlWindow());
    ASSERT_TRUE(surface);
    // Reads one surface pixel and returns it as 0xRRGGBB without alpha, whatever the surface's
    // channel order, so results compare directly with the source colour.
    const auto colourAt = [&](int x, int y) {
        Uint32 pixel = 0;
        std::memcpy(&pixel,
                    static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch
                        + x * surface->format->BytesPerPixel,
                    surface->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(pixel, surface->format, &r, &g, &b);
        return std::uint32_t(r) << 16 | std::uint32_t(g) << 8 | b;
    };
    const platform::Rect& place = fit.picture;
    EXPECT_EQ(colourAt(place.x, place.y), 0x3366ccu);
    // The last column and row inside the rectangle are at its position plus its size minus one.
    EXPECT_EQ(colourAt(place.x + place.width - 1, place.y + place.height - 1), 0x3366ccu);
    // Bars exist only where the desktop's shape differs from 4:3. The check takes the pixel just
    // outside the picture, and the condition keeps that read inside the surface.
    if (place.y > 0) {
        EXPECT_EQ(colourAt(place.x, place.y - 1), 0u);
    }
    if (place.x > 0) {
        EXPECT_EQ(colourAt(place.x - 1, place.y), 0u);
    }
}

} // namespace
