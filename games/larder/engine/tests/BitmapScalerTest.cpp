#include "games/larder/engine/BitmapScaler.h"
#include "games/larder/engine/Image.h"
#include "games/larder/engine/MagnifySprite.h"
#include "games/larder/engine/Receiver.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <numbers>

namespace {

using larder::BitmapScaler;
using larder::Image;
using larder::MagnifySprite;

// A picture whose pixel (c, r) holds 0xFF000000 | r << 8 | c, so every
// pixel tells where it came from.
Image* numbered(int32_t w, int32_t h)
{
    auto* image = new Image(w, h, 1, false);
    for (int32_t r = 0; r < h; ++r)
        for (int32_t c = 0; c < w; ++c)
            image->pixels()[r * w + c] = 0xFF000000u | uint32_t(r) << 8 | uint32_t(c);
    return image;
}

Image* filled(int32_t w, int32_t h, uint32_t colour)
{
    auto* image = new Image(w, h, 1, false);
    std::fill_n(image->pixels(), w * h, colour);
    return image;
}

uint32_t at(Image* image, int32_t c, int32_t r) { return image->pixels()[r * image->width + c]; }

TEST(LarderBitmapScaler, ExactTurnsMovePixelsWithoutResampling)
{
    struct Case {
        double angle;
        int32_t width, height, column, row;
    };
    // Where source pixel (0, 0) of a 3 x 2 picture lands.
    const Case cases[] = {
        {std::numbers::pi / 2, 2, 3, 1, 0}, // a quarter clockwise
        {3 * std::numbers::pi / 2, 2, 3, 0, 2}, // a quarter counter-clockwise
        {std::numbers::pi, 3, 2, 2, 1}, // a half turn
    };
    Image* source = numbered(3, 2);
    for (const auto& c : cases) {
        auto* scaler = new BitmapScaler(source);
        Image* turned = scaler->transform(c.angle, 1.0);
        ASSERT_NE(turned, nullptr);
        EXPECT_EQ(turned->width, c.width) << c.angle;
        EXPECT_EQ(turned->height, c.height) << c.angle;
        EXPECT_EQ(at(turned, c.column, c.row), 0xFF000000u) << c.angle;
        scaler->release();
    }
    source->release();
}

TEST(LarderBitmapScaler, OtherAnglesAndScalesAreResampled)
{
    Image* source = filled(4, 2, 0xFF336699u);
    auto* scaler = new BitmapScaler(source);
    // -pi/2 rounds to -89 degrees: no exact move, a resampled picture.
    Image* turned = scaler->transform(-std::numbers::pi / 2, 1.0);
    ASSERT_NE(turned, nullptr);
    EXPECT_EQ(turned->width, 3);
    EXPECT_EQ(turned->height, 5);
    // Unturned at scale 1: one transparent column and row more.
    Image* same = scaler->transform(0.0, 1.0);
    ASSERT_NE(same, nullptr);
    EXPECT_EQ(same->width, 5);
    EXPECT_EQ(same->height, 3);
    EXPECT_EQ(at(same, 4, 2) >> 24, 0u);
    // Scale 0 makes nothing.
    EXPECT_EQ(scaler->transform(0.5, 0.0), nullptr);
    scaler->release();
    source->release();
}

// A turned picture's edge pixels are partly transparent; their colour
// comes from the visible source pixels only, so the edge keeps its hue
// instead of darkening towards the transparent black around the picture.
TEST(LarderBitmapScaler, ATurnedEdgeFadesWithoutDarkening)
{
    Image* source = filled(6, 4, 0xFFCC3311u);
    auto* scaler = new BitmapScaler(source);
    for (const double angle : {0.4, -1.0, 2.5}) {
        Image* turned = scaler->transform(angle, 1.5);
        ASSERT_NE(turned, nullptr) << angle;
        int32_t softEdges = 0;
        for (int32_t r = 0; r < turned->height; ++r)
            for (int32_t c = 0; c < turned->width; ++c) {
                const uint32_t pixel = at(turned, c, r);
                const uint32_t alpha = pixel >> 24;
                if (alpha == 0)
                    continue;
                softEdges += alpha < 255 ? 1 : 0;
                ASSERT_EQ(pixel & 0xFFFFFFu, 0xCC3311u) << angle << " at " << c << ", " << r;
            }
        EXPECT_GT(softEdges, 0) << angle;
    }
    scaler->release();
    source->release();
}

TEST(LarderBitmapScaler, BoxFilterAveragesWithoutOverflow)
{
    Image* white = filled(20, 20, 0xFFFFFFFFu);
    auto* scaler = new BitmapScaler(white);
    Image* one = scaler->scaleTo(1, 1);
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(at(one, 0, 0), 0xFFFFFFFFu);
    EXPECT_TRUE(one->hasAlpha);
    scaler->release();
    white->release();

    // Half black, half white: grey in the middle of a 2:1 reduction.
    auto* halves = new Image(2, 1, 1, false);
    halves->pixels()[0] = 0xFF000000u;
    halves->pixels()[1] = 0xFFFFFFFFu;
    scaler = new BitmapScaler(halves);
    EXPECT_EQ(at(scaler->scaleTo(1, 1), 0, 0), 0xFF7F7F7Fu);
    scaler->release();
    halves->release();

    scaler = new BitmapScaler(nullptr);
    EXPECT_EQ(scaler->scaleTo(4, 4), nullptr);
    scaler->release();
}

TEST(LarderBitmapScaler, MirrorReversesEveryRow)
{
    Image* image = numbered(3, 2);
    EXPECT_TRUE(larder::mirrorImage(image));
    EXPECT_EQ(at(image, 0, 1), 0xFF000102u);
    EXPECT_EQ(at(image, 2, 1), 0xFF000100u);
    image->release();
    EXPECT_FALSE(larder::mirrorImage(nullptr));
    auto* empty = new Image(lang::String("+no such picture"));
    EXPECT_FALSE(larder::mirrorImage(empty));
    empty->release();
}

MagnifySprite* magnifier(Image* source, std::initializer_list<int32_t> entry)
{
    auto* sprite = new MagnifySprite();
    larder_test::initSprite(sprite, source, entry);
    return sprite;
}

TEST(LarderMagnifySprite, ZoomStepsTowardsTheEndSize)
{
    Image* source = filled(100, 40, 0xFF102030u);
    MagnifySprite* sprite = magnifier(source, {400, 300, 1, 1, 0, 128, 0});
    EXPECT_EQ(sprite->getX(), 400);
    sprite->startZoom(100, 50, false, 10, false, 128, 128, 0.0);
    std::vector<int32_t> widths;
    for (int i = 0; i < 11; ++i) {
        larder_test::step(sprite, i);
        widths.push_back(sprite->getWidth());
        EXPECT_EQ(sprite->getX(), 400) << i;
    }
    EXPECT_EQ(widths, (std::vector<int32_t>{55, 60, 65, 70, 75, 80, 85, 90, 95, 100, 100}));
    EXPECT_FALSE(sprite->isCompletionPending());
    sprite->release();
    source->release();
}

TEST(LarderMagnifySprite, EdgeCasesOfZoomAndEntry)
{
    Image* source = filled(40, 20, 0xFF102030u);
    // No frames count as one: one resample at the next update.
    MagnifySprite* sprite = magnifier(source, {100, 100, 1, 1, 0, 128, 0});
    sprite->startZoom(50, 50, false, 0, false, 128, 128, 0.0);
    EXPECT_TRUE(sprite->isCompletionPending());
    larder_test::step(sprite);
    EXPECT_EQ(sprite->getWidth(), 20);
    Image* shown = sprite->getImage();
    larder_test::step(sprite);
    EXPECT_EQ(sprite->getImage(), shown);
    // A size of 0 hides the sprite.
    sprite->startZoom(1, 1, false, 1, false, 128, 128, 0.0);
    larder_test::step(sprite);
    EXPECT_FALSE(sprite->isVisible());
    sprite->release();

    // An entry with a scale shows the picture scaled at once, by its centre.
    sprite = magnifier(source, {100, 100, 1, 1, 50, 128, 0});
    EXPECT_EQ(sprite->getWidth(), 21);
    EXPECT_EQ(sprite->getX(), 100);
    EXPECT_EQ(sprite->getBounds().x, 100 - 21 / 2);
    sprite->release();

    // Fewer than seven numbers: refused.
    sprite = new MagnifySprite();
    EXPECT_FALSE(larder_test::initSprite(sprite, source, {100, 100, 1, 1, 50, 128}));
    sprite->release();
    source->release();
}

// A fading zoom at 100 % shows the source size from its first step, and
// its completion notice comes once, when the alpha reaches the end.
TEST(LarderMagnifySprite, AFadingZoomShowsTheFullSizeAtOnceAndEndsWithItsFade)
{
    struct Notices : larder::Receiver {
        int32_t count = 0;
        bool receive(larder::Event*) override
        {
            ++count;
            return true;
        }
    } notices;
    Image* source = filled(30, 20, 0xFF102030u);
    MagnifySprite* sprite = magnifier(source, {200, 150, 1, 1, 0, 128, 0});
    sprite->startZoom(100, 100, false, 60, true, 0, 128, 0.0);
    auto* text = new lang::String("faded");
    sprite->setCompletionAction(&notices, text);
    text->release();
    larder_test::step(sprite, 0);
    EXPECT_EQ(sprite->getWidth(), 30);
    EXPECT_EQ(sprite->getHeight(), 20);
    EXPECT_EQ(sprite->getX(), 200);
    int32_t frame = 1;
    for (; frame < 59; ++frame)
        larder_test::step(sprite, frame);
    EXPECT_LT(sprite->getAlpha(), 128);
    EXPECT_EQ(notices.count, 0);
    larder_test::step(sprite, frame++);
    EXPECT_EQ(sprite->getAlpha(), 128);
    EXPECT_EQ(notices.count, 1);
    for (int32_t i = 0; i < 5; ++i)
        larder_test::step(sprite, frame++);
    EXPECT_EQ(notices.count, 1);
    EXPECT_EQ(sprite->getWidth(), 30);
    sprite->release();
    source->release();
}

TEST(LarderMagnifySprite, MovingWhileZoomingKeepsTheTargetCentre)
{
    Image* source = filled(40, 40, 0xFF102030u);
    MagnifySprite* sprite = magnifier(source, {100, 100, 1, 1, 0, 128, 0});
    sprite->setDestination(200, 100, 10);
    sprite->startZoom(100, 20, false, 10, false, 128, 128, 0.0);
    for (int i = 0; i < 10; ++i) {
        larder_test::step(sprite, i);
        EXPECT_EQ(sprite->getTargetX(), 200) << i;
    }
    EXPECT_EQ(sprite->getX(), 200);
    EXPECT_EQ(sprite->getWidth(), 40);
    sprite->release();
    source->release();
}

// A centre at either end of int puts the corner at the plane's edge on that
// side, whichever way the centre is set: the half side is taken off wide.
TEST(LarderMagnifySprite, AFarOutCentrePutsTheCornerAtThePlanesEdge)
{
    using Move = std::function<void(MagnifySprite*, int32_t)>;
    struct Way {
        const char* name;
        Move move; // none: the centre is the entry's
        bool target; // the corner moved is the destination's
    };
    const Way ways[] = {
        {"entry", nullptr, false},
        {"setPosition", [](MagnifySprite* s, int32_t c) { s->setPosition(c, c); }, false},
        {"setPositionQuiet", [](MagnifySprite* s, int32_t c) { s->setPositionQuiet(c, c); }, false},
        {"setDestination", [](MagnifySprite* s, int32_t c) { s->setDestination(c, c, 5); }, true},
    };
    Image* source = filled(40, 20, 0xFF102030u);
    for (const Way& way : ways) {
        for (const int32_t centre : {INT32_MIN, INT32_MIN + 5, INT32_MAX}) {
            SCOPED_TRACE(std::string(way.name) + " " + std::to_string(centre));
            const int32_t entered = way.move ? 0 : centre;
            MagnifySprite* sprite = magnifier(source, {entered, entered, 1, 1, 0, 128, 0});
            if (way.move)
                way.move(sprite, centre);
            const int32_t x = way.target ? sprite->getTargetX() : sprite->getX();
            const int32_t y = way.target ? sprite->getTargetY() : sprite->getY();
            const int32_t edge = centre < 0 ? -util::kPlaneLimit : util::kPlaneLimit;
            EXPECT_EQ(x - 40 / 2, edge);
            EXPECT_EQ(y - 20 / 2, edge);
            sprite->release();
        }
    }
    source->release();
}

// The entry's sixth number is the picture's alpha and is taken as it
// stands; a screen that later fades the picture (an instruction page
// turning) steps from there to its target without overflowing, and ends
// on the target.
TEST(LarderMagnifySprite, AFadeFromAnEntrysAlphaAtEitherEndOfIntEndsOnItsTarget)
{
    Image* source = filled(40, 20, 0xFF102030u);
    for (const int32_t alpha : {INT32_MIN, INT32_MAX}) {
        for (const int32_t target : {0, 128}) {
            MagnifySprite* sprite = magnifier(source, {100, 100, 1, 1, 0, alpha, 0});
            ASSERT_EQ(sprite->getAlpha(), alpha);
            sprite->setAlphaDestination(target, 10, 0);
            for (int32_t frame = 1; frame <= 10; ++frame)
                larder_test::step(sprite, frame);
            EXPECT_EQ(sprite->getAlpha(), target) << alpha;
            sprite->release();
        }
    }
    source->release();
}

} // namespace
