/*
 * Sends made-up pointer and key events through a dialog with buttons and a nested child dialog,
 * and checks the returned code together with the command and armed name left behind. A point
 * arrives in screen coordinates, is mapped into the dialog's space and offered to the children
 * from the top down; a child dialog's command passes through its takeCommand on the way up. In
 * these tests a press gives 0 when ignored, 1 when it yields a command and 3 when it is consumed
 * without one. State carries over from call to call: a press can arm a button that only the
 * release fires, while removals and image unloading may wait for a step.
 */
#include "oldengine/sprite/DialogSprite.h"
#include "oldengine/sprite/ButtonSprite.h"
#include "oldengine/sprite/RectButtonSprite.h"
#include "oldengine/sprite/tests/SpriteFixtures.h"
#include "oldengine/util/Hashtable.h"

#include <gtest/gtest.h>

using sprite::ButtonMixin;
using sprite::DialogSprite;
using sprite::RectButtonSprite;
using sprite::SpriteBase;
using sprite_test::pointerEvent;
using sprite_test::step;

namespace {

// A child dialog whose answers the test chooses.
class ScriptedDialog : public DialogSprite {
public:
    using DialogSprite::DialogSprite;
    // 0 hands the question to the real implementation and 1 replaces the command with "renamed";
    // another value, such as 2, is returned with out untouched.
    int32_t takeCommand(const lang::String& pending, lang::String& out) override
    {
        if (takeAnswer == 1)
            out = "renamed";
        return takeAnswer ? takeAnswer : DialogSprite::takeCommand(pending, out);
    }
    // A non-zero answer also leaves "key" in this dialog's command, so a test can see the parent
    // pick it up.
    int32_t keyTyped(window::Event* event) override
    {
        if (keyAnswer == 0)
            return DialogSprite::keyTyped(event);
        command = "key";
        return keyAnswer;
    }
    // Notes each offer even when the answer is 0, so a test can tell being asked from having
    // answered. The base is not called here.
    int32_t dialogAction(const lang::String& pending) override
    {
        offered.push_back(pending.c_str());
        return actionAnswer;
    }

    int32_t takeAnswer = 0;
    int32_t keyAnswer = 0;
    int32_t actionAnswer = 0;
    std::vector<std::string> offered;
};

// Counts the image calls a dialog makes of its children.
class ImageCounter : public sprite_test::FixedSprite {
public:
    // The overrides count without calling the base, so no picture is needed.
    ImageCounter() : FixedSprite(5, 5, 4, 4) {}
    void unloadImage() override { ++unloads; }
    void reloadImage() override { ++reloads; }
    int32_t unloads = 0, reloads = 0;
};

// The caller owns the returned reference. The button is enabled because presses pass through a
// disabled one.
RectButtonSprite* rectButton(int32_t x, int32_t y, int32_t w, int32_t h)
{
    auto* button = new RectButtonSprite;
    button->setPosition(x, y);
    button->setSize(w, h);
    button->enable(true);
    return button;
}

// A 300 x 200 dialog at (100, 100): the rectangle button "OK" at local
// (10, 10) 40 x 20, and the child dialog "Inner" at local (150, 80) 100 x
// 100 with its button "InnerOK" at its local (10, 10) 30 x 30; under the
// inner dialog lies the button "Covered" at local (200, 150), screen (300,
// 250).
class DialogFixture : public ::testing::Test {
protected:
    // The order of adding sets the stacking: Covered is child 0, OK child 1 and Inner child 2 on
    // top. The shielding and placement tests rely on it.
    void SetUp() override
    {
        dialog.setPosition(100, 100);
        dialog.setSize(300, 200);
        inner->setPosition(150, 80);
        inner->setSize(100, 100);
        inner->addNamedSprite("InnerOK", innerOk);
        dialog.addNamedSprite("Covered", covered);
        dialog.addNamedSprite("OK", ok);
        dialog.addNamedSprite("Inner", inner);
    }
    // The fixture's references keep the four children valid even in tests that remove them from
    // the dialog.
    void TearDown() override
    {
        for (SpriteBase* s : std::initializer_list<SpriteBase*>{ok, covered, innerOk, inner})
            s->release();
    }

    int32_t press(int32_t x, int32_t y) { return route(&DialogSprite::mousePressed, 1, x, y); }
    int32_t release(int32_t x, int32_t y) { return route(&DialogSprite::mouseReleased, 3, x, y); }
    bool move(int32_t x, int32_t y)
    {
        window::Event* e = pointerEvent(2, x, y);
        const bool found = dialog.mouseMoved(e);
        EXPECT_EQ(e->x, x); // the event's point is given back
        e->release();
        return found;
    }
    // The id must suit the handler: 1 for a press, 3 for a release. Handlers work with mapped
    // coordinates, so the checks make sure the caller's event comes back with its screen point
    // intact.
    int32_t route(int32_t (DialogSprite::*op)(window::Event*), int32_t id, int32_t x, int32_t y)
    {
        window::Event* e = pointerEvent(id, x, y);
        const int32_t r = (dialog.*op)(e);
        EXPECT_EQ(e->x, x);
        EXPECT_EQ(e->y, y);
        e->release();
        return r;
    }

    DialogSprite dialog;
    ScriptedDialog* inner = new ScriptedDialog;
    RectButtonSprite* ok = rectButton(10, 10, 40, 20);
    RectButtonSprite* covered = rectButton(200, 150, 20, 20);
    RectButtonSprite* innerOk = rectButton(10, 10, 30, 30);
};

TEST_F(DialogFixture, PressesOutsideAModalDialogAreConsumed)
{
    EXPECT_EQ(press(50, 50), 0);
    dialog.modal = true;
    EXPECT_EQ(press(50, 50), 3);
    // Hidden outranks modal: the dialog is still modal and the point lies inside it, yet the press
    // is ignored.
    dialog.setVisible(false);
    EXPECT_EQ(press(120, 120), 0);
}

TEST_F(DialogFixture, ButtonPressGivesItsNameAsTheCommand)
{
    // Screen (115, 115) is local (15, 15), inside OK's 10 to 50 by 10 to 30.
    EXPECT_EQ(press(115, 115), 1);
    EXPECT_STREQ(dialog.command.c_str(), "OK");
    EXPECT_EQ(release(115, 115), 0); // nothing armed
    ok->enable(false);
    EXPECT_EQ(press(115, 115), 3); // a disabled button falls through to the surface
    // The earlier "OK" must be cleared, or a caller would read a stale command after a press that
    // gave none.
    EXPECT_TRUE(dialog.command.isEmpty());
}

TEST_F(DialogFixture, FireOnReleaseSendsOnlyWhenReleasedOverTheButton)
{
    // The setting reaches down into child dialogs, which is why a button of Inner is checked.
    dialog.setButtonsToggle(true);
    EXPECT_TRUE(innerOk->fireOnRelease);
    // Now the press only arms and selects the button; the command waits for the release.
    EXPECT_EQ(press(115, 115), 3);
    EXPECT_STREQ(dialog.armedName.c_str(), "OK");
    EXPECT_EQ(ok->state, ButtonMixin::selectedUp);
    EXPECT_EQ(release(116, 116), 1);
    EXPECT_STREQ(dialog.command.c_str(), "OK");
    EXPECT_FALSE(ok->selected);

    EXPECT_EQ(press(115, 115), 3);
    // The release is off the button, so the armed command is dropped and the "OK" of the first
    // round must not linger.
    EXPECT_EQ(release(300, 300), 0);
    EXPECT_TRUE(dialog.command.isEmpty());

    // A button of a child dialog: the child is armed, and the release goes
    // down to it.
    EXPECT_EQ(press(265, 195), 3);
    EXPECT_STREQ(dialog.armedName.c_str(), "Inner");
    EXPECT_STREQ(inner->armedName.c_str(), "InnerOK");
    EXPECT_EQ(release(266, 196), 1);
    EXPECT_STREQ(dialog.command.c_str(), "InnerOK");
}

TEST_F(DialogFixture, APressOnNothingDisarmsTheLastButton)
{
    dialog.setButtonsToggle(true);
    press(115, 115);
    // Local (290, 190) lies on no child, so the press lands on the bare surface and clears the
    // armed name; returning to OK for the release then sends nothing.
    EXPECT_EQ(press(390, 290), 3);
    EXPECT_TRUE(dialog.armedName.isEmpty());
    EXPECT_EQ(release(115, 115), 0);
}

TEST_F(DialogFixture, ChildDialogCommandsComeUpThroughItsTakeCommand)
{
    EXPECT_EQ(press(265, 195), 1); // InnerOK at screen (260, 190)
    EXPECT_STREQ(dialog.command.c_str(), "InnerOK");
    // The parent notes the child dialog, not the button inside it, as the one that took the press.
    EXPECT_STREQ(dialog.armedName.c_str(), "Inner");
    inner->takeAnswer = 1;
    EXPECT_EQ(press(265, 195), 1);
    EXPECT_STREQ(dialog.command.c_str(), "renamed");
    // With 2 the child swallows its own button's command: the press still counts as consumed, but
    // nothing reaches the parent's command.
    inner->takeAnswer = 2;
    EXPECT_EQ(press(265, 195), 3);
    EXPECT_TRUE(dialog.command.isEmpty());
}

TEST_F(DialogFixture, NonModalChildDialogShieldsTheButtonsBeneathIt)
{
    // Local (205, 155) is within both Covered and Inner, but misses InnerOK, so Inner takes the
    // press with nothing to send.
    EXPECT_EQ(press(305, 255), 3); // Covered lies under Inner at this point
    EXPECT_TRUE(dialog.command.isEmpty());
    inner->setVisible(false);
    EXPECT_EQ(press(305, 255), 1);
    EXPECT_STREQ(dialog.command.c_str(), "Covered");
}

TEST_F(DialogFixture, ModalChildDialogTakesEveryPress)
{
    inner->modal = true;
    // The point is over OK and outside Inner, yet the modal child gets the press.
    EXPECT_EQ(press(115, 115), 3);
    EXPECT_STREQ(dialog.armedName.c_str(), "Inner");
    EXPECT_TRUE(dialog.command.isEmpty());
}

TEST_F(DialogFixture, FadingOutDialogConsumesPresses)
{
    dialog.fadeOut();
    // No step has run since fadeOut, so the dialog is still shown; the press over OK is blocked by
    // the fade alone.
    EXPECT_EQ(press(115, 115), 3);
    EXPECT_TRUE(dialog.command.isEmpty());
}

TEST_F(DialogFixture, DraggedDialogStaysOnThePlayfield)
{
    dialog.draggable = true;
    // The grab point is (290, 20) from the dialog's corner and that offset is kept: moving to
    // (440, 150) puts the corner at (150, 130).
    EXPECT_EQ(press(390, 120), 3); // on the dialog's own surface
    EXPECT_TRUE(dialog.dragging);
    EXPECT_FALSE(move(440, 150));
    EXPECT_EQ(dialog.x(), 150);
    EXPECT_EQ(dialog.y(), 130);
    move(1000, 1000);
    // Unclamped, x would be 1000 - 290 = 710. Stopping at (500, 400) keeps the whole 300 x 200
    // dialog within 800 x 600.
    EXPECT_EQ(dialog.x(), 500);
    EXPECT_EQ(dialog.y(), 400);
    move(-1000, -1000);
    EXPECT_EQ(dialog.x(), 0);
    EXPECT_EQ(dialog.y(), 0);
    EXPECT_EQ(release(0, 0), 3);
    EXPECT_FALSE(dialog.dragging);
    EXPECT_TRUE(dialog.command.isEmpty());
}

TEST_F(DialogFixture, HoverFollowsThePointerEvenBeneathAChildDialog)
{
    EXPECT_TRUE(move(115, 115));
    EXPECT_EQ(ok->state, ButtonMixin::over);
    EXPECT_FALSE(move(390, 110));
    EXPECT_EQ(ok->state, ButtonMixin::up);
    // The result and the hover look part ways here: the move reports nothing that reacts, though
    // Covered still changes to its over state.
    EXPECT_FALSE(move(305, 255)); // over Covered, beneath Inner
    EXPECT_EQ(covered->state, ButtonMixin::over);
    EXPECT_TRUE(move(265, 195));
    EXPECT_EQ(innerOk->state, ButtonMixin::over);
}

// A plain child with a pointer shape counts as something that reacts, but
// not beneath a child dialog.
TEST_F(DialogFixture, APlainChildWithAPointerShapeReactsUnlessCovered)
{
    auto* sign = new sprite_test::FixedSprite(60, 10, 20, 20);
    auto* hiddenSign = new sprite_test::FixedSprite(235, 165, 20, 20); // beneath Inner
    for (sprite_test::FixedSprite* s : {sign, hiddenSign}) {
        s->mouseOverCursor = 1;
        dialog.insertSprite(s, nullptr);
    }
    EXPECT_TRUE(move(165, 115));
    // Local (240, 170) is inside both hiddenSign and Inner, so the child dialog suppresses the
    // pointer shape.
    EXPECT_FALSE(move(340, 270));
    sign->mouseOverCursor = -1;
    EXPECT_FALSE(move(165, 115));
    sign->release();
    hiddenSign->release();
}

// The base asks its visible child dialogs, from the top down.
TEST_F(DialogFixture, ChildDialogsDecideACommandBeforeTheirParent)
{
    lang::String out;
    EXPECT_EQ(dialog.takeCommand("OK", out), 0);
    inner->takeAnswer = 1;
    EXPECT_EQ(dialog.takeCommandForInput("OK", out, 2), 1);
    EXPECT_STREQ(out.c_str(), "renamed");
    // takeAnswer is still 1, so the 0 that follows shows that a hidden child is not asked.
    inner->setVisible(false);
    EXPECT_EQ(dialog.takeCommand("OK", out), 0);
}

TEST_F(DialogFixture, KeysGoToTheTopOpenChildDialog)
{
    window::Event* key = pointerEvent(5, 0, 0);
    EXPECT_EQ(dialog.keyTyped(key), 0);
    inner->keyAnswer = 1;
    EXPECT_EQ(dialog.keyTyped(key), 1);
    EXPECT_STREQ(dialog.command.c_str(), "key");
    inner->setVisible(false);
    EXPECT_EQ(dialog.keyTyped(key), 0);
    key->release();
}

TEST_F(DialogFixture, CommandsAreOfferedToHiddenChildDialogsToo)
{
    inner->setVisible(false);
    inner->actionAnswer = 2;
    // Unlike takeCommand and keyTyped, which pass over a hidden child, dialogAction still reaches
    // it and returns its answer unchanged.
    EXPECT_EQ(dialog.dialogAction("next"), 2);
    EXPECT_EQ(inner->offered, (std::vector<std::string>{"next"}));
}

TEST_F(DialogFixture, TurnedAndScaledDialogMapsThePointIntoItsSpace)
{
    dialog.setUniformScale(2.0); // about the centre (250, 200): OK's corner is at (-30, 20)
    // Halving the distance from the centre maps (-25, 25) to (112.5, 112.5), local (12.5, 12.5),
    // inside OK. The press at (115, 115) maps to local (82.5, 57.5), which is bare surface.
    EXPECT_EQ(press(-25, 25), 1);
    EXPECT_STREQ(dialog.command.c_str(), "OK");
    EXPECT_EQ(press(115, 115), 3);
    dialog.setScale(1.0, 1.0);
    // Flipping about x = 250 turns x into 500 - x, so OK covers 350 to 390 and a press at 385 acts
    // like one at 115.
    dialog.setFlipType(SpriteBase::flipHorizontal); // OK is drawn at the right end
    EXPECT_EQ(press(115, 115), 3);
    EXPECT_EQ(press(385, 115), 1);
    EXPECT_STREQ(dialog.command.c_str(), "OK");
}

TEST_F(DialogFixture, NamesLeadToTheLatestChildOfThatName)
{
    EXPECT_EQ(dialog.sprite("OK"), ok);
    RectButtonSprite* second = rectButton(0, 0, 5, 5);
    dialog.addNamedSprite("OK", second);
    EXPECT_EQ(dialog.sprite("OK"), second);
    dialog.removeSprite(ok); // its name was taken over: the entry stays
    EXPECT_EQ(dialog.sprite("OK"), second);
    // The lookup does not fall back to an older holder of the name; it is simply gone.
    dialog.removeSprite(second);
    EXPECT_EQ(dialog.sprite("OK"), nullptr);
    EXPECT_EQ(dialog.sprite("nobody"), nullptr);
    second->release();
}

// An empty name names nothing; "above" is directly over the reference child.
TEST_F(DialogFixture, AChildAddedAboveWithoutANameIsPlacedButNotNamed)
{
    auto* extra = new sprite_test::FixedSprite(0, 0, 4, 4);
    extra->name = lang::String("old");
    dialog.addNamedSpriteAbove("", extra, covered);
    EXPECT_TRUE(extra->name.isEmpty());
    EXPECT_EQ(dialog.sprite(""), nullptr);
    // childAt hands out a reference that the caller must release. Index 1 is directly above
    // Covered, the bottom child.
    SpriteBase* second = dialog.childAt(1);
    EXPECT_EQ(second, extra);
    second->release();
    extra->release();
}

TEST_F(DialogFixture, ReAddingAChildHidesItAndPlacesItAnew)
{
    // OK is already a child, so adding it again first removes it, which drops the old name, and
    // then puts it beneath Covered.
    dialog.addNamedSpriteBelow("Again", ok, covered);
    EXPECT_FALSE(ok->visible);
    EXPECT_EQ(dialog.sprite("OK"), nullptr);
    EXPECT_EQ(dialog.sprite("Again"), ok);
    SpriteBase* bottom = dialog.childAt(0);
    EXPECT_EQ(bottom, ok);
    bottom->release();
    EXPECT_EQ(dialog.childAt(3), nullptr);
    // A removal still pending would be carried out by this step and leave two children.
    step(dialog, 1);
    EXPECT_EQ(dialog.childCount(), 3); // the removal was cancelled
}

TEST(DialogSprite, HoldsItsChildrenPixelsOnlyWhileShown)
{
    DialogSprite dialog;
    auto* child = new ImageCounter;
    auto* hidden = new ImageCounter;
    hidden->setVisible(false);
    dialog.bringToFront(child);
    dialog.bringToFront(hidden);
    step(dialog, 1);
    EXPECT_EQ(child->unloads, 0);
    dialog.setVisible(false);
    step(dialog, 2);
    step(dialog, 3);
    // Two steps have passed since hiding, but the unload must happen once, and for the hidden
    // child as well.
    EXPECT_EQ(child->unloads, 1);
    EXPECT_EQ(hidden->unloads, 1);
    EXPECT_FALSE(dialog.imagesLoaded);
    dialog.setVisible(true);
    step(dialog, 4);
    EXPECT_EQ(child->reloads, 1);
    EXPECT_EQ(hidden->reloads, 0); // only visible children load again
    EXPECT_TRUE(dialog.imagesLoaded);
    child->release();
    hidden->release();
}

TEST(DialogSprite, NameTableOfAHiddenDialogFreesThePixelsAtOnce)
{
    DialogSprite dialog;
    auto* child = new ImageCounter;
    dialog.bringToFront(child);
    auto* names = new util::Hashtable;
    // Set before the put, so that the entry is stored under the text of its key.
    names->setStringKeys(true);
    names->put("child", child);
    dialog.setVisible(false);
    dialog.setNameTable(names);
    // No step has run since the dialog was hidden; setNameTable itself triggers the unload.
    EXPECT_EQ(child->unloads, 1);
    EXPECT_EQ(dialog.sprite("child"), child);
    names->release();
    child->release();
}

TEST(DialogSprite, ManifestNumbersSetModalVisibleAndDraggable)
{
    const struct {
        std::initializer_list<int32_t> values;
        bool ok, modal, visible, draggable;
    } cases[] = {
        {{1, 2, 30, 40}, true, false, true, false},
        {{1, 2, 30, 40, 1, 0, 5}, true, true, false, true},
        {{1, 2, 30, 40, 2, 1}, true, false, true, false},
        {{1, 2, 30}, false, false, true, false},
    };
    for (const auto& c : cases) {
        DialogSprite dialog;
        lang::IntArray* numbers = sprite_test::numbers(c.values);
        EXPECT_EQ(dialog.init(nullptr, numbers), c.ok);
        EXPECT_EQ(dialog.modal, c.modal);
        EXPECT_EQ(dialog.visible, c.visible);
        EXPECT_EQ(dialog.draggable, c.draggable);
        if (c.ok) {
            EXPECT_EQ(dialog.x(), 1);
            EXPECT_EQ(dialog.width(), 30);
        }
        numbers->release();
    }
}

} // namespace
