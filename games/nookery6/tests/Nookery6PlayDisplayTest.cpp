/*
 * Plays the game through a driver that supplies the input and calls back frame by frame, and
 * compares what the screens, the player and the saved files then hold. Longer tests hand their
 * callback on to a Walk, a list of steps that wait for a condition and then act or check, so the
 * timing can follow the game's state. The free functions between the tests look up scenes and
 * rounds afresh at each call. Most tests run the application twice over the same temporary home
 * folder: the first run changes something, the second finds out whether it was saved.
 */
#include "engine/app/Application.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/files/FileSystem.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/gui/Slider.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "engine/sound/SoundManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/app/Nookery6ScoreEntry.h"
#include "games/nookery6/bonus/BonusTripData.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/dialogs/DialogNameInput.h"
#include "games/nookery6/dialogs/DialogPlayerSelect.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/SceneGame.h"
#include "games/nookery6/rounds/SceneGameBase.h"
#include "games/nookery6/rounds/iCustomerPlaces.h"
#include "games/nookery6/screens/BlitzTable.h"
#include "games/nookery6/screens/SceneBlitzMenu.h"
#include "games/nookery6/screens/SceneChanges.h"
#include "games/nookery6/screens/SceneMap.h"
#include "games/nookery6/screens/SceneSelection.h"
#include "games/nookery6/screens/ScreenServices.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "games/nookery_shared/RequestBubble.h"
#include "games/nookery_shared/SaveFailureDialog.h"
#include "testing/HttpTestServer.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// The frame on which the simple callbacks act. They compare with != or ==, so their work is done
// once and not again on each later frame.
constexpr int kSettleFrames = 30;

// The home folder is declared before the driver, so it exists before the driver is built and is
// removed after it. Both last for one test: two runs inside a test share the saved files, two
// tests do not.
class Nookery6PlayDisplayTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY6_RUN_DIR};
};

TEST_F(Nookery6PlayDisplayTest, StartsOnTheSplashAndClosesCleanly)
{
    bool clicked = false;
    // The click and the key go in on frame 30 and the window is closed on frame 35, so the splash
    // has five frames in which it could wrongly react to them.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame == kSettleFrames) {
            clicked = play.click("PUBLISHER_NAME");
            play.pressKey(0x20);
        }
        if (frame == kSettleFrames + 5)
            play.closeWindow();
    });
    driver.run<Nookery6App>();
    // back() needs at least one scene, hence the ASSERT. The last scene being the splash shows
    // that neither the click nor the key moved the game on.
    ASSERT_FALSE(driver.scenesShown().empty());
    EXPECT_EQ(driver.scenesShown().back(), "SCENE_SPLASH");
    EXPECT_TRUE(clicked);
    // Closing was asked for on frame 35, so fewer than 130 frames in all means that the request
    // ended the run within about a hundred frames.
    EXPECT_LT(driver.frames(), kSettleFrames + 100);
}

TEST_F(Nookery6PlayDisplayTest, ProfileScoreAndSettingSurviveARestart)
{
    // A name meant to be hard on a file path: a slash, a backslash, two dots and a control
    // character, then 300 letters. With 307 characters it is longer than the 255 allowed for the
    // file's name further down.
    const std::string name = "a/b\\..\x01" + std::string(300, 'x');
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        auto player = std::make_shared<Nookery6Player>(name);
        player->currentTrip = 4;
        // Location 3, round 2, score 12. The odd numbers differ from one another, so a mix-up of
        // the arguments would show after the restart.
        player->setRoundScore(3, 2, 12);
        player->addSpecialItemFound(5, "hint_lamp");
        ASSERT_TRUE(Vantor::gApplication->playerManager()->addPlayer(player));
        // Bound by reference on purpose: the assignment below then stores the new table in the
        // manager. A copy of the pointer would leave the entry in a table that the manager never
        // sees.
        auto& table = Vantor::gApplication->highScoreManager()->getTable("blitz_3");
        if (!table)
            table = std::make_shared<Vantor::HighScoreTable>();
        // The score is the largest 32-bit integer less a time of 83000 ms, 2147400647, so that a
        // shorter time gives a higher score. The name is read back from the player, since it may
        // differ from the text passed in.
        table->addEntry(std::make_shared<Nookery6ScoreEntry>(0, player->name(), 2147483647 - 83000, false));
        gameSettings()->setShareOnline(true);
        play.closeWindow();
    });
    driver.run<Nookery6App>();

    // These locals carry the findings out of the frame callback. The shared pointers keep the
    // player and the entry alive for the checks after run() has returned.
    std::shared_ptr<Nookery6Player> player;
    Vantor::HighScoreEntryPtr best;
    bool shareOnline = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        player = currentNookery6Player();
        // Without a player the checks below would have nothing to read. The window is closed
        // before returning, so the run ends and ASSERT_TRUE(player) reports the loss.
        if (!player) {
            play.closeWindow();
            return;
        }
        auto& table = Vantor::gApplication->highScoreManager()->getTable("blitz_3");
        if (table && !table->empty())
            best = (*table)[0];
        shareOnline = gameSettings()->isShareOnline();
        play.closeWindow();
    });
    driver.run<Nookery6App>();

    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentTrip, 4);
    EXPECT_EQ(player->getRoundScore(3, 2), 12);
    // The item was added for location 5 and is found at index 4, because the array counts from 0.
    EXPECT_EQ(player->specialItemsFound[4], std::vector<Vantor::UTF8String>{"hint_lamp"});
    ASSERT_TRUE(best);
    // The entry has to come back as the game's own class and not merely as the engine's base
    // entry.
    EXPECT_TRUE(std::dynamic_pointer_cast<Nookery6ScoreEntry>(best));
    EXPECT_EQ(best->name(), player->name());
    EXPECT_TRUE(shareOnline);

    // The profile's file lies in the players' folder, whatever the name held.
    int files = 0;
    // The search covers the whole temporary home and not just the players' folder, so a file led
    // astray by the slashes or dots in the name would be found and fail the folder check.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(home.root())) {
        // Stored scrambled, under the name with ".!".
        if (!entry.path().filename().string().ends_with(".plr.!"))
            continue;
        ++files;
        EXPECT_EQ(entry.path().parent_path().filename(), "players") << entry.path();
        // Common file systems allow 255 bytes for one name, suffix included, so the 307 characters
        // cannot all have gone into it.
        EXPECT_LE(entry.path().filename().string().size(), 255u);
    }
    // Exactly one: none would mean that the profile was not saved under this suffix, two that one
    // player left two files.
    EXPECT_EQ(files, 1);
}

Vantor::Scene* scene(const std::string& name) { return Vantor::gApplication->sceneManager()->getScene(name); }

// Gives an empty string when there is no player, so steps can compare names without a null check
// of their own.
std::string currentName()
{
    std::shared_ptr<Nookery6Player> player = currentNookery6Player();
    return player ? player->name().str() : std::string();
}

TEST_F(Nookery6PlayDisplayTest, AFreshStartWalksTheFrontEndToTheQuitQuestion)
{
    std::vector<std::string> seen;
    // Kept for its address alone, to be compared with the menu that appears later; nothing is read
    // through it.
    Vantor::GameNode* firstMenu = nullptr;
    float volumeBefore = -1.0f;
    bool fullscreenBefore = false;
    int questions = 0;
    // Both lookups are functions and not stored pointers, because these dialogs are closed and
    // opened again during the walk.
    auto nameDialog = [] { return dialogOnScreen("DIALOG_NEWPLAYER"); };
    auto list = [] { return dynamic_cast<DialogPlayerSelect*>(dialogOnScreen("DIALOG_PLAYERSELECT")); };
    // On screen, the transition over.
    auto menuReady = [](PlayDriver& play) {
        return play.currentScene() == "SCENE_SELECTION" && !Vantor::gApplication->sceneManager()->transition();
    };
    Walk walk({
        {"the name dialog on the main menu", [&](PlayDriver& play) { return menuReady(play) && nameDialog(); },
         [&](PlayDriver& play) {
             // Copied here, because the driver goes on adding scenes and the checks after the run
             // are about the start up to the first menu.
             seen = play.scenesShown();
             EXPECT_EQ(scene("SCENE_SPLASH"), nullptr);
             EXPECT_EQ(scene("SCENE_LOAD"), nullptr);
             EXPECT_EQ(nameDialog()->child("BUTTON_CANCEL", true), nullptr) << "no way out without a player";
             firstMenu = scene("SCENE_SELECTION");
         }},
        {"Ann typed", after(30), [&](PlayDriver& play) { typeName(play, "  Ann  "); }},
        {"Ann made and greeted", [&](PlayDriver&) { return currentName() == "Ann"; },
         [&](PlayDriver& play) {
             // The name was typed with two spaces on each side; the label and the player must hold
             // it without them.
             auto* label = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_PLAYERNAME"));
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
             // The list may still be open under the name dialog or may have closed with it. It is
             // opened if needed, and the next step waits for it in both cases. Its first row is
             // Ann's: clicking it makes her the current player again.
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
             // Bob was the last player, so the dialog must again offer no cancel, just as on the
             // first start.
             EXPECT_EQ(nameDialog()->child("BUTTON_CANCEL", true), nullptr);
             typeName(play, "Cy");
         }},
        {"Cy made, the list closed", settled([&] { return currentName() == "Cy" && !nameDialog(); }),
         [&](PlayDriver& play) {
             // As after Bob, the list may or may not still be open; it has to be gone before the
             // settings button can be reached.
             if (list())
                 clickNode(play, list()->child("BUTTON_OK", true));
         }},
        {"the settings opened", after(60), [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_SETTINGS")); }},
        {"a slider moved", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") != nullptr; }),
         [&](PlayDriver& play) {
             // Read before the slider moves, so that the step after Cancel can tell that the old
             // volume came back.
             volumeBefore = gameSettings()->soundVolume();
             auto* slider = dynamic_cast<Vantor::Slider*>(play.findNode("SLIDER_FXVOL"));
             ASSERT_NE(slider, nullptr);
             // The drag starts at the centre of the knob and keeps its height. It ends two units
             // inside the left end of the track, which is far enough to change the volume clearly.
             Vantor::BoundsRect knob = slider->knob()->worldBounds(false);
             Vantor::BoundsRect track = slider->worldBounds(false);
             play.drag((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2, track.left + 2,
                       (knob.top + knob.bottom) / 2);
         }},
        {"cancelled", after(30), [&](PlayDriver& play) { play.click("BUTTON_CANCEL"); }},
        {"the volume back, the settings again", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") == nullptr; }),
         [&](PlayDriver& play) {
             EXPECT_FLOAT_EQ(gameSettings()->soundVolume(), volumeBefore);
             play.click("BUTTON_SETTINGS");
         }},
        {"full screen and volumes changed, OK", settled([&] { return dialogOnScreen("DIALOG_SETTINGS") != nullptr; }),
         [&](PlayDriver& play) {
             auto* fullscreen = dynamic_cast<Vantor::Switch*>(play.findNode("SWITCH_FULLSCREEN"));
             ASSERT_NE(fullscreen, nullptr);
             // The starting state is noted rather than assumed; the checks here and after the
             // restart expect its opposite.
             fullscreenBefore = fullscreen->isChecked();
             play.click("SWITCH_FULLSCREEN");
             for (const char* name : {"SLIDER_FXVOL", "SLIDER_MUSICVOL"}) {
                 auto* slider = dynamic_cast<Vantor::Slider*>(play.findNode(name));
                 ASSERT_NE(slider, nullptr);
                 Vantor::BoundsRect knob = slider->knob()->worldBounds(false);
                 Vantor::BoundsRect track = slider->worldBounds(false);
                 // The target lies at 30 percent of the track: for a track from 100 to 300 that is
                 // 160. The check that follows asks for less than 0.5 and not for 0.3, which
                 // leaves room for the knob's own width.
                 play.drag((knob.left + knob.right) / 2, (knob.top + knob.bottom) / 2,
                           track.left + (track.right - track.left) * 0.3f, (knob.top + knob.bottom) / 2);
             }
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
             Vantor::GameNode* vignette = play.findNode("VIGNETTE_1");
             // The vignette node is tested for null first, because it is not there until its scene
             // is. Once the first text shows, a click must jump ahead to the fifth.
             return vignette && vignette->isVisible() && play.findNode("VIGNETTE_TEXT_FONT_1")->isVisible();
         },
         [&](PlayDriver& play) { play.clickAt(400, 300); }},
        {"skipped ahead, the close button",
         [&](PlayDriver& play) { return play.findNode("VIGNETTE_TEXT_FONT_5")->isVisible(); },
         [&](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CLOSE_VIG_STARTGAME")); }},
        {"the map, back",
         [&](PlayDriver& play) {
             Vantor::GameNode* back = play.findNode("BUTTON_BACK");
             // The scene's name alone is not enough: the transition must be over and the button
             // visible, or the click would come too early.
             return play.currentScene() == "SCENE_MAP" && !Vantor::gApplication->sceneManager()->transition() && back
                 && back->isVisible();
         },
         [&](PlayDriver& play) {
             EXPECT_TRUE(currentNookery6Player()->seenOpeningVignette);
             EXPECT_TRUE(play.click("BUTTON_BACK"));
         }},
        {"a new main menu, two close requests",
         [&](PlayDriver& play) { return menuReady(play) && scene("SCENE_MAP") == nullptr; },
         [&](PlayDriver& play) {
             // Coming back from the map has to build a new menu scene instead of showing the old
             // one again.
             EXPECT_NE(scene("SCENE_SELECTION"), firstMenu);
             // Two requests in the same frame; the next step checks that they led to one question
             // and not to two stacked ones.
             play.closeWindow();
             play.closeWindow();
         }},
        {"one question, No", after(40),
         [&](PlayDriver& play) {
             Vantor::Scene* current = Vantor::gApplication->sceneManager()->currentScene();
             // Every dialog of the scene is counted, each match adding 1, since a lookup by name
             // would not tell one question from two.
             for (const auto& dialog : current->dialogs())
                 questions += dialog->name() == "CTEXT_QUESTION_QUIT";
             EXPECT_EQ(questions, 1);
             // Answering No must leave the game running and able to ask again, which the two steps
             // after this one rely on.
             play.click("BUTTON_NO");
         }},
        {"closed again", after(40), [&](PlayDriver& play) { play.closeWindow(); }},
        {"asked again, Yes", settled([&] { return dialogOnScreen("CTEXT_QUESTION_QUIT") != nullptr; }),
         [&](PlayDriver& play) { play.click("BUTTON_YES"); }},
    });
    // An upper bound for a walk that never finishes; run() then returns and the checks below name
    // the step it was stuck at.
    driver.setFrameLimit(12000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());
    // Guards the index and back() below. The order is splash first and main menu last, with the
    // loading scene somewhere among them.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], "SCENE_SPLASH");
    EXPECT_NE(std::find(seen.begin(), seen.end(), "SCENE_LOAD"), seen.end());
    EXPECT_EQ(seen.back(), "SCENE_SELECTION");

    // Saved: the next start finds Cy and the settings.
    std::string name;
    bool fullscreen = false;
    // The second run looks at the saved player and settings once and then stops the application
    // directly, without going through the quit question.
    driver.onFrame([&](PlayDriver&, int frame) {
        if (frame != kSettleFrames)
            return;
        name = currentName();
        fullscreen = gameSettings()->isFullscreen();
        Vantor::gApplication->setRunning(false);
    });
    driver.run<Nookery6App>();
    EXPECT_EQ(name, "Cy");
    EXPECT_EQ(fullscreen, !fullscreenBefore);
}

// Gives null for another scene, for a round of another name and while a transition is running, so
// a caller that gets a pointer has the wanted round fully on screen.
SceneGameBase* roundOnScreen(const std::string& name)
{
    Vantor::SceneManager& scenes = *Vantor::gApplication->sceneManager();
    auto* round = dynamic_cast<SceneGameBase*>(scenes.currentScene());
    return round && round->name() == name && !scenes.transition() ? round : nullptr;
}

// The number is the location's, counted from 1. The map is used without a check, so it must be on
// screen; the result is null when the node found is not a switch.
Vantor::Switch* brochure(int n)
{
    return dynamic_cast<Vantor::Switch*>(mapOnScreen()->child("LocationBrochure_" + std::to_string(n), true));
}

// A section that the resource manager does not know counts as not loaded, the same as one that is
// known but not in memory.
bool sectionLoaded(const std::string& name)
{
    Vantor::ResourceSectionPtr section = Vantor::gApplication->resourceManager()->section(name);
    return section && section->isLoaded();
}

// Looks through every scene the manager holds, not just the current one, so a scene prepared in
// the background or left behind is counted too.
int countScenes(const std::string& name)
{
    int count = 0;
    for (const auto& scene : Vantor::gApplication->sceneManager()->scenes())
        count += scene->name() == name;
    return count;
}

// A round on screen, checked, then left by one of its buttons.
WalkStep leaveRound(const std::string& what, const std::string& round, int mode, int roundOrTrip,
                    std::function<void(PlayDriver&)> leave)
{
    // The parameters are captured by value, since the step runs long after this function has
    // returned. Modes seen in the calls are 0 for a blitz round, 1 for a location round and 2 for
    // a bonus round; the last number is the round, or the trip for a bonus round.
    return {what, settled([=] { return roundOnScreen(round) != nullptr; }, 5), [=](PlayDriver& play) {
                EXPECT_EQ(roundOnScreen(round)->mode, mode) << what;
                EXPECT_EQ(roundOnScreen(round)->round, roundOrTrip) << what;
                EXPECT_EQ(scene("SCENE_MAP"), nullptr) << what << ": the map left";
                leave(play);
            }};
}

// A location round won in short: its score of 15 kept and the map's way out
// taken, as the gold dialog's button does.
void winRound(PlayDriver&)
{
    auto* round = dynamic_cast<SceneGameBase*>(Vantor::gApplication->sceneManager()->currentScene());
    ASSERT_NE(round, nullptr);
    // The score goes in before the message, so it is already there when the round is left. It is
    // stored under the player's current location and round, which the map set when the round was
    // started.
    currentNookery6Player()->setRoundScore(currentNookery6Player()->currentContainer,
                                           currentNookery6Player()->currentRound, 15);
    round->handleMessage("END_ROUND_GOTOMAP", nullptr);
}

// Leaves a round the way its menu does.
std::function<void(PlayDriver&)> exitRound(const char* command)
{
    // Copies the pointer, not the text, so the command has to be a string literal or something
    // else that lives until the step runs.
    return [=](PlayDriver&) { Vantor::gApplication->sceneManager()->currentScene()->handleMessage(command, nullptr); };
}

// The bonus round of trip 1 ("PICKING_1": 6, 7 and 8 items), played by
// clicks: its introduction, every pick, then the win dialog's way out.
std::vector<WalkStep> playFirstBonusRound()
{
    std::vector<WalkStep> steps;
    // This step checks the round but does not leave it; the steps made by bonusRoundSteps play it
    // to its end. The scene's name ends in the container, 2 here, while the round number is the
    // trip, 1.
    steps.push_back(leaveRound("the bonus round of trip 1", "SCENE_BONUS_2", 2, 1, [](PlayDriver&) {
        EXPECT_EQ(bonusRoundOnScreen()->m_ContainerFloor, 570.0f) << "container 2";
        const BonusTripData data(1);
        EXPECT_EQ(data.variant(), "PICKING_1");
        // Set 1 gives 6, set 2 gives 7 and set 3 gives 8.
        for (int set = 1; set <= 3; ++set)
            EXPECT_EQ(data.numToFindPerSubset(set), set + 5) << "set " << set;
    }));
    // One run object is handed to all the steps of the bonus round, which share it through the
    // pointer.
    auto run = std::make_shared<BonusRun>();
    run->trip = 1;
    for (WalkStep& step : bonusRoundSteps(run))
        steps.push_back(std::move(step));
    return steps;
}

// Walks through a whole trip: locations 3, 1 and 7, then the bonus round, which brings trip 2.
// After that it visits the blitz menu and a second bonus round, and a restart checks what was
// saved.
TEST_F(Nookery6PlayDisplayTest, TheMapStartsRoundsBringsStarsTheBonusRoundAndTheNextTrip)
{
    SceneMap* firstMap = nullptr;
    float brochureHome = 0.0f;
    std::vector<WalkStep> steps = {
        {"the map of trip 1, a brochure hovered", settled(mapReady, 30),
         [&](PlayDriver& play) {
             EXPECT_EQ(currentName(), "Ann");
             // The rounds' tutorials seen: the walk is about the map.
             currentNookery6Player()->seenTutorial.fill(true);
             SceneMap* map = mapOnScreen();
             firstMap = map;
             // Index 0 is trip 1. Kind 1 is the trip being played and kind 2 the trips not yet
             // open; once trip 1 is finished it becomes 0 and trip 2 becomes 1, as a later step
             // checks.
             EXPECT_EQ(map->tripKinds()[0], 1);
             for (std::size_t i = 1; i < 16; ++i)
                 EXPECT_EQ(map->tripKinds()[i], 2) << "trip " << i + 1;
             EXPECT_TRUE(play.findNode("Trip_2_Name_Disabled")->isVisible());
             EXPECT_TRUE(brochure(1)->isChecked()) << "the first F location";
             EXPECT_EQ(map->selectedCommand(), "GoLevel_1");
             // The resting height is noted before the mouse moves, for the next step compares the
             // raised brochure with it.
             brochureHome = brochure(3)->y();
             Vantor::BoundsRect bounds = brochure(3)->worldBounds(false);
             // The pointer goes to the middle of the brochure's width, 30 units below its upper
             // edge.
             play.moveMouse((bounds.left + bounds.right) / 2, bounds.top + 30);
         }},
        {"raised; another brochure clicked", after(40),
         [&](PlayDriver&) {
             // Brochure 3 is reported as 2, since this index counts from 0 while the node names
             // count from 1. Raised means 15 units less in y, because y grows downwards.
             EXPECT_EQ(mapOnScreen()->raisedBrochure(), 2);
             EXPECT_FLOAT_EQ(brochure(3)->y(), brochureHome - 15.0f);
         }},
        {"the click", after(1), [](PlayDriver& play) { clickNode(play, brochure(3)); }},
        {"selected, nothing started", settled([] { return sectionLoaded("scenegame_3_Bakery"); }, 10),
         [&](PlayDriver& play) {
             // The first click just selects: the same map stays, the location changes and its
             // resources are loaded. The section of location 1, selected before, must not be in
             // memory.
             EXPECT_EQ(mapOnScreen(), firstMap);
             EXPECT_EQ(mapOnScreen()->selectedCommand(), "GoLevel_3");
             EXPECT_TRUE(brochure(3)->isChecked());
             EXPECT_FALSE(brochure(1)->isChecked());
             EXPECT_EQ(currentNookery6Player()->currentContainer, 3);
             EXPECT_FALSE(sectionLoaded("scenegame_1_Harbour"));
             EXPECT_FALSE(mapOnScreen()->startingRound());
             // The same brochure clicked once more, which now starts its round.
             clickNode(play, brochure(3));
         }},
        leaveRound("the second click started the round", "3_Bakery", 1, 1, winRound),
        {"a new map; its location played", settled(mapReady, 5),
         [&](PlayDriver& play) {
             EXPECT_NE(mapOnScreen(), firstMap);
             // Location 3 has its score, so the new map preselects location 1, and the play button
             // starts that one without a brochure being clicked.
             EXPECT_EQ(mapOnScreen()->selectedCommand(), "GoLevel_1");
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        leaveRound("location 1", "1_Harbour", 1, 1, winRound),
        {"two stars; the last one", settled([] { return mapReady() && mapOnScreen()->brochureStarsShown() == 2; }, 5),
         [](PlayDriver& play) {
             EXPECT_LE(countScenes("SCENE_GAME"), 1) << "the menu's prepared round leaves with each map";
             // With locations 3 and 1 won, 7 is the one left in trip 1. Its round is marked as the
             // trip's last and leads to the bonus round instead of back to the map.
             EXPECT_EQ(mapOnScreen()->selectedCommand(), "GoLevel_7");
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        {"the last round of the trip", settled([] { return roundOnScreen("7_Station") != nullptr; }, 20),
         [](PlayDriver& play) {
             EXPECT_TRUE(currentNookery6Player()->lastRoundOfTrip);
             EXPECT_TRUE(sectionLoaded("scenegame_7_Station_ani")) << "its extra section queued";
             winRound(play);
         }},
    };
    // First a new player, from the name dialog to the map.
    const std::vector<WalkStep> newPlayer = newPlayerToTheMapSteps();
    // Inserted at the front, so the new player's steps come before those listed above. The bonus
    // round and then trip 2 are appended behind them.
    steps.insert(steps.begin(), newPlayer.begin(), newPlayer.end());
    for (WalkStep& step : playFirstBonusRound())
        steps.push_back(std::move(step));
    for (WalkStep& step : std::vector<WalkStep>{
             {"trip 2 on the map", settled(mapReady, 5),
              [](PlayDriver& play) {
                  SceneMap* map = mapOnScreen();
                  EXPECT_EQ(currentNookery6Player()->currentTrip, 2);
                  // Trip 2 is the current one, but the highest trip still reads 1, the one that
                  // was finished.
                  EXPECT_EQ(currentNookery6Player()->highestTrip, 1);
                  EXPECT_EQ(map->tripKinds()[0], 0);
                  EXPECT_EQ(map->tripKinds()[1], 1);
                  EXPECT_TRUE(play.findNode("Trip_1_Star")->isVisible());
                  EXPECT_EQ(currentNookery6Player()->currentContainer, 2) << "the trip's A location";
                  // Numbers out of range change nothing.
                  const std::string selected = map->selectedCommand();
                  for (const char* message :
                       {"GoLevel_0", "GoLevel_", "GoLevel_17", "TopTrip_17_Button", "TopTrip_0_Button"})
                      map->handleMessage(message, nullptr);
                  EXPECT_EQ(currentNookery6Player()->currentTrip, 2);
                  EXPECT_EQ(map->selectedCommand(), selected);
                  EXPECT_FALSE(map->startingRound());
                  EXPECT_TRUE(play.click("BUTTON_BACK"));
              }},
             {"the blitz menu",
              settled(
                  [] {
                      auto* menu = dynamic_cast<SceneSelection*>(Vantor::gApplication->sceneManager()->currentScene());
                      return menu && !Vantor::gApplication->sceneManager()->transition() && !menu->planeFlyingIn();
                  },
                  60),
              [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_BLITZ")); }},
             {"a blitz round", settled([] { return sceneOnScreen("SCENE_BLITZ"); }, 30),
              [](PlayDriver& play) {
                  // Location 6's window (grid position 6), open from the start.
                  auto* menu = dynamic_cast<SceneBlitzMenu*>(Vantor::gApplication->sceneManager()->currentScene());
                  ASSERT_NE(menu, nullptr);
                  // The click needs an enabled button, so a closed window is reported here and not
                  // as a round that never starts.
                  ASSERT_TRUE(menu->buttons()[6]->isEnabled());
                  clickNode(play, menu->buttons()[6].get());
              }},
             leaveRound("the blitz round", "6_Library", 0, 1, exitRound("MENU_EXIT_TO_BLITZMENU")),
             {"back on the blitz menu; a bonus round without its container",
              settled([] { return sceneOnScreen("SCENE_BLITZ"); }, 30),
              [](PlayDriver&) {
                  // Clears the Lua entry for trip 2. Its bonus round must then fall back to
                  // container 1, which shows in the scene name SCENE_BONUS_1, while its round
                  // number is still the trip, 2.
                  Vantor::gApplication->luaState()->runString("containerToUse[2] = nil");
                  EXPECT_TRUE(startBonusRound());
              }},
             {"the bonus round of container 1", settled([] { return roundOnScreen("SCENE_BONUS_1") != nullptr; }, 5),
              [](PlayDriver&) {
                  EXPECT_EQ(roundOnScreen("SCENE_BONUS_1")->mode, 2);
                  EXPECT_EQ(roundOnScreen("SCENE_BONUS_1")->round, 2);
                  Vantor::gApplication->setRunning(false);
              }},
         })
        steps.push_back(std::move(step));
    // The bonus round's picks are one step, which tells itself when no pick
    // comes for a while.
    Walk walk(std::move(steps), 10000);
    // A limit for the whole run, apart from the number given to the walk above, which is about a
    // single step that does not come to an end.
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // A restart finds the trip, the highest trip and the scores.
    std::shared_ptr<Nookery6Player> player;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        player = currentNookery6Player();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->currentTrip, 2);
    EXPECT_EQ(player->highestTrip, 1);
    EXPECT_TRUE(player->isBonusRoundCompleted(1));
    // Each of the three locations was won in its round 1 with the score of 15 that winRound
    // stored.
    for (int location : {1, 3, 7})
        EXPECT_EQ(player->getRoundScore(location, 1), 15) << location;
}

// Also false when there is no sound manager, so only a true result proves that sound is there and
// muted.
bool soundMuted()
{
    auto* app = dynamic_cast<Vantor::Application*>(Vantor::gApplication.get());
    return app && app->soundManager() && app->soundManager()->isMuted();
}

// Asks the window which cursor it would choose now. The round test expects 7 during the lockout
// and 0 after it.
int cursorShown() { return Vantor::gApplication->gameWindow()->chooseCursorId(); }

// Reads a Lua global as a whole number; a fraction would be cut off by the cast.
int luaNumber(const char* name)
{
    return static_cast<int>(Vantor::gApplication->luaState()->getGlobal(name).get().toNumber());
}

// One round played from its tutorial to gold, with a pause, the menu and a lockout on the way. The
// next round is then left through the menu, first answered with the left button and then with the
// right one, and a restart checks the score.
TEST_F(Nookery6PlayDisplayTest, ARoundCountsDownPausesLocksOutWrongClicksAndIsPlayedToGold)
{
    int clockAt = 0;
    std::int64_t timeAt = 0;
    int lockedFrame = 0;
    // A counted pointer, because the same item is used in several steps, first while clicks are
    // locked out and then again afterwards.
    Vantor::SmartPtr<FindableItem> wanted;
    std::vector<WalkStep> steps = {
        {"the map: location 1", settled(mapReady, 30),
         [](PlayDriver& play) {
             EXPECT_EQ(currentName(), "Ann");
             // Puts a counter in place of the Lua function before the round starts. Opening the
             // menu later is expected to have called it exactly once.
             Vantor::gApplication->luaState()->runString(
                 "killed = 0; function killTheMouse(scene) killed = killed + 1 end");
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        {"the round opens with its tutorial; the clock stands",
         settled([] { return playingRound() && dialogWith("BUTTON_CENTER"); }),
         [&](PlayDriver& play) {
             // The clock counts milliseconds, so 300000 is five minutes. It must still be full,
             // since time does not run under the tutorial.
             EXPECT_EQ(playingRound()->clock, 300000);
             EXPECT_EQ(customersWaiting(), 0) << "the customers wait for the tutorial";
             clickNode(play, dialogWith("BUTTON_CENTER")->child("BUTTON_CENTER", true));
         }},
        {"play: the clock runs, the tutorial gone",
         settled([] { return playingRound() && !playingRound()->inputPaused && playingRound()->dialogs().empty(); }, 5),
         [&](PlayDriver& play) {
             // The round's clock and the driver's clock are read in the same step, so the next
             // step can compare how far each has moved.
             clockAt = playingRound()->clock;
             timeAt = static_cast<std::int64_t>(play.clock().nowMs());
             EXPECT_EQ(customersWaiting(), 5) << "five customers come in together";
         }},
        {"one second a second", after(120),
         [&](PlayDriver& play) {
             // The clock counts down, so the earlier value minus the present one is the time used
             // up. Over 120 frames it may differ from the driver's clock by 40 ms at most.
             const int run = clockAt - playingRound()->clock;
             const auto passed = static_cast<int>(static_cast<std::int64_t>(play.clock().nowMs()) - timeAt);
             EXPECT_NEAR(run, passed, 40);
             auto* timer = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_TIMER"));
             EXPECT_EQ(timer->text().str(), Vantor::formatTime(playingRound()->clock));
             // The focus goes and comes back at once: the pause is asked for.
             play.setFocus(false);
             play.setFocus(true);
         }},
        {"the pause, muted; a click resumes",
         settled([] { return playingRound() && playingRound()->getDialog("DIALOG_PAUSE"); }),
         [&](PlayDriver& play) {
             EXPECT_TRUE(playingRound()->inputPaused);
             EXPECT_TRUE(soundMuted());
             // Noted again under the pause, as the measure for how much time was lost until the
             // round went on.
             clockAt = playingRound()->clock;
             play.clickAt(400, 300);
         }},
        {"resumed, unmuted", settled([] { return playingRound() && !playingRound()->getDialog("DIALOG_PAUSE"); }, 10),
         [&](PlayDriver& play) {
             EXPECT_FALSE(soundMuted());
             EXPECT_FALSE(playingRound()->inputPaused);
             // 20 frames of 17 ms are 340 ms, which covers the frames played between the resuming
             // click and this check. More than that would mean that the clock had run under the
             // pause.
             EXPECT_LE(clockAt - playingRound()->clock, 20 * 17) << "the clock stood under the pause";
             EXPECT_TRUE(play.click("BUTTON_MENU"));
         }},
        {"the menu", settled([] { return playingRound() && playingRound()->getDialog("DIALOG_MENU"); }),
         [](PlayDriver& play) {
             auto* map = dynamic_cast<Vantor::Button*>(play.findNode("BUTTON_MAP"));
             ASSERT_NE(map, nullptr);
             EXPECT_TRUE(map->isVisible());
             EXPECT_TRUE(map->isEnabled());
             // In a location round the menu offers the way to the map, and the button for the
             // blitz menu stays hidden.
             EXPECT_FALSE(play.findNode("BUTTON_BlitzMenu")->isVisible());
             EXPECT_EQ(luaNumber("killed"), 1);
             EXPECT_TRUE(play.click("BUTTON_CONTINUE"));
         }},
        {"four wrong clicks in a row on empty ground",
         settled(
             [] { return playingRound() && !playingRound()->getDialog("DIALOG_MENU") && !playingRound()->inputPaused; },
             10),
         [&](PlayDriver& play) {
             // Four clicks at one empty spot in the same frame are enough to set off the lockout.
             for (int i = 0; i < 4; ++i)
                 play.clickAt(400, 114);
         }},
        {"locked out", after(2),
         [&](PlayDriver& play) {
             EXPECT_TRUE(playingRound()->penalty.penaltyLock);
             EXPECT_EQ(cursorShown(), 7);
             // Two frames have passed since the clicks; the length of the lockout is counted from
             // here.
             lockedFrame = play.frames();
             wanted = wantedItem(*playingRound());
             ASSERT_NE(wanted, nullptr);
             // The right item is clicked while clicks are locked out. It has to remain unfound,
             // which shows that the lockout covers correct clicks too.
             clickNode(play, wanted.get());
         }},
        {"an item press ignored; still locked near the end", after(200),
         [&](PlayDriver&) {
             EXPECT_FALSE(wanted->found);
             EXPECT_TRUE(playingRound()->penalty.penaltyLock);
         }},
        {"the lockout over", [](PlayDriver&) { return playingRound() && !playingRound()->penalty.penaltyLock; },
         [&](PlayDriver& play) {
             EXPECT_EQ(cursorShown(), 0);
             // 4100 / 16 is a whole-number division and gives 256 frames. With the check made 200
             // frames after the lock was seen, this brackets its end between about 200 and 256
             // frames.
             EXPECT_LE(play.frames() - lockedFrame, 4100 / 16);
             // The item that was refused before is clicked again, and this time it counts.
             clickNode(play, wanted.get());
         }},
        {"found", after(2),
         [&](PlayDriver&) {
             EXPECT_TRUE(wanted->found);
             // Finding an item sets the count of wrong clicks back to zero.
             EXPECT_EQ(playingRound()->penalty.wrongClicks, 0);
         }},
        {"every customer served", servedToTheEnd(),
         [](PlayDriver&) {
             EXPECT_EQ(playingRound()->customersServed, 15);
             // The score of 15 equals the number of customers served in the round.
             EXPECT_EQ(currentNookery6Player()->getRoundScore(1, 1), 15);
             EXPECT_TRUE(currentNookery6Player()->hasRoundGroupItems(1, 1)) << "the round's 15 groups kept";
         }},
        {"the trophies, then gold", trophiesUntil("ROUND_WIN_GOLD_HEADER"),
         [](PlayDriver& play) {
             // Both trophies must stay away here: the walk clicked wrongly on purpose, and it
             // found items without hint pictures.
             EXPECT_FALSE(currentNookery6Player()->gotTrophy[4]) << "wrong clicks were made";
             EXPECT_FALSE(currentNookery6Player()->gotTrophy[15]) << "items were found without hint pictures";
             // This dialog is looked up by its translated heading, so the text goes through
             // gameText first.
             clickNode(play, dialogOnScreen(Vantor::gameText("ROUND_WIN_GOLD_HEADER"))->child("BUTTON_CENTER", true));
         }},
        {"the round's section let go", [](PlayDriver&) { return Vantor::gApplication->sceneManager()->transition(); },
         [](PlayDriver&) {
             // Checked while the transition is still running: both sections of the round have to
             // be out of memory before the map is fully there.
             EXPECT_FALSE(sectionLoaded("scenegame_1_Harbour"));
             EXPECT_FALSE(sectionLoaded("scenegame_1_Harbour_ani"));
         }},
        {"back on the map", settled(mapReady, 5),
         [](PlayDriver& play) {
             EXPECT_FALSE(soundMuted());
             EXPECT_TRUE(play.click("Button_PlayGame"));
         }},
        answerMessage("the next round, its tutorial", "BUTTON_CENTER"),
        {"the menu again",
         settled([] { return playingRound() && !playingRound()->inputPaused && playingRound()->dialogs().empty(); }, 5),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MENU")); }},
        {"Map", settled([] { return playingRound() && playingRound()->getDialog("DIALOG_MENU"); }),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_MAP")); }},
        {"the question: the left answer", settled([] { return dialogWith("BUTTON_LEFT") != nullptr; }),
         [](PlayDriver& play) { clickNode(play, dialogWith("BUTTON_LEFT")->child("BUTTON_LEFT", true)); }},
        {"still paused under the menu", settled([] { return dialogWith("BUTTON_LEFT") == nullptr; }),
         [](PlayDriver& play) {
             ASSERT_TRUE(playingRound());
             // The left answer just closes the question. The menu is still open, the round is
             // still paused, and the map button can be pressed a second time.
             EXPECT_TRUE(playingRound()->inputPaused);
             EXPECT_NE(playingRound()->getDialog("DIALOG_MENU"), nullptr);
             EXPECT_TRUE(play.click("BUTTON_MAP"));
         }},
        {"the question: the right answer", settled([] { return dialogWith("BUTTON_RIGHT") != nullptr; }),
         [](PlayDriver& play) { clickNode(play, dialogWith("BUTTON_RIGHT")->child("BUTTON_RIGHT", true)); }},
        {"the map", settled(mapReady, 5), [](PlayDriver&) { Vantor::gApplication->setRunning(false); }},
    };
    // First a new player, from the name dialog to the map.
    const std::vector<WalkStep> newPlayer = newPlayerToTheMapSteps();
    steps.insert(steps.begin(), newPlayer.begin(), newPlayer.end());
    Walk walk(std::move(steps));
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // The score and the round's groups were kept.
    std::shared_ptr<Nookery6Player> player;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        player = currentNookery6Player();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getRoundScore(1, 1), 15);
    EXPECT_TRUE(player->hasRoundGroupItems(1, 1));
}

// Plays a first and then a slower blitz round at location 1 against a loopback server. The
// question about sharing comes up once, after the first; both times are uploaded, the second
// without asking. A restart then looks for the saved best time and the table.
TEST_F(Nookery6PlayDisplayTest, ABlitzRecordIsSharedOnlineAfterTheQuestionASlowerOneIsNeitherAsked)
{
    testing_support::HttpTestServer server{{256, 600000}};
    server.answer("/submit", testing_support::HttpReply::ok(""));
    server.answerQuery("/request", {{"action", "info"}}, testing_support::HttpReply::ok("<r><count>1</count></r>"));
    // Filters the server's requests by path and returns them as a new list, so conditions that
    // call it each frame notice requests that arrive in the meantime.
    auto sent = [&server](const std::string& path) {
        std::vector<testing_support::HttpRequestRecord> found;
        for (const auto& request : server.requests())
            if (request.path == path)
                found.push_back(request);
        return found;
    };
    // The steps of the round and the checks below hold the same object. The checks take the played
    // time from its timeMs, which the test does not set.
    auto first = std::make_shared<BlitzRun>();
    first->location = 1;
    auto second = std::make_shared<BlitzRun>();
    second->location = 1;
    second->record = false;
    // Ten seconds looked on before the first find.
    second->idleFrames = 600;
    std::vector<WalkStep> steps = {
        {"the name dialog", settled([] {
             return dialogOnScreen("DIALOG_NEWPLAYER") != nullptr
                 && !Vantor::gApplication->sceneManager()->transition();
         }),
         [](PlayDriver&) {}},
        {"Ann typed", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
        {"the blitz menu",
         settled(
             [] {
                 auto* menu = dynamic_cast<SceneSelection*>(Vantor::gApplication->sceneManager()->currentScene());
                 return currentName() == "Ann" && !dialogOnScreen("DIALOG_NEWPLAYER") && menu
                     && !Vantor::gApplication->sceneManager()->transition() && !menu->planeFlyingIn();
             },
             60),
         [&server](PlayDriver& play) {
             // A second trip reached opens location 1's window too.
             currentNookery6Player()->highestTrip = 2;
             // The loopback server stands in for the score server, for the
             // upload and for the best-time screen's requests alike.
             Vantor::BasicProperties& texts = *Vantor::gApplication->basicProperties();
             // Both addresses are changed before the blitz menu opens, so neither an upload nor a
             // request for the count goes to the address set before.
             texts.createFromProperty(
                 Vantor::PropertyValue::typed("HIGHSCORE_SUBMIT_URL", "String", server.url("/submit")));
             texts.createFromProperty(
                 Vantor::PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", server.url("/request")));
             EXPECT_TRUE(play.click("BUTTON_BLITZ"));
         }},
        {"the blitz menu", settled([] { return sceneOnScreen("SCENE_BLITZ"); }, 30), [](PlayDriver&) {}},
        answerMessage("the blitz menu's tutorial", "BUTTON_CENTER"),
    };
    // The upload of a blitz time: Ann's name and the time as its score.
    auto expectUpload = [](const testing_support::HttpRequestRecord& upload, int timeMs) {
        const std::map<std::string, std::string> parameters = upload.parameters();
        EXPECT_EQ(parameters.at("mode"), "1") << upload.query;
        EXPECT_EQ(parameters.at("name"), "Ann") << upload.query;
        // A shorter time gives a higher score: 60000 ms is sent as kNoTime - 60000, which is 10000
        // more than for 70000 ms. at() throws if the parameter is missing.
        EXPECT_EQ(parameters.at("s"), std::to_string(Nookery6Player::kNoTime - timeMs)) << upload.query;
        EXPECT_FALSE(parameters.at("score").empty()) << upload.query;
    };
    // The steps are moved over to the end of the list, and the walk goes through them in that
    // order.
    auto add = [&](std::vector<WalkStep> more) {
        for (WalkStep& step : more)
            steps.push_back(std::move(step));
    };
    add(blitzRoundSteps(first));
    add({
        {"the sharing question: switched on", settled([] { return dialogWith("SWITCH_SHARE_BEST_TIMES") != nullptr; }),
         [](PlayDriver& play) {
             clickNode(play, dialogWith("SWITCH_SHARE_BEST_TIMES")->child("SWITCH_SHARE_BEST_TIMES", true));
         }},
        {"answered", after(5),
         [](PlayDriver& play) {
             Vantor::Dialog* question = dialogWith("SWITCH_SHARE_BEST_TIMES");
             auto* share = dynamic_cast<Vantor::Switch*>(question->child("SWITCH_SHARE_BEST_TIMES", true));
             ASSERT_NE(share, nullptr);
             EXPECT_TRUE(share->isChecked());
             clickNode(play, question->child("BUTTON_CENTER", true));
         }},
        {"the best times; the time sent",
         awaiting(settled([&] { return sceneOnScreen("SCENE_BLITZ_TIMES") && !sent("/submit").empty(); }, 10)),
         [](PlayDriver&) {}},
        // The count goes on a thread of its own, beside the upload.
        {"the best times ask the loopback server for the count", awaiting([&] { return !sent("/request").empty(); }),
         [&](PlayDriver& play) {
             // The index below needs one upload; exactly one also means that the time was not sent
             // twice.
             ASSERT_EQ(sent("/submit").size(), 1u);
             expectUpload(sent("/submit")[0], first->timeMs);
             EXPECT_TRUE(gameSettings()->isShareOnline());
             EXPECT_TRUE(currentNookery6Player()->playedFirstBlitz);
             // The player's array starts with location 1 at index 0, while getBlitzTable is asked
             // with the location's number.
             EXPECT_EQ(currentNookery6Player()->blitzBestTime[0], first->timeMs);
             Vantor::HighScoreTablePtr table = getBlitzTable(1);
             ASSERT_NE(table, nullptr);
             ASSERT_EQ(table->size(), 1u);
             // The table holds the same reversed score as the upload, not the plain time.
             EXPECT_EQ((*table)[0]->score(), Nookery6Player::kNoTime - first->timeMs);
             EXPECT_TRUE(play.click("BUTTON_BACKBLITZ"));
         }},
    });
    add(blitzRoundSteps(second));
    add({
        {"no question: the best times, the shared time sent",
         awaiting(settled(
             [&] {
                 // The unwanted question is part of the condition so that it ends the wait; the
                 // check for it in the action then fails at once with a clear reason.
                 return (sceneOnScreen("SCENE_BLITZ_TIMES") && sent("/submit").size() == 2)
                     || dialogWith("SWITCH_SHARE_BEST_TIMES");
             },
             30)),
         [&](PlayDriver&) {
             // Stops the game before the checks, because a failing ASSERT returns from the lambda
             // and would skip anything after it.
             Vantor::gApplication->setRunning(false);
             EXPECT_EQ(dialogWith("SWITCH_SHARE_BEST_TIMES"), nullptr);
             // Sharing stays on: every later time goes up as well.
             ASSERT_EQ(sent("/submit").size(), 2u);
             expectUpload(sent("/submit")[1], second->timeMs);
             EXPECT_GT(second->timeMs, first->timeMs);
             EXPECT_EQ(currentNookery6Player()->blitzBestTime[0], first->timeMs);
             // A slower time still gets its place in the table, though it does not change the
             // player's best.
             EXPECT_EQ(getBlitzTable(1)->size(), 2u);
         }},
    });
    Walk walk(std::move(steps));
    driver.setFrameLimit(30000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.stuck;

    // The record was saved with the profile and the table.
    int best = 0;
    std::size_t times = 0;
    // The window is closed after both lookups, whatever they found, so the run ends even if
    // nothing was saved.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != kSettleFrames)
            return;
        if (std::shared_ptr<Nookery6Player> player = currentNookery6Player())
            best = player->blitzBestTime[0];
        if (Vantor::HighScoreTablePtr table = getBlitzTable(1))
            times = table->size();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    EXPECT_EQ(best, first->timeMs);
    EXPECT_EQ(times, 2u);
}

// Makes saving fail from the start. The player must be told once, the name can still be entered,
// and the main menu goes on working.
TEST_F(Nookery6PlayDisplayTest, SavesThatFailAreToldOnceAndPlayGoesOn)
{
    // Nothing can be saved: where the settings' and the players' folders
    // should be there are files (so that this holds for root too).
    std::filesystem::create_directories(home.configHome());
    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // game starts. A file in the folder's place stops every path that would lead through it.
    std::ofstream(home.configHome() / "quillmarch") << "not a folder";
    const std::string savedDir = Vantor::getSavedDataDir("Nookery6");
    std::filesystem::create_directories(savedDir);
    std::ofstream(savedDir + "/players") << "not a folder";

    auto notice = [] { return dialogOnScreen(nookery_shared::SaveFailureDialog::kName); };
    auto nameDialog = [] { return dialogOnScreen("DIALOG_NEWPLAYER"); };
    // Counts how often the notice appears, not how many frames it stays: for hidden, shown, shown,
    // hidden the result is 1.
    int shown = 0;
    bool wasShown = false;
    std::string message;
    Walk walk({
        {"the notice on the main menu", settled([&] { return sceneOnScreen("SCENE_SELECTION") && notice(); }),
         [&](PlayDriver& play) {
             auto* label = dynamic_cast<Vantor::Label*>(notice()->child("MESSAGE", true));
             ASSERT_NE(label, nullptr);
             // Copied out of the label, since the click that follows closes the notice and its
             // nodes are not there for the check after the run.
             message = label->text().str();
             clickNode(play, notice()->child("BUTTON_YES", true));
         }},
        {"Ann typed", settled([&] { return !notice() && nameDialog(); }),
         [&](PlayDriver& play) { typeName(play, "Ann"); }},
        // Adding her saves, and fails again: no second notice.
        {"Ann plays on", settled([&] { return currentName() == "Ann" && !nameDialog(); }, 60),
         [&](PlayDriver& play) {
             auto* label = dynamic_cast<Vantor::Label*>(play.findNode("LABEL_PLAYERNAME"));
             ASSERT_NE(label, nullptr);
             EXPECT_EQ(label->text().str(), "Ann");
             // Adding Ann was another failing save, so a notice would be up by now if the game
             // told of each one.
             EXPECT_FALSE(notice());
             play.closeWindow();
         }},
    });
    driver.setFrameLimit(5000);
    driver.onFrame([&](PlayDriver& play, int frame) {
        // The current scene is tested first, so the notice is not searched for before there is a
        // scene to hold it.
        const bool showing = Vantor::gApplication->sceneManager()->currentScene() && notice();
        shown += showing && !wasShown;
        wasShown = showing;
        // Runs after the counting, so a notice that the walk closes in this frame has already been
        // counted.
        walk.onFrame(play, frame);
    });
    driver.run<Nookery6App>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.stuck;
    EXPECT_EQ(shown, 1);
    // The ending is the system's own text for a path that runs through a plain file, which is what
    // the two files set up above bring about.
    EXPECT_EQ(message, "Your progress could not be saved: Not a directory");
}

} // namespace
