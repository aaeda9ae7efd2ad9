// The main menu's story side played on the demo data: a new player pages
// the help from 1 to 5 and back, opens the extras, the credits over them,
// and the more games, which gives the 18th trophy; all of it kept after a
// restart.
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/dialogs/DialogExtras.h"
#include "games/nookery6/dialogs/DialogHelp.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "platform/system/UrlOpener.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

using namespace nookery6;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;
using nookery6_test::dialogOnScreen;

namespace {

// Looks the player up afresh at each call, because there is none before the name is typed and the
// second run has its own app. Null also when the current player is of another type.
std::shared_ptr<Nookery6Player> player()
{
    return std::dynamic_pointer_cast<Nookery6Player>(Vantor::gApplication->playerManager()->currentPlayer());
}

// The browser the more-games button would start. The button takes a full
// screen game out of the way first; the player comes back to it at once.
struct RecordingLauncher : platform::ProgramLauncher {
    // Registers itself for the whole process and withdraws in the destructor; in between,
    // addresses are recorded and no browser starts.
    RecordingLauncher() { platform::setProgramLauncher(this); }
    ~RecordingLauncher() override { platform::setProgramLauncher(nullptr); }
    bool launch(const std::vector<std::string>& arguments) override
    {
        // The address is taken to be the last argument, so the list must not be empty.
        opened.push_back(arguments.back());
        if (const auto& window = Vantor::gApplication->gameWindow())
            window->setMinimized(false);
        return true;
    }
    std::vector<std::string> opened;
};

class StoryPlayDisplayTest : public ::testing::Test {
protected:
    // Declared first, so it is set up before the driver and removed after it. It lasts for the
    // whole test, which is how the second run finds what the first one saved.
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY6_RUN_DIR};
    RecordingLauncher browser;
};

// The play is a list of steps, each with a name, a condition and an action. The walk is called
// once per frame and acts when the current step's condition holds, so the game's own timing sets
// the pace and a step that does not come is named in walk.stuck.
TEST_F(StoryPlayDisplayTest, ANewPlayerPagesTheHelpOpensTheExtrasTheCreditsAndTheMoreGames)
{
    auto help = [] { return dynamic_cast<DialogHelp*>(dialogOnScreen("DIALOG_HELP")); };
    auto extras = [] { return dynamic_cast<DialogExtras*>(dialogOnScreen("DIALOG_EXTRAS")); };
    auto credits = [] { return dialogOnScreen("DIALOG_CREDITS"); };
    // Being the current scene is not enough: while a transition runs the menu is not yet taken as
    // ready.
    auto menuReady = [](PlayDriver& play) {
        return play.currentScene() == "SCENE_SELECTION" && !Vantor::gApplication->sceneManager()->transition();
    };
    std::vector<int> pages;
    auto turn = [&](const char* button) {
        // The button is captured by value because the step runs long after turn() has returned; a
        // reference to the parameter would dangle.
        return WalkStep{std::string(button) + " pressed", after(20), [&, button](PlayDriver& play) {
                            // Noted before the press, so each entry is the page the player was
                            // looking at.
                            pages.push_back(help()->currentPage());
                            EXPECT_TRUE(play.click(button));
                        }};
    };
    std::vector<WalkStep> steps = {
        {"the name dialog", [&](PlayDriver& play) { return menuReady(play) && dialogOnScreen("DIALOG_NEWPLAYER"); },
         [](PlayDriver&) {}},
        {"Ann typed once the dialog takes input", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
        {"the help opened", settled([] { return player() && !dialogOnScreen("DIALOG_NEWPLAYER"); }, 200),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_HOWTOPLAY")); }},
        {"the help on screen", settled([&] { return help() != nullptr; }),
         [&](PlayDriver&) { EXPECT_EQ(help()->currentPage(), 1); }},
    };
    // Four presses forward note pages 1 to 4, four back note 5, 4, 3 and 2, and the closing step
    // adds the final 1, which makes the nine entries compared there.
    for (int i = 0; i < 4; ++i)
        steps.push_back(turn("BUTTON_NEXT"));
    for (int i = 0; i < 4; ++i)
        steps.push_back(turn("BUTTON_PREV"));
    steps.insert(steps.end(),
                 {
                     {"back on page 1, closed", after(20),
                      [&](PlayDriver& play) {
                          pages.push_back(help()->currentPage());
                          EXPECT_EQ(pages, (std::vector<int>{1, 2, 3, 4, 5, 4, 3, 2, 1}));
                          EXPECT_TRUE(play.click("BUTTON_CLOSE"));
                      }},
                     {"the extras opened", settled([&] { return help() == nullptr; }),
                      [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_EXTRAS")); }},
                     {"the credits over the extras", settled([&] { return extras() != nullptr; }),
                      [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_CREDITS")); }},
                     {"the credits scroll, then the way out", settled([&] { return credits() != nullptr; }, 60),
                      [&](PlayDriver& play) {
                          EXPECT_NE(extras(), nullptr) << "the extras stay beneath";
                          EXPECT_TRUE(play.click("BUTTON_MAINMENU"));
                      }},
                     {"the credits gone, more games", settled([&] { return credits() == nullptr; }),
                      [&](PlayDriver& play) {
                          EXPECT_EQ(Vantor::gApplication->sceneManager()->requestedScene(), nullptr)
                              << "the game is not completed: the menu stays";
                          // Checked just before the click, so that the trophy found in the next
                          // step was surely given by it.
                          EXPECT_FALSE(player()->gotTrophy[DialogExtras::kMoreGamesTrophy]);
                          EXPECT_TRUE(play.click("PLAYMORE_BUTTON"));
                      }},
                     {"the trophy, the extras closed", after(10),
                      [&](PlayDriver& play) {
                          // Comparing the whole list also proves that one click opened one
                          // address, not several.
                          EXPECT_EQ(browser.opened, std::vector<std::string>{"https://www.example.com/games"});
                          EXPECT_TRUE(player()->clickedMoreGames);
                          EXPECT_TRUE(player()->gotTrophy[DialogExtras::kMoreGamesTrophy]);
                          EXPECT_EQ(player()->gotTrophyWhere[DialogExtras::kMoreGamesTrophy],
                                    player()->currentContainer);
                          EXPECT_TRUE(play.click("BUTTON_OK"));
                      }},
                     {"the quit question", settled([&] { return extras() == nullptr; }),
                      [](PlayDriver& play) { play.closeWindow(); }},
                     {"quit", settled([] { return dialogOnScreen("CTEXT_QUESTION_QUIT") != nullptr; }),
                      [](PlayDriver& play) { play.click("BUTTON_YES"); }},
                 });
    Walk walk(std::move(steps));
    // Ends the run if a step's condition never comes true, so a stuck walk fails the test instead
    // of hanging it.
    driver.setFrameLimit(8000);
    // The walk and the lambdas are captured by reference, so they must outlive run(), which
    // returns when the game has quit.
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // A restart finds the trophy.
    bool trophy = false;
    // Replaces the first run's callback, whose walk is finished, before the game is started again.
    driver.onFrame([&](PlayDriver&, int frame) {
        // Acts on one frame, by which the saved player should be loaded. If there is none, trophy
        // stays false and the test fails without touching a null player.
        if (frame != 30)
            return;
        if (std::shared_ptr<Nookery6Player> again = player())
            trophy = again->gotTrophy[DialogExtras::kMoreGamesTrophy];
        // Stops the second run directly, without the quit question.
        Vantor::gApplication->setRunning(false);
    });
    driver.run<Nookery6App>();
    EXPECT_TRUE(trophy);
}

} // namespace
