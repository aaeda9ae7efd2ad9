// OpenGL on a real X display (Xvfb with Mesa in the test run).
#include "platform/gl/GlContext.h"
#include "platform/window/Window.h"
#include "testing/SharedDisplay.h"
#include "testing/WindowPixels.h"

#include <GL/glew.h>
#include <array>
#include <gtest/gtest.h>

using platform::GlContext;
using platform::Window;

namespace {

// A window and a context per test on the program's one display connection.
class GlOnDisplay : public ::testing::Test {
protected:
    // A missing display skips the test, while a display that is there but not ok fails it. Either
    // way the test body does not run, so the bodies can use window and context without checking
    // them.
    void SetUp() override
    {
        platform::VideoSystem* video = testing_support::sharedDisplay();
        if (!video)
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(video->ok());
        platform::WindowOptions options;
        options.title = "GL";
        options.x = 0;
        options.y = 0;
        options.width = 64;
        options.height = 48;
        window = Window::create(options);
        ASSERT_TRUE(window);
        std::string error;
        context = GlContext::create(*window, &error);
        ASSERT_TRUE(context) << error;
    }

    // Counts y from the bottom, as OpenGL does. Call it before swapBuffers, after which the back
    // buffer's content is undefined.
    std::array<GLubyte, 4> pixelAt(int x, int y)
    {
        std::array<GLubyte, 4> rgba{};
        glReadBuffer(GL_BACK);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        return rgba;
    }

    // Members are destroyed in reverse order, so the context goes while its window still exists.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlContext> context;
};

TEST_F(GlOnDisplay, ClearingPaintsTheBackBuffer)
{
    ASSERT_TRUE(context->makeCurrent(*window));
    glViewport(0, 0, 64, 48);
    glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto pixel = pixelAt(10, 10);
    // The clear colour in bytes: 0.2 * 255 = 51, 0.4 * 255 = 102 and 0.6 * 255 = 153, with one
    // step allowed for rounding.
    EXPECT_NEAR(pixel[0], 51, 1);
    EXPECT_NEAR(pixel[1], 102, 1);
    EXPECT_NEAR(pixel[2], 153, 1);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    context->swapBuffers(*window);
    context->setVsync(false);
}

TEST_F(GlOnDisplay, TheTwoDimensionalProjectionPutsTheOriginBottomLeft)
{
    glViewport(0, 0, 64, 48);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    platform::ortho2D(0, 64, 0, 48);
    std::array<GLdouble, 16> matrix{};
    glGetDoublev(GL_PROJECTION_MATRIX, matrix.data());
    // The matrix is stored column by column: the scales 2 / width and 2 / height are at 0 and 5,
    // and the shifts -(64 + 0) / (64 - 0) = -1 and likewise for the height at 12 and 13.
    EXPECT_FLOAT_EQ(matrix[0], 2.0f / 64);
    EXPECT_FLOAT_EQ(matrix[5], 2.0f / 48);
    EXPECT_FLOAT_EQ(matrix[10], -1.0f); // near -1 and far 1
    EXPECT_FLOAT_EQ(matrix[12], -1.0f);
    EXPECT_FLOAT_EQ(matrix[13], -1.0f);

    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glColor4f(1, 0, 0, 1);
    glRectf(0, 0, 8, 8);
    EXPECT_EQ(pixelAt(4, 4)[0], 255);
    // With the origin at the top left the square would cover rows 40 to 47 here, and this pixel
    // would be red.
    EXPECT_EQ(pixelAt(4, 44)[0], 0);
}

TEST_F(GlOnDisplay, AContextDrawsIntoItsWindowAfterTheWindowIsResized)
{
    platform::WindowOptions options = window->options();
    options.width = 80;
    ASSERT_TRUE(window->reconfigure(options));
    ASSERT_TRUE(context->makeCurrent(*window));
    // The driver takes the window's new size at the end of a frame.
    context->swapBuffers(*window);
    glViewport(0, 0, 80, 48);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Column 70 lies beyond the old width of 64, so it is green only if the back buffer grew with
    // the window.
    EXPECT_EQ(pixelAt(70, 10)[1], 255);
}

TEST_F(GlOnDisplay, ShowingAPartCopiesItToTheWindowAndKeepsTheBackBuffer)
{
    ASSERT_TRUE(context->makeCurrent(*window));
    // Mesa offers it under X, its software driver too.
    ASSERT_TRUE(context->canShowPart());
    glViewport(0, 0, 64, 48);
    glClearColor(0, 1, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Turns the whole window green first, so that the smaller blue copy below stands out against
    // it.
    ASSERT_TRUE(context->showPart(*window, {0, 0, 64, 48}));
    glClearColor(0, 0, 1, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    // Rows counted from the top, as the window's.
    ASSERT_TRUE(context->showPart(*window, {10, 5, 20, 8}));
    const testing_support::Picture shown = testing_support::windowPixels(*window);
    ASSERT_EQ(64, shown.width);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            // The area {10, 5, 20, 8} covers columns 10 to 29 and rows 5 to 12. Without the flip
            // in showPart the blue would appear in rows 35 to 42.
            const bool inside = x >= 10 && x < 30 && y >= 5 && y < 13;
            ASSERT_EQ(inside ? 0xFF0000FFu : 0xFF00FF00u, shown.at(x, y)) << x << ", " << y;
        }
    EXPECT_EQ(pixelAt(0, 0)[2], 255) << "the back buffer keeps its picture";

    platform::GlContext::allowShowingParts(false);
    EXPECT_FALSE(context->canShowPart());
    EXPECT_FALSE(context->showPart(*window, {0, 0, 64, 48}));
    // The switch holds for the whole process, so it must be on again before other tests run.
    platform::GlContext::allowShowingParts(true);
    // The back buffer is still blue, so a copy made despite the switch would have turned this
    // green pixel blue.
    EXPECT_EQ(0xFF00FF00u, testing_support::windowPixels(*window).at(0, 0)) << "nothing shown";
}

TEST_F(GlOnDisplay, ExtensionsAreThoseTheDriverLists)
{
    std::string listed = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    // Holds whether or not the driver has an extension, as long as both answers agree. The added
    // space keeps a longer name with the same start from matching.
    for (const char* name : {"GL_EXT_texture_rectangle", "GL_EXT_blend_equation_separate", "GL_ARB_multitexture"})
        EXPECT_EQ(GlContext::hasExtension(name), listed.find(std::string(name) + ' ') != std::string::npos) << name;
    EXPECT_FALSE(GlContext::hasExtension("GL_QM_no_such_extension"));
}

} // namespace
