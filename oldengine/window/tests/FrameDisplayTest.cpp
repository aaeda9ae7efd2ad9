// An 800 x 600 frame on the X display drawing through the Direct3D
// graphics: images, fills, lines, masks, render to texture, particles and
// the repair of a lost device.
#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/Cursor.h"
#include "oldengine/window/Frame.h"
#include "oldengine/window/GraphicsParticleDX.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"
#include "oldengine/window/LostDeviceFlag.h"
#include "oldengine/window/WindowProcess.h"
#include "platform/d3d9/GlDevice.h"
#include "platform/window/EventPump.h"
#include "testing/DirectScreenFixture.h"
#include "testing/GoldenImage.h"
#include "testing/LogCapture.h"
#include "testing/SharedDisplay.h"
#include "testing/WindowPixels.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

using window::GraphicsWWinDX;
using window::ImageWinDX;

namespace {

constexpr int kWidth = testing_support::DirectScreenTest::kWidth;
constexpr int kHeight = testing_support::DirectScreenTest::kHeight;

// A blank image filled by a pixel function.
template <class Fill>
ImageWinDX* makeImage(int width, int height, Fill fill)
{
    // The pixels are written directly, so hasAlpha and dirty have to be set by hand. The caller
    // gets the image's reference and releases it.
    auto* image = new ImageWinDX(width, height, 1, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image->pixels[y * width + x] = fill(x, y);
    image->hasAlpha = true;
    image->dirty = true;
    return image;
}

ImageWinDX* solidImage(int width, int height, uint32_t argb)
{
    return makeImage(width, height, [argb](int, int) { return argb; });
}

class FrameDisplayTest : public testing_support::DirectScreenTest {};

// Compares red, green and blue only; the loop stops before the alpha byte. Each of the three may
// differ by tolerance, which leaves room for rounding while drawing.
bool near(uint32_t a, uint32_t b, int tolerance = 3)
{
    for (int shift = 0; shift < 24; shift += 8)
        if (std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)) > tolerance)
            return false;
    return true;
}

TEST_F(FrameDisplayTest, FrameDrawsImagesMasksAndParticles)
{
    // The left 16 columns are half transparent, so the picture also shows blending. The largest
    // values, 127 x 2 = 254 and 95 x 2 = 190, still fit their bytes.
    ImageWinDX* gradient = makeImage(128, 96, [](int x, int y) {
        const uint32_t alpha = x < 16 ? 0x80 : 0xFF;
        return alpha << 24 | uint32_t(x * 2) << 16 | uint32_t(y * 2) << 8 | 0x40u;
    });
    // A disc of radius 30 with transparent corners: squared distances below 900 are white.
    ImageWinDX* disc = makeImage(64, 64, [](int x, int y) {
        const int dx = x - 32, dy = y - 32;
        return dx * dx + dy * dy < 900 ? 0xFFFFFFFFu : 0x00000000u;
    });
    ImageWinDX* spark = solidImage(8, 8, 0xFFFFFFFFu);
    auto* particles = static_cast<window::GraphicsParticleDX*>(graphics->createParticleRenderer());
    const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) {
        g.fillRect(0, 0, kWidth, kHeight, 0xFF203040u);
        g.drawImage(gradient, 40, 40);
        g.drawImage(gradient, 300, 100, util::RectangleNM(0, 0, 128, 96), 1.5, 1.0, 30.0, 1);
        // Half of the neutral 128; it is put back afterwards so that the later drawing is at full
        // strength.
        g.setBalanceAlpha(64);
        g.drawImage(gradient, 500, 60);
        g.setBalanceAlpha(128);
        g.color = window::ColorWin32(0xFFFFFF00u);
        g.drawLine(40, 200, 400, 200, 1);
        g.drawLine(40, 220, 400, 260, 3);
        // Stripes drawn through a mask of two discs show only inside them.
        g.beginMask();
        g.drawImage(disc, 100, 320);
        g.drawImage(disc, 180, 340);
        // The discs drawn since beginMask form the mask. Inverted, it lets drawing through inside
        // them, and useMask(false) ends the writing of shapes and begins their use, so both calls
        // come before the stripes.
        g.setMaskInverted(true);
        g.useMask(false);
        for (int i = 0; i < 12; ++i)
            g.fillRect(80 + i * 16, 300, 8, 140, 0xFFE04020u);
        g.endMask();
        particles->begin(60, 6.0f, spark);
        for (int i = 0; i < 60; ++i)
            particles->addParticle(float(500 + 4 * i), float(400 + 60 * std::sin(i * 0.3)), 0xFF40C0FFu);
        particles->flush();
    });
    EXPECT_TRUE(testing_support::matchesGolden(picture, QM_GOLDEN_DIR "/frame_dx.png", 8));
    // createParticleRenderer leaves the renderer to the caller, so it is deleted here, while the
    // images are released by count.
    delete particles;
    spark->release();
    disc->release();
    gradient->release();
}

TEST_F(FrameDisplayTest, ImageQuadSpansHalfPixelsAroundItsCentre)
{
    ImageWinDX* white = solidImage(64, 32, 0xFFFFFFFFu);
    const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) { g.drawImage(white, 100, 50); });
    // Corners at 99.5 .. 163.5 and 49.5 .. 81.5 cover pixels 100..163, 50..81.
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(100, 50)));
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(163, 81)));
    // The pixels just outside stay black: 100 + 64 = 164 and 50 + 32 = 82 are the first column and
    // row past the quad.
    EXPECT_TRUE(near(0xFF000000u, picture.at(99, 50)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(164, 50)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(100, 82)));
    white->release();
}

TEST_F(FrameDisplayTest, WideImagesAreTiledAndOnlyShownTilesDrawn)
{
    // With textures of at most 1024, a width of 1500 needs more than one column, while a height of
    // 600 can fit one row.
    EXPECT_LE(graphics->maxTextureWidth(), 1024);
    EXPECT_LE(graphics->maxTextureHeight(), 1024);
    ImageWinDX* wide = makeImage(1500, 600, [](int x, int) { return x < 1024 ? 0xFF00FF00u : 0xFF0000FFu; });
    const testing_support::Picture whole = paint(
        [&](GraphicsWWinDX& g) { g.drawImage(wide, 400, 300, util::RectangleNM(0, 0, 1500, 600), 0.5, 0.5, 0.0, 0); });
    EXPECT_EQ(2, wide->columns());
    EXPECT_EQ(1, wide->rows());
    EXPECT_EQ(2u, wide->textureCount());
    EXPECT_EQ(2u, wide->tiles().size());
    // Both halves land where the one scaled quad puts them.
    EXPECT_TRUE(near(0xFF00FF00u, whole.at(100, 300)));
    // Scaled by a half round x = 400, the image spans 25 to 775, and its colour changes at 25 +
    // 1024 / 2 = 537, between the two points tested.
    EXPECT_TRUE(near(0xFF0000FFu, whole.at(700, 300)));

    paint([&](GraphicsWWinDX& g) { g.drawImage(wide, 250, 300, util::RectangleNM(0, 0, 500, 600), 1, 1, 0, 0); });
    // The left 500 columns lie within the first tile, so the second is not drawn.
    EXPECT_EQ(1u, wide->tiles().size());

    // A source rectangle outside the image draws nothing at all.
    const testing_support::Picture none = paint(
        [&](GraphicsWWinDX& g) { g.drawImage(wide, 400, 300, util::RectangleNM(1600, 0, 100, 100), 1, 1, 0, 0); });
    EXPECT_TRUE(near(0xFF000000u, none.at(400, 300)));
    // The list describes the latest draw; it must be emptied, not left with the tile of the draw
    // before.
    EXPECT_TRUE(wide->tiles().empty());
    wide->release();
}

TEST_F(FrameDisplayTest, CornerColoursKeepTheirAlphaAcrossTiles)
{
    ImageWinDX* wide = solidImage(1500, 100, 0xFFFFFFFFu);
    const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) {
        // A corner value of 128 is neutral in alpha as in colour. Taken as half transparent, it
        // would turn the white to grey over black.
        g.setCornerColors(0x80808080u, 0x80808080u, 0x80808080u, 0x80808080u);
        g.drawImage(wide, 400, 300, util::RectangleNM(0, 0, 1500, 100), 0.5, 1.0, 0.0, 0);
        // Switched off by hand so that later drawing does not take up the corner colours.
        g.cornerColorsSet = false;
    });
    // Both tiles stay opaque white.
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(200, 300), 6));
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(600, 300), 6));
    wide->release();
}

TEST_F(FrameDisplayTest, WidthOneAxisLinesDrawOnePixelRowOrColumn)
{
    const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) {
        g.color = window::ColorWin32(0xFFFF0000u);
        g.drawLine(10, 5, 50, 5, 1);
        g.drawLine(70, 10, 70, 40, 1);
        g.drawLine(10, 100, 50, 100, 2);
    });
    EXPECT_TRUE(near(0xFFFF0000u, picture.at(20, 5)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(20, 6)));
    EXPECT_TRUE(near(0xFFFF0000u, picture.at(70, 20)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(71, 20)));
    // Width 2 lies below the line: rows 100 and 101.
    EXPECT_TRUE(near(0xFFFF0000u, picture.at(20, 101)));
    EXPECT_TRUE(near(0xFF000000u, picture.at(20, 102)));
}

TEST_F(FrameDisplayTest, StencilMaskShowsOutsideOrInsideTheShapes)
{
    for (bool inverted : {false, true}) {
        const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) {
            g.beginMask();
            g.fillRect(100, 100, 50, 50, 0xFFFFFFFFu);
            g.setMaskInverted(inverted);
            g.useMask(false);
            g.fillRect(0, 0, 300, 300, 0xFF00FF00u);
            g.endMask();
        });
        // Both points lie in the 300 x 300 fill, but only the first in the 50 x 50 mask shape, so
        // exactly one of them turns green.
        const uint32_t inside = picture.at(120, 120), outside = picture.at(250, 250);
        EXPECT_TRUE(near(inverted ? 0xFF00FF00u : 0xFF000000u, inside)) << inverted << std::hex << " " << inside;
        EXPECT_TRUE(near(inverted ? 0xFF000000u : 0xFF00FF00u, outside)) << inverted << std::hex << " " << outside;
        EXPECT_EQ(0, graphics->maskMode());
    }
    // Without beginMask there is no mask: neither form of useMask changes
    // how later drawing shows.
    for (bool writing : {true, false}) {
        const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) {
            g.useMask(writing);
            g.fillRect(0, 0, 300, 300, 0xFF00FF00u);
        });
        EXPECT_TRUE(near(0xFF00FF00u, picture.at(120, 120))) << writing << std::hex << " " << picture.at(120, 120);
        EXPECT_EQ(0, graphics->maskMode()) << writing;
    }
}

TEST_F(FrameDisplayTest, RenderToTextureRoundTrip)
{
    ImageWinDX* target = solidImage(40, 20, 0);
    ImageWinDX* small = solidImage(10, 10, 0);
    paint([&](GraphicsWWinDX& g) {
        int32_t width = 40, height = 20;
        window::Graphics* texture = g.beginRenderToTexture(width, height);
        // A fatal assertion leaves only the lambda; the checks after paint still run.
        ASSERT_NE(nullptr, texture);
        texture->fillRect(0, 0, 40, 20, 0xFF3366CCu);
        g.endRenderToTexture(target, width, height);
        // A target smaller than the texture takes only what fits.
        width = 40;
        height = 20;
        texture = g.beginRenderToTexture(width, height);
        texture->fillRect(0, 0, 40, 20, 0xFFCC6633u);
        g.endRenderToTexture(small, width, height);
    });
    EXPECT_TRUE(near(0xFF3366CCu, target->pixels[0]));
    // Index 19 x 40 + 39 = 799 is the last pixel of the 40 x 20 target, which shows that the copy
    // reaches the far corner.
    EXPECT_TRUE(near(0xFF3366CCu, target->pixels[19 * 40 + 39]));
    // 99 is the last pixel of the 10 x 10 image: a copy of the texture's full 40 x 20 would write
    // beyond it.
    EXPECT_TRUE(near(0xFFCC6633u, small->pixels[99]));
    EXPECT_FALSE(graphics->renderingToTexture);
    small->release();
    target->release();
}

TEST_F(FrameDisplayTest, ParticleBatchesGoRoundTheRing)
{
    auto* particles = static_cast<window::GraphicsParticleDX*>(graphics->createParticleRenderer());
    paint([&](GraphicsWWinDX&) {
        particles->begin(600, 4.0f, nullptr);
        // Of 600 particles the first batch locks 500 places and the second only the 100 that
        // remain. The position is then back at 0, and a full batch of 500 is locked again.
        EXPECT_EQ(500, particles->batchSize());
        EXPECT_EQ(500, particles->lockedCount());
        for (int i = 0; i < 500; ++i)
            particles->addParticle(float(i), 10.0f, 0xFFFFFFFFu);
        EXPECT_EQ(500, particles->writePosition());
        EXPECT_EQ(100, particles->lockedCount());
        for (int i = 0; i < 100; ++i)
            particles->addParticle(float(i), 20.0f, 0xFFFFFFFFu);
        EXPECT_EQ(0, particles->writePosition());
        EXPECT_EQ(500, particles->lockedCount());
        particles->flush();

        // More than the buffer holds: the ring stays at 1000 and wraps.
        particles->begin(1500, 4.0f, nullptr);
        EXPECT_EQ(1000, particles->ringSize());
        // 1500 particles pass through the 1000 places one and a half times: from 0 to the end,
        // back to 0 and on to 500.
        for (int i = 0; i < 1500; ++i)
            particles->addParticle(float(i % 800), 30.0f, 0xFFFFFFFFu);
        EXPECT_EQ(500, particles->writePosition());
        particles->flush();
    });
    delete particles;
}

TEST_F(FrameDisplayTest, LostDeviceIsSignalledOnceAndRepairedFromTheMessageLoop)
{
    window::LostDeviceFlag& flag = window::LostDeviceFlag::instance();
    ImageWinDX* white = solidImage(16, 16, 0xFFFFFFFFu);
    paint([&](GraphicsWWinDX& g) { g.drawImage(white, 10, 10); });
    EXPECT_EQ(1u, white->textureCount());

    testing_support::LogCapture log;
    // With true the lost device may be reset at once and reports kDeviceNotReset; with false, as
    // in later tests, a reset fails until allowReset is called.
    device(*graphics).loseDevice(true);
    // Found by the cooperative test and reported again: signalled once.
    EXPECT_EQ(platform::d3d9::kDeviceNotReset, graphics->testCooperativeLevel(false));
    graphics->signalDeviceLost();
    {
        lang::ObjectLock guard(&flag, true);
        EXPECT_TRUE(flag.lost);
    }
    const std::vector<std::string> lines = log.lines();
    EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "Warning: Device has been lost!!"));
    // Nothing repairs it before the message loop runs.
    EXPECT_EQ(platform::d3d9::kDeviceNotReset, device(*graphics).testCooperativeLevel());
    platform::EventPump pump;
    // The repair runs from messages, so the queue has to be pumped. The limit of 20 rounds lets a
    // failed repair end in the checks below instead of an endless loop.
    for (int i = 0; i < 20 && flag.lost; ++i) {
        pump.pump();
        pump.wait(20);
    }
    EXPECT_FALSE(flag.lost);
    EXPECT_EQ(platform::d3d9::kOk, device(*graphics).testCooperativeLevel());
    EXPECT_TRUE(log.contains("Lost Device has been successfully restored!!"));
    // The repair throws the textures away. The next draw makes them again from the image's own
    // pixels, which is why the square still appears white.
    EXPECT_EQ(0u, white->textureCount());
    const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) { g.drawImage(white, 10, 10); });
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(12, 12)));
    white->release();
}

// While another window is in front a lost device is not tried, so the tries
// that lead to re-creating it are not used up in the background.
TEST_F(FrameDisplayTest, ALostDeviceIsNotTriedWhileAnotherWindowIsInFront)
{
    const bool wasActive = frame->isActive();
    // Feeds the activation straight to windowProc, so the result does not depend on which window
    // the desktop puts in front.
    const auto activate = [](bool active) {
        platform::WindowEvent event;
        event.type = active ? platform::WindowEventType::Activated : platform::WindowEventType::Deactivated;
        frame->windowProc(event);
    };
    device(*graphics).loseDevice(false);
    graphics->setCoopTries(0);
    activate(false);
    EXPECT_FALSE(frame->RestoreDevice());
    EXPECT_EQ(0, graphics->getCoopTries());
    // A change of the display settings is worth a try even from behind.
    frame->setDisplayChanged(true);
    EXPECT_FALSE(frame->RestoreDevice());
    EXPECT_EQ(1, graphics->getCoopTries());
    frame->setDisplayChanged(false);
    activate(true);
    EXPECT_FALSE(frame->RestoreDevice());
    EXPECT_EQ(2, graphics->getCoopTries());
    // Until now a reset was refused, so the two tries above failed but were counted. From here the
    // same call succeeds.
    device(*graphics).allowReset();
    EXPECT_TRUE(frame->RestoreDevice());
    EXPECT_TRUE(frame->isDeviceReady());
    EXPECT_EQ(platform::d3d9::kOk, device(*graphics).testCooperativeLevel());
    activate(wasActive);
}

// Nothing is tried while the computer sleeps or the game ends; the tenth
// failed try gives up on the lost device and makes a new one.
TEST_F(FrameDisplayTest, ARestoreWaitsOutSleepAndExitAndMakesANewDeviceAfterTenTries)
{
    window::LostDeviceFlag& flag = window::LostDeviceFlag::instance();
    device(*graphics).loseDevice(false);
    graphics->setCoopTries(0);
    // Makes a restore worth trying whether or not the frame is active, so in the loop below only
    // sleep or shutdown can hold it back.
    frame->setDisplayChanged(true);
    for (bool sleeping : {true, false}) {
        SCOPED_TRACE(sleeping);
        // One flag at a time: the first round sleeps, the second shuts down. Both belong to the
        // process and are cleared again, or later restores would be held back too.
        window::process::setSleepMode(sleeping);
        window::process::setShuttingDown(!sleeping);
        EXPECT_FALSE(frame->RestoreDevice());
        window::process::setSleepMode(false);
        window::process::setShuttingDown(false);
        EXPECT_EQ(0, graphics->getCoopTries());
    }
    {
        // The flag is set by hand here, under its lock, so the end of the test can see the
        // successful restore clear it.
        lang::ObjectLock guard(&flag, true);
        flag.lost = true;
    }
    // Starting from 8, the first call is the ninth try and fails with the flag still set; the
    // second is the tenth. It succeeds although allowReset was not called, because it makes a new
    // device instead of resetting the lost one.
    graphics->setCoopTries(8);
    EXPECT_FALSE(frame->RestoreDevice());
    EXPECT_TRUE(flag.lost);
    EXPECT_TRUE(frame->RestoreDevice());
    EXPECT_FALSE(flag.lost);
    EXPECT_FALSE(frame->isDisplayChanged());
    EXPECT_EQ(platform::d3d9::kOk, device(*graphics).testCooperativeLevel());
    ImageWinDX* white = solidImage(16, 16, 0xFFFFFFFFu);
    const testing_support::Picture picture = paint([&](GraphicsWWinDX& g) { g.drawImage(white, 10, 10); });
    EXPECT_TRUE(near(0xFFFFFFFFu, picture.at(12, 12)));
    white->release();
}

// A cursor set while the pointer is elsewhere, on the window thread or
// posted to it, is the one the pointer shows over the window on coming back.
TEST_F(FrameDisplayTest, ACursorSetWhileThePointerIsElsewhereShowsWhenItComesBack)
{
    int pointerX = 0, pointerY = 0;
    // The pointer is shared by the whole desktop, so its place is noted and given back at the end.
    SDL_GetGlobalMouseState(&pointerX, &pointerY);
    auto* canvas = new window::Component;
    ASSERT_TRUE(canvas->create(frame, util::RectangleNM(0, 0, kWidth, kHeight)));
    // The system's pointer of each cursor, shown with the pointer inside.
    canvas->setMousePosition(10, 10);
    ASSERT_TRUE(canvas->isMouseInside());
    std::map<window::Cursor*, SDL_Cursor*> pointers;
    std::set<SDL_Cursor*> distinct;
    for (window::Cursor* cursor : {window::Cursor::waitCursor, window::Cursor::crossCursor, window::Cursor::arrowCursor}) {
        canvas->setCursor(cursor);
        pointers[cursor] = SDL_GetCursor();
        distinct.insert(SDL_GetCursor());
    }
    // If two cursors shared a pointer, the checks below could not tell a missed change from a
    // correct one.
    ASSERT_EQ(3u, distinct.size());

    SDL_WarpMouseGlobal(0, 0);
    ASSERT_FALSE(canvas->isMouseInside());
    canvas->setCursor(window::Cursor::waitCursor);
    EXPECT_EQ(pointers[window::Cursor::waitCursor], SDL_GetCursor());
    // join makes sure the request has been posted before the queue is pumped; without the pump
    // nothing would carry it to this thread.
    std::thread([canvas] { canvas->setCursor(window::Cursor::crossCursor); }).join();
    platform::EventPump().pump();
    EXPECT_EQ(pointers[window::Cursor::crossCursor], SDL_GetCursor());
    canvas->release();
    SDL_WarpMouseGlobal(pointerX, pointerY);
}

TEST_F(FrameDisplayTest, NestedDrawingPresentsOnceAndRestoresTheMatrixStack)
{
    const int presents = device(*graphics).presentCount();
    window::Graphics* outer = graphics->create();
    outer->fillRect(0, 0, kWidth, kHeight, 0xFF000000u);
    // Created while the outer one is open, so it joins that drawing: the depth is 2 and no new
    // frame begins.
    window::Graphics* inner = graphics->create();
    EXPECT_EQ(2, graphics->drawingDepth());
    inner->fillRect(10, 10, 20, 20, 0xFFFF0000u);
    // The turn is not undone by hand; ending the inner drawing has to take its matrix off the
    // stack, which leaves depth 1 for the outer one.
    EXPECT_TRUE(inner->rotate(90));
    inner->dispose();
    inner->release();
    EXPECT_EQ(1u, graphics->matrices().depth());
    EXPECT_EQ(presents, device(*graphics).presentCount()) << "the inner end presents nothing";
    // The outer drawing goes on in the same frame, over the inner square.
    outer->fillRect(100, 100, 20, 20, 0xFF00FF00u);
    std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
    // Read before the outer drawing ends and presents, while the frame is still in the back
    // buffer.
    graphics->getBackBuffer(0, 0, kWidth, kHeight, pixels.data());
    outer->dispose();
    outer->release();
    EXPECT_EQ(presents + 1, device(*graphics).presentCount());
    EXPECT_EQ(0, graphics->drawingDepth());
    // With no drawing open there is no matrix to turn, so the call reports false.
    EXPECT_FALSE(graphics->rotate(90));
    EXPECT_TRUE(near(0xFFFF0000u, pixels[15 * kWidth + 15] | 0xFF000000u));
    EXPECT_TRUE(near(0xFF00FF00u, pixels[105 * kWidth + 105] | 0xFF000000u));
}

// A paint that draws nothing begins no scene and presents nothing, whatever
// the paint before it drew: the window keeps its picture. Only the device's
// state is tested, once.
TEST_F(FrameDisplayTest, APaintThatDrawsNothingPresentsNothingAndTestsTheDevice)
{
    for (bool drawnBefore : {false, true}) {
        SCOPED_TRACE(drawnBefore);
        const auto paintNothing = [&] {
            window::Graphics* context = graphics->create();
            context->dispose();
            context->release();
        };
        if (drawnBefore)
            paint([](GraphicsWWinDX& g) { g.fillRect(10, 10, 20, 20, 0xFFFF0000u); });
        else
            paintNothing();
        // The count and the log start after the first paint, so they cover the empty one alone.
        const int presents = device(*graphics).presentCount();
        testing_support::LogCapture log;
        paintNothing();
        EXPECT_EQ(presents, device(*graphics).presentCount());
        const std::vector<std::string> lines = log.lines();
        EXPECT_EQ(1, std::count(lines.begin(), lines.end(), "testCooperativeLevel"));
    }
}

// A small frame of its own whose paint draws two squares apart, at places
// a test moves: two small changed parts a paint shows; its window's
// pixels against its back buffer.
class SquaresFrame : public window::Frame {
public:
    static constexpr int32_t kSide = 240;
    using Component::paintWindow;

    SquaresFrame()
    {
        setBackground(window::ColorWin32(0xFF305070u));
        // A constructor cannot use ASSERT_TRUE, so the result is kept for the test to check.
        created = create(nullptr, util::RectangleNM(0, 0, kSide, kSide));
        setVisible(true);
    }
    void paint(window::Graphics* g) override
    {
        // At x = 20 the squares take columns 20 to 31 and 60 to 71, in rows 40 to 51 and 64 to 75,
        // so they do not touch.
        g->fillRect(x, 40, 12, 12, 0xFFFFFFFFu);
        g->fillRect(x + 40, 64, 12, 12, 0xFFFFC000u);
    }
    // A paint, and whether the window shows what the back buffer holds.
    ::testing::AssertionResult paintAndCompare()
    {
        paintWindow();
        auto* graphics = static_cast<GraphicsWWinDX*>(getGraphics());
        testing_support::Picture picture{kSide, kSide, std::vector<uint32_t>(size_t(kSide) * kSide)};
        graphics->getBackBuffer(0, 0, kSide, kSide, picture.pixels.data());
        graphics->release();
        // The back buffer's alpha is not part of what the window shows, so it is made opaque
        // before comparing.
        for (uint32_t& p : picture.pixels)
            p |= 0xFF000000u;
        // Guards against two equal but empty pictures: (x + 6, 46) is the middle of the white
        // square.
        if (!near(0xFFFFFFFFu, picture.at(x + 6, 46)))
            return ::testing::AssertionFailure() << "the square is not drawn";
        return testing_support::showsPicture(testing_support::windowPixels(*getFrameWindow()), picture, 0);
    }
    float drawnShare()
    {
        auto* graphics = static_cast<GraphicsWWinDX*>(getGraphics());
        const float share = graphics->drawnShare();
        graphics->release();
        return share;
    }
    void close(platform::EventPump& pump)
    {
        // exit only asks for the close; the window goes while messages are pumped. The test's
        // reference is given up last, so the frame must not be used after close.
        exit();
        for (int i = 0; i < 10 && getFrameWindow(); ++i)
            pump.pump();
        release();
    }

    int32_t x = 20;
    bool created = false;
};

void settle(platform::EventPump& pump)
{
    // Messages from the window system come with a delay, so pumping once could miss an exposure or
    // the showing of a window.
    for (int i = 0; i < 10; ++i) {
        pump.pump();
        pump.wait(10);
    }
}

// Paints that change small parts show only them: the window shows the
// whole picture after each.
TEST_F(FrameDisplayTest, PaintsOfSmallChangesShowTheWholePicture)
{
    platform::EventPump pump;
    auto* own = new SquaresFrame;
    ASSERT_TRUE(own->created);
    for (int32_t x : {20, 24, 60, 61, 100}) {
        own->x = x;
        EXPECT_TRUE(own->paintAndCompare()) << x;
        // The first paint has no earlier picture to build on and is exempt. Later ones change at
        // most four squares, two left and two entered: 4 x 144 = 576 of 57600 pixels, a hundredth.
        if (x != 20) {
            EXPECT_LT(own->drawnShare(), 0.1f) << x << ": the paint draws only what changed";
        }
    }
    own->close(pump);
}

// A window that another covered loses its picture there; the paint that
// follows the exposure shows the whole picture, though it changes nothing,
// and later paints that change a little keep showing it whole.
TEST_F(FrameDisplayTest, AnUncoveredWindowShowsItsWholePictureAgain)
{
    platform::EventPump pump;
    auto* own = new SquaresFrame;
    ASSERT_TRUE(own->created);
    own->paintWindow();
    // A second paint after a small move takes the window past its first drawing before it is
    // covered.
    own->x = 24;
    own->paintWindow();
    settle(pump);

    platform::WindowOptions options;
    options.title = "cover";
    // The cover takes the place and size of the frame's client area, so its whole picture is
    // hidden.
    const platform::Rect place = own->getFrameWindow()->clientRect();
    options.x = place.x;
    options.y = place.y;
    options.width = place.width;
    options.height = place.height;
    options.content = platform::WindowContent::Software;
    std::unique_ptr<platform::Window> cover = platform::Window::create(options);
    ASSERT_TRUE(cover);
    // The frame paints no magenta, so anything the cover leaves behind would fail the comparison.
    const std::vector<uint32_t> magenta(size_t(place.width) * size_t(place.height), 0xFFFF00FFu);
    settle(pump);
    ASSERT_TRUE(cover->presentPixels(magenta.data(), place.width, place.height, place.width * 4));
    settle(pump);
    // Destroying the cover exposes the frame; settling afterwards lets that exposure be handled
    // before the next small change.
    cover.reset();
    settle(pump);
    own->x = 28;
    EXPECT_TRUE(own->paintAndCompare());
    own->close(pump);
}

} // namespace

namespace {

TEST_F(FrameDisplayTest, PrivateMessagesArriveThroughTheWindowQueue)
{
    // Counts the two closing hooks, to show that a single exit runs them once.
    class CountingFrame : public window::Frame {
    public:
        void onExit() override { ++exits; }
        void onDestroy() override { ++destroys; }
        int exits = 0;
        int destroys = 0;
    };
    auto* other = new CountingFrame;
    other->m_clientWidth = 320;
    other->m_clientHeight = 240;
    ASSERT_TRUE(other->create(nullptr, util::RectangleNM(0, 0, 320, 240)));
    auto* child = new window::Component;
    ASSERT_TRUE(child->create(other, util::RectangleNM(0, 0, 320, 240)));
    EXPECT_FALSE(child->isVisible());
    // Posted before the exit, so the child must be shown before the window goes.
    child->post(window::Component::WMP_SHOW);
    other->exit();
    platform::EventPump pump;
    // Pumping delivers both requests. The loop ends when the window is gone, or after ten rounds
    // if the close does not come.
    for (int i = 0; i < 10 && other->getFrameWindow(); ++i)
        pump.pump();
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(1, other->exits);
    EXPECT_EQ(1, other->destroys);
    EXPECT_EQ(nullptr, other->getFrameWindow());
    child->release();
    other->release();
}

} // namespace
