/*
 * Runs the whole game, Nookery5Main, through a PlayDriver whose frame callback looks at the live
 * application and feeds it clicks, keys, typed names and a window close. The short tests decide
 * from the frame number or the scene shown, while the long ones hand each frame to a Walk, a list
 * of steps that pair a label and a condition with an action. What a frame sees is kept in locals
 * captured by reference and mostly checked once run() has returned, next to the registry values
 * and the frame count. A callback has to be set before run(), and live game objects may be touched
 * only while a run is going on.
 */
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/media/Quad.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scenes/SceneManager.h"
#include "engine/scenes/SceneTransition.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/QuitQuestion.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogHelp.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogPlayerSelect.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/engine/ProgramVersion.h"
#include "games/nookery5/engine/SceneTransitionAlpha.h"
#include "games/nookery5/rounds/SceneGameBase.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/SceneTrophy.h"
#include "games/nookery5/screens/SceneVignette.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "games/nookery_shared/SaveFailureDialog.h"
#include "platform/particlekit/KitModule.h"
#include "platform/registry/RegistryKey.h"
#include "platform/window/WindowEvent.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery5;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;
using namespace nookery5_walk;

namespace {

// This has to be the key the game keeps its settings under, since stored() reads it beneath the
// current user's hive.
constexpr const char* kRegistryKey = "Software\\Quillmarch\\Nookery5";

std::string stored(const char* name)
{
    auto value = platform::RegistryKey::open(platform::RegistryHive::CurrentUser, kRegistryKey).value(name);
    return value ? value->text : "<none>";
}

// Each start-up script adds to the table the first one makes: all three
// ran, in order.
bool startScriptsRan()
{
    // gApplication is used unchecked, so this may be called only from inside a frame callback.
    return Vantor::gApplication->luaState()
        ->runString("return nookery.round ~= nil and nookery.ambients ~= nil")
        .toBool();
}

// A test that runs the game twice shares one home between the runs, which is how a second start
// can find what the first one saved. The home is declared before the driver, so it is made first
// and destroyed last.
class Nookery5PlayDisplayTest : public ::testing::Test {
protected:
    // The kit flag is static and outlives a test. The first test's second pass leaves it false, so
    // it is put back here, which also happens when a fatal assertion returns early.
    ~Nookery5PlayDisplayTest() override { platform::particlekit::KitModule::setInstalled(true); }

    testing_support::TempHome home;
    PlayDriver driver{NOOKERY5_RUN_DIR};
};

// The start: the splash cross-fades to the loading screen, with and without
// the particle kit; closing the window then ends the game cleanly.
TEST_F(Nookery5PlayDisplayTest, TheSplashCrossFadesToTheLoadingScreenAndClosingEndsCleanly)
{
    // Both passes use the same home. After the first one "shutdowncorrect" is "true", so the
    // "false" seen on frame 1 of the second must have been written by that new start.
    for (bool kit : {true, false}) {
        platform::particlekit::KitModule::setInstalled(kit);
        // Declared inside the loop so that each pass starts from false and a flag set with the kit
        // can't hide a failure without it.
        bool scriptsRan = false, devCommandSkipped = false, kitAsInstalled = false, faded = false;
        driver.onFrame([&](PlayDriver& play, int frame) {
            auto* app = application();
            if (frame == 1) {
                scriptsRan = startScriptsRan();
                devCommandSkipped =
                    !app->cheatManager() && app->basicProperties()->getString("GAME_TITLE") == "Nookery5 (demo)";
                // The particle manager must exist in both passes; only its answer about the
                // library follows the kit. Without the kit, hasLibrary() gives false, and false ==
                // false counts as a pass.
                kitAsInstalled = app->particleManager() && app->particleManager()->hasLibrary() == kit;
                // Checked during the run because the same value is expected to read "true" once
                // the game has closed.
                EXPECT_EQ(stored("shutdowncorrect"), "false") << "while the game runs";
            }
            // No transition is running when this is null, and both tests below rely on that.
            Vantor::SceneTransition* transition = app->sceneManager()->transition();
            if (dynamic_cast<Vantor::SceneTransitionAlpha*>(transition))
                faded = true;
            // The scene can already be SCENE_LOAD while the fade still runs, so the window is
            // closed only when the transition is gone and the whole cross-fade has been played.
            if (play.currentScene() == "SCENE_LOAD" && !transition)
                play.closeWindow();
        });
        driver.run<Nookery5Main>();
        // Names the pass in the failures reported below it; the expectation inside the callback
        // has already run by then and doesn't carry this label.
        SCOPED_TRACE(kit ? "with the kit" : "without the kit");
        EXPECT_TRUE(scriptsRan);
        EXPECT_TRUE(devCommandSkipped);
        EXPECT_TRUE(kitAsInstalled);
        EXPECT_TRUE(faded);
        // Fatal because back() on an empty list is undefined.
        ASSERT_FALSE(driver.scenesShown().empty());
        EXPECT_EQ(driver.scenesShown().back(), "SCENE_LOAD");
        EXPECT_NE(std::find(driver.scenesShown().begin(), driver.scenesShown().end(), "SCENE_SPLASH"),
                  driver.scenesShown().end());
        EXPECT_LT(driver.frames(), 600) << "the close request ends the game";
        EXPECT_EQ(stored("shutdowncorrect"), "true");
        EXPECT_EQ(stored("shareonline"), "false");
    }
}

// The question is asked while a transition is under way, when two scenes are in play: it must land
// on the one being entered, and asking twice must still leave a single dialog.
TEST_F(Nookery5PlayDisplayTest, TheQuitQuestionOpensOnceOnTheSceneEnteredAndYesEndsTheGame)
{
    bool asked = false;
    // Minus one can't be a dialog count, so the check for 1 also fails when the asking block is
    // never reached.
    int dialogs = -1;
    bool onSceneEntered = false;
    driver.onFrame([&](PlayDriver& play, int) {
        auto* transition = dynamic_cast<Vantor::SceneTransition*>(application()->sceneManager()->transition());
        // "asked" lets this block run once only. The entered scene is tested before use because
        // get() is followed without a further check below.
        if (!asked && transition && transition->sceneEntered()) {
            asked = true;
            askQuitQuestion();
            // The second call comes in the same frame, before the first dialog could be answered,
            // so a size of 1 shows that it added nothing.
            askQuitQuestion();
            Vantor::Scene* entered = transition->sceneEntered().get();
            onSceneEntered = entered->name() == "SCENE_LOAD" && entered->getDialog("CTEXT_QUESTION_QUIT");
            // Counts every dialog on the scene and not just the quit question, so an extra one of
            // another name would fail the test too.
            dialogs = static_cast<int>(entered->dialogs().size());
        }
        // Once the fade is over the player answers Yes.
        if (asked && !transition && play.currentScene() == "SCENE_LOAD")
            play.click("BUTTON_YES");
    });
    driver.run<Nookery5Main>();
    EXPECT_TRUE(asked);
    EXPECT_TRUE(onSceneEntered);
    EXPECT_EQ(dialogs, 1);
    EXPECT_LT(driver.frames(), 1000) << "Yes ends the game";
    EXPECT_EQ(stored("shutdowncorrect"), "true");
}

TEST_F(Nookery5PlayDisplayTest, WithoutAManifestTheGameEndsAtOnce)
{
    // The folder holds nothing, so the driver starts the game from a place without its files. The
    // fixture's own driver stays idle here, but its home still applies.
    testing_support::TempFolder empty;
    PlayDriver nowhere{empty.path() / "bin"};
    // The callback must not run at all; the flag and the driver's own frame counter check this
    // independently.
    bool framed = false;
    nowhere.onFrame([&](PlayDriver&, int) { framed = true; });
    nowhere.run<Nookery5Main>();
    EXPECT_FALSE(framed);
    EXPECT_EQ(nowhere.frames(), 0);
    EXPECT_EQ(stored("shutdowncorrect"), "<none>") << "no settings store was made";
}

TEST_F(Nookery5PlayDisplayTest, ASaveFailureNoticeIsClosedByItsOkButtonAndPlayGoesOn)
{
    // Must come before run(), so that the game finds its save folder blocked from the start.
    home.blockSaves(Vantor::getSavedDataDir("Nookery5"));

    // Looks the dialog up on each call and keeps no pointer, so the same lambda can wait for the
    // notice to appear and later for it to go.
    auto notice = [] { return dialogOnScreen(nookery_shared::SaveFailureDialog::kName); };
    bool okPicture = false;
    // Built as a vector first so that the shared step lists can be appended before the whole is
    // moved into the Walk.
    std::vector<WalkStep> steps{
        {"the notice on the main menu",
         settled([&] { return current() && current()->name() == "SCENE_SELECTION" && notice(); }),
         [&](PlayDriver& play) {
             auto* ok = dynamic_cast<Vantor::Button*>(notice()->child("BUTTON_YES", true));
             // A fatal assertion inside a step returns from this lambda only. The click is then
             // skipped, but the test and the walk carry on.
             ASSERT_NE(ok, nullptr);
             // The image is tested for null first, because a missing button picture and a missing
             // resource would otherwise compare equal and pass.
             okPicture = ok->image()
                 && ok->image() == application()->resourceManager()->getImage("default", "BUTTON_DIALOG_OK");
             clickNode(play, ok);
         }},
        {"the notice closed", settled([&] { return !notice(); }), [](PlayDriver&) {}},
    };
    // Going on to make a player and reach the attic shows that the game stays playable after the
    // notice, with saving still blocked.
    append(steps, newPlayer("Ann"));
    append(steps, toTheAttic());
    // The condition is always true, so the step fires as soon as its turn comes and closes the
    // window to end the run.
    steps.push_back({"in the attic", [](PlayDriver&) { return true; }, [](PlayDriver& play) { play.closeWindow(); }});
    Walk walk(std::move(steps));
    // Bounds the run if a step's condition never comes true; the walk's stuck label then tells
    // which step it was waiting for.
    driver.setFrameLimit(5000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery5Main>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.stuck;
    EXPECT_TRUE(okPicture);
}

// Follows the application and its sound manager unchecked, so it is valid only during a run.
Vantor::SoundManager& sound() { return *application()->soundManager(); }

// The front end, headless and from a fresh home: players made, chosen and
// removed, the settings and help dialogs, the round's pause and menu, and
// the quit; a second start finds the progress.
TEST_F(Nookery5PlayDisplayTest, AFreshStartWalksThePlayersSettingsHelpAndTheRoundsMenu)
{
    // These lookups give null when the dialog isn't on screen, and the casts also give null for
    // another type. The steps use them both as conditions and to reach the dialog, and since
    // nothing is cached, a closed dialog can't be used by mistake.
    auto nameDialog = [] { return dialogOnScreen("DIALOG_NEWPLAYER"); };
    auto list = [] { return dynamic_cast<DialogPlayerSelect*>(dialogOnScreen("DIALOG_PLAYERSELECT")); };
    auto settingsDialog = [] { return dynamic_cast<DialogSettings*>(dialogOnScreen("DIALOG_SETTINGS")); };
    auto help = [] { return dynamic_cast<DialogHelp*>(dialogOnScreen("DIALOG_HELP")); };
    // Kept only to be compared with the menu shown after the round; it is never followed, as that
    // scene may be gone by then.
    Vantor::GameNode* firstMenu = nullptr;
    // Steps are separate lambdas, so whatever one measures for a later one lives out here, and it
    // must outlive the run because it is captured by reference.
    float volumeBefore = -1.0f;
    bool fullscreenBefore = false;
    // While this is true the frame callback below counts changes of the settings dialog's tick
    // time into "ticks", comparing each with "lastTick".
    bool holding = false;
    int ticks = 0;
    std::uint64_t lastTick = 0;
    std::uint64_t pausedAt = 0;
    std::uint64_t continuedAt = 0;
    int resumesBefore = 0;
    Walk walk({
        {"the name dialog on the main menu",
         [&](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION") && nameDialog(); },
         [&](PlayDriver&) {
             EXPECT_EQ(nameDialog()->child("BUTTON_CANCEL", true), nullptr) << "no way out without a player";
             firstMenu = current();
         }},
        {"Ann typed", after(30), [&](PlayDriver& play) { typeName(play, "  Ann  "); }},
        {"Ann made and welcomed", settled([&] { return currentName() == "Ann" && !nameDialog(); }),
         [&](PlayDriver& play) {
             auto* welcome = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_WELCOME"));
             ASSERT_NE(welcome, nullptr);
             // The name was typed as "  Ann  " with blanks on both sides, so this also checks that
             // they are trimmed.
             EXPECT_EQ(welcome->text().str(), "Welcome, Ann");
             EXPECT_TRUE(play.click("BUTTON_CHANGENAME"));
         }},
        {"Bob added", settled([&] { return list() != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, list(), "BUTTON_ADD"); }},
        {"Bob typed", settled([&] { return nameDialog() != nullptr; }),
         [&](PlayDriver& play) { typeName(play, "Bob"); }},
        {"the list open again", settled([&] { return currentName() == "Bob" && !nameDialog(); }),
         [&](PlayDriver& play) {
             // The list may or may not still be open under the name dialog after a player is
             // added. It is opened only when missing, and the next step waits for it either way.
             if (!list())
                 play.click("BUTTON_CHANGENAME");
         }},
        {"Ann selected", settled([&] { return list() != nullptr; }),
         [&](PlayDriver& play) { clickNode(play, list()->nameButton(0)); }},
        {"Ann removed", settled([&] { return currentName() == "Ann"; }),
         [&](PlayDriver& play) { clickIn(play, list(), "BUTTON_REMOVE"); }},
        {"the removal confirmed", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_RIGHT"); }},
        {"Bob is current, removed too", settled([&] { return currentName() == "Bob" && !dialogWith("BUTTON_RIGHT"); }),
         [&](PlayDriver& play) { clickIn(play, list(), "BUTTON_REMOVE"); }},
        {"Bob's removal confirmed", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_RIGHT"); }},
        {"the name dialog again, without cancel",
         settled([&] { return currentPlayer() == nullptr && nameDialog() != nullptr; }),
         [&](PlayDriver& play) {
             // With the last player removed there is no current player, so the same rule holds as
             // on a first start: the dialog offers no way to cancel.
             EXPECT_EQ(nameDialog()->child("BUTTON_CANCEL", true), nullptr);
             typeName(play, "Cy");
         }},
        {"Cy made, the list closed", settled([&] { return currentName() == "Cy" && !nameDialog(); }),
         [&](PlayDriver& play) {
             // Closes the list only if it is still there; the next step waits until it is gone
             // before it clicks on the menu.
             if (list())
                 clickIn(play, list(), "BUTTON_OK");
         }},
        {"the settings opened", settled([&] { return !list(); }),
         [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_SETTINGS")); }},
        {"moved and cancelled", settled([&] { return settingsDialog() != nullptr; }),
         [&](PlayDriver& play) {
             // Read before the drag; the next step needs it to see the change, and the one after
             // to see it undone.
             volumeBefore = sound().soundVolume();
             auto* slider = dynamic_cast<Vantor::Slider*>(settingsDialog()->child("SLIDER_FXVOL", true));
             ASSERT_NE(slider, nullptr);
             Vantor::BoundsRect knob = slider->knob()->worldBounds(false);
             Vantor::BoundsRect track = slider->worldBounds(false);
             // Takes the knob at its centre and pulls it level to 2 units inside the track's left
             // end. With a knob from 100 to 120 the grab is at 110. The volume must not already
             // sit at that end, or nothing would change.
             play.drag((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2, track.left + 2,
                       (knob.top + knob.bottom) / 2);
         }},
        {"heard at once, cancelled", after(2),
         [&](PlayDriver& play) {
             // The dialog is still open and nothing was confirmed, so the slider acts at once and
             // Cancel has a real change to undo.
             EXPECT_NE(sound().soundVolume(), volumeBefore);
             clickIn(play, settingsDialog(), "BUTTON_CANCEL");
         }},
        {"the volume back, the effects knob held", settled([&] { return settingsDialog() == nullptr; }),
         [&](PlayDriver& play) {
             EXPECT_FLOAT_EQ(sound().soundVolume(), volumeBefore);
             EXPECT_TRUE(play.click("BUTTON_SETTINGS"));
         }},
        {"held", settled([&] { return settingsDialog() != nullptr; }),
         [&](PlayDriver&) {
             // The present tick time is noted before counting starts, otherwise the old stamp
             // would be counted as a first tick.
             lastTick = settingsDialog()->lastTickTime;
             auto* slider = dynamic_cast<Vantor::Slider*>(settingsDialog()->child("SLIDER_FXVOL", true));
             ASSERT_NE(slider, nullptr);
             // Sets the pressed flag directly instead of using the mouse, so the knob counts as
             // held without being moved.
             slider->knob()->setFlag(Vantor::Button::kPressed, true);
             holding = true;
         }},
        {"two seconds later, let go and cancelled", after(120),
         [&](PlayDriver& play) {
             // Cleared in the step itself, which runs before the counting in the same frame, so no
             // tick after the release is counted.
             holding = false;
             auto* slider = dynamic_cast<Vantor::Slider*>(settingsDialog()->child("SLIDER_FXVOL", true));
             slider->knob()->setFlag(Vantor::Button::kPressed, false);
             clickIn(play, settingsDialog(), "BUTTON_CANCEL");
         }},
        {"the settings again", settled([&] { return settingsDialog() == nullptr; }),
         [&](PlayDriver& play) {
             // Two seconds of holding must give three or four ticks, about one every half second;
             // the range allows for a tick that falls just outside either end.
             EXPECT_GE(ticks, 3);
             EXPECT_LE(ticks, 4);
             EXPECT_TRUE(play.click("BUTTON_SETTINGS"));
         }},
        {"full screen and volumes changed, OK", settled([&] { return settingsDialog() != nullptr; }),
         [&](PlayDriver& play) {
             auto* fullscreen = dynamic_cast<Vantor::Switch*>(settingsDialog()->child("SWITCH_FULLSCREEN", true));
             ASSERT_NE(fullscreen, nullptr);
             // The starting state isn't assumed. The stored value is later expected to be its
             // opposite: a switch that was on must be stored as "false".
             fullscreenBefore = fullscreen->isChecked();
             clickIn(play, settingsDialog(), "SWITCH_FULLSCREEN");
             for (const char* name : {"SLIDER_FXVOL", "SLIDER_MUSICVOL"}) {
                 auto* slider = dynamic_cast<Vantor::Slider*>(settingsDialog()->child(name, true));
                 ASSERT_NE(slider, nullptr);
                 Vantor::BoundsRect knob = slider->knob()->worldBounds(false);
                 Vantor::BoundsRect track = slider->worldBounds(false);
                 // Pulls each knob to 30 percent of its track: a track from 200 to 400 gives 200 +
                 // 200 * 0.3 = 260.
                 play.drag((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2,
                           track.left + (track.right - track.left) * 0.3f, (knob.top + knob.bottom) / 2);
             }
             clickIn(play, settingsDialog(), "BUTTON_OK");
         }},
        {"stored; the help", settled([&] { return settingsDialog() == nullptr; }),
         [&](PlayDriver& play) {
             // Read while the game is still running, so the values must have been written by OK
             // and not at shutdown.
             EXPECT_EQ(stored("fullscreen"), fullscreenBefore ? "false" : "true");
             // A loose bound on purpose: the drag aims the pointer at 30 percent, and the test
             // needs only a value clearly in the lower half.
             EXPECT_LT(std::stof(stored("soundvolume")), 0.5f);
             EXPECT_LT(std::stof(stored("musicvolume")), 0.5f);
             EXPECT_TRUE(play.click("BUTTON_HOWTOPLAY"));
         }},
        {"page 2", settled([&] { return help() != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, help(), "BUTTON_NEXT"); }},
        {"page 3", after(25), [&](PlayDriver& play) { clickIn(play, help(), "BUTTON_NEXT"); }},
        {"page 4", after(25), [&](PlayDriver& play) { clickIn(play, help(), "BUTTON_NEXT"); }},
        {"page 5", after(25), [&](PlayDriver& play) { clickIn(play, help(), "BUTTON_NEXT"); }},
        {"the credits with the version", after(25),
         [&](PlayDriver& play) {
             // Next was clicked four times, so reaching 5 means that the pages are counted from
             // one.
             EXPECT_EQ(help()->currentPage(), 5);
             auto* version = dynamic_cast<Vantor::Label*>(help()->child("version_text", true));
             ASSERT_NE(version, nullptr);
             EXPECT_EQ(version->text().str(), Vantor::getProgramVersion());
             clickIn(play, help(), "BUTTON_OK");
         }},
        // A new player's way to a round: the opening pictures, the attic's
        // tutorials and key, then Play behind the title card.
        {"the attic", settled([&] { return help() == nullptr; }),
         [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_ATTIC")); }},
        {"the first picture", vignetteContinuingAs("Show_Opening_Vignette_2"), clickVignetteContinue},
        {"the second picture", vignetteContinuingAs("Show_Opening_Vignette_3"), clickVignetteContinue},
        {"the third picture", vignetteContinuingAs("Show_Attic"), clickVignetteContinue},
        playFromTheConsole("LEM", 1),
        {"the card clicked",
         [&](PlayDriver&) { return dynamic_cast<SceneTransitionTitle*>(application()->sceneManager()->transition()); },
         [&](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the round's first tutorial; play", settled([&] { return tutorialOnScreen() != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, tutorialOnScreen(), "BUTTON_CENTER"); }},
        {"Ctrl+P", [&](PlayDriver& play) { return sceneReady(play, "LEM") && round() && !round()->roundPaused; },
         [&](PlayDriver& play) { play.pressKey('P', platform::InputState::Control); }},
        {"paused", [&](PlayDriver&) { return dialogOnScreen("DIALOG_PAUSE") != nullptr; },
         [&](PlayDriver& play) { pausedAt = play.clock().nowMs(); }},
        {"muted, a click", [&](PlayDriver&) { return sound().isMuted(); },
         [&](PlayDriver& play) {
             // Counted from the first frame on which the pause dialog was seen. At 60 frames a
             // second, the 70 ms between the two bounds leave about four frames for polling.
             const std::uint64_t mutedAfter = play.clock().nowMs() - pausedAt;
             EXPECT_GE(mutedAfter, 350u) << "the fade-in and 100 ms";
             EXPECT_LT(mutedAfter, 420u);
             // A click on the screen, on no named button, is what ends the pause; the next step
             // waits for that.
             play.clickAt(400, 300);
         }},
        {"resumed, the menu", settled([&] { return round() && !round()->roundPaused; }, 5),
         [&](PlayDriver& play) {
             EXPECT_FALSE(sound().isMuted());
             // Ctrl+P and the click together must have resumed the round exactly once.
             EXPECT_EQ(round()->resumeCount, 1);
             EXPECT_TRUE(play.click("BUTTON_MENU"));
         }},
        {"Continue", settled([&] { return dialogOnScreen("DIALOG_MENU") != nullptr; }),
         [&](PlayDriver& play) {
             // Taken before the click, so the next step can wait for the count to rise above it.
             resumesBefore = round()->resumeCount;
             continuedAt = play.clock().nowMs();
             clickIn(play, dialogOnScreen("DIALOG_MENU"), "MENUContinue");
         }},
        {"resumed once after 250 ms, the menu again", [&](PlayDriver&) { return round()->resumeCount > resumesBefore; },
         [&](PlayDriver& play) {
             const std::uint64_t resumedAfter = play.clock().nowMs() - continuedAt;
             EXPECT_GE(resumedAfter, 250u);
             EXPECT_LT(resumedAfter, 320u);
             // The step's condition accepts any rise, so this equality is what catches a round
             // resumed twice at once.
             EXPECT_EQ(round()->resumeCount, resumesBefore + 1);
             EXPECT_TRUE(play.click("BUTTON_MENU"));
         }},
        {"the exit asked", settled([&] { return dialogOnScreen("DIALOG_MENU") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogOnScreen("DIALOG_MENU"), "MENUMainMenu"); }},
        {"No", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_LEFT"); }},
        {"the menu stays; asked again", settled([&] { return dialogWith("BUTTON_RIGHT") == nullptr; }),
         [&](PlayDriver& play) {
             // No must close the question alone: the menu stays up and the round stays paused
             // beneath it.
             EXPECT_TRUE(dialogOnScreen("DIALOG_MENU"));
             EXPECT_TRUE(round()->roundPaused);
             clickIn(play, dialogOnScreen("DIALOG_MENU"), "MENUMainMenu");
         }},
        {"Yes", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_RIGHT"); }},
        {"a new main menu; progress made; quit",
         [&](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION") && current() != firstMenu; },
         [&](PlayDriver& play) {
             // Writes progress straight into the live player instead of playing for it. The second
             // run below looks for these same two values.
             currentPlayer()->setBonusRoundCompleted(16, true);
             currentPlayer()->blitzTimes[3] = 61234;
             EXPECT_TRUE(play.click("BUTTON_QUIT"));
         }},
        {"Yes, quit", settled([&] { return dialogOnScreen("CTEXT_QUESTION_QUIT") != nullptr; }),
         [&](PlayDriver& play) { play.click("BUTTON_YES"); }},
    });
    driver.setFrameLimit(12000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        // The walk goes first, so the step that starts the hold has set lastTick before this
        // frame's comparison is made.
        walk.onFrame(play, frame);
        // The dialog is looked up anew each frame and tested for null, since it can close between
        // frames.
        if (DialogSettings* shown = settingsDialog(); holding && shown && shown->lastTickTime != lastTick) {
            lastTick = shown->lastTickTime;
            ++ticks;
        }
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
    // Staying below the limit tells a real quit from a run that was merely cut off.
    EXPECT_LT(driver.frames(), 12000) << "the quit ended the game";
    EXPECT_EQ(stored("shutdowncorrect"), "true");

    std::string name;
    bool bonus = false;
    int blitzTime = 0;
    // Replaces the walk's callback for a second start in the same home, so whatever is read here
    // comes from what the first run saved.
    driver.onFrame([&](PlayDriver&, int frame) {
        // Reads once, on a fixed frame that gives the start-up time to load the player.
        if (frame != 30)
            return;
        name = currentName();
        // With no player loaded the locals keep their defaults, and the expectations below fail
        // instead of a null pointer being followed.
        if (currentPlayer()) {
            bonus = currentPlayer()->isBonusRoundCompleted(16);
            blitzTime = currentPlayer()->blitzTimes[3];
        }
        // Stops the game directly; this run is only for reading and needs no quit dialog.
        Vantor::gApplication->setRunning(false);
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(name, "Cy");
    EXPECT_TRUE(bonus);
    EXPECT_EQ(blitzTime, 61234);
}

// Counts rather than finds, because two scenes of one name can exist side by side, as the main
// menu does after loading.
int scenesNamed(const std::string& name)
{
    int count = 0;
    for (const auto& scene : Vantor::gApplication->sceneManager()->scenes())
        count += scene->name() == name;
    return count;
}

// Where the closing pictures begin: the bonus game of a container ends and
// the game shows the vignettes with the step it set.
void closingVignettesAfterBonus(int container, int step)
{
    currentPlayer()->setBonusRoundCompleted(container, true);
    // Set before the scene change, so that the vignettes open at this step.
    storyStage = step;
    changeScene({"SCENE_VIGNETTE", "scenevignette", true});
}

// The front end from a fresh home on the fake clock: the loading bar and the
// menu's timing, the first player, the trophy room, the opening vignettes
// to the attic, the title card and a round and back, the closing vignettes
// to the replay dialog, and the quit; a second start finds the progress.
TEST_F(Nookery5PlayDisplayTest, TheFrontEndFromLoadingToTheStorysEnd)
{
    // Negative means not yet measured: -1 before the bar is found, -2 when it is found without a
    // clip shape. A true width is zero or more.
    float firstBarWidth = -1.0f;
    // In both time marks zero stands for "not yet", and the frame callback fills each of them
    // once.
    std::uint64_t loadShownAt = 0;
    std::uint64_t menuAskedAt = 0;
    Vantor::Scene* menu = nullptr;
    SceneTrophy* room = nullptr;
    auto vignette = [] { return dynamic_cast<SceneVignette*>(current()); };
    auto continueAs = vignetteContinuingAs;
    auto clickContinue = clickVignetteContinue;
    auto aNewMenu = [&](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION") && current() != menu; };
    Walk walk({
        {"the menu after loading",
         [&](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION") && dialogOnScreen("DIALOG_NEWPLAYER"); },
         [&](PlayDriver&) {
             EXPECT_EQ(firstBarWidth, 0.0f) << "the bar starts covered";
             EXPECT_GE(menuAskedAt - loadShownAt, 3000u);
             EXPECT_EQ(scenesNamed("SCENE_LOAD"), 0);
             EXPECT_EQ(scenesNamed("SCENE_SELECTION"), 2) << "the one of the start and the one the loader made";
             menu = current();
         }},
        {"Ann typed", after(30), [&](PlayDriver& play) { typeName(play, "Ann"); }},
        {"Ann greeted; trophies earned meanwhile",
         settled([&] { return currentName() == "Ann" && !dialogWith("INPUT"); }),
         [&](PlayDriver& play) {
             auto* welcome = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_WELCOME"));
             ASSERT_NE(welcome, nullptr);
             EXPECT_EQ(welcome->text().str(), "Welcome, Ann");
             // Earned by writing to the player directly. Trophy 1 is left out so that the room has
             // one that must stay hidden.
             for (int i : {0, 4, 7})
                 currentPlayer()->trophiesFound[i] = true;
             EXPECT_TRUE(play.click("BUTTON_TROPHY"));
         }},
        {"the trophy room", [&](PlayDriver& play) { return sceneReady(play, "SCENE_TROPHY"); },
         [&](PlayDriver&) {
             room = dynamic_cast<SceneTrophy*>(current());
             ASSERT_NE(room, nullptr);
             // The trophies count as seen on entry, before their showing has finished; the next
             // step waits for that to end.
             EXPECT_TRUE(currentPlayer()->seenTrophy[4]);
         }},
        {"the new trophies shown", [&](PlayDriver&) { return room->inputUnlocked(); },
         [&](PlayDriver& play) {
             for (int i : {0, 4, 7})
                 EXPECT_GT(room->trophy(i)->color().alpha(), 0.0f) << i;
             // Exactly zero for a trophy not earned, against above zero for 0, 4 and 7.
             EXPECT_EQ(room->trophy(1)->color().alpha(), 0.0f);
             EXPECT_TRUE(play.click("BUTTON_MAINMENU"));
         }},
        {"a new menu; Play", aNewMenu,
         [&](PlayDriver& play) {
             // Leaving must remove the trophy scene, so "room" can't be followed from this step
             // on.
             EXPECT_EQ(scenesNamed("SCENE_TROPHY"), 0);
             menu = current();
             EXPECT_TRUE(play.click("BUTTON_ATTIC"));
         }},
        {"the first picture", continueAs("Show_Opening_Vignette_2"), clickContinue},
        {"the second picture", continueAs("Show_Opening_Vignette_3"), clickContinue},
        {"the third picture", continueAs("Show_Attic"),
         [&](PlayDriver& play) {
             // The opening pictures leave the story stage at 0; only the closing ones, started
             // further down, move it.
             EXPECT_EQ(storyStage, 0);
             clickContinue(play);
         }},
        // A new player's attic: its tutorials read, the key taken to its
        // container, the first round played from the console.
        playFromTheConsole("LEM", 1),
        {"the card clicked while it fades in",
         [&](PlayDriver&) { return titleCard() && titleCard()->phase == SceneTransitionTitle::kFadingIn; },
         [&](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the round's first tutorial; play",
         [&](PlayDriver& play) { return sceneReady(play, "LEM") && tutorialOnScreen() != nullptr; },
         [&](PlayDriver& play) {
             EXPECT_EQ(round()->mode, 5);
             EXPECT_EQ(round()->round, 1);
             clickIn(play, tutorialOnScreen(), "BUTTON_CENTER");
         }},
        {"the round, the tutorial gone",
         settled([&] { return round() && !round()->roundPaused && tutorialOnScreen() == nullptr; }),
         [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MENU")); }},
        {"back to the attic", settled([&] { return dialogOnScreen("DIALOG_MENU") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogOnScreen("DIALOG_MENU"), "BUTTON_ATTIC"); }},
        {"Yes", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickIn(play, dialogWith("BUTTON_RIGHT"), "BUTTON_RIGHT"); }},
        {"the attic again; the story's end draws near",
         [&](PlayDriver& play) { return sceneReady(play, "SCENE_ATTIC"); },
         [&](PlayDriver&) {
             // Jumps ahead by writing the progress itself, so the closing pictures can be reached
             // without playing all the rounds between.
             currentPlayer()->roundScores[0][0] = 15;
             closingVignettesAfterBonus(15, 4);
         }},
        {"the first closing picture", continueAs("ClosingVignette_2"), clickContinue},
        {"the last bonus game behind its card", [&](PlayDriver&) { return titleCard() != nullptr; },
         [&](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the bonus game, won", [&](PlayDriver& play) { return sceneReady(play, "BOO"); },
         [&](PlayDriver&) {
             EXPECT_EQ(round()->mode, 3);
             // The bonus game is only entered, not played: it is marked as completed and the
             // remaining pictures are opened from stage 5.
             closingVignettesAfterBonus(16, 5);
         }},
        {"the second closing picture", continueAs("ClosingVignette_3"), clickContinue},
        {"the third", continueAs("ClosingVignette_4"), clickContinue},
        {"the fourth", continueAs("ClosingVignette_5"), clickContinue},
        {"the replay dialog; the main menu",
         settled([&] { return vignette() && vignette()->getDialog("REPLAY DIALOG") != nullptr; }),
         [&](PlayDriver& play) {
             // The test last set the stage to 5, so the pictures themselves must have brought it
             // to 9.
             EXPECT_EQ(storyStage, 9);
             auto* dialog = dynamic_cast<DialogMedium*>(vignette()->getDialog("REPLAY DIALOG"));
             ASSERT_NE(dialog, nullptr);
             EXPECT_EQ(dialog->headerLabel()->text().str(), "The End");
             clickNode(play, dialog->leftButton());
         }},
        {"the menu; quit", [&](PlayDriver& play) { return sceneReady(play, "SCENE_SELECTION"); },
         [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_QUIT")); }},
        {"Yes, quit", settled([&] { return dialogOnScreen("CTEXT_QUESTION_QUIT") != nullptr; }),
         [&](PlayDriver& play) { play.click("BUTTON_YES"); }},
    });
    driver.setFrameLimit(12000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        // Keeps measuring while the value is negative, so a bar without a clip shape is tried
        // again on the next frame, and the first real width is the one that stays.
        if (firstBarWidth < 0.0f)
            if (auto* bar = dynamic_cast<Vantor::Sprite*>(play.findNode("PROGRESS_BAR")))
                firstBarWidth = bar->clipShape() ? bar->clipShape()->bounds().w : -2.0f;
        if (!loadShownAt && play.currentScene() == "SCENE_LOAD")
            loadShownAt = play.clock().nowMs();
        // One menu scene exists from the start, so the second of that name marks the moment when
        // the loader made its own.
        if (!menuAskedAt && scenesNamed("SCENE_SELECTION") == 2)
            menuAskedAt = play.clock().nowMs();
        // Runs after the three measurements, because the walk's first step checks them and must
        // find this frame's values in place.
        walk.onFrame(play, frame);
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
    EXPECT_LT(driver.frames(), 12000) << "the quit ended the game";

    bool seen = false, closed = false;
    std::string name;
    driver.onFrame([&](PlayDriver&, int frame) {
        if (frame != 30)
            return;
        name = currentName();
        if (currentPlayer()) {
            // The test set only trophiesFound for 7, never seenTrophy, so a true value here was
            // set by the trophy room and survived the restart.
            seen = currentPlayer()->seenTrophy[7];
            closed = currentPlayer()->isBonusRoundCompleted(16);
        }
        Vantor::gApplication->setRunning(false);
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(name, "Ann");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(closed);
}

} // namespace
