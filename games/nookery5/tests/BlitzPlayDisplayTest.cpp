// A new player's walk through the blitz menu, a blitz round played to its
// end, and the best times: the local list with the new time, then the
// online list against the loopback server, before and after the player
// agrees to share, with a page that stalls.
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/players/HighScoreTable.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Main.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/rounds/BlitzTable.h"
#include "games/nookery5/screens/SceneBlitzMenu.h"
#include "games/nookery5/screens/SceneBlitzTimes.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/ScreenServices.h"
#include "games/nookery5/tests/PlayWalkSupport.h"
#include "testing/HttpTestServer.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <chrono>

using namespace nookery5;
using testing_support::HttpReply;
using testing_support::HttpTestServer;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

template <class T>
T* current()
{
    auto* scenes = Vantor::gApplication->sceneManager().get();
    return scenes && !scenes->transition() ? dynamic_cast<T*>(scenes->currentScene()) : nullptr;
}

// The open dialog of the current scene that has a child of that name.
Vantor::Dialog* dialogWith(const std::string& child)
{
    Vantor::Scene* scene = Vantor::gApplication->sceneManager()->currentScene();
    if (!scene)
        return nullptr;
    for (Vantor::GameNode* node = scene->firstChild(); node; node = node->nextSibling())
        if (auto* dialog = dynamic_cast<Vantor::Dialog*>(node);
            dialog && dialog->isOpen() && dialog->child(child, true))
            return dialog;
    for (const auto& dialog : scene->dialogs())
        if (dialog->isOpen() && dialog->child(child, true))
            return dialog.get();
    return nullptr;
}

void clickChild(PlayDriver& play, Vantor::GameNode* parent, const std::string& name)
{
    Vantor::GameNode* node = parent ? parent->child(name, true) : nullptr;
    ASSERT_NE(node, nullptr) << name;
    clickNode(play, node);
}

std::string text(Vantor::Label* label) { return label ? label->text().str() : "?"; }

// A page of location 1's online list: 14 places, Ann (this installation)
// at place 1.
std::string globalPage(int start, int32_t uid)
{
    std::string body = "<highscores>";
    for (int place = start; place < 14; ++place)
        body += "<e><uid>" + std::to_string(place == 1 ? uid : 5) + "</uid><name>"
            + (place == 1 ? "Ann" : "Far" + std::to_string(place)) + "</name><time>"
            + std::to_string(60000 + 1000 * place) + "</time></e>";
    return body + "</highscores>";
}

class BlitzPlayDisplayTest : public ::testing::Test {
protected:
    testing_support::TempHome home;
    HttpTestServer server{{256, 600000}};
    PlayDriver driver{NOOKERY5_RUN_DIR};
    nookery5_walk::RoundCrib lem{1, "LEM"};
};

TEST_F(BlitzPlayDisplayTest, ANewPlayerPlaysABlitzAndSeesTheTimeLocallyAndOnline)
{
    int roundTime = 0;
    bool asked = false;
    std::chrono::steady_clock::time_point stalledSince;
    auto times = [] { return current<SceneBlitzTimes>(); };
    auto list = [&] { return times() ? &times()->list() : nullptr; };
    // The online page in, the question gone.
    auto pageShown = [&] {
        return list() && list()->global && !list()->pageRequested() && !list()->messageLabel()->isVisible()
            && !dialogWith("SWITCH_SHARE_BEST_TIMES");
    };
    // Closes the round's dialogs one by one (the result, a trophy, the
    // sharing question left unchecked) until the best times show.
    auto answeredUntilTheBestTimes = [&, last = std::make_shared<int>(0)](PlayDriver& play) {
        if (times())
            return true;
        Vantor::Dialog* open = dialogWith("BUTTON_CENTER");
        if (open && open->child("BUTTON_CENTER", true)->isVisible() && play.frames() - *last > 40) {
            asked = asked || open->child("SWITCH_SHARE_BEST_TIMES", true);
            clickChild(play, open, "BUTTON_CENTER");
            *last = play.frames();
        }
        return false;
    };
    Walk walk({
        {"the name dialog",
         settled([] { return current<Vantor::Scene>() && current<Vantor::Scene>()->getDialog("DIALOG_NEWPLAYER"); }),
         [](PlayDriver&) {}},
        {"Ann typed", after(30), [](PlayDriver& play) { typeName(play, "Ann"); }},
        {"to the blitz menu",
         settled([] { return currentPlayer() && !current<Vantor::Scene>()->getDialog("DIALOG_NEWPLAYER"); }, 60),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_BLITZ")); }},
        {"the tutorial on the blitz menu",
         settled([] { return current<SceneBlitzMenu>() && dialogWith("BUTTON_CENTER"); }),
         [](PlayDriver& play) {
             SceneBlitzMenu* menu = current<SceneBlitzMenu>();
             for (std::size_t i = 0; i < menu->levelButtons().size(); ++i)
                 EXPECT_EQ(menu->levelButtons()[i]->isEnabled(), i == 0) << "only location 1 is open";
             EXPECT_TRUE(currentPlayer()->seenTutorial[SceneBlitzMenu::kTutorial]);
             clickChild(play, dialogWith("BUTTON_CENTER"), "BUTTON_CENTER");
         }},
        {"location 1's window", settled([] { return current<SceneBlitzMenu>() && !dialogWith("BUTTON_CENTER"); }),
         [](PlayDriver& play) { clickNode(play, current<SceneBlitzMenu>()->levelButtons()[0].get()); }},
        {"the title card clicked",
         [](PlayDriver&) {
             return dynamic_cast<SceneTransitionTitle*>(Vantor::gApplication->sceneManager()->transition()) != nullptr;
         },
         [](PlayDriver& play) { play.clickAt(400, 300); }},
        {"the blitz tutorial", settled([] { return current<SceneGame>() && dialogWith("BUTTON_CENTER"); }),
         [](PlayDriver& play) {
             SceneGame* round = current<SceneGame>();
             EXPECT_EQ(round->name(), "LEM");
             EXPECT_EQ(round->mode, SceneGameBase::kBlitzMode);
             clickChild(play, dialogWith("BUTTON_CENTER"), "BUTTON_CENTER");
         }},
        {"every customer served", nookery5_walk::serveCustomers(lem, 0), [](PlayDriver&) {}},
        {"the best times after the round's dialogs", answeredUntilTheBestTimes,
         [&](PlayDriver&) {
             EXPECT_TRUE(asked) << "the round asked whether to share";
             EXPECT_FALSE(gameSettings()->isShareOnline());
         }},
        {"the local list, the new time blinking", settled([&] { return list() != nullptr; }),
         [&](PlayDriver& play) {
             EXPECT_EQ(list()->location, 1);
             EXPECT_FALSE(list()->global);
             roundTime = currentPlayer()->blitzTimes[0];
             EXPECT_GT(roundTime, 0);
             EXPECT_LT(roundTime, Nookery5Player::kNoTime);
             EXPECT_EQ(text(times()->bestTimeLabel()), Vantor::formatTime(roundTime));
             EXPECT_EQ(text(list()->nameLabel(0)), "Ann");
             EXPECT_EQ(text(list()->timeLabel(0)), Vantor::formatTime(roundTime));
             EXPECT_TRUE(list()->blink()) << "the row of the time just set";
             const int32_t uid = Vantor::gApplication->highScoreManager()->uid();
             Vantor::gApplication->basicProperties()->createFromProperty(
                 Vantor::PropertyValue::typed("HIGHSCORE_REQUEST_URL", "String", server.url("/hs")));
             server.answerQuery("/hs", {{"action", "info"}}, HttpReply::ok("<r><count>14</count><place>1</place></r>"));
             server.answerQuery("/hs", {{"action", "range"}, {"start", "0"}}, HttpReply::ok(globalPage(0, uid)));
             server.answerQuery("/hs", {{"action", "range"}, {"start", "10"}}, HttpReply::stalling(4000));
             EXPECT_TRUE(play.click("BUTTON_GLOBAL"));
         }},
        {"the question, left unchecked", settled([] { return dialogWith("SWITCH_SHARE_BEST_TIMES") != nullptr; }),
         [&](PlayDriver& play) {
             EXPECT_FALSE(list()->global) << "the list stays local until the answer";
             clickChild(play, dialogWith("SWITCH_SHARE_BEST_TIMES"), "BUTTON_CENTER");
         }},
        {"the online list without sharing", settled(pageShown),
         [&](PlayDriver& play) {
             EXPECT_FALSE(gameSettings()->isShareOnline());
             EXPECT_EQ(text(list()->rankLabel(0)), "1.");
             EXPECT_EQ(text(list()->nameLabel(1)), "Ann");
             EXPECT_EQ(text(list()->timeLabel(1)), "1:01");
             for (const auto& request : server.requests()) {
                 EXPECT_FALSE(request.hasParameter("name")) << request.query;
                 EXPECT_FALSE(request.hasParameter("uid")) << request.query;
             }
             EXPECT_TRUE(play.click("BUTTON_LOCAL"));
         }},
        {"asked again", settled([&] { return list() && !list()->global; }, 10),
         [](PlayDriver& play) { EXPECT_TRUE(play.click("BUTTON_GLOBAL")); }},
        {"the question, checked", settled([] { return dialogWith("SWITCH_SHARE_BEST_TIMES") != nullptr; }),
         [](PlayDriver& play) {
             Vantor::Dialog* question = dialogWith("SWITCH_SHARE_BEST_TIMES");
             clickChild(play, question, "SWITCH_SHARE_BEST_TIMES");
             clickChild(play, question, "BUTTON_CENTER");
         }},
        {"the online list, shared", settled(pageShown),
         [&](PlayDriver& play) {
             EXPECT_TRUE(gameSettings()->isShareOnline());
             bool named = false;
             for (const auto& request : server.requests())
                 named = named || (request.hasParameter("name") && request.parameters().at("name") == "Ann");
             EXPECT_TRUE(named) << "the count names the player once the player agreed";
             EXPECT_TRUE(list()->blink()) << "the own row";
             EXPECT_TRUE(list()->scrollDownButton()->isEnabled()) << "14 places: a second page";
             clickChild(play, times(), "ScrollDown");
             stalledSince = std::chrono::steady_clock::now();
         }},
        {"a stalled page", after(20),
         [&](PlayDriver& play) {
             EXPECT_LT(std::chrono::steady_clock::now() - stalledSince, std::chrono::milliseconds(3000))
                 << "the frames go on while the page is on its way";
             EXPECT_TRUE(list()->pageRequested());
             EXPECT_TRUE(list()->messageLabel()->isVisible());
             EXPECT_EQ(text(list()->messageLabel()), Vantor::gameText("ONLINE_UPDATING"));
             EXPECT_TRUE(play.click("BUTTON_LOCAL"));
         }},
        {"the late page arrived",
         [&](PlayDriver&) { return std::chrono::steady_clock::now() - stalledSince > std::chrono::milliseconds(4500); },
         [&](PlayDriver& play) {
             EXPECT_FALSE(list()->global);
             EXPECT_EQ(text(list()->nameLabel(0)), "Ann") << "the late page changes nothing";
             EXPECT_FALSE(list()->messageLabel()->isVisible());
             EXPECT_TRUE(play.click("BUTTON_BACKBLITZ"));
         }},
        {"the blitz menu with the best time", settled([] { return current<SceneBlitzMenu>() != nullptr; }),
         [&](PlayDriver& play) {
             EXPECT_EQ(text(current<SceneBlitzMenu>()->bestTimeLabels()[0].get()), Vantor::formatTime(roundTime));
             EXPECT_EQ(dialogWith("BUTTON_CENTER"), nullptr) << "the tutorial came once";
             play.closeWindow();
         }},
    });
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery5Main>();
    EXPECT_EQ(walk.stuck, "");
    EXPECT_TRUE(walk.done());

    // The time, the table, the tutorial's mark and the choice were kept.
    int stored = 0;
    std::size_t entries = 0;
    bool tutorialSeen = false;
    bool shared = false;
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != 30)
            return;
        if (currentPlayer()) {
            stored = currentPlayer()->blitzTimes[0];
            tutorialSeen = currentPlayer()->seenTutorial[SceneBlitzMenu::kTutorial];
        }
        shared = gameSettings() && gameSettings()->isShareOnline();
        if (Vantor::HighScoreTablePtr table = getBlitzTable(1))
            entries = table->size();
        play.closeWindow();
    });
    driver.run<Nookery5Main>();
    EXPECT_EQ(stored, roundTime);
    EXPECT_EQ(entries, 1u);
    EXPECT_TRUE(tutorialSeen);
    EXPECT_TRUE(shared);
}

} // namespace
