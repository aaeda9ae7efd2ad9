/*
 * Checks how a game dialog fades in and out, blocks input, runs its close action, plays its sounds
 * and darkens what lies behind it. The tests start a game with a template holding one dialog,
 * create that dialog through the menu and open it. Stepping frames of a chosen length moves the
 * fades on, and the tests read the dialog's state between steps. The close action is a plain
 * function that writes to a record reached through a global pointer, so that pointer has to be set
 * before a dialog closes. Tests that loop over cases call TearDown themselves, because each turn
 * starts a new game.
 */
#include "games/nookery6/dialogs/DialogNookery6.h"
#include "games/nookery6/tests/GameDialogTestSupport.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/SoundTypes.h"
#include "platform/soundkit/SoundKit.h"
#include "testing/LogCapture.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

using namespace nookery6_test;
using nookery6::DialogNookery6;

namespace {

const char* const kFadeTime = "<Integer id='DIALOG_FADE_TIME'>250</Integer>";

std::string plainDialog(const std::string& extra = "")
{
    return dialog("DialogNookery6", "DIALOG_PLAIN", button("Button", "BUTTON_CLOSE", 10, 10), extra);
}

struct DialogNookery6Test : GameDialogTest {
    // The template decides the class, so the cast gives null when the menu made another kind of
    // dialog. EXPECT_TRUE only notes that failure and goes on, which is why callers assert on the
    // result before they use it.
    Vantor::SmartPtr<DialogNookery6> open()
    {
        Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog("DIALOG_PLAIN");
        Vantor::SmartPtr<DialogNookery6> dialog(dynamic_cast<DialogNookery6*>(made.get()));
        EXPECT_TRUE(dialog);
        if (dialog)
            menu->openDialog(dialog.get());
        return dialog;
    }
    // Input counts as open only with both flags set; a dialog that blocks just itself or just its
    // children is still blocked here.
    static bool takesInput(const Vantor::Dialog& dialog)
    {
        return dialog.selfInputActive && dialog.childrenInputActive;
    }
    bool onScene(const Vantor::Dialog* dialog) const { return menu->getDialog("DIALOG_PLAIN") == dialog; }
};

// Records when the close action ran and what it saw then.
struct CloseRecord {
    int calls = 0;
    bool dialogGoneFromScene = false; // closed by then
    Vantor::ToStringable* target = nullptr;
};
// The callback is a plain function pointer and can capture nothing, so the record is reached
// through this global. recordClose does not test it for null: it must point to a living record
// until the last close has run.
CloseRecord* gRecord = nullptr;
void recordClose(Vantor::ToStringable* target, Vantor::ToStringable* sender)
{
    ++gRecord->calls;
    gRecord->target = target;
    // The dialog arrives as the sender. Any other sender makes the cast null and leaves
    // dialogGoneFromScene false, so the test would fail rather than pass by chance.
    auto* dialog = dynamic_cast<DialogNookery6*>(sender);
    gRecord->dialogGoneFromScene = dialog && !dialog->isOpen();
}

TEST_F(DialogNookery6Test, AShowFadeBlocksInputUntilItEnds)
{
    struct Case {
        const char* texts;
        // 250 ms need 5 frames of 50 ms.
        int framesBeforeInput; // of 50 ms
    };
    // Without "DIALOG_FADE_TIME" the fade takes 0 ms and ends on the next step.
    for (const Case& c : {Case{kFadeTime, 5}, Case{"", 1}}) {
        SCOPED_TRACE(c.texts);
        start(plainDialog(), c.texts);
        Vantor::SmartPtr<DialogNookery6> dialog = open();
        ASSERT_TRUE(dialog);
        dialog->fadeIn();
        EXPECT_FALSE(takesInput(*dialog));
        EXPECT_FLOAT_EQ(dialog->color().alpha(), 0.0f);
        frames(50, c.framesBeforeInput);
        // This step adds no time: the checks below see the dialog after exactly 250 ms, or 50 ms
        // in the case without a fade time.
        frame(0);
        EXPECT_FLOAT_EQ(dialog->color().alpha(), 1.0f);
        EXPECT_TRUE(takesInput(*dialog));
        // The next turn calls start again, so this game has to go first. The test framework calls
        // TearDown once more after the last turn.
        TearDown();
    }
}

TEST_F(DialogNookery6Test, ClosingDuringTheShowFadeFadesFromFullAndKeepsInputBlocked)
{
    start(plainDialog(), kFadeTime);
    Vantor::SmartPtr<DialogNookery6> dialog = open();
    ASSERT_TRUE(dialog);
    dialog->fadeIn();
    // 100 of the 250 ms have passed, so the alpha is strictly between its two ends.
    frames(50, 2);
    const float midway = dialog->color().alpha();
    EXPECT_GT(midway, 0.0f);
    EXPECT_LT(midway, 1.0f);

    CloseRecord record;
    gRecord = &record;
    dialog->callback = &recordClose;
    dialog->fadeOutAndClose();
    frame(1);
    EXPECT_GT(dialog->color().alpha(), midway) << "the hide fade starts from 1";
    // Since fadeIn 100 + 1 + 150 = 251 ms have passed, so the show fade would have ended by now
    // had it not been stopped. The hide fade is at 151 of 250 ms and must still be running.
    frames(50, 3);
    EXPECT_FALSE(takesInput(*dialog)) << "the stopped show fade never restores input";
    EXPECT_TRUE(onScene(dialog.get()));
    EXPECT_EQ(record.calls, 0);
    // The hide fade reaches 351 ms, well past its end, so a close action that ran on every later
    // frame would be counted more than once.
    frames(50, 4);
    EXPECT_FALSE(onScene(dialog.get()));
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(record.calls, 1) << "the close action runs once, after the close";
    EXPECT_TRUE(record.dialogGoneFromScene);
    gRecord = nullptr;
}

TEST_F(DialogNookery6Test, ACloseButtonAimsTheCloseActionAtTheDialogEvenOnceTheSceneDroppedIt)
{
    start(plainDialog(), kFadeTime);
    CloseRecord record;
    gRecord = &record;
    // Kept only to compare addresses. The block below drops the test's own references before the
    // fade ends, so the dialog may be gone when this pointer is read and it must not be followed.
    Vantor::ToStringable* self = nullptr;
    {
        Vantor::SmartPtr<DialogNookery6> dialog = open();
        ASSERT_TRUE(dialog);
        self = dialog.get();
        dialog->callback = &recordClose;
        DialogNookery6::onCloseButton(dialog.get(), childOf(dialog.get(), "BUTTON_CLOSE"));
    }
    frames(50, 8);
    EXPECT_EQ(record.calls, 1);
    EXPECT_EQ(record.target, self);
    gRecord = nullptr;
}

// The show and hide sounds of section "default" mark every dialog that
// keeps its sounds; one that turned them off (the pause) stays silent.
TEST_F(DialogNookery6Test, TheShowAndHideSoundsPlayUnlessTurnedOff)
{
    for (bool sounds : {true, false}) {
        SCOPED_TRACE(sounds);
        start(plainDialog(), kFadeTime);
        // The factory is asked for a "Sound" by name further down, so the sound types have to be
        // registered first.
        Vantor::registerSoundTypes(*app->objectFactory());
        const std::vector<unsigned char> wav = soundgen::encodeWav(soundgen::tone(440, 1000));
        data.write("beep.wav", std::string(wav.begin(), wav.end()));
        platform::SoundKit::Options options;
        options.pull = true;
        const std::shared_ptr<platform::SoundKit> kit = platform::SoundKit::open(options);
        Vantor::setSoundKit(kit);
        auto section = std::make_shared<Vantor::ResourceSection>();
        section->setName("default");
        section->setOnDemand(true);
        for (const char* name : {"SOUND_DIALOG_SHOW", "SOUND_DIALOG_HIDE"}) {
            auto sound = std::dynamic_pointer_cast<Vantor::ResourceSound>(app->objectFactory()->createShared(
                Vantor::PropertyPtr(std::make_shared<Vantor::PropertyNode>("x", "Sound"))));
            ASSERT_TRUE(sound);
            sound->setFile("beep.wav");
            section->addResource(name, sound);
        }
        app->resourceManager()->addSection(section);

        // open() is of no use here: playSounds must be set between creating and opening, since
        // opening already starts the show sound.
        Vantor::SmartPtr<Vantor::Dialog> made = menu->createDialog("DIALOG_PLAIN");
        Vantor::SmartPtr<DialogNookery6> dialog(dynamic_cast<DialogNookery6*>(made.get()));
        ASSERT_TRUE(dialog);
        dialog->playSounds = sounds;
        menu->openDialog(dialog.get());
        EXPECT_EQ(kit->activeVoices(), sounds ? 1 : 0) << "shown";
        // Silences the show sound, so that a voice counted after fadeOutAndClose can only be the
        // hide sound.
        kit->stopSamples();
        dialog->fadeOutAndClose();
        EXPECT_EQ(kit->activeVoices(), sounds ? 1 : 0) << "hidden: the sound starts with the fade";
        dialog = nullptr;
        made = nullptr;
        // The kit is set globally and would otherwise stay in place for the next turn.
        Vantor::setSoundKit(nullptr);
        TearDown();
    }
}

TEST_F(DialogNookery6Test, DarkeningFollowsTheTemplate)
{
    struct Case {
        const char* extra;
        bool darkened;
    };
    // The value decides, not the presence of the key: a string "false" leaves the background as it
    // is.
    const Case cases[] = {
        {"", false},
        {"<Boolean id='dodarkenbackground'>true</Boolean>", true},
        {"<String id='dodarkenbackground'>false</String>", false},
        {"<String id='dodarkenbackground'></String>", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.extra);
        // Every case asks for a movable dialog, so where movable() is false below, the darkening
        // has overruled the template.
        start(plainDialog(std::string(c.extra) + "<Boolean id='movable'>true</Boolean>"));
        Vantor::SmartPtr<DialogNookery6> dialog = open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->doDarkenBackground, c.darkened);
        EXPECT_FLOAT_EQ(dialog->coverColor().alpha(), c.darkened ? 0.5f : 0.0f);
        EXPECT_EQ(dialog->movable(), !c.darkened);
        TearDown();
    }
}

} // namespace
