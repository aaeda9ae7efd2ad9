/*
 * Checks the button state machine first alone, then inside the two sprites that use it.
 * CountingButton replaces the look and the hit test, so the mixin's transitions can be driven
 * without pictures; ManifestButton runs the same machine over a real strip, where a state shows as
 * a cell. States are numbered 0 disabled, 1 up, 2 over, 3 down, 4 downHover, 5 selectedUp and 6
 * selectedDown. A change passes through setState, which takes the new state only if applyState
 * accepts it.
 */
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/RectButtonSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/window/ImageArray.h"

#include <gtest/gtest.h>

using sprite::ButtonMixin;
using sprite::ButtonSprite;
using sprite::RectButtonSprite;

namespace {

// The state machine alone, counting what it is asked to apply.
class CountingButton : public ButtonMixin {
public:
    // Counts before deciding, so a refused state counts as well.
    bool applyState(int32_t s) override
    {
        ++applied;
        return s != refused;
    }
    // The flag takes the place of the pointer's position, while being enabled still comes from the
    // mixin.
    bool hittestAndEnabled(int32_t, int32_t) override { return hit && isEnabled(); }

    int32_t applied = 0;
    // No state has the number -1, so by default nothing is refused.
    int32_t refused = -1;
    bool hit = true;
};

enum class Op { enable, disable, hoverIn, hoverOut, select, deselect };

// A start state and selected flag, one operation, and the state expected after it.
struct StateCase {
    int32_t from;
    bool selected;
    Op op;
    int32_t to;
};

// A manifest button over a strip of four 10 x 10 cells: over 1, up 0,
// disabled 3.
class ManifestButton : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* images = new window::ImageArray(1);
        // One reference goes with the array's releaseElements(), the other with TearDown.
        strip->addRef();
        images->set(0, strip);
        lang::IntArray* numbers = sprite_test::numbers({100, 100, 4, 1, 1, 0, 3});
        button.init(images, numbers);
        numbers->release();
        images->releaseElements();
        images->release();
    }
    void TearDown() override { strip->release(); }

    window::ImageBase* strip = sprite_test::solidImage(40, 10, 0xFFFFFFFF);
    ButtonSprite button;
};

TEST(ButtonMixin, StateTable)
{
    // Enabling leaves the latched states 3 and 4 alone but takes 2 and 5 back to 1. The selected
    // flag changes where a hover leads: from up it goes to 5 instead of 2, from down to 6 instead
    // of 4. Deselecting in state 2, which is not a selected look, keeps the state.
    const StateCase cases[] = {
        {0, false, Op::enable, 1},   {2, false, Op::enable, 1},  {3, false, Op::enable, 3},
        {4, false, Op::enable, 4},   {5, true, Op::enable, 1},   {4, false, Op::disable, 0},
        {0, false, Op::hoverIn, 0},  {1, false, Op::hoverIn, 2}, {3, false, Op::hoverIn, 4},
        {1, true, Op::hoverIn, 5},   {3, true, Op::hoverIn, 6},  {2, false, Op::hoverOut, 1},
        {4, false, Op::hoverOut, 3}, {6, true, Op::hoverOut, 3}, {5, true, Op::hoverOut, 1},
        {0, false, Op::select, 0},   {1, false, Op::select, 5},  {2, false, Op::select, 5},
        {3, false, Op::select, 6},   {4, false, Op::select, 6},  {5, true, Op::deselect, 1},
        {6, true, Op::deselect, 3},  {2, true, Op::deselect, 2},
    };
    for (const StateCase& c : cases) {
        CountingButton button;
        // Written straight into the fields, so that no other transition runs before the one
        // tested.
        button.state = c.from;
        button.selected = c.selected;
        switch (c.op) {
        case Op::enable: button.enable(true); break;
        case Op::disable: button.enable(false); break;
        case Op::hoverIn: button.setHover(true); break;
        case Op::hoverOut: button.setHover(false); break;
        case Op::select: button.setSelected(true); break;
        case Op::deselect: button.setSelected(false); break;
        }
        EXPECT_EQ(button.state, c.to) << "from " << c.from << " op " << int(c.op);
    }
}

TEST(ButtonMixin, UnchangedOrUnknownStatesAreNotApplied)
{
    CountingButton button;
    button.state = 2;
    // The same state, one above the range and one below it are turned down before applyState is
    // asked, so the count stays 0.
    EXPECT_FALSE(button.setState(2));
    EXPECT_FALSE(button.setState(7));
    EXPECT_FALSE(button.setState(-1));
    EXPECT_EQ(button.applied, 0);
    button.refused = 4;
    // This refused call is the first one counted and leaves state 2 in place; the accepted one
    // below is the second.
    EXPECT_FALSE(button.setState(4));
    EXPECT_EQ(button.state, 2);
    EXPECT_TRUE(button.setState(1));
    EXPECT_EQ(button.applied, 2);
}

TEST(ButtonMixin, FireOnReleaseArmsOnThePressAndDecidesOnTheRelease)
{
    CountingButton button;
    button.state = ButtonMixin::over;
    // Without fireOnRelease the press itself is the click. With it, takeClick() answers false and
    // only moves the button to its selected look; releaseHit() then gives the answer and puts the
    // button back to up.
    EXPECT_TRUE(button.takeClick());
    button.fireOnRelease = true;
    EXPECT_FALSE(button.takeClick());
    EXPECT_EQ(button.state, ButtonMixin::selectedUp);
    EXPECT_TRUE(button.releaseHit(0, 0));
    EXPECT_EQ(button.state, ButtonMixin::up);
    EXPECT_FALSE(button.selected);
    // Armed again, but the pointer has left before the release, so there is no click.
    button.takeClick();
    button.hit = false;
    EXPECT_FALSE(button.releaseHit(0, 0));
}

TEST_F(ManifestButton, StartsDisabledAndShowsTheCellOfItsState)
{
    EXPECT_EQ(button.state, ButtonMixin::disabled);
    EXPECT_EQ(button.currentFrame, 3);
    EXPECT_EQ(button.mouseOverCursor, -1);
    // The button covers 100 to 110 both ways, so 105, 105 is inside and only the disabled state
    // makes this false; 95 further down is left of it.
    EXPECT_FALSE(button.hittestAndEnabled(105, 105));
    button.enable(true);
    EXPECT_EQ(button.currentFrame, 0);
    EXPECT_EQ(button.mouseOverCursor, 1);
    EXPECT_TRUE(button.hittestAndEnabled(105, 105));
    EXPECT_TRUE(button.mouseOver(105, 105));
    EXPECT_EQ(button.currentFrame, 1);
    EXPECT_FALSE(button.mouseOver(95, 105));
    EXPECT_EQ(button.state, ButtonMixin::up);
    // Hiding a picture button also ends its hits, unlike a rectangle button.
    button.setVisible(false);
    EXPECT_FALSE(button.hittestAndEnabled(105, 105));
    EXPECT_FALSE(button.mouseOver(105, 105));
}

TEST_F(ManifestButton, LatchedButtonWithoutADownCellRefusesTheDownHover)
{
    // The first call lends a down cell, 2, so that the down state can be entered at all. The
    // second takes it away, which leaves the down hover without a cell; the hover is refused and
    // the state stays down.
    button.setStateFrames(1, 0, 3, 2, -1, -2, -2);
    button.enable(true);
    button.setState(ButtonMixin::down);
    button.setStateFrames(1, 0, 3, -1, -1, -2, -2); // as the manifest gives it
    button.setHover(true);
    EXPECT_EQ(button.state, ButtonMixin::down);
}

TEST_F(ManifestButton, StateFramesFillInTheMissingCells)
{
    // The arguments run over, up, disabled, down, downHover, selectedUp, selectedDown. A -1 for
    // downHover borrows the down cell 2; a -2 borrows the over cell 1 for selectedUp and the
    // downHover cell for selectedDown.
    button.setStateFrames(1, 0, 3, 2, -1, -2, -2);
    EXPECT_EQ(button.stateFrames[ButtonMixin::downHover], 2);
    EXPECT_EQ(button.stateFrames[ButtonMixin::selectedUp], 1);
    EXPECT_EQ(button.stateFrames[ButtonMixin::selectedDown], 2);
    // With downHover set to 0, selectedDown follows it to 0, not to the down cell 2.
    button.setStateFrames(1, 0, 3, 2, 0, 3, -2);
    EXPECT_EQ(button.stateFrames[ButtonMixin::selectedDown], 0);
}

TEST_F(ManifestButton, UnloadingDropsTheHoverLook)
{
    button.enable(true);
    button.setHover(true);
    // Only the hover goes: the button falls back from over to up and stays enabled.
    button.unloadImage();
    EXPECT_EQ(button.state, ButtonMixin::up);
}

TEST_F(ManifestButton, CloneIsAButtonInTheSameState)
{
    button.enable(true);
    button.fireOnRelease = true;
    auto* copy = static_cast<ButtonSprite*>(button.clone());
    EXPECT_STREQ(copy->getClassName(), "ButtonSprite");
    EXPECT_EQ(copy->state, ButtonMixin::up);
    EXPECT_TRUE(copy->fireOnRelease);
    EXPECT_EQ(copy->stateFrames[ButtonMixin::disabled], 3);
    copy->release();
}

TEST(RectButtonSprite, ManifestStateDecidesWhetherItIsEnabled)
{
    RectButtonSprite disabled, enabled, broken;
    // Four numbers are the rectangle alone and leave the button disabled; a fifth number, 1,
    // enables it; three are too few and init fails.
    lang::IntArray* four = sprite_test::numbers({10, 20, 30, 40});
    lang::IntArray* five = sprite_test::numbers({10, 20, 30, 40, 1});
    lang::IntArray* three = sprite_test::numbers({10, 20, 30});
    EXPECT_TRUE(disabled.init(nullptr, four));
    EXPECT_TRUE(enabled.init(nullptr, five));
    EXPECT_FALSE(broken.init(nullptr, three));
    EXPECT_FALSE(disabled.hittestAndEnabled(15, 25));
    EXPECT_TRUE(enabled.hittestAndEnabled(15, 25));
    // The right edge is outside: x 10 plus width 30 makes 40 the first column past the button.
    EXPECT_FALSE(enabled.hittestAndEnabled(40, 25));
    EXPECT_EQ(enabled.mouseOverCursor, 1);
    four->release();
    five->release();
    three->release();
}

TEST(RectButtonSprite, ACloneIsARectangleButtonInTheSameState)
{
    RectButtonSprite button;
    button.setSize(20, 10);
    button.enable(true);
    auto* copy = button.clone();
    ASSERT_TRUE(copy->isInstanceOf("RectButtonSprite"));
    // clone() hands back a plain sprite pointer, so the button part is looked up through of(); a
    // null result must stop the test before it is used below.
    ButtonMixin* copied = ButtonMixin::of(copy);
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->state, ButtonMixin::up);
    EXPECT_TRUE(copied->hittestAndEnabled(5, 5));
    copy->release();
}

TEST(RectButtonSprite, NeverDrawsButTakesPressesWhenHidden)
{
    RectButtonSprite button;
    button.setSize(20, 10);
    button.enable(true);
    EXPECT_TRUE(button.visible);
    // The visible flag is on, yet isShowing() is false, so it is never drawn. Hits do not depend
    // on the flag either.
    EXPECT_FALSE(button.isShowing());
    button.setVisible(false);
    EXPECT_TRUE(button.hittestAndEnabled(5, 5));
}

TEST(RectButtonSprite, PointerOverADisabledButtonChangesNothing)
{
    RectButtonSprite button;
    button.setSize(20, 10);
    // Hovering must not enable the button or change its cursor by the back door; once it is
    // enabled the same point gives over, and x = 25, past the width of 20, brings up back.
    EXPECT_FALSE(button.mouseOver(5, 5));
    EXPECT_EQ(button.state, ButtonMixin::disabled);
    EXPECT_EQ(button.mouseOverCursor, -1);
    button.enable(true);
    EXPECT_TRUE(button.mouseOver(5, 5));
    EXPECT_EQ(button.state, ButtonMixin::over);
    EXPECT_FALSE(button.mouseOver(25, 5));
    EXPECT_EQ(button.state, ButtonMixin::up);
}

} // namespace
