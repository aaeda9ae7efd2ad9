/*
 * Drives dialogs by hand, with presses, moves and releases at screen positions and with single
 * update steps, and checks what they answer. A press or release comes back as notTaken, used or
 * command, and for a command the outermost dialog's commandString holds the name, even when the
 * button sits in a nested dialog. Removals, fades and the freeing of pictures take effect in an
 * update, so tests call larder_test::step before looking at them. Objects are reference counted,
 * and a test releases what it creates.
 */
#include "games/larder/engine/DialogSprite.h"
#include "games/larder/engine/ButtonSprite.h"
#include "games/larder/engine/Event.h"
#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/tests/SpriteTestSupport.h"
#include "platform/codec/PngWriter.h"
#include "testing/ArchiveFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using larder::DialogSprite;
using larder::Event;
using larder_test::initSprite;

// The caller owns the event. Its type stays pressed for moves and releases too, since the tests
// call the wanted handler directly.
Event* at(int32_t x, int32_t y)
{
    auto* event = new Event(nullptr, nullptr, Event::pressed);
    event->x = x;
    event->y = y;
    return event;
}

// The position is on the screen, not within the dialog: (115, 115) is (15, 15) in the dialog at
// (100, 100) and so (5, 5) in its button at (10, 10).
int32_t press(DialogSprite* dialog, int32_t x, int32_t y)
{
    Event* e = at(x, y);
    const int32_t r = dialog->mousePressed(e);
    e->release();
    return r;
}

// The answer depends on an earlier press: with no drag or held button to end, a release comes back
// as notTaken.
int32_t releaseAt(DialogSprite* dialog, int32_t x, int32_t y)
{
    Event* e = at(x, y);
    const int32_t r = dialog->mouseReleased(e);
    e->release();
    return r;
}

// A 200 x 100 dialog at (100, 100), visible, with the button "ok" at (10, 10).
class LarderDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dialog = new DialogSprite();
        initSprite(dialog, nullptr, {100, 100, 200, 100, 0, 1, 1});
        button = new larder::ButtonSprite();
        auto* strip = new larder::Image(20, 30, 1, false);
        initSprite(button, strip, {10, 10, 1, 3, 1, 0, 2, 1});
        strip->release();
        const lang::String name("ok");
        dialog->addNamedSprite(&name, button);
        larder_test::step(dialog);
    }
    void TearDown() override
    {
        // The fixture's own reference keeps the button alive even when a test has removed it from
        // the dialog.
        button->release();
        dialog->release();
    }

    // Puts the dialog in at (50, 0) of this one, 100 x 50, with the button
    // "go" at its corner, and returns the button (the caller releases both).
    larder::ButtonSprite* nestWithButton(DialogSprite* inner)
    {
        // On the screen this puts the inner corner at (150, 100), so the tests' press at (155,
        // 105) lands (5, 5) inside "go".
        initSprite(inner, nullptr, {50, 0, 100, 50});
        auto* innerButton = new larder::ButtonSprite();
        auto* strip = new larder::Image(20, 30, 1, false);
        initSprite(innerButton, strip, {0, 0, 1, 3, 1, 0, 2, 1});
        strip->release();
        const lang::String go("go"), innerName("inner");
        inner->addNamedSprite(&go, innerButton);
        dialog->addNamedSprite(&innerName, inner);
        larder_test::step(dialog);
        return innerButton;
    }

    DialogSprite* dialog = nullptr;
    larder::ButtonSprite* button = nullptr;
};

// The point (10, 10) lies above and to the left of the dialog, which starts at (100, 100). A modal
// dialog answers used, so the caller passes the press no further down.
TEST_F(LarderDialogTest, PressOutsideReachesBelowUnlessModal)
{
    EXPECT_EQ(press(dialog, 10, 10), DialogSprite::notTaken);
    dialog->modal = true;
    EXPECT_EQ(press(dialog, 10, 10), DialogSprite::used);
}

// Buttons fire on the press unless setButtonsToggle(true) was called, so no release is needed
// here.
TEST_F(LarderDialogTest, EnabledButtonGivesItsNameOnPress)
{
    EXPECT_EQ(dialog->sprite("ok"), button);
    EXPECT_EQ(press(dialog, 115, 115), DialogSprite::command);
    EXPECT_STREQ(dialog->commandString.c_str(), "ok");
}

TEST_F(LarderDialogTest, BackgroundPressDragsAndItsReleaseOnlyEndsTheDrag)
{
    // A disabled button does not take the press, so the same point that gave "ok" now counts as
    // background and starts a drag.
    button->enable(false);
    EXPECT_EQ(press(dialog, 115, 115), DialogSprite::used);
    Event* move = at(215, 125);
    EXPECT_FALSE(dialog->mouseMoved(move));
    move->release();
    // The dialog moves by as much as the pointer did: from (115, 115) to (215, 125) is 100 across
    // and 10 down, which takes (100, 100) to (200, 110).
    EXPECT_EQ(dialog->getX(), 200);
    EXPECT_EQ(dialog->getY(), 110);
    EXPECT_EQ(releaseAt(dialog, 215, 125), DialogSprite::used);
    // The first release ended the drag, so a second one finds nothing to end.
    EXPECT_EQ(releaseAt(dialog, 215, 125), DialogSprite::notTaken);
}

TEST_F(LarderDialogTest, DragStopsAtTheScreenEdge)
{
    press(dialog, 250, 150);
    Event* move = at(5000, 150);
    dialog->mouseMoved(move);
    move->release();
    // Unlimited, the pointer's 4750 would take x to 4850. It stops at 600, where the right side of
    // the 200 wide dialog reaches 800.
    EXPECT_EQ(dialog->getX(), 600);
}

TEST_F(LarderDialogTest, NestedDialogCommandsAndFireOnRelease)
{
    auto* inner = new DialogSprite();
    larder::ButtonSprite* innerButton = nestWithButton(inner);
    EXPECT_EQ(press(dialog, 155, 105), DialogSprite::command);
    EXPECT_STREQ(dialog->commandString.c_str(), "go");

    // Set on the outer dialog, this reaches the nested one's button as well: the press now only
    // puts it in the pressed state, and the release gives the command.
    dialog->setButtonsToggle(true);
    EXPECT_EQ(press(dialog, 155, 105), DialogSprite::used);
    EXPECT_EQ(innerButton->getState(), larder::ButtonSprite::pressed);
    EXPECT_EQ(releaseAt(dialog, 155, 105), DialogSprite::command);
    EXPECT_STREQ(dialog->commandString.c_str(), "go");
    innerButton->release();
    inner->release();
}

// A nested dialog whose takeCommand gives a set answer, and "renamed" as
// its own command when the answer is 1.
class AnsweringDialog : public DialogSprite {
public:
    // The new name is written whatever the answer is, so the cases other than 1 also show that the
    // outer dialog ignores it then.
    int32_t takeCommand(const lang::String&, lang::String& out) override
    {
        out = "renamed";
        return answer;
    }
    int32_t answer = 0;
};

// What the nested dialog's takeCommand answers decides the press: its own
// command kept, its renamed one, or nothing (closed or swallowed); a modal
// child that a press misses takes it, and nothing below it sees it.
TEST_F(LarderDialogTest, ANestedDialogsAnswerDecidesThePressAndAModalOneTakesPressesOutsideIt)
{
    auto* inner = new AnsweringDialog();
    larder::ButtonSprite* innerButton = nestWithButton(inner);
    struct Case {
        int32_t answer;
        int32_t result;
        const char* command;
    } cases[] = {{0, DialogSprite::command, "go"},
                 {1, DialogSprite::command, "renamed"},
                 {2, DialogSprite::used, ""},
                 {3, DialogSprite::used, ""}};
    // All cases press the same dialog, so the empty string expected for 2 also shows that a press
    // clears the "renamed" left by the case before.
    for (const Case& c : cases) {
        inner->answer = c.answer;
        EXPECT_EQ(press(dialog, 155, 105), c.result) << c.answer;
        EXPECT_STREQ(dialog->commandString.c_str(), c.command) << c.answer;
    }

    // Modal and missed: the press stops there, the button of the outer
    // dialog beneath it included, and its release goes to the modal one.
    inner->modal = true;
    // The point is over "ok" and to the left of the inner dialog, which starts at x 150. The inner
    // one is asked first and, being modal, keeps the press, so no command results.
    EXPECT_EQ(press(dialog, 115, 115), DialogSprite::used);
    EXPECT_STREQ(dialog->commandString.c_str(), "");
    EXPECT_EQ(releaseAt(dialog, 115, 115), DialogSprite::notTaken);
    innerButton->release();
    inner->release();
}

// The pointer over an enabled button asks for the hand; a modal child above
// it takes the pointer wherever it is, so the button below no longer counts.
TEST_F(LarderDialogTest, ThePointerOverAButtonCountsUnlessAModalDialogIsAbove)
{
    auto moveTo = [this](int32_t x, int32_t y) {
        Event* e = at(x, y);
        const bool over = dialog->mouseMoved(e);
        e->release();
        return over;
    };
    EXPECT_TRUE(moveTo(115, 115));
    // Still inside the dialog but off its button, so being over the dialog alone does not count.
    EXPECT_FALSE(moveTo(250, 180));
    auto* cover = new DialogSprite();
    // The fifth value makes the cover modal. It spans (250, 150) to (290, 190) on the screen and
    // does not overlap the button, so only its being modal can change the answer at (115, 115).
    initSprite(cover, nullptr, {150, 50, 40, 40, 1, 1});
    const lang::String coverName("cover");
    dialog->addNamedSprite(&coverName, cover);
    larder_test::step(dialog);
    EXPECT_FALSE(moveTo(115, 115));
    cover->release();
}

// Removal hides the child and drops its name at once, but the child still counts until the next
// update. Adding it back in between cancels the pending removal, so the count stays 1 after that
// step; the second removal is left alone and the count falls to 0.
TEST_F(LarderDialogTest, RemovedChildLeavesAfterTheNextUpdateUnlessAddedBack)
{
    dialog->removeSprite(button);
    EXPECT_FALSE(button->isVisible());
    EXPECT_EQ(dialog->sprite("ok"), nullptr);
    EXPECT_EQ(dialog->childCount(), 1);
    dialog->addSprite(button);
    larder_test::step(dialog);
    EXPECT_EQ(dialog->childCount(), 1);
    dialog->removeSprite(button);
    larder_test::step(dialog);
    EXPECT_EQ(dialog->childCount(), 0);
}

// The loader's quick way for a whole list: a child, repeats within the
// list and a pending removal come out as they would one by one.
TEST_F(LarderDialogTest, AddingAListActsAsAddingOneByOne)
{
    auto* fresh = new larder::Sprite();
    initSprite(fresh, nullptr, {0, 0, 4, 4});
    // Leaves the button with a removal pending, which its place in the list must cancel.
    dialog->removeSprite(button);
    util::Vector list;
    for (lang::Object* sprite : {static_cast<lang::Object*>(fresh), static_cast<lang::Object*>(button),
                                 static_cast<lang::Object*>(fresh), static_cast<lang::Object*>(button)})
        list.addElement(sprite);
    dialog->addSprites(list);
    larder_test::step(dialog);
    std::vector<larder::Sprite*> order;
    for (int32_t i = 0; i < dialog->childCount(); ++i) {
        order.push_back(dialog->childAt(i));
        // childAt hands out a reference that has to be given back. The pointers stay valid for the
        // comparison because the test still holds both sprites.
        order.back()->release();
    }
    // Four entries give two children, as the repeats count once. The button was in the dialog
    // first but comes out after the new sprite, in the order of the list.
    EXPECT_EQ(order, (std::vector<larder::Sprite*>{fresh, button}));
    // Emptied before the last reference is given up, so that the list never holds a sprite that is
    // gone.
    list.removeAllElements();
    fresh->release();
}

// Each update changes the alpha by 20. Going out from 128, six steps leave 8, still visible, and
// the seventh would pass 0 and hides the dialog instead. Coming in from 0, six steps give 120 and
// the seventh stops at 128 rather than 140, which ends the fade.
TEST_F(LarderDialogTest, FadesOutThenInBySteps)
{
    dialog->fadeOut();
    std::vector<int32_t> alphas;
    for (int i = 0; i < 6; ++i) {
        larder_test::step(dialog);
        alphas.push_back(dialog->getAlpha());
    }
    EXPECT_EQ(alphas, (std::vector<int32_t>{108, 88, 68, 48, 28, 8}));
    EXPECT_TRUE(dialog->isVisible());
    larder_test::step(dialog);
    EXPECT_FALSE(dialog->isVisible());

    // Fixes the starting point, since fading in goes on from the current alpha.
    dialog->helper()->alpha = 0;
    dialog->fadeIn();
    for (int i = 0; i < 6; ++i)
        larder_test::step(dialog);
    EXPECT_EQ(dialog->getAlpha(), 120);
    larder_test::step(dialog);
    EXPECT_EQ(dialog->getAlpha(), 128);
    EXPECT_FALSE(dialog->isFading());
}

TEST(LarderDialog, HiddenDialogHoldsNoPixelsUntilShown)
{
    lang_test::ArchiveFixture archive;
    const uint8_t grey[] = {200};
    platform::PngPicture picture;
    picture.width = picture.height = 1;
    picture.colour = platform::PngColour::Grey;
    picture.samples = grey;
    archive.open({{"dot", platform::encodePng(picture)}});
    auto* dialog = new DialogSprite();
    initSprite(dialog, nullptr, {0, 0, 50, 50, 0, 1});
    auto* child = new larder::Sprite();
    // The image is made from an archive name, which gives it something to be read from again after
    // its pixels are freed.
    auto* image = new larder::Image(lang::String("+dot"));
    // Shows that the pixels were there to begin with, so their absence below is due to the hiding.
    ASSERT_TRUE(image->hasPixels());
    child->setImage(image);
    dialog->addNamedSprite(nullptr, child);
    // Hiding and showing each need the update that follows before the child's pixels are freed or
    // read back.
    dialog->setVisible(false);
    larder_test::step(dialog);
    EXPECT_FALSE(image->hasPixels());
    dialog->setVisible(true);
    larder_test::step(dialog);
    EXPECT_TRUE(image->hasPixels());
    image->release();
    child->release();
    dialog->release();
}

} // namespace
