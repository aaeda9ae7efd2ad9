/*
 * Drives the help, settings, menu and pause dialogs of a running test app and checks their effect
 * on the round, the sound, the window and the stored settings. Templates are assembled as strings,
 * start() loads them, and the tests then send button messages or clicks and step time by hand, so
 * each fade is a known number of milliseconds. The help and settings tests open their dialog
 * directly, while the round tests enter a real round first and let it open the dialogs itself.
 * State checked after a fade depends on enough frames having been run before it.
 */
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/dialogs/DialogHelp.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogMenu.h"
#include "games/nookery5/dialogs/DialogPause.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/engine/ProgramVersion.h"
#include "games/nookery5/engine/SettingsManager.h"
#include "games/nookery5/rounds/SceneGame.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "platform/registry/RegistryKey.h"

using namespace nookery5_test;
using namespace nookery5;

namespace {

// Pages are named PAGE_1 up to PAGE_n, which is how the dialog's page count follows from the
// template. With 0 the loop adds none, so the same builder also gives a help dialog without pages.
std::string helpTemplate(int pages)
{
    std::string components = label("LABEL_HEADER") + label("LABEL_HEADER_CREDITS") + button("BUTTON_PREV")
        + button("BUTTON_NEXT") + button("BUTTON_OK") + label("version_text");
    for (int n = 1; n <= pages; ++n)
        components += widget("Sprite", "PAGE_" + std::to_string(n), 0, 0);
    return dialog("DialogHelp", "DIALOG_HELP", components);
}

// Both sliders run from 0 to 1, so a slider value is the volume itself: sliding to 0.3 must give a
// volume of 0.3 without conversion.
std::string settingsTemplate()
{
    const std::string slider = "<Float id='minvalue'>0</Float><Float id='maxvalue'>1</Float>"
                               "<Button id='button'><Float id='width'>10</Float><Float id='height'>10</Float></Button>";
    return dialog("DialogSettings", "DIALOG_SETTINGS",
                  widget("Switch", "SWITCH_FULLSCREEN", 20, 20) + label("LABEL_FULLSCREEN", 150, 20)
                      + widget("Switch", "SWITCH_SHARE_BEST_TIMES", 20, 80) + label("LABEL_SHARETIMES", 150, 80)
                      + widget("Slider", "SLIDER_FXVOL", 20, 140, slider)
                      + widget("Slider", "SLIDER_MUSICVOL", 20, 200, slider) + button("BUTTON_OK", 20, 300)
                      + button("BUTTON_CANCEL", 300, 300));
}

// The two exit buttons have a name that differs from the command they carry. Tests look a button
// up by its name, such as BUTTON_ATTIC, but send its command, such as MENUAttic. The help template
// is included because the menu opens the help from within the round.
std::string menuTemplates()
{
    return dialog("DialogMenu", "DIALOG_MENU",
                  widget("Button", "MENUContinue", 0, 0)
                      + widget("Button", "BUTTON_ATTIC", 0, 50, "<String id='command'>MENUAttic</String>")
                      + widget("Button", "BUTTON_BlitzMenu", 0, 100, "<String id='command'>MENUBlitzMenu</String>"))
        + dialog("DialogPause", "DIALOG_PAUSE", "") + mediumTemplate("DIALOG_SMALL") + helpTemplate(5);
}

// A missing node or one that is not a sprite gives -1, so a check for a hidden page at alpha 0
// fails instead of passing on a node that does not exist.
float alphaOf(Vantor::GameNode* node)
{
    auto* sprite = dynamic_cast<Vantor::Sprite*>(node);
    return sprite ? sprite->color().alpha() : -1.0f;
}

} // namespace

struct HelpTest : DialogTest {};

TEST_F(HelpTest, PagesStepWithinTheirRangeAndPageFiveSwapsTheHeader)
{
    start(helpTemplate(5));
    Vantor::SmartPtr<DialogHelp> help = open<DialogHelp>("DIALOG_HELP");
    ASSERT_TRUE(help);
    EXPECT_EQ(help->pageCount(), 5);
    EXPECT_FALSE(childOf(help.get(), "BUTTON_PREV")->isEnabled());
    EXPECT_FLOAT_EQ(alphaOf(help->child("PAGE_2", true)), 0.0f);
    EXPECT_FLOAT_EQ(alphaOf(help->child("LABEL_HEADER_CREDITS", true)), 0.0f);
    // Two clicks within one fade: the second starts at once.
    help->handleMessage("BUTTON_NEXT", nullptr);
    frame(100);
    help->handleMessage("BUTTON_NEXT", nullptr);
    EXPECT_EQ(help->currentPage(), 3);
    // 400 ms lets the fade begun by the second click run out, so that page 3 is fully shown and
    // page 2, left halfway, is fully gone.
    frames(100, 4);
    EXPECT_FLOAT_EQ(alphaOf(help->child("PAGE_3", true)), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(help->child("PAGE_2", true)), 0.0f);
    // Two more clicks than there are pages left: from page 3 they lead to 4 and 5, and the last
    // two must leave it at 5.
    for (int i = 0; i < 4; ++i)
        help->handleMessage("BUTTON_NEXT", nullptr);
    frames(100, 4);
    EXPECT_EQ(help->currentPage(), 5);
    EXPECT_FLOAT_EQ(alphaOf(help->child("LABEL_HEADER_CREDITS", true)), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(help->child("LABEL_HEADER", true)), 0.0f);
    EXPECT_FALSE(childOf(help.get(), "BUTTON_NEXT")->isEnabled());
    // Stepping back from page 5 has to swap the headers again, not just the pages.
    help->handleMessage("BUTTON_PREV", nullptr);
    frames(100, 4);
    EXPECT_EQ(help->currentPage(), 4);
    EXPECT_FLOAT_EQ(alphaOf(help->child("LABEL_HEADER", true)), 1.0f);
    EXPECT_FLOAT_EQ(alphaOf(help->child("LABEL_HEADER_CREDITS", true)), 0.0f);
}

TEST_F(HelpTest, WithoutPagesTheButtonsDoNothing)
{
    // One page is as much an edge as none: in both cases the current page stays 1 whatever is
    // clicked.
    for (int pages : {0, 1}) {
        start(helpTemplate(pages));
        Vantor::SmartPtr<DialogHelp> help = open<DialogHelp>("DIALOG_HELP");
        ASSERT_TRUE(help);
        help->handleMessage("BUTTON_NEXT", nullptr);
        help->handleMessage("BUTTON_PREV", nullptr);
        frames(100, 4);
        EXPECT_EQ(help->currentPage(), 1) << pages;
        EXPECT_TRUE(childOf(help.get(), "BUTTON_NEXT")->isEnabled()) << "no page change happened";
        // Each pass needs its own app, so the fixture is torn down inside the loop. The test
        // framework calls TearDown() once more after the body, so it has to bear being run on a
        // fixture already torn down.
        TearDown();
    }
}

// The credits page carries the program's version, given to it when the
// dialog is made.
TEST_F(HelpTest, TheCreditsPageShowsTheProgramVersion)
{
    Vantor::setProgramVersionWords(0x00010000u, 0x00000036u);
    start(helpTemplate(5));
    Vantor::SmartPtr<DialogHelp> help = open<DialogHelp>("DIALOG_HELP");
    ASSERT_TRUE(help);
    auto* version = dynamic_cast<Vantor::Label*>(help->child("version_text", true));
    ASSERT_NE(version, nullptr);
    EXPECT_EQ(version->text().str(), "1.0.0.54");
}

// Starts from known settings and reads results in three places: the settings object, the sound
// manager and the registry. Comparing them shows whether a change was only heard, or also kept and
// stored.
struct SettingsTest : DialogTest {
    // The values differ from each other so that a mix-up shows: sound 0.8 against music 0.2. Hints
    // are off and sharing is on, because these must survive an OK that has no control, or only a
    // hidden one, for them. The online scores flag goes in through a property node read by the
    // settings.
    void startWith(bool onlineScores)
    {
        start(settingsTemplate());
        auto& fields = settings();
        fields.setSoundVolume(0.8f);
        fields.setMusicVolume(0.2f);
        fields.setUseHints(false);
        fields.setShareOnline(true);
        fields.setFullscreen(false);
        Vantor::PropertyNode online("s", "");
        online.setBoolean("onlinescores", onlineScores);
        fields.readFrom(online);
    }
    Nookery5GameSettings& settings() const { return *gameSettings(); }
    static std::string stored(const char* name)
    {
        auto value =
            platform::RegistryKey::open(platform::RegistryHive::CurrentUser, "Software\\Quillmarch\\Nookery5Test")
                .value(name);
        return value ? value->text : "<none>";
    }
    // Stands in for a drag: sets the value, then runs the slider's callback by hand with the
    // slider as its argument. A missing slider ends only this helper, as a fatal assertion returns
    // from the function it stands in; the calling test goes on.
    void slide(DialogSettings& dialog, const char* name, float value)
    {
        auto* slider = childOf<Vantor::Slider>(&dialog, name);
        ASSERT_NE(slider, nullptr);
        slider->setValue(value);
        slider->call(slider);
    }
    Vantor::SoundManager& sound() const { return *app->soundManager(); }
};

TEST_F(SettingsTest, CancelPutsTheVolumesBackAndStoresNothing)
{
    startWith(true);
    // Whatever the registry holds now, even nothing, is the expected value later, so the test does
    // not depend on what ran before it.
    const std::string before = stored("soundvolume");
    Vantor::SmartPtr<DialogSettings> shown = open<DialogSettings>("DIALOG_SETTINGS");
    ASSERT_TRUE(shown);
    EXPECT_FLOAT_EQ(shown->view()->soundVolume(), 0.8f) << "the controls start from the settings";
    slide(*shown, "SLIDER_FXVOL", 0.3f);
    slide(*shown, "SLIDER_MUSICVOL", 0.9f);
    EXPECT_FLOAT_EQ(sound().soundVolume(), 0.3f) << "heard at once";
    EXPECT_FLOAT_EQ(sound().musicVolume(), 0.9f);
    click(childOf(shown.get(), "BUTTON_CANCEL"));
    EXPECT_FLOAT_EQ(sound().soundVolume(), 0.8f);
    EXPECT_FLOAT_EQ(sound().musicVolume(), 0.2f);
    EXPECT_FLOAT_EQ(settings().soundVolume(), 0.8f);
    EXPECT_EQ(stored("soundvolume"), before);
    // The dialog leaves the scene's list only once frames have run after the click.
    frames(16, 2);
    EXPECT_FALSE(menu->getDialog("DIALOG_SETTINGS"));
}

TEST_F(SettingsTest, OkStoresTheControlsKeepsWhatTheyDoNotShowAndSwitchesTheWindow)
{
    // Without online scores the sharing switch and its label are hidden, yet the switch still
    // carries the setting, so OK must write the sharing choice back unchanged in both passes.
    for (bool onlineScores : {true, false}) {
        SCOPED_TRACE(onlineScores ? "online scores" : "no online scores");
        startWith(onlineScores);
        Vantor::SmartPtr<DialogSettings> shown = open<DialogSettings>("DIALOG_SETTINGS");
        ASSERT_TRUE(shown);
        auto* share = childOf<Vantor::Switch>(shown.get(), "SWITCH_SHARE_BEST_TIMES");
        EXPECT_EQ(share->isVisible(), onlineScores);
        EXPECT_EQ(shown->child("LABEL_SHARETIMES", true)->isVisible(), onlineScores);
        EXPECT_TRUE(share->isChecked());
        childOf<Vantor::Switch>(shown.get(), "SWITCH_FULLSCREEN")->setChecked(true);
        slide(*shown, "SLIDER_FXVOL", 0.25f);
        click(childOf(shown.get(), "BUTTON_OK"));
        EXPECT_TRUE(settings().isFullscreen());
        EXPECT_FALSE(settings().useHints()) << "no control shows it";
        EXPECT_TRUE(settings().isShareOnline());
        EXPECT_EQ(stored("fullscreen"), "true");
        EXPECT_EQ(stored("soundvolume"), "0.25");
        // The music slider was not touched, so its starting 0.2 has to come back out as the same
        // short text, without rounding digits.
        EXPECT_EQ(stored("musicvolume"), "0.2");
        EXPECT_EQ(stored("usehints"), "false");
        // The setting went from windowed to fullscreen, which must reach the window as a single
        // switch.
        EXPECT_EQ(window->switches, 1);
        EXPECT_TRUE(window->fullscreen);
        TearDown();
    }
}

// Enters a real round and steps it by hand. The smart pointer keeps the round alive for the
// checks, also when a test has asked the scene manager for another scene.
struct RoundDialogsTest : DialogTest {
    // The scene change is only asked for by gotoScene(); the frame after it makes the round
    // current. The scene selection is loaded as well, since leaving a round has to find it.
    void startRound(const std::string& texts = kFadeTime)
    {
        start(menuTemplates(), texts, "<SceneSelection id='SCENE_SELECTION'/>");
        round = new SceneGame();
        scenes->addScene(round, "LEM");
        scenes->gotoScene("LEM");
        frame();
        ASSERT_EQ(scenes->currentScene(), round.get());
    }
    // The round's own update, then the frame's other tasks.
    void frame(int ms = 16)
    {
        if (round)
            round->update(ms);
        DialogTest::frame(ms);
    }
    // Declared again so that its loop calls the frame() above and updates the round with each
    // step.
    void frames(int ms, int count)
    {
        for (int i = 0; i < count; ++i)
            frame(ms);
    }
    // Hands the message straight to the round, so no window or sender takes part and the effect is
    // there when the call returns.
    void send(int type, bool value)
    {
        round->onMessage(Vantor::Message(type, std::make_shared<Vantor::TemplateMessageData<bool>>(value)));
    }
    Vantor::Dialog* dialogNamed(const char* name) const { return round->getDialog(name); }
    Vantor::SmartPtr<SceneGame> round;
};

TEST_F(RoundDialogsTest, ContinueResumesTheRoundOnceAfterTheFade)
{
    startRound();
    // Mode 0 is a blitz round. It is set before the menu opens because the menu picks its exit
    // button by it: the blitz menu here, the attic otherwise.
    round->mode = 0;
    round->handleMessage("MENU", nullptr);
    frame();
    auto* menuDialog = dynamic_cast<DialogMenu*>(dialogNamed("DIALOG_MENU"));
    ASSERT_TRUE(menuDialog);
    EXPECT_TRUE(round->roundPaused);
    EXPECT_TRUE(menuDialog->child("BUTTON_BlitzMenu", true)->isVisible()) << "a blitz round";
    EXPECT_FALSE(menuDialog->child("BUTTON_ATTIC", true)->isVisible());
    // 300 ms, enough for the fade-in of 250 ms to end before the menu is used.
    frames(50, 6);
    menuDialog->handleMessage("MENUHowToPlay", nullptr);
    // The second click of a pair must be ignored: one help dialog is counted below, and in the
    // same way two clicks on continue give one resume.
    menuDialog->handleMessage("MENUHowToPlay", nullptr);
    int helps = 0;
    for (const auto& dialog : round->dialogs())
        helps += dialog->name() == "DIALOG_HELP" ? 1 : 0;
    EXPECT_EQ(helps, 1);
    menuDialog->handleMessage("MENUContinue", nullptr);
    menuDialog->handleMessage("MENUContinue", nullptr);
    frames(50, 4);
    EXPECT_EQ(round->resumeCount, 0) << "200 of 250 ms";
    // Another 200 ms brings the total to 400 and past the fade of 250 ms, and only then may the
    // round run again.
    frames(50, 4);
    EXPECT_EQ(round->resumeCount, 1);
    EXPECT_FALSE(round->roundPaused);
}

TEST_F(RoundDialogsTest, AnExitIsAskedFirstAndOnlyItsRightButtonLeaves)
{
    startRound();
    round->handleMessage("MENU", nullptr);
    frame();
    auto* menuDialog = dynamic_cast<DialogMenu*>(dialogNamed("DIALOG_MENU"));
    ASSERT_TRUE(menuDialog);
    struct Case {
        const char* button;
        const char* command;
    };
    for (const Case& c : {Case{"MENUAttic", "MENU_EXIT_TO_ATTIC"}, Case{"MENUBlitzMenu", "MENU_EXIT_TO_BLITZMENU"},
                          Case{"MENUMainMenu", "MENU_EXIT_TO_MAINMENU"}}) {
        menuDialog->handleMessage(c.button, nullptr);
        // A newly opened dialog is the last in the round's list, so the question is taken from the
        // back rather than by name.
        auto* question = dynamic_cast<DialogMedium*>(round->dialogs().back().get());
        ASSERT_TRUE(question) << c.button;
        EXPECT_FALSE(question->centerOnly());
        // The left button is No. The 300 ms after it let the question fade away before the next
        // exit is tried.
        question->handleMessage("BUTTON_LEFT", nullptr);
        frames(50, 6);
        EXPECT_TRUE(dialogNamed("DIALOG_MENU")) << "No keeps the menu";
        EXPECT_TRUE(round->roundPaused);
    }
    menuDialog->handleMessage("MENUMainMenu", nullptr);
    auto* question = dynamic_cast<DialogMedium*>(round->dialogs().back().get());
    ASSERT_TRUE(question);
    question->handleMessage("BUTTON_RIGHT", nullptr);
    // No frame has run since the click, so the new scene is only requested here and the round is
    // still the current one.
    ASSERT_TRUE(scenes->requestedScene());
    EXPECT_EQ(scenes->requestedScene()->name(), "SCENE_SELECTION");
}

TEST_F(RoundDialogsTest, FocusLossAndThePauseKeyPauseAnUnpausedRound)
{
    startRound();
    // True means the window gained the focus, which must not pause; false means it was lost.
    send(Vantor::kMsgActivationChanged, true);
    frame();
    EXPECT_FALSE(round->roundPaused);
    send(Vantor::kMsgActivationChanged, false);
    frame();
    ASSERT_TRUE(dialogNamed("DIALOG_PAUSE"));
    EXPECT_TRUE(round->roundPaused);
    // Checked without a frame in between: the round must refuse the request on arrival. A request
    // left standing would open a second pause later.
    send(Vantor::kMsgActivationChanged, false);
    EXPECT_FALSE(round->pauseRequested) << "already paused";
}

// The pause key pressed while the menu is open waits: the pause opens on
// the first frame after the menu has closed and the round resumed.
TEST_F(RoundDialogsTest, ThePauseKeyUnderTheMenuPausesOnceTheMenuCloses)
{
    startRound();
    round->handleMessage("MENU", nullptr);
    frame();
    auto* menuDialog = dynamic_cast<DialogMenu*>(dialogNamed("DIALOG_MENU"));
    ASSERT_TRUE(menuDialog);
    send(Vantor::kMsgPauseKey, true);
    frames(50, 6);
    EXPECT_FALSE(dialogNamed("DIALOG_PAUSE")) << "not over the menu";
    menuDialog->handleMessage("MENUContinue", nullptr);
    // 400 ms covers the menu's fade-out, and the round resumes in that time. The waiting pause
    // request is served by the single frame after it.
    frames(50, 8);
    ASSERT_EQ(round->resumeCount, 1);
    frame();
    EXPECT_TRUE(dialogNamed("DIALOG_PAUSE"));
    EXPECT_TRUE(round->roundPaused);
}

// The pause mutes 100 ms after its fade-in; a release in between resumes
// the round first, and the mute still pending must not silence it.
TEST_F(RoundDialogsTest, AReleaseBeforeThePendingMuteLeavesTheSoundOn)
{
    startRound();
    send(Vantor::kMsgPauseKey, true);
    frame();
    auto* pause = dynamic_cast<DialogPause*>(dialogNamed("DIALOG_PAUSE"));
    ASSERT_TRUE(pause);
    // 250 ms ends the fade-in, so the pause takes input while its mute is still 100 ms away.
    frames(50, 5);
    EXPECT_TRUE(takesInput(*pause));
    EXPECT_FALSE(app->soundManager()->isMuted());
    pause->onLeftUp(Vantor::MouseMessageData(1, 1));
    // 600 ms runs well past the moment the mute was due, so a mute that had not been dropped would
    // show here.
    frames(50, 12);
    EXPECT_FALSE(app->soundManager()->isMuted());
    EXPECT_EQ(round->resumeCount, 1);
    EXPECT_FALSE(dialogNamed("DIALOG_PAUSE"));

    send(Vantor::kMsgPauseKey, true);
    frame();
    // The first pause dialog has closed, so the old pointer must not be used again and the new
    // dialog is looked up.
    pause = dynamic_cast<DialogPause*>(dialogNamed("DIALOG_PAUSE"));
    ASSERT_TRUE(pause);
    frames(50, 8);
    EXPECT_TRUE(app->soundManager()->isMuted()) << "100 ms after the fade-in";
    // Here the mute is already in force, and the release must lift it at once, before any frame
    // runs.
    pause->onLeftUp(Vantor::MouseMessageData(1, 1));
    EXPECT_FALSE(app->soundManager()->isMuted());
}
