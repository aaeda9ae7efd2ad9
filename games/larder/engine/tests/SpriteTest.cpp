/*
 * Drives plain and animated sprites one update at a time and checks what an update reports as
 * dirty, which frame it lands on and when a completion notice goes out. collect() makes one update
 * and hands back its result; sized() and strip() build the sprites, and play() records the frames
 * of a run. The frame number given to collect() matters where a frame rate is set. Sprites and
 * images are counted references: a helper releases its image once the sprite has it, and the test
 * releases the sprite.
 */
#include "games/larder/engine/Sprite.h"
#include "games/larder/engine/AnimateSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Graphics.h"

#include <gtest/gtest.h>

#include <climits>
#include <vector>

namespace {

using larder::AnimateSprite;
using larder::Sprite;

// What one update reported; rect is read only after dirty has been seen to be true.
struct Collected {
    util::RectangleNM rect;
    bool dirty = false;
};

Collected collect(Sprite* sprite, int32_t frameNumber = 0)
{
    Collected c;
    util::Region region;
    // The rectangle is filled in through the argument; the region is dropped, as no test here
    // looks at it.
    c.dirty = sprite->update(frameNumber, c.rect, region);
    return c;
}

Sprite* sized(int32_t w, int32_t h)
{
    auto* sprite = new Sprite();
    auto* image = new larder::Image(w, h, 1, false);
    sprite->setImage(image);
    image->release();
    // Uses up the dirt left by the new image, so that a test starts with nothing to repaint. The
    // caller owns the returned reference.
    collect(sprite);
    return sprite;
}

TEST(LarderSprite, DirtyRectanglesCoverOldAndNewPlaces)
{
    Sprite* sprite = sized(10, 10);
    sprite->setPosition(0, 0);
    EXPECT_FALSE(collect(sprite).dirty);
    sprite->setPosition(100, 0);
    const Collected moved = collect(sprite);
    EXPECT_TRUE(moved.dirty);
    EXPECT_EQ(moved.rect.x, 0);
    EXPECT_EQ(moved.rect.y, 0);
    // The places 0 to 10 and 100 to 110 are joined into one rectangle 110 wide, so the old place
    // is repainted along with the new one.
    EXPECT_EQ(moved.rect.width, 110);
    EXPECT_EQ(moved.rect.height, 10);
    sprite->setVisible(false);
    // Takes up whatever hiding reports, so that the next result comes from the move alone.
    collect(sprite);
    sprite->setPosition(200, 0);
    EXPECT_FALSE(collect(sprite).dirty);
    sprite->release();
}

TEST(LarderSprite, BoundsAndEdges)
{
    auto* sprite = new Sprite();
    sprite->setPosition(5, 6);
    auto* image = new larder::Image(3, 3, 1, false);
    // Column 2 of row 1 is the one pixel set; with the sprite at 5, 6 it lies at 7, 7.
    image->pixels()[1 * 3 + 2] = 0xFF000000u;
    image->setAlphaFlag(true);
    sprite->setImage(image);
    int32_t x = 5 + 1, y = 6 + 1;
    // The search changes x in place: it starts at column 1 and moves x from 6 to 7, the opaque
    // column.
    EXPECT_TRUE(sprite->findOpaqueEdge(x, y, 'R', 1));
    EXPECT_EQ(x, 7);
    x = 50;
    EXPECT_FALSE(sprite->findOpaqueEdge(x, y, 'T', 1));
    EXPECT_FALSE(sprite->findOpaqueEdge(x, y, 'X', 1));
    EXPECT_TRUE(sprite->hittestPixel(7, 7));
    EXPECT_FALSE(sprite->hittestPixel(6, 7));
    EXPECT_FALSE(sprite->hittestPixel(-100, 7));
    image->release();
    sprite->release();
}

// A grid of four frames side by side, each 1 x 1.
AnimateSprite* strip(int32_t step, bool looping, bool pingPong = false)
{
    auto* sprite = new AnimateSprite();
    auto* image = new larder::Image(4, 1, 1, false);
    sprite->setImageGrid(image, 4, 1);
    image->release();
    sprite->setPingPong(pingPong);
    sprite->setPlaying(step, looping);
    return sprite;
}

// The first entry is the frame before any update, so a list of 5 frames takes 4 updates, numbered
// from 1.
std::vector<int32_t> play(AnimateSprite* sprite, int updates)
{
    std::vector<int32_t> frames{sprite->getFrame()};
    for (int i = 1; i < updates; ++i) {
        collect(sprite, i);
        frames.push_back(sprite->getFrame());
    }
    return frames;
}

// Counts completion notices. It lives on the stack, so a test either releases the sprite before
// the listener goes or checks that a late notice does no harm.
class Notices : public larder::Receiver {
public:
    bool receive(larder::Event* e) override
    {
        ++count;
        EXPECT_EQ(e->type, larder::Event::completion);
        return true;
    }
    int count = 0;
};

TEST(LarderAnimateSprite, PlaysLoopingPingPongAndOnce)
{
    AnimateSprite* loop = strip(1, true);
    EXPECT_EQ(play(loop, 5), (std::vector<int32_t>{0, 1, 2, 3, 0}));
    loop->release();
    // A bounce turns on the end cell, so each end shows for two steps.
    AnimateSprite* bounce = strip(1, true, true);
    EXPECT_EQ(play(bounce, 11), (std::vector<int32_t>{0, 1, 2, 3, 3, 2, 1, 0, 0, 1, 2}));
    bounce->release();

    AnimateSprite* once = strip(1, false);
    Notices notices;
    auto* done = new lang::String("done");
    once->setCompletionAction(&notices, done);
    done->release();
    EXPECT_EQ(play(once, 7), (std::vector<int32_t>{0, 1, 2, 3, 3, 3, 3}));
    // Frame 3 is reached at the third update and held for three more, yet the notice comes once.
    EXPECT_EQ(notices.count, 1);
    once->release();
}

TEST(LarderAnimateSprite, RateAndPauses)
{
    AnimateSprite* slow = strip(1, true);
    slow->setFrameRate(3, 0);
    std::vector<int32_t> frames;
    for (int i = 0; i < 7; ++i) {
        collect(slow, i);
        frames.push_back(slow->getFrame());
    }
    // The list holds the frame after each update: it moves on updates 0, 3 and 6, the numbers that
    // 3 divides.
    EXPECT_EQ(frames, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 3}));
    slow->setFrameRate(0, 0);
    // Updates 7 and 8 are spent on the pause; update 9 moves again.
    slow->pauseFor(2);
    const int32_t held = slow->getFrame();
    collect(slow, 7);
    collect(slow, 8);
    EXPECT_EQ(slow->getFrame(), held);
    collect(slow, 9);
    EXPECT_NE(slow->getFrame(), held);
    slow->release();
}

TEST(LarderAnimateSprite, WrapStaysSafeForAnyRangeAndStep)
{
    // The % operator alone would turn -5 into -1, an index before the first frame.
    AnimateSprite* back = strip(-6, true);
    back->setFrame(1);
    collect(back);
    // 1 - 6 = -5 wraps to 3 by a true modulus.
    EXPECT_EQ(back->getFrame(), 3);
    // 4 is one past the last frame, 3. Which frame comes next is left open; it only has to stay
    // within 0 to 3.
    back->setFrameRange(4, 3);
    collect(back);
    collect(back);
    EXPECT_GE(back->getFrame(), 0);
    EXPECT_LT(back->getFrame(), 4);
    back->release();
}

TEST(LarderAnimateSprite, AlphaFadeHidesAndNotifiesAtTheEnd)
{
    // A looping strip with a step of 0 stands still, so the one notice counted below belongs to
    // the fade.
    AnimateSprite* sprite = strip(0, true);
    Notices notices;
    sprite->setCompletionAction(&notices, nullptr);
    sprite->setAlphaDestination(0, 10, 1);
    for (int i = 1; i <= 9; ++i) {
        collect(sprite, i);
        EXPECT_TRUE(sprite->isVisible()) << i;
        EXPECT_EQ(notices.count, 0);
    }
    collect(sprite, 10);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_EQ(sprite->getAlpha(), 0);
    EXPECT_EQ(notices.count, 1);
    sprite->release();
}

TEST(LarderAnimateSprite, NoticeToAGoneListenerGoesNowhere)
{
    AnimateSprite* sprite = strip(0, true);
    {
        Notices gone;
        sprite->setCompletionAction(&gone, nullptr);
        sprite->setDestination(5, 5, 1);
    }
    // The move ends in this update, after its listener was destroyed with the inner scope; the
    // sprite must still arrive.
    collect(sprite);
    EXPECT_EQ(sprite->getX(), 5);
    sprite->release();
}

TEST(LarderAnimateSprite, HiddenStartFrameHitsNothing)
{
    auto* sprite = new AnimateSprite();
    auto* image = new larder::Image(4, 1, 1, false);
    std::fill_n(image->pixels(), 4, 0xFF000000u);
    lang::IntArray numbers(5);
    // The place, a grid of 4 columns and 1 row, then the starting frame: -1 lies before the grid
    // and leaves the sprite hidden.
    const int32_t values[] = {0, 0, 4, 1, -1};
    std::copy_n(values, 5, numbers.data());
    larder::ImageArray images(1);
    images.set(0, image);
    sprite->init(images, numbers);
    EXPECT_FALSE(sprite->isVisible());
    EXPECT_FALSE(sprite->hittestPixel(0, 0));
    // Choosing a frame of the grid is enough to bring the hits back; setVisible is not called.
    sprite->setFrame(0);
    EXPECT_TRUE(sprite->hittestPixel(0, 0));
    image->release();
    sprite->release();
}

} // namespace

namespace {

// Grid, frame and step numbers of a manifest entry beyond what a picture can
// hold are kept to the largest grid: no product, step or paint offset of
// them overflows, and a frame before the grid draws nothing.
TEST(LarderAnimateSprite, ManifestNumbersBeyondTheGridAreKeptToIt)
{
    struct Case {
        std::vector<int32_t> numbers;
        int32_t frameCount;
    };
    const int32_t largest = util::kMaxGridSide * util::kMaxGridSide;
    // 65536 * 65536 is 2 to the power of 32, which wraps to 0 in 32 bits, so the sides have to be
    // cut before they are multiplied. A row count of INT32_MIN is taken as 1, which leaves
    // kMaxGridSide frames in the second case.
    for (const Case& c : std::vector<Case>{{{0, 0, 65536, 65536}, largest},
                                           {{0, 0, INT32_MAX, INT32_MIN}, util::kMaxGridSide},
                                           {{0, 0, 2, 1, INT32_MIN, 0, 0, -1}, 2},
                                           {{0, 0, 2, 1, INT32_MIN, 0, 1, INT32_MIN}, 2},
                                           {{0, 0, 1, 1, 0, 0, 0, INT32_MAX}, 1}}) {
        auto* sprite = new AnimateSprite();
        auto* image = new larder::Image(4, 300, 1, false);
        std::fill_n(image->pixels(), 4 * 300, 0xFF00FF00u);
        larder::ImageArray images(1);
        images.set(0, image);
        lang::IntArray numbers(int32_t(c.numbers.size()));
        std::copy(c.numbers.begin(), c.numbers.end(), numbers.data());
        sprite->init(images, numbers);
        sprite->setVisible(true);
        EXPECT_EQ(sprite->getFrameCount(), c.frameCount);
        for (int32_t i = 0; i < 3; ++i)
            collect(sprite, i);
        // Only the upper end is checked, since a frame before the grid is a legal state that draws
        // nothing.
        EXPECT_LT(sprite->getFrame(), c.frameCount);
        sprite->setFrame(INT32_MIN);
        auto* target = new larder::Image(8, 8, 1, false);
        larder::Graphics* g = target->getGraphics();
        sprite->paint(g);
        // The source picture is opaque all over, so a pixel still at 0 shows that nothing was
        // drawn here.
        EXPECT_EQ(target->pixels()[0], 0u);
        // Steps from there stay within 32 bits.
        for (int32_t i = 3; i < 6; ++i)
            collect(sprite, i);
        g->release();
        target->release();
        image->release();
        sprite->release();
    }
}

TEST(LarderSprite, FarOutPositionsStayOnThePlane)
{
    Sprite* sprite = sized(10, 10);
    sprite->setPosition(INT32_MAX, INT32_MIN);
    EXPECT_EQ(sprite->getX(), util::kPlaneLimit);
    EXPECT_EQ(sprite->getY(), -util::kPlaneLimit);
    // The sprite already sits at the limit, so adding INT32_MAX in plain 32-bit arithmetic would
    // overflow before it could be cut back.
    sprite->movePosition(INT32_MAX, INT32_MIN);
    EXPECT_EQ(sprite->getX(), util::kPlaneLimit);
    EXPECT_TRUE(collect(sprite).dirty);
    sprite->release();
}

} // namespace
