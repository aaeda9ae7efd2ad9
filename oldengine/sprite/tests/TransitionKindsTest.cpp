/*
 * Checks how picture transitions run frame by frame, from the numeric code that selects one to the
 * step that reports its end. A test usually gets a transition from the factory, sets its options,
 * gives it a plain picture through startRunning() and then calls step(), comparing rectangles,
 * positions and scales with worked numbers. Options such as fade, reverse and srcMoves are set
 * before startRunning(), because its reset() lays out the first frame from them. Drawing goes to a
 * software screen or to a recorder that only notes the calls, and in some mosaic styles draw()
 * also decides whether the next step may go on.
 */
#include "oldengine/sprite/TransitionBarnDoor.h"
#include "oldengine/sprite/TransitionFactory.h"
#include "oldengine/sprite/TransitionMask.h"
#include "oldengine/sprite/TransitionMosaic.h"
#include "oldengine/sprite/TransitionWipe.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/tests/ImageFixtures.h"
#include "testing/ImageFiles.h"
#include "testing/SoftwareScreenGraphics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

using sprite::TransitionBarnDoor;
using sprite::TransitionBase;
using sprite::TransitionFactory;
using sprite::TransitionMask;
using sprite::TransitionMosaic;
using sprite::TransitionWipe;

namespace {

// A transition from the factory, released at the end of the test.
struct Made {
    // Takes over the reference that the factory hands out. Copying is deleted because two owners
    // would release the same transition twice.
    explicit Made(TransitionBase* made) : transition(made) {}
    ~Made() { lang::release(transition); }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;
    TransitionBase* operator->() const { return transition; }
    // The cast is unchecked, so the caller must name the kind that belongs to the code it made:
    // 200 to 203 for a barn door, 300 to 311 for a mosaic.
    template <class Kind>
    Kind& as() const
    {
        return *static_cast<Kind*>(transition);
    }
    TransitionBase* transition;
};

// As a user does after the capture: the picture is there, the phase starts.
void startRunning(TransitionBase& transition, int32_t width = 800, int32_t height = 600)
{
    // The test gives up its own reference right after handing the picture over, so from then on
    // the layer is what keeps it.
    window::ImageBase* picture = sprite_test::solidImage(width, height, 0xFFFFFFFFu);
    transition.setLayerImage(0, picture);
    picture->release();
    // The capture has to be passed before the reset: a new transition stands at captureState 0 and
    // waits for its picture, and reset() then sets up the rectangles of frame 0.
    transition.nextCapture();
    transition.reset();
}

// Records the balance alpha of every image it draws.
class AlphaRecorder : public testing_support::SoftwareScreenGraphics {
public:
    AlphaRecorder() : SoftwareScreenGraphics(8, 8) {}
    // Paints nothing. It keeps the top byte of the balance colour as it stands at the moment of
    // the call, so the alpha must be set before the image is drawn to be seen here.
    bool drawImage(window::ImageBase*, int32_t, int32_t, const util::RectangleNM&, double, double, double,
                   int32_t) override
    {
        alphas.push_back(int32_t(colorBalance.argb >> 24));
        return true;
    }
    using SoftwareScreenGraphics::drawImage;
    // Grows with each drawn image; the test empties it before a draw to see the alphas of that
    // frame alone.
    std::vector<int32_t> alphas;
};

} // namespace

TEST(TransitionFactory, CodesGiveTheirKindsAndSettings)
{
    // Directions are bits that can be combined: 107 gives 12, which is 4 and 8 together, a
    // diagonal. The rows of 200 and 201 differ only in the reverse flag.
    struct Case {
        int32_t code;
        const char* className;
        int32_t direction;
        bool reverse;
    } cases[] = {
        {100, "TransitionWipe", 1, false},    {103, "TransitionWipe", 8, false},
        {107, "TransitionWipe", 12, false},   {200, "TransitionBarnDoor", 1, false},
        {201, "TransitionBarnDoor", 1, true}, {203, "TransitionBarnDoor", 1, true},
        {300, "TransitionMosaic", 1, false},  {310, "TransitionMosaic", 2, false},
        {400, "TransitionMask", 1, false},    {401, "TransitionMask", 1, true},
    };
    for (const Case& c : cases) {
        Made made(TransitionFactory::createFullScreen(c.code, 24));
        // An assertion rather than an expectation, since the lines below go through the pointer.
        ASSERT_NE(made.transition, nullptr) << c.code;
        EXPECT_STREQ(made->getClassName(), c.className) << c.code;
        EXPECT_TRUE(made->isInstanceOf("TransitionBase"));
        EXPECT_EQ(made->direction, c.direction) << c.code;
        EXPECT_EQ(made->reverse, c.reverse) << c.code;
        EXPECT_EQ(made->captureState, 0) << c.code; // begun: wants its picture
        EXPECT_TRUE(made->needsCapture());
    }
    // Apart from 0, these lie just outside the known ranges: 99 before the wipes, 108 after them,
    // 204 after the barn doors, 312 after the mosaics and 402 after the masks.
    for (int32_t code : {99, 108, 204, 312, 402, 0})
        EXPECT_EQ(TransitionFactory::createFullScreen(code, 24), nullptr) << code;
    // The temporary owner lives until the end of the whole statement, so the mode is compared
    // before the transition is released.
    EXPECT_EQ(Made(TransitionFactory::createFullScreen(202, 24)).as<TransitionBarnDoor>().mode,
              TransitionBarnDoor::aboveEachOther);
}

TEST(TransitionBase, FadingDrawsLayerZeroFainterOverTheSecondHalf)
{
    Made made(TransitionFactory::createFullScreen(100, 24));
    made->fade = true;
    startRunning(*made.transition, 8, 8);
    AlphaRecorder g;
    std::vector<int32_t> seen;
    // Alpha 128 is the full value and holds through frame 12. The other twelve frames each take a
    // twelfth away, so frame 24 reaches 128 x (1 - 12/12) = 0.
    for (int32_t frame = 1; frame <= 24; ++frame) {
        made->step();
        g.alphas.clear();
        made->draw(&g);
        // One image per frame is expected even at the end, where the layer is still drawn with
        // alpha 0.
        ASSERT_EQ(g.alphas.size(), 1u) << frame;
        seen.push_back(g.alphas[0]);
    }
    EXPECT_EQ(seen[11], 128); // frame 12
    EXPECT_EQ(seen[12], 117); // frame 13: 128 x (1 - 1/12), truncated
    EXPECT_EQ(seen[23], 0);
}

TEST(TransitionBase, MirroringSwapsOppositeDirections)
{
    // Bits 1 and 4 change places, and so do 2 and 8, each by itself: 6 is 2 and 4, which become 8
    // and 1, so 9. Other bits are dropped, which is why 16 gives 0 and 17 gives the same as 1.
    struct Case {
        int32_t bits, mirrored;
    } cases[] = {{1, 4}, {4, 1}, {2, 8}, {8, 2}, {3, 12}, {12, 3}, {6, 9}, {16, 0}, {17, 4}};
    for (const Case& c : cases)
        EXPECT_EQ(TransitionBase::mirrorDirection(c.bits), c.mirrored) << c.bits;
}

TEST(TransitionWipe, StepsByAnEqualShareOfTheWidth)
{
    Made made(TransitionFactory::createFullScreen(100, 24));
    startRunning(*made.transition);
    // A reference into the layer, so it shows the new rectangle after each step without being
    // fetched again.
    const util::RectangleNM& r = made->layers[0].srcRect;
    for (int32_t frame = 1; frame <= 24; ++frame) {
        // The share is 800 / 24 = 33 whole pixels. After frame 3 the source starts at 99 and is
        // 701 wide, while its place on the screen stays at 0, so the picture slides out to the
        // left.
        ASSERT_EQ(made->step(), TransitionBase::stepChanged);
        EXPECT_EQ(r.x, 33 * frame);
        EXPECT_EQ(r.width, 800 - 33 * frame);
        EXPECT_EQ(made->layers[0].pos.x, 0);
    }
    EXPECT_EQ(r.width, 8); // 800 mod 24 stays until the end
    // The end is reported by a step of its own, the 25th, after the 24 that changed something.
    EXPECT_EQ(made->step(), TransitionBase::stepFinished);

    Made cutting(TransitionFactory::createFullScreen(100, 24));
    // With srcMoves off the source start stays put and only the width gives way: 800 - 33 = 767
    // after one frame. The picture stands still and its right edge travels.
    cutting->srcMoves = false;
    startRunning(*cutting.transition);
    cutting->step();
    EXPECT_EQ(cutting->layers[0].srcRect.x, 0);
    EXPECT_EQ(cutting->layers[0].srcRect.width, 767);
}

TEST(TransitionWipe, ReversedGrowsBackFromAOnePixelStrip)
{
    Made made(TransitionFactory::createFullScreen(102, 24)); // right
    made->reverse = true;
    startRunning(*made.transition);
    const util::RectangleNM& r = made->layers[0].srcRect;
    // Read before any step: reset() itself must leave the one-pixel strip at the last column, 799.
    // The first step then moves the start back by 33 to 766 and widens the strip to 34.
    EXPECT_EQ(r.x, 799);
    EXPECT_EQ(r.width, 1);
    made->step();
    EXPECT_EQ(r.x, 766);
    EXPECT_EQ(r.width, 34);
    EXPECT_EQ(made->layers[0].pos.x, 0);
}

// Reversed, every wipe grows from a one-pixel strip to nearly the whole
// picture, and what it shows is a part of the picture standing inside the
// picture's own place on the screen: whether the picture slides in or its
// edge travels, nothing is read from beside the picture or drawn outside it.
// (590 rows: a height that 24 frames divide would grow one row past the
// picture in the last frame, as the step is the truncated share.)
TEST(TransitionWipe, ReversedGrowsInsideThePictureInEveryDirection)
{
    for (int32_t code = 100; code <= 107; ++code) {
        for (bool moves : {true, false}) {
            // Made with an explicit place and size instead of full screen, because the height has
            // to be 590.
            Made made(TransitionFactory::create(code, 0, 0, 800, 590, lang::String(), 24));
            made->srcMoves = moves;
            made->reverse = true;
            startRunning(*made.transition, 800, 590);
            const util::RectangleNM& r = made->layers[0].srcRect;
            const util::Point& pos = made->layers[0].pos;
            // A diagonal code sets both flags. With 12, for example, bit 4 makes it horizontal and
            // bit 8 vertical, so both sizes must grow.
            const bool horizontal = made->direction & (1 | 4), vertical = made->direction & (2 | 8);
            // Frame 0 takes no step and checks the state that reset() leaves.
            for (int32_t frame = 0; frame <= 24; ++frame) {
                if (frame > 0)
                    made->step();
                // The shares are 800 / 24 = 33 and 590 / 24 = 24, so the last frame shows 793 by
                // 577 for a diagonal. An axis the wipe does not travel along keeps its full size
                // from the start.
                const bool grown =
                    r.width == (horizontal ? 1 + 33 * frame : 800) && r.height == (vertical ? 1 + 24 * frame : 590);
                // Two separate conditions: the source must lie within the picture, and the same
                // size set down at the layer's position must lie within the screen area of the
                // picture.
                const bool inside = r.x >= 0 && r.x + r.width <= 800 && r.y >= 0 && r.y + r.height <= 590 &&
                                    pos.x >= 0 && pos.x + r.width <= 800 && pos.y >= 0 && pos.y + r.height <= 590;
                if (!grown || !inside) {
                    ADD_FAILURE() << "code " << code << (moves ? " sliding" : " cutting") << ", frame " << frame
                                  << ": source (" << r.x << ", " << r.y << ", " << r.width << ", " << r.height
                                  << ") at (" << pos.x << ", " << pos.y << ")";
                    // Leaves only the frame loop, so a failing combination is reported once and
                    // the remaining codes and modes still run.
                    break;
                }
            }
        }
    }
}

TEST(TransitionKinds, PhasesOfFewerThanTwoFramesRunWithoutDividingByZero)
{
    // One frame is as telling as none: half of it is 0 in whole numbers, and so is one frame
    // fewer, the count the barn door divides by. Fading is switched on to bring its own division
    // into play.
    for (int32_t code : {100, 200, 201, 301, 303, 306, 309, 400}) {
        for (int32_t frames : {0, 1}) {
            Made made(TransitionFactory::createFullScreen(code, frames));
            made->fade = true;
            startRunning(*made.transition, 80, 60);
            // More steps than the phase has frames, then a draw. Nothing is compared here; the
            // test passes by getting through.
            for (int32_t i = 0; i < 4; ++i)
                made->step();
            testing_support::SoftwareScreenGraphics g(80, 60);
            made->draw(&g);
        }
    }
    Made wipe(TransitionFactory::createFullScreen(100, 1));
    startRunning(*wipe.transition);
    wipe->step();
    // With one frame the share is 800 / 1, so a single step takes everything and the next one
    // reports the end.
    EXPECT_EQ(wipe->layers[0].srcRect.width, 0); // the whole width in its one frame
    EXPECT_EQ(wipe->step(), TransitionBase::stepFinished);
}

TEST(TransitionBarnDoor, HalvesSlideApartBySeventeenPixels)
{
    Made made(TransitionFactory::createFullScreen(200, 24));
    startRunning(*made.transition);
    auto& door = made.as<TransitionBarnDoor>();
    // The opening door has two halves of 400 pixels, each with its own source and position. They
    // move by 400 / 23 = 17 a frame; a division by 24 would give 16.
    EXPECT_EQ(door.doors[0].srcRect.x, 0);
    EXPECT_EQ(door.doors[0].srcRect.width, 400);
    EXPECT_EQ(door.doors[0].srcRect.height, 600);
    EXPECT_EQ(door.doors[1].srcRect.x, 400);
    EXPECT_EQ(door.doors[1].pos.x, 400);
    made->step();
    EXPECT_EQ(door.doors[0].pos.x, -17);
    EXPECT_EQ(door.doors[1].pos.x, 417);
    EXPECT_EQ(door.doors[1].srcRect.width, 400); // whole halves slide

    // Here the halves lie one above the other and are cut instead of moved. The upper one keeps
    // its place and loses 13 rows at the bottom, while the lower one starts 13 rows further down,
    // in the source and on the screen alike, at 300 + 13 = 313.
    Made shrinking(TransitionFactory::createFullScreen(202, 24));
    shrinking->srcMoves = false;
    startRunning(*shrinking.transition);
    auto& halves = shrinking.as<TransitionBarnDoor>();
    shrinking->step();
    EXPECT_EQ(halves.doors[0].srcRect.height, 300 - 13); // 300 / 23
    EXPECT_EQ(halves.doors[1].srcRect.y, 313);
    EXPECT_EQ(halves.doors[1].pos.y, 313);
    EXPECT_EQ(halves.doors[0].pos.y, 0);
}

TEST(TransitionBarnDoor, ClosingDoorMovesInFromBothEdges)
{
    Made made(TransitionFactory::createFullScreen(201, 24));
    startRunning(*made.transition);
    auto& door = made.as<TransitionBarnDoor>();
    made->step();
    // Closing uses doors[0] as one middle piece that loses 17 columns on each side: it starts at
    // 17 and is 800 - 34 = 766 wide. Source and position move together, so the remaining picture
    // does not shift on the screen.
    EXPECT_EQ(door.doors[0].srcRect.x, 17);
    EXPECT_EQ(door.doors[0].pos.x, 17);
    EXPECT_EQ(door.doors[0].srcRect.width, 800 - 34);
}

TEST(TransitionMask, MaskStandsAtAQuarterAndGrowsFromHalfSize)
{
    // The folder object is declared first so that it outlives the transition that loads its
    // picture from there.
    window_test::FolderBesideProgram folder;
    folder.write("mask.png", testing_support::makePng(40, 40, std::vector<uint32_t>(1600, 0xFF000000u)));
    const std::string name = folder.name() + "/mask.png";
    Made made(TransitionFactory::create(400, 50, 60, 200, 100, lang::String(name.c_str()), 24));
    auto& mask = made.as<TransitionMask>();
    ASSERT_EQ(mask.masks.size(), 1u);
    // The mask stands a quarter of the size in from the corner: 50 + 200 / 4 = 100 across and 60 +
    // 100 / 4 = 85 down. Its source width comes from the loaded file, not from the transition.
    EXPECT_EQ(mask.masks[0]->pos.x, 100);
    EXPECT_EQ(mask.masks[0]->pos.y, 85);
    EXPECT_EQ(mask.masks[0]->srcRect.width, 40);
    startRunning(*made.transition, 200, 100);
    EXPECT_FLOAT_EQ(mask.maskScale, 0.5f);
    made->step();
    // The scale starts at 0.5 and gains 9.5 in equal parts over 24 frames, so it heads for 10.
    // After one step it is about 0.896.
    EXPECT_FLOAT_EQ(mask.maskScale, 0.5f + 9.5f / 24);

    // A falling scale that would drop under 0.01 in its first step shows the floor: the result is
    // held at exactly 0.01. The reset makes the phase begin again with the new scales.
    mask.setMaskScales(0.05f, -1.0f);
    made->reset();
    made->step();
    EXPECT_FLOAT_EQ(mask.maskScale, 0.01f);
    // There is one mask record, so index 5 names none; the call merely has to return.
    mask.setMaskPosition(5, 1, 1); // ignored
}

// A mask picture that is not there (a bad name in the data or a script)
// still gives its record: the transition runs to its end and draws.
TEST(TransitionMask, AMaskThatCannotBeLoadedStillRunsToItsEnd)
{
    window_test::FolderBesideProgram folder;
    const std::string name = folder.name() + "/missing.png";
    for (int32_t code : {400, 401}) {
        Made made(TransitionFactory::create(code, 50, 60, 200, 100, lang::String(name.c_str()), 24));
        auto& mask = made.as<TransitionMask>();
        // The record must exist although the load failed, and it keeps the name it was asked for.
        ASSERT_EQ(mask.masks.size(), 1u) << code;
        EXPECT_STREQ(mask.masks[0]->name.c_str(), name.c_str()) << code;
        startRunning(*made.transition, 200, 100);
        testing_support::SoftwareScreenGraphics g(400, 300);
        int32_t frames = 0;
        // The limit of 100 keeps a transition that never ends from hanging the test. The counter
        // leaves out the finishing step, so 24 means that the 25th call reported the end.
        for (; frames < 100 && made->step() != TransitionBase::stepFinished; ++frames)
            made->draw(&g);
        EXPECT_EQ(frames, 24) << code;
    }
}

TEST(TransitionMosaic, DisappearReleasesTwoTilesPerPaintedFrame)
{
    Made made(TransitionFactory::createFullScreen(300, 24));
    startRunning(*made.transition);
    auto& mosaic = made.as<TransitionMosaic>();
    // Ten columns and six rows cut the 800 by 600 picture into tiles of 80 by 100, numbered row by
    // row. Tile 59 is the last column of the last row and starts at 9 x 80 = 720.
    EXPECT_EQ(mosaic.gridX, 10);
    EXPECT_EQ(mosaic.gridY, 6);
    EXPECT_EQ(mosaic.tiles[59].srcRect.x, 720);
    EXPECT_EQ(mosaic.tiles[59].srcRect.height, 100);
    // The order list is closed by -1 right after its 60 entries.
    EXPECT_EQ(mosaic.order[60], -1);
    // The order is shuffled, so a sorted copy is compared: each number from 0 to 59 must occur
    // exactly once, or a tile would be released twice and another never.
    std::vector<int32_t> shuffled(mosaic.order, mosaic.order + 60);
    std::sort(shuffled.begin(), shuffled.end());
    for (int32_t i = 0; i < 60; ++i)
        ASSERT_EQ(shuffled[size_t(i)], i);
    testing_support::SoftwareScreenGraphics g(800, 600);
    auto activeTiles = [&] { return std::count_if(mosaic.tiles, mosaic.tiles + 60, [](auto& t) { return t.active; }); };
    // Two tiles go per batch, so 30 batches empty the grid. The draw at the end of each round is
    // what allows the next batch.
    for (int32_t batch = 1; batch <= 30; ++batch) {
        made->step();
        made->step(); // no paint in between: no second batch
        EXPECT_EQ(activeTiles(), 60 - 2 * batch);
        made->draw(&g);
    }
    // No tile is left, but the phase ends in stages: the next step finds nothing to release and
    // sets phaseDone while still reporting a change, and the one after it reports the end.
    EXPECT_FALSE(mosaic.phaseDone);
    EXPECT_EQ(made->step(), TransitionBase::stepChanged);
    EXPECT_TRUE(mosaic.phaseDone);
    EXPECT_EQ(made->step(), TransitionBase::stepFinished);
}

TEST(TransitionMosaic, LouverLaysOutStripsAlongItsDirection)
{
    Made across(TransitionFactory::createFullScreen(309, 24));
    startRunning(*across.transition);
    // The grid is 10 by 6 when the factory returns. Starting the phase turns it into strips, here
    // ten of them over the full height of 600, and for 310 six over the full width of 800.
    EXPECT_EQ(across.as<TransitionMosaic>().gridX, 10);
    EXPECT_EQ(across.as<TransitionMosaic>().gridY, 1);
    EXPECT_EQ(across.as<TransitionMosaic>().tiles[3].srcRect.height, 600);
    Made down(TransitionFactory::createFullScreen(310, 24));
    startRunning(*down.transition);
    EXPECT_EQ(down.as<TransitionMosaic>().gridX, 1);
    EXPECT_EQ(down.as<TransitionMosaic>().gridY, 6);
    EXPECT_EQ(down.as<TransitionMosaic>().tiles[5].srcRect.width, 800);
}

TEST(TransitionMosaic, CheckerboardGoesInTwoWavesWithAPause)
{
    Made made(TransitionFactory::createFullScreen(306, 24));
    startRunning(*made.transition);
    auto& mosaic = made.as<TransitionMosaic>();
    // The tiles go in two sets, as on a chessboard: tile 1 belongs to the first wave and its
    // neighbour 0 to the second.
    const auto& early = mosaic.tiles[1]; // column 1, row 0
    const auto& late = mosaic.tiles[0];
    int32_t steps = 0;
    for (; steps < 11; ++steps)
        made->step();
    EXPECT_TRUE(early.active);
    // Each wave has half of the 24 frames, so a tile loses 80 / 12 = 6 columns a frame and is 14
    // wide after eleven. What is left goes at once in frame 12.
    EXPECT_EQ(early.srcRect.width, 80 - 11 * 6); // (80 / 12) a frame
    EXPECT_EQ(late.srcRect.x, 0);
    made->step(); // frame 12: the first wave ends, the direction turns
    EXPECT_FALSE(early.active);
    EXPECT_EQ(made->direction, 4);
    // The five waiting steps of the pause do not count as frames. The whole run therefore takes 12
    // + 5 + 12 = 29 steps before the one that reports the end.
    for (int32_t i = 0; i < 5; ++i)
        EXPECT_EQ(made->step(), TransitionBase::stepWaiting);
    made->step(); // frame 13
    // With the direction turned to 4 the second wave is wiped from the other side, so the tile's
    // left edge moves by 6.
    EXPECT_EQ(late.pos.x, 6);
    for (int32_t frame = 14; frame <= 23; ++frame)
        made->step();
    EXPECT_TRUE(late.active);
    made->step(); // frame 24
    EXPECT_FALSE(late.active);
    EXPECT_EQ(made->step(), TransitionBase::stepFinished);
}

TEST(TransitionMosaic, ExplodeAndFlyawayTilesLiveTheirDrawnLifetimes)
{
    Made exploding(TransitionFactory::createFullScreen(304, 24));
    startRunning(*exploding.transition);
    // The tile array is larger than the grid in use, so the loop stops by the tile's index at 60.
    // The bounds hold for whatever values were drawn: a lifetime from half the phase to the whole
    // of it.
    for (const auto& tile : exploding.as<TransitionMosaic>().tiles) {
        if (&tile - exploding.as<TransitionMosaic>().tiles >= 60)
            break;
        EXPECT_GE(tile.duration, 12);
        EXPECT_LE(tile.duration, 24);
        EXPECT_LE(std::abs(tile.vel.x), 10);
        EXPECT_LE(std::abs(tile.vel.y), 8);
    }

    Made flying(TransitionFactory::createFullScreen(305, 24));
    startRunning(*flying.transition);
    auto& mosaic = flying.as<TransitionMosaic>();
    // The order decides which tile leaves first, so its index is looked up and its position noted
    // before the first step moves it by one tile width, 80.
    const int32_t first = mosaic.order[0];
    const int32_t startX = mosaic.tiles[first].pos.x;
    testing_support::SoftwareScreenGraphics g(800, 600);
    flying->step();
    EXPECT_TRUE(mosaic.tiles[first].alive);
    EXPECT_EQ(mosaic.tiles[first].pos.x, startX - 80);
    EXPECT_EQ(mosaic.tiles[first].duration >= 7 && mosaic.tiles[first].duration <= 12, true);
    flying->draw(&g);
    int32_t frames = 1;
    // The number of frames depends on the drawn lifetimes, so only a limit of 1000 is checked,
    // which also stops an endless run.
    while (flying->step() != TransitionBase::stepFinished && frames < 1000) {
        flying->draw(&g);
        ++frames;
    }
    EXPECT_LT(frames, 1000);
    EXPECT_EQ(g.color.argb, 0xFF000000u);
}

TEST(TransitionMosaic, EachCodeGivesItsStyleRemovalAndDirection)
{
    using M = TransitionMosaic;
    struct Case {
        int32_t code, style, removal, direction;
    } cases[] = {
        {300, M::disappear, M::wipe, 1},       {301, M::disappearEffect, M::wipe, 1}, {302, M::disappearEffect, M::wipe, 2},
        {303, M::disappearEffect, M::shrink, 1}, {304, M::explode, M::wipe, 1},       {305, M::flyAway, M::wipe, 1},
        {306, M::checkerboard, M::wipe, 1},    {307, M::checkerboard, M::wipe, 2},    {308, M::checkerboard, M::shrink, 1},
        {309, M::louver, M::wipe, 1},          {310, M::louver, M::wipe, 2},          {311, M::louver, M::shrink, 1},
    };
    for (const Case& c : cases) {
        Made made(TransitionFactory::createFullScreen(c.code, 24));
        // Read straight from the factory without starting the phase, so even the louver codes
        // still have the common grid. 1006 stands for 10 columns and 6 rows in one number.
        const auto& mosaic = made.as<TransitionMosaic>();
        EXPECT_EQ(mosaic.style, c.style) << c.code;
        EXPECT_EQ(mosaic.removal, c.removal) << c.code;
        EXPECT_EQ(mosaic.direction, c.direction) << c.code;
        EXPECT_EQ(mosaic.gridX * 100 + mosaic.gridY, 1006) << c.code;
        EXPECT_EQ(mosaic.tilesPerRender, 2) << c.code;
    }
}

// Each tile of "disappeareffect" goes by itself over the phase's frames:
// wiped by a share of its size a frame, or shrunk by a share of its scale,
// never below 0.01.
TEST(TransitionMosaic, DisappearEffectWipesOrShrinksEveryTileEachFrame)
{
    Made wiping(TransitionFactory::createFullScreen(302, 24)); // upwards
    startRunning(*wiping.transition);
    const auto& wiped = wiping.as<TransitionMosaic>();
    for (int32_t frame = 1; frame <= 3; ++frame)
        wiping->step();
    for (int32_t t = 0; t < 60; ++t) {
        EXPECT_TRUE(wiped.tiles[t].active) << t;
        EXPECT_EQ(wiped.tiles[t].srcRect.width, 80) << t;
        // An upward wipe takes rows and leaves the width alone: 100 / 12 = 8 a frame, so 76 rows
        // remain after three.
        EXPECT_EQ(wiped.tiles[t].srcRect.height, 100 - 3 * 8) << t; // (100 / 12) a frame
    }

    Made shrinking(TransitionFactory::createFullScreen(303, 3));
    startRunning(*shrinking.transition);
    const auto& shrunk = shrinking.as<TransitionMosaic>();
    shrinking->step();
    // With three frames each step takes a third of the scale. The third step would end at about
    // zero, and the floor of 0.01 catches it.
    EXPECT_FLOAT_EQ(shrunk.tiles[7].scale, 1.0f - 1.0f / 3.0f);
    EXPECT_EQ(shrunk.tiles[7].srcRect.width, 80); // shrinking cuts nothing
    shrinking->step();
    shrinking->step(); // a third past zero, by rounding
    for (int32_t t = 0; t < 60; ++t)
        EXPECT_FLOAT_EQ(shrunk.tiles[t].scale, 0.01f) << t;
    EXPECT_EQ(shrinking->step(), TransitionBase::stepFinished);
}

TEST(TransitionMosaic, ExplodingTilesMoveByTheirSpeedUntilNoneIsLeft)
{
    Made made(TransitionFactory::createFullScreen(304, 24));
    startRunning(*made.transition);
    auto& mosaic = made.as<TransitionMosaic>();
    // Replaces the drawn lifetimes with fixed ones, so that half the tiles go one step before the
    // others and the outcome is the same on each run.
    for (int32_t t = 0; t < 60; ++t)
        mosaic.tiles[t].duration = t < 30 ? 1 : 2;
    // Copies, not references: the tile's own position changes with the steps that follow.
    const util::Point start = mosaic.tiles[45].pos, speed = mosaic.tiles[45].vel;
    made->step();
    made->step();
    EXPECT_EQ(mosaic.tiles[45].pos.x, start.x + 2 * speed.x);
    EXPECT_EQ(mosaic.tiles[45].pos.y, start.y + 2 * speed.y);
    EXPECT_FALSE(mosaic.tiles[0].active);
    EXPECT_TRUE(mosaic.tiles[45].active);
    // A tile moves once for each frame of its lifetime and is switched off by the step after that,
    // without moving again. Tile 45 lives for 2, so the third step leaves it two speeds from its
    // start.
    made->step(); // the last tiles go
    EXPECT_FALSE(mosaic.tiles[45].active);
    EXPECT_EQ(mosaic.tiles[45].pos.x, start.x + 2 * speed.x);
    EXPECT_FALSE(mosaic.phaseDone);
    made->step(); // none left
    EXPECT_TRUE(mosaic.phaseDone);
    EXPECT_EQ(made->step(), TransitionBase::stepFinished);
}

// Only tiles still in play are drawn; sliding tiles of "flyaway" get a
// black outline, and the drawing colour is given back.
TEST(TransitionMosaic, TilesInPlayAreDrawnAndFlyingOnesOutlined)
{
    // Counts images instead of painting them, and notes the size and current colour of each
    // outline at the moment it is drawn.
    class TileRecorder : public testing_support::SoftwareScreenGraphics {
    public:
        TileRecorder() : SoftwareScreenGraphics(8, 8) {}
        bool drawImage(window::ImageBase*, int32_t, int32_t, const util::RectangleNM&, double, double, double,
                       int32_t) override
        {
            ++images;
            return true;
        }
        using SoftwareScreenGraphics::drawImage;
        void drawRect(int32_t, int32_t, int32_t width, int32_t height) override
        {
            outlines.push_back({width, height, color.argb});
        }
        struct Outline {
            int32_t width, height;
            uint32_t colour;
        };
        int32_t images = 0;
        std::vector<Outline> outlines;
    };
    Made made(TransitionFactory::createFullScreen(305, 24));
    startRunning(*made.transition);
    auto& mosaic = made.as<TransitionMosaic>();
    TileRecorder g;
    // A colour other than black, so that the last check can tell a restored colour from the one
    // left by the outlines.
    g.color.argb = 0xFF123456u;
    made->step(); // two tiles fly
    // One tile is switched off and another gets an empty source, which leaves 60 - 2 = 58 to draw.
    // Places 5 and 6 of the order are used because the two flying tiles come from its beginning.
    mosaic.tiles[mosaic.order[5]].active = false;
    mosaic.tiles[mosaic.order[6]].srcRect.width = 0;
    made->draw(&g);
    EXPECT_EQ(g.images, 58);
    ASSERT_EQ(g.outlines.size(), 2u);
    for (const auto& outline : g.outlines) {
        EXPECT_EQ(outline.width, 80);
        EXPECT_EQ(outline.height, 100);
        EXPECT_EQ(outline.colour, 0xFF000000u);
    }
    EXPECT_EQ(g.color.argb, 0xFF123456u);
}

TEST(TransitionMosaic, GridsBeyondTheTileArrayAreRefused)
{
    TransitionMosaic mosaic;
    // The limit is 540 tiles, reached by 540 x 1 and by 20 x 27. The last pair is there for
    // overflow: 65536 x 65536 is 2 to the 32nd and wraps to 0 in 32 bits, so a test of the product
    // alone would let it pass.
    struct Case {
        int32_t x, y;
        bool taken;
    } cases[] = {{1, 1, true},   {540, 1, true},  {20, 27, true},  {0, 5, false},
                 {5, -1, false}, {541, 1, false}, {30, 19, false}, {65536, 65536, false}};
    for (const Case& c : cases) {
        EXPECT_EQ(mosaic.setGrid(c.x, c.y), c.taken) << c.x << "x" << c.y;
        if (c.taken) {
            EXPECT_EQ(mosaic.gridX * mosaic.gridY, c.x * c.y);
        }
    }
}

TEST(TransitionFactory, ShowWithTransitionCoversTheSpriteOrHidesAtOnce)
{
    sprite_test::FixedSprite sprite(100, 100, 40, 20);
    sprite.showWithTransition(false, 203);
    ASSERT_NE(sprite.transition, nullptr);
    EXPECT_STREQ(sprite.transition->getClassName(), "TransitionBarnDoor");
    // The sprite's position is its centre, so the transition starts at 100 - 40 / 2 = 80 and takes
    // the sprite's width.
    EXPECT_EQ(sprite.transition->layers[0].pos.x, 80);
    EXPECT_EQ(sprite.transition->layers[0].srcRect.width, 40);
    EXPECT_EQ(sprite.transition->frames, 24);
    EXPECT_EQ(sprite.transition->getReferenceCount(), 1); // the sprite's own
    EXPECT_TRUE(sprite.isVisible());

    sprite_test::FixedSprite other(10, 10, 4, 4);
    // An unknown code gives no transition, so hiding takes effect immediately instead of being
    // lost.
    other.showWithTransition(false, 999); // no such kind
    EXPECT_EQ(other.transition, nullptr);
    EXPECT_FALSE(other.isVisible());
}

TEST(TransitionFactory, ClassRecordsMakeEveryKindByName)
{
    for (const char* name :
         {"TransitionBase", "TransitionWipe", "TransitionBarnDoor", "TransitionMask", "TransitionMosaic"}) {
        lang::Class* record = lang::Class::forName(lang::String(name));
        ASSERT_NE(record, nullptr) << name;
        // The new object belongs to the caller, hence the release at the end of the round.
        lang::Object* made = record->newInstance();
        EXPECT_STREQ(made->getClassName(), name);
        auto* transition = static_cast<TransitionBase*>(made);
        EXPECT_TRUE(transition->isInstanceOf("TransitionBase"));
        // Objects made by name get no arguments, so these are the defaults: 24 frames and a layer
        // 800 wide.
        EXPECT_EQ(transition->frames, 24);
        EXPECT_EQ(transition->layers[0].srcRect.width, 800);
        made->release();
    }
    lang::Class* factory = lang::Class::forName(lang::String("TransitionFactory"));
    ASSERT_NE(factory, nullptr);
    lang::Object* made = factory->newInstance();
    EXPECT_TRUE(made->isInstanceOf("TransitionFactory"));
    made->release();
}
