// What the renderer's presents put in the real window, read from the X
// server: where the window's back buffer keeps the picture and only the
// parts a frame drew are shown, the window must show what frames drawn and
// shown whole show, pixel for pixel.
#include "platform/gl/GlContext.h"
#include "platform/window/EventPump.h"
#include "testing/FakeGameWindow.h"
#include "testing/MovingScene.h"
#include "testing/OpenGLRendererFixture.h"
#include "testing/WindowPixels.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Vantor;
using testing_support::differingPixels;
using testing_support::kSize;
using testing_support::Picture;
using testing_support::RendererOpenGLTest;

namespace {

// Many of the driver's fill tiles (kFillTile) wide, so that a frame's parts
// are a small part of the window.
constexpr int kWindow = 256;

class ShownPartsTest : public RendererOpenGLTest {
protected:
    void TearDown() override
    {
        platform::GlContext::allowShowingParts(true);
        if (own)
            own->resetState();
        resizeWindow(kSize);
    }

    static void resizeWindow(int size)
    {
        platform::WindowOptions options = window->options();
        options.width = options.height = size;
        ASSERT_TRUE(window->reconfigure(options));
    }

    // A renderer of its own on the test window for a game of width x
    // height: a full-screen one of another shape is scaled into the window
    // between black bars.
    RendererOpenGL& make(int width, int height, bool fullscreen)
    {
        resizeWindow(kWindow);
        own = std::make_shared<RendererOpenGL>(std::make_shared<ImageManager>(), [] { return window; }, width, height);
        if (fullscreen) {
            game = std::make_shared<input_test::FakeWindow>();
            game->width = width;
            game->height = height;
            game->fullscreen = true;
            own->setDisplayModeSource([] {
                DisplayModes screen;
                screen.desktop = DisplayMode(kWindow, kWindow, 1, 0);
                screen.modes = {DisplayMode(kWindow, kWindow, 1, 0)};
                return std::vector<DisplayModes>{screen};
            });
            own->setGameWindow(game);
        }
        EXPECT_EQ(Renderer::kNone, own->init());
        return *own;
    }

    std::shared_ptr<Image> imageOf(Renderer& renderer, std::uint32_t argb)
    {
        auto image = renderer.createImage("solid", 8, 8, false);
        EXPECT_TRUE(ImageFrame::fillPixels(*image->frame(0), 0, 0, 8, 8, argb));
        return image;
    }

    // One frame of the scene drawn and presented, as the game's render task
    // does: a frame that changed nothing is not presented.
    static void show(RendererOpenGL& renderer, const testing_support::MovingScene& scene)
    {
        Graphics& graphics = *renderer.mainGraphics();
        graphics.beginFrame();
        graphics.setColor32(0xFF102030u);
        graphics.clear();
        scene.draw(graphics);
        if (graphics.endFrame())
            renderer.present();
    }

    static Picture shown() { return testing_support::windowPixels(*window); }

    // The X server fills the window with its background colour, green, and
    // tells the program to draw it again, as where a window that covered it
    // went away.
    static void loseWindowPixels()
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        ASSERT_TRUE(SDL_GetWindowWMInfo(window->sdlWindow(), &info));
        ASSERT_EQ(SDL_SYSWM_X11, info.subsystem);
        Display* display = info.info.x11.display;
        const Picture before = shown();
        XSetWindowBackground(display, info.info.x11.window, 0x30C050u);
        XClearArea(display, info.info.x11.window, 0, 0, 0, 0, True);
        XSetWindowBackgroundPixmap(display, info.info.x11.window, None);
        XSync(display, False);
        ASSERT_NE(0u, differingPixels(shown(), before));
    }

    std::shared_ptr<RendererOpenGL> own;
    std::shared_ptr<input_test::FakeWindow> game;
};

TEST_F(ShownPartsTest, FramesShownInPartsShowWhatFramesShownWholeShow)
{
    struct Case {
        const char* name;
        int width, height;
        bool fullscreen;
    };
    // One to one; and a full-screen game scaled by a fraction between bars,
    // where a drawn part's edges fall between the game's pixels.
    const Case cases[] = {{"one to one", kWindow, kWindow, false}, {"scaled between bars", 192, 160, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RendererOpenGL& renderer = make(c.width, c.height, c.fullscreen);
        Graphics& graphics = *renderer.mainGraphics();
        const auto play = [&](bool inParts) {
            // The scene changes an image's pixels on its way: each play
            // starts from images of its own.
            testing_support::MovingScene scene([&](std::uint32_t argb) { return imageOf(renderer, argb); });
            platform::GlContext::allowShowingParts(inParts);
            graphics.setDamageRegions(inParts);
            std::vector<Picture> pictures;
            int drawnInParts = 0;
            for (int f = 0; f < 16; ++f) {
                EXPECT_TRUE(scene.moveTo(f));
                show(renderer, scene);
                drawnInParts += graphics.drawnShare() < 1.0f ? 1 : 0;
                pictures.push_back(shown());
            }
            return std::pair{pictures, drawnInParts};
        };
        const auto [parts, drawnInParts] = play(true);
        const auto [wholes, drawnWhole] = play(false);
        EXPECT_EQ(0, drawnWhole);
        // Most frames moved little: drawn, and shown, in parts.
        EXPECT_GE(drawnInParts, 10);
        ASSERT_EQ(kWindow, wholes.front().width);
        for (std::size_t f = 0; f < parts.size(); ++f)
            EXPECT_EQ(0u, differingPixels(parts[f], wholes[f])) << "frame " << f;
    }
}

// Where the system lost the window's pixels (it was covered, say) and asks
// for them again, the next frame is shown whole, however little it drew.
TEST_F(ShownPartsTest, AFrameAfterTheWindowWasExposedIsShownWhole)
{
    RendererOpenGL& renderer = make(kWindow, kWindow, false);
    testing_support::MovingScene scene([&](std::uint32_t argb) { return imageOf(renderer, argb); });
    platform::EventPump pump;
    pump.pump();
    ASSERT_TRUE(scene.moveTo(0));
    // The first frame is drawn whole, the second compared with it.
    show(renderer, scene);
    show(renderer, scene);
    const std::uint32_t exposed = window->exposures();
    loseWindowPixels();
    // The system tells the window to draw again.
    for (int tries = 0; tries < 50 && window->exposures() == exposed; ++tries) {
        pump.wait(20);
        pump.pump();
    }
    EXPECT_NE(exposed, window->exposures());
    ASSERT_TRUE(scene.moveTo(1));
    show(renderer, scene);
    EXPECT_GT(1.0f, renderer.mainGraphics()->drawnShare()) << "drawn in parts";
    const Picture parts = shown();
    // The same frame drawn and shown whole.
    platform::GlContext::allowShowingParts(false);
    renderer.mainGraphics()->setDamageRegions(false);
    show(renderer, scene);
    EXPECT_EQ(0u, differingPixels(parts, shown()));
}

} // namespace
