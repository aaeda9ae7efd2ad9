// Nookery6's front end walked whole under the play driver, from a fresh
// start to the quit question.
#include "engine/gui/Label.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/dialogs/DialogPlayerSelect.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/Nookery6PlayFixture.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// Plays one whole session as a list of named steps, each pairing a condition with an action, and
// then starts the app a second time to see what was saved. The walk is fed from the driver's frame
// callback, and the locals declared before it carry values from one step to a later one or to the
// checks after the run. The steps build on each other: players are made and removed until only Cy
// is left, the settings are first cancelled and then accepted, and the trip to the map and back
// ends in the quit question. The second run relies on Cy and the settings left by the first.
TEST_F(Nookery6PlayDisplayTest, AFreshStartWalksTheFrontEndToTheQuitQuestion)
{
    // Filled by the first step and checked only after the run.
    std::vector<std::string> seen;
    float volumeBefore = -1.0f;
    bool fullscreenBefore = false;
    // Counts quit questions in one step near the end; two close requests must add only 1.
    int questions = 0;
    auto nameDialog = [] { return dialogOnScreen("DIALOG_NEWPLAYER"); };
    // Looked up anew at each call, so no step holds a pointer to a dialog that has closed since.
    // The cast of a null pointer is null again, so one test covers both a missing dialog and one
    // of another type.
    auto list = [] { return dynamic_cast<DialogPlayerSelect*>(dialogOnScreen("DIALOG_PLAYERSELECT")); };
    // On screen, the transition over.
    auto menuReady = [](PlayDriver& play) {
        return play.currentScene() == "SCENE_SELECTION" && !Vantor::gApplication->sceneManager()->transition();
    };
    // The steps capture the locals by reference, so these must outlive the walk and the run that
    // drives it.
    Walk walk({
        {"the name dialog on the main menu", [&](PlayDriver& play) { return menuReady(play) && nameDialog(); },
         [&](PlayDriver& play) {
             // Copied here and not after the run: the last entry is checked to be the main menu,
             // and the map comes on screen later in the walk.
             seen = play.scenesShown();
             // Having been shown is not enough: both scenes must also be gone once the menu is
             // ready, which the list in seen cannot tell.
             EXPECT_EQ(scene("SCENE_SPLASH"), nullptr);
             EXPECT_EQ(scene("SCENE_LOAD"), nullptr);
             EXPECT_EQ(nameDialog()->child("BUTTON_CANCEL", true), nullptr) << "no way out without a player";
         }},
        {"Ann typed", after(30), [&](PlayDriver& play) { typeName(play, "  Ann  "); }},
        {"Ann made and greeted", [&](PlayDriver&) { return currentName() == "Ann"; },
         [&](PlayDriver& play) {
             // The name was typed with two blanks on either side, seven characters in all; the
             // label must show the three that are left after trimming.
             auto* label = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_PLAYERNAME"));
             // A failed ASSERT returns from this action only. The rest of the step is skipped, but
             // the run itself goes on.
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->text().str(), "Ann");
         }},
        {"the player list opened", after(200), [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CHANGENAME")); }},
        {"Bob added", settled([&] { return list() != nullptr; }),
         [&](PlayDriver& play) { clickNode(play, list()->child("BUTTON_ADD", true)); }},
        {"Bob typed", settled([&] { return nameDialog() != nullptr; }),
         [&](PlayDriver& play) { typeName(play, "Bob"); }},
        {"the list open again", settled([&] { return currentName() == "Bob" && !nameDialog(); }),
         [&](PlayDriver& play) {
             // Works whether or not the list came back by itself after Bob was made: it is opened
             // only if it is missing, so the next step finds it either way.
             if (!list())
                 play.click("BUTTON_CHANGENAME");
         }},
        {"Ann selected", settled([&] { return list() != nullptr; }),
         [&](PlayDriver& play) { clickNode(play, list()->nameButton(0)); }},
        {"Ann removed", settled([&] { return currentName() == "Ann"; }),
         [&](PlayDriver& play) { clickNode(play, list()->child("BUTTON_REMOVE", true)); }},
        {"the removal confirmed", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickNode(play, dialogWith("BUTTON_RIGHT")->child("BUTTON_RIGHT", true)); }},
        {"Bob is current", settled([&] { return currentName() == "Bob" && !dialogWith("BUTTON_RIGHT"); }),
         [&](PlayDriver& play) { clickNode(play, list()->child("BUTTON_REMOVE", true)); }},
        {"Bob's removal confirmed", settled([&] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [&](PlayDriver& play) { clickNode(play, dialogWith("BUTTON_RIGHT")->child("BUTTON_RIGHT", true)); }},
        {"the name dialog again, without cancel",
         settled([&] { return currentNookery6Player() == nullptr && nameDialog() != nullptr; }),
         [&](PlayDriver& play) {
             // With Ann and Bob both removed the game is back where a fresh start was, so the
             // dialog must again offer no way out.
             EXPECT_EQ(nameDialog()->child("BUTTON_CANCEL", true), nullptr);
             typeName(play, "Cy");
         }},
        {"Cy made, the list closed", settled([&] { return currentName() == "Cy" && !nameDialog(); }),
         [&](PlayDriver& play) {
             // The list may still be open from the removals. It has to go before the settings
             // button is clicked; if it is already closed, this step does nothing.
             if (list())
                 clickNode(play, list()->child("BUTTON_OK", true));
         }},
        {"the settings opened", after(60), [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_SETTINGS")); }},
        {"a slider moved", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") != nullptr; }),
         [&](PlayDriver& play) {
             // Taken before the drag, as the value that cancelling must bring back.
             volumeBefore = gameSettings()->soundVolume();
             auto* slider = dynamic_cast<Vantor::Slider*>(play.findNode("SLIDER_FXVOL"));
             ASSERT_NE(slider, nullptr);
             Vantor::BoundsRect knob = slider->knob()->worldBounds(false);
             Vantor::BoundsRect track = slider->worldBounds(false);
             // The drag starts at the middle of the knob and stays at that height. With a knob
             // from 100 to 120 and a track starting at 50, it runs from 110 to 52, close to the
             // low end.
             play.drag((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2, track.left + 2,
                       (knob.top + knob.bottom) / 2);
         }},
        {"cancelled", after(30), [&](PlayDriver& play) { play.click("BUTTON_CANCEL"); }},
        {"the volume back, the settings again", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") == nullptr; }),
         [&](PlayDriver& play) {
             // Looked at only once the dialog has gone, so that the cancel has had its effect.
             EXPECT_FLOAT_EQ(gameSettings()->soundVolume(), volumeBefore);
             play.click("BUTTON_SETTINGS");
         }},
        {"full screen and volumes changed, OK", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") != nullptr; }),
         [&](PlayDriver& play) {
             auto* fullscreen = dynamic_cast<Vantor::Switch*>(play.findNode("SWITCH_FULLSCREEN"));
             ASSERT_NE(fullscreen, nullptr);
             // Read before the click, so the test does not depend on which state a fresh start
             // has. The later checks, here and after the restart, expect the opposite of this
             // value.
             fullscreenBefore = fullscreen->isChecked();
             play.click("SWITCH_FULLSCREEN");
             for (const char* name : {"SLIDER_FXVOL", "SLIDER_MUSICVOL"}) {
                 auto* slider = dynamic_cast<Vantor::Slider*>(play.findNode(name));
                 ASSERT_NE(slider, nullptr);
                 Vantor::BoundsRect knob = slider->knob()->worldBounds(false);
                 Vantor::BoundsRect track = slider->worldBounds(false);
                 // Ends 30 percent along the track: for one from 100 to 300 that is 160. The later
                 // check only asks for a volume below 0.5, so it does not hang on the exact step
                 // from pixels to volume.
                 play.drag((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2,
                           track.left + (track.right - track.left) * 0.3f, (knob.top + knob.bottom) / 2);
             }
             // Comes after the switch and both sliders, so one OK has to take over all three
             // changes.
             play.click("BUTTON_OK");
         }},
        {"Play", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") == nullptr; }, 60),
         [&](PlayDriver& play) {
             EXPECT_EQ(gameSettings()->isFullscreen(), !fullscreenBefore);
             EXPECT_LT(gameSettings()->soundVolume(), 0.5f);
             EXPECT_LT(gameSettings()->musicVolume(), 0.5f);
             EXPECT_TRUE(play.click("BUTTON_PLAY"));
         }},
        {"the vignette, a click skips",
         [&](PlayDriver& play) {
             // Asked again while the step waits, and null until the vignette exists. The && chain
             // keeps the text node from being looked up before the vignette is visible.
             Vantor::GameNode* vignette = play.findNode("VIGNETTE_1");
             return vignette && vignette->isVisible() && play.findNode("VIGNETTE_TEXT_FONT_1")->isVisible();
         },
         [&](PlayDriver& play) { play.clickAt(400, 300); }},
        {"skipped ahead, the close button",
         [&](PlayDriver& play) { return play.findNode("VIGNETTE_TEXT_FONT_5")->isVisible(); },
         [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CLOSE_VIG_STARTGAME")); }},
        {"the map, back",
         [&](PlayDriver& play) {
             // The button may not be there yet while the map comes in, so it is tested for null
             // before it is asked whether it is visible.
             Vantor::GameNode* back = play.findNode("BUTTON_BACK");
             return play.currentScene() == "SCENE_MAP" && !Vantor::gApplication->sceneManager()->transition() && back
                 && back->isVisible();
         },
         [&](PlayDriver& play) {
             EXPECT_TRUE(currentNookery6Player()->seenOpeningVignette);
             // The menu went with the switch to the map, so the one the
             // button brings is made anew (its address may be the old one's).
             EXPECT_EQ(scene("SCENE_SELECTION"), nullptr);
             EXPECT_TRUE(play.click("BUTTON_BACK"));
         }},
        {"a new main menu, two close requests",
         [&](PlayDriver& play) { return menuReady(play) && scene("SCENE_MAP") == nullptr; },
         [&](PlayDriver& play) {
             // Both requests go out in the same action, so the second arrives before the first has
             // been answered. The next step must still find a single question.
             play.closeWindow();
             play.closeWindow();
         }},
        {"one question, No", after(40),
         [&](PlayDriver& play) {
             Vantor::Scene* current = Vantor::gApplication->sceneManager()->currentScene();
             // Each matching dialog adds 1, so two questions stacked on the same scene would give
             // 2.
             for (const auto& dialog : current->dialogs())
                 questions += dialog->name() == "CTEXT_QUESTION_QUIT";
             EXPECT_EQ(questions, 1);
             // The app must survive this answer, or the remaining two steps never get their turn.
             play.click("BUTTON_NO");
         }},
        {"closed again", after(40), [&](PlayDriver& play) { play.closeWindow(); }},
        {"asked again, Yes", settled([&] { return dialogOnScreen("CTEXT_QUESTION_QUIT") != nullptr; }),
         [&](PlayDriver& play) { play.click("BUTTON_YES"); }},
    });
    // Bounds the run, so a step whose condition never comes true ends in a failed check instead of
    // an endless test.
    driver.setFrameLimit(12000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    // Compared with an empty string, not just tested, so that a failure prints the text held in
    // stuck.
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
    // The size is asserted first because seen[0] and back() may not be used on an empty list. The
    // loading scene may stand anywhere in it; only the first and last places are fixed.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "SCENE_SPLASH");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "SCENE_LOAD"), seen.end());
    EXPECT_EQ(seen.back(), "SCENE_SELECTION");

    // Saved: the next start finds Cy and the settings.
    std::string name;
    bool fullscreen = false;
    // Takes the place of the walk's callback for the second run and acts on one frame only, once
    // the app has had time to start.
    driver.onFrame([&](PlayDriver&, int frame) {
        if (frame != kSettleFrames)
            return;
        name = currentName();
        fullscreen = gameSettings()->isFullscreen();
        // Ends the run directly, without a close request, so no quit question can come in between.
        Vantor::gApplication->setRunning(false);
    });
    driver.run<Nookery6App>();
    EXPECT_EQ(name, "Cy");
    EXPECT_EQ(fullscreen, !fullscreenBefore);
}

} // namespace
