/*
 * Drives the renderer's start-up against fake adapters and libraries. Each renderer gets a factory
 * for the library it is to load, and init() runs as far as the fakes let it. With a good adapter
 * the fake window stops init() at kNoWindow, so that code also shows that the steps before it went
 * through. The projection test needs no renderer object, as the matrix comes from a static method.
 */
#include "engine/media/d3d9/RendererD3D.h"
#include "engine/media/d3d9/tests/FakeDirect3D.h"
#include "testing/FakeGameWindow.h"

#include <gtest/gtest.h>

using namespace Vantor;
using namespace d3d9_test;

namespace {

TEST(RendererD3DInit, EachFailureBeforeTheDeviceHasItsCode)
{
    // A default FakeAdapter passes the adapter checks, as the last case shows, so each of these
    // differs from a good one in a single field.
    FakeAdapter noCaps, smallTextures;
    noCaps.capsOk = false;
    smallTextures.maxTexture = 512;
    struct Case {
        const char* name;
        bool library;
        std::vector<FakeAdapter> adapters;
        int code;
    };
    const Case cases[] = {
        {"no layer", false, {}, Renderer::kLibraryMissing},
        {"no adapter", true, {}, Renderer::kNoAdapters},
        {"no hardware device", true, {noCaps}, Renderer::kNoAcceleration},
        {"textures below 1024", true, {smallTextures}, Renderer::kTextureTooSmall},
        // A good second adapter is chosen; only then the missing system
        // window stops it.
        {"one good adapter of two", true, {noCaps, FakeAdapter{}}, Renderer::kNoWindow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<input_test::FakeWindow>();
        auto renderer = std::make_shared<RendererD3D>(
            std::make_shared<ImageManager>(), window, nullptr, [&c]() -> std::unique_ptr<platform::d3d9::Library> {
                if (!c.library)
                    return nullptr;
                return std::make_unique<FakeLibrary>(std::make_unique<FakeDirect3D>(c.adapters, nullptr));
            });
        EXPECT_EQ(c.code, renderer->init());
        EXPECT_FALSE(renderer->initialised());
    }
    // The whole message is compared, so a change of wording or of the line break has to be made
    // here too.
    EXPECT_EQ("The graphics layer could not be loaded.\nPlease make sure a display with an OpenGL driver is available.",
              Renderer::errorText(Renderer::kLibraryMissing));
}

TEST(RendererD3DInit, ALayerOfAnotherVersionGivesNoObject)
{
    // The window pointer is empty, yet kNoWindow is not the answer: the library loads, create()
    // gives null, and init() has to report that first.
    auto renderer = std::make_shared<RendererD3D>(std::make_shared<ImageManager>(), std::weak_ptr<GameWindow>(),
                                                  nullptr, []() -> std::unique_ptr<platform::d3d9::Library> {
                                                      struct Old : platform::d3d9::Library {
                                                          std::unique_ptr<platform::d3d9::Direct3D> create(int) override
                                                          {
                                                              return nullptr;
                                                          }
                                                      };
                                                      return std::make_unique<Old>();
                                                  });
    EXPECT_EQ(Renderer::kNoDeviceObject, renderer->init());
}

TEST(RendererD3D, TheGamePictureLiesInTheWindowAsTheBackBufferShowsIt)
{
    // The fakes' only mode is 1280 x 1024. Full screen, a 4:3 picture is
    // stretched over it per axis, a wide one letter-boxed; windowed, the
    // back buffer is the picture. The picture keeps the game's size.
    struct Case {
        const char* name;
        int width, height;
        bool fullscreen;
        RectF inWindow;
    };
    // 800 x 600 is stretched by 1280 / 800 = 1.6 across and 1024 / 600 = 1.707 down. 1024 x 600 is
    // wider than 4:3, so the one factor 1280 / 1024 = 1.25 gives a height of 750, and the 274 rows
    // left over are halved into a top edge of 137.
    const Case cases[] = {
        {"full screen, stretched", 800, 600, true, {0.0f, 0.0f, 1280.0f, 1024.0f}},
        {"full screen, letter-boxed", 1024, 600, true, {0.0f, 137.0f, 1280.0f, 750.0f}},
        {"windowed", 800, 600, false, {0.0f, 0.0f, 800.0f, 600.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_shared<input_test::FakeWindow>();
        // Size and mode have to be set before init(), which chooses the placement.
        window->width = c.width;
        window->height = c.height;
        window->fullscreen = c.fullscreen;
        auto renderer = std::make_shared<RendererD3D>(std::make_shared<ImageManager>(), window, nullptr, [] {
            return std::make_unique<FakeLibrary>(std::make_unique<FakeDirect3D>(std::vector<FakeAdapter>{{}}, nullptr));
        });
        // The adapter and the placement are chosen before the missing
        // system window stops the device.
        ASSERT_EQ(Renderer::kNoWindow, renderer->init());
        const RectF picture = renderer->gamePicture(), shown = renderer->pictureInWindow();
        EXPECT_EQ(0.0f, picture.x);
        EXPECT_EQ(0.0f, picture.y);
        EXPECT_EQ(static_cast<float>(c.width), picture.w);
        EXPECT_EQ(static_cast<float>(c.height), picture.h);
        EXPECT_NEAR(c.inWindow.x, shown.x, 0.01f);
        EXPECT_NEAR(c.inWindow.y, shown.y, 0.01f);
        EXPECT_NEAR(c.inWindow.w, shown.w, 0.01f);
        EXPECT_NEAR(c.inWindow.h, shown.h, 0.01f);
    }
}

TEST(RendererD3D, TheProjectionPutsTheOffsetAtTheTopLeftCorner)
{
    // Game point (-80, 0) of a 1066.67 x 800 picture lands on clip (-1, 1).
    const platform::d3d9::Matrix m = RendererD3D::orthoProjection(1066.6667f, 800.0f, 80.0f, 0.0f);
    // The translation sits in m[12] and m[13]. Vertically, y = 0 giving 1 fixes m[13] at 1, and y
    // = 800 giving -1 fixes m[5] at -2 / 800 = -0.0025, because game y grows downwards and clip y
    // upwards.
    EXPECT_NEAR(-1.0f, -80.0f * m[0] + m[12], 1e-5f);
    EXPECT_NEAR(1.0f, 0.0f * m[5] + m[13], 1e-5f);
    EXPECT_NEAR(-1.0f, 800.0f * m[5] + m[13], 1e-5f);
}

} // namespace
