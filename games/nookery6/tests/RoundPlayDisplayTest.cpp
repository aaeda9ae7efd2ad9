// Location rounds of the first trip played from the map on the demo data:
// location 1 with an early find, the hint button, each tool after its
// tutorial, the phone answered and the trophies these earn; location 3 lost
// with 9 served and replayed.
#include "engine/gui/Label.h"
#include "engine/sound/SoundNode.h"
#include "games/nookery6/app/Nookery6App.h"
#include "games/nookery6/rounds/ProximitySensor.h"
#include "games/nookery6/tests/GameWalkSupport.h"
#include "games/nookery6/tests/RoundWalkSupport.h"
#include "games/nookery_shared/CameraFlash.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

using namespace nookery6;
using namespace nookery6_test;
using testing_support::PlayDriver;
using namespace testing_support::play_walk;

namespace {

// The phone rings 10 to 50 s into the round: the walk waits that long.
constexpr int kRoundPatienceFrames = 3600;

// Null when no round is playing or the item is gone. The walk's steps look items up anew because a
// round and its items may be replaced between frames.
FindableItem* tool(const std::string& name)
{
    SceneGame* round = playingRound();
    return round ? dynamic_cast<FindableItem*>(round->child(name, true)) : nullptr;
}

// The round playing, no dialog over it.
bool playing()
{
    // All these conditions are needed: a paused round, a dialog of the round or a tutorial with a
    // centre button would each take the click meant for an item.
    SceneGame* round = playingRound();
    return round && !round->inputPaused && round->dialogs().empty() && !dialogWith("BUTTON_CENTER");
}

// Clicks the tool, then closes its first-time tutorial.
std::vector<WalkStep> toolAfterItsTutorial(const std::string& name)
{
    // The name is captured by value, since the steps run long after this function has returned.
    return {
        {name + " found", settled(playing, 10),
         [name](PlayDriver& play) {
             // A failed ASSERT leaves just this lambda, not the test. It keeps clickNode from
             // getting a null item, and the walk goes on to wait for a tutorial.
             ASSERT_NE(tool(name), nullptr) << name;
             clickNode(play, tool(name));
         }},
        answerMessage(name + "'s tutorial", "BUTTON_CENTER"),
    };
}

// The bubble at the lowest occupied place. It can be null between customers, so conditions check
// it before they use it.
nookery_shared::RequestBubble* firstBubble()
{
    SceneGame* round = playingRound();
    // The round is tested in the loop condition, so without one the loop does not start and the
    // result is null.
    for (int place = 0; round && place < iCustomerPlaces::kPlaces; ++place)
        if (nookery_shared::RequestBubble* bubble = round->customerBubble(place))
            return bubble;
    return nullptr;
}

// The centre of the first item the bubble still asks for.
Vantor::Point_t<float> wantedCentre(const nookery_shared::RequestBubble& bubble)
{
    // With no item left to ask for, the empty bounds give the point (0, 0) and not a failure.
    auto* item = dynamic_cast<FindableItem*>(bubble.firstRequestedItem());
    Vantor::BoundsRect bounds = item ? item->worldBounds(false) : Vantor::BoundsRect{};
    return {(bounds.left + bounds.right) / 2, (bounds.top + bounds.bottom) / 2};
}

// A point `distance` away from p, inside the play field above the bar.
Vantor::Point_t<float> awayFrom(Vantor::Point_t<float> p, float distance)
{
    // Tries directions around the circle in steps of 0.3 radians and takes the first that fits.
    // From (700, 300) with distance 200, the angles up to 0.9 give an x beyond 795; 1.2 gives
    // about (772, 486), which is returned.
    for (float angle = 0.0f; angle < 6.3f; angle += 0.3f) {
        const float x = p.x + distance * std::cos(angle);
        const float y = p.y + distance * std::sin(angle);
        if (x > 5 && x < 795 && y > 5 && y < 520)
            return {x, y};
    }
    // No direction fits, so the caller gets p itself, at distance 0 and not at the distance asked
    // for.
    return p;
}

// The names the round's customers ask for: those waiting and those to come.
std::set<std::string> askedNames(const SceneGame& round)
{
    // A set, so the order of the customers does not matter when two rounds are compared, and a
    // repeated name counts once.
    std::set<std::string> names;
    for (const auto& name : round.requestQueue)
        names.insert(name.str());
    // Customers who already have a bubble are added here from the first item of their request; the
    // list must not be empty for front().
    for (int place = 0; place < iCustomerPlaces::kPlaces; ++place)
        if (nookery_shared::RequestBubble* bubble = round.customerBubble(place))
            names.insert(bubble->requestedItems().front()->requestName().str());
    return names;
}

// The round's items of that display name still in the scene.
int itemsLeft(const SceneGame& round, const std::string& name)
{
    int count = 0;
    // Walks the direct children of the round's content. Items are matched by display name, so the
    // three mugs count together whatever their node names are. Obsolete items are skipped because
    // they may stay in the list for a while after delivery.
    for (const Vantor::GameNode* node = round.content()->firstChild(); node; node = node->nextSibling())
        if (auto* item = dynamic_cast<const FindableItem*>(node);
            item && item->nameText().str() == name && !item->isObsolete())
            ++count;
    return count;
}

// Serves customers one after the other, the one asking for `first` as
// soon as it comes, until `count` are served.
std::function<bool(PlayDriver&)> serveCustomers(int count, std::string first)
{
    // The returned function is called frame after frame and may be copied, so the customer being
    // served lives in shared state that all copies use. The smart pointer keeps the bubble
    // readable after the scene has dropped it.
    auto serving = std::make_shared<Vantor::SmartPtr<nookery_shared::RequestBubble>>();
    // Frame of the last click. Starting at -100 lets the first click go out without the 8-frame
    // wait.
    auto last = std::make_shared<int>(-100);
    return [=](PlayDriver& play) {
        SceneGame* round = playingRound();
        // Nothing is clicked while a dialog or a pause would swallow it, nor within 8 frames of
        // the last click, which gives the game time to react.
        if (!round || round->inputPaused || !round->dialogs().empty() || play.frames() - *last < 8)
            return false;
        nookery_shared::RequestBubble* current = serving->get();
        // No deliveries pending means there is nothing more to click for this customer. The next
        // one is chosen once the bubble is obsolete or has no requests remaining.
        if (current && current->pendingDeliveries() < 1) {
            // Its last item is on its way.
            if (!current->isObsolete() && current->remainingRequests() > 0)
                return false;
            *serving = nullptr;
            current = nullptr;
        }
        if (!current) {
            // Checked between customers, so the one in progress is finished before the step ends.
            if (round->customersServed >= count)
                return true;
            for (int place = 0; place < iCustomerPlaces::kPlaces; ++place) {
                nookery_shared::RequestBubble* bubble = round->customerBubble(place);
                if (!bubble || bubble->pendingDeliveries() < 1)
                    continue;
                // The first usable bubble is taken as a fallback and a later one asking for
                // `first` replaces it. With a pan at place 0, a mug at 2 and a cup at 3 and
                // `first` set to mug, the choice goes from pan to mug and stays there.
                if (!current || bubble->requestedItems().front()->requestName().str() == first)
                    current = bubble;
            }
            if (!current)
                return false;
            *serving = current;
        }
        // Clicks the first item of the request that is visible and not yet found. Skipping found
        // ones matters when a customer wants several of the same name.
        for (const auto& entry : current->requestedItems())
            if (auto* item = dynamic_cast<FindableItem*>(entry.get()); item && !item->found && item->isVisible()) {
                clickNode(play, item);
                *last = play.frames();
                // One click per call; the other items of this request wait for a later frame.
                break;
            }
        return false;
    };
}

// Plays the whole app through PlayDriver, with a list of steps. Each step has a condition that is
// polled frame by frame and an action that runs once it holds. Values noted in one step for a
// later one live in the test body and are captured by reference, so they outlast the run.
class RoundPlayDisplayTest : public ::testing::Test {
protected:
    // A new player's first round: location 1 from the map, its tutorial
    // closed and an item found in the round's first three seconds.
    static std::vector<WalkStep> location1WithAnEarlyFind()
    {
        std::vector<WalkStep> steps = {
            {"the map: location 1", settled(mapReady, 30),
             [](PlayDriver& play) { EXPECT_TRUE(play.click("Button_PlayGame")); }},
            answerMessage("the round's tutorial", "BUTTON_CENTER"),
            {"an early find", settled(playing, 2),
             [](PlayDriver& play) {
                 // Without an item to find, the click below would have no target; the lambda ends
                 // here and the next step then reports the failure to find early.
                 ASSERT_NE(wantedItem(*playingRound()), nullptr);
                 clickNode(play, wantedItem(*playingRound()));
             }},
            {"found early", after(2), [](PlayDriver&) { EXPECT_TRUE(playingRound()->earlyFindFlag); }},
        };
        // First a new player, from the name dialog to the map.
        const std::vector<WalkStep> newPlayer = newPlayerToTheMapSteps();
        // Put in front, so the player exists and the map shows before the first step above is
        // tried.
        steps.insert(steps.begin(), newPlayer.begin(), newPlayer.end());
        return steps;
    }
    // Runs the steps in one start of the app and fails with the name of the step it was waiting
    // for, which is the place to look first when a walk gets stuck.
    void walkThrough(std::vector<WalkStep> steps)
    {
        Walk walk(std::move(steps), kRoundPatienceFrames);
        driver.setFrameLimit(30000);
        // The callback refers to the local walk, so it is good for the run below and no longer. A
        // test that starts the driver again has to set a callback of its own first, as the two
        // tests with a second run do.
        driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
        driver.run<Nookery6App>();
        EXPECT_TRUE(walk.done()) << "stuck at: " << walk.waitingFor();
    }

    // Declared before the driver, so it is made first and destroyed last. Both runs of a test use
    // the same home, and the second one reads the profile the first one saved.
    testing_support::TempHome home;
    PlayDriver driver{NOOKERY6_RUN_DIR};
};

// Locations count from 1 and the array from 0, so a location of 0 would index far outside it.
bool hasFound(const Nookery6Player& player, int location, const char* name)
{
    const std::vector<Vantor::UTF8String>& found = player.specialItemsFound[static_cast<std::size_t>(location - 1)];
    return std::find(found.begin(), found.end(), Vantor::UTF8String(name)) != found.end();
}

TEST_F(RoundPlayDisplayTest, Location1sHintButtonAndToolsWorkAfterTheirTutorials)
{
    // Written by one step and compared in a later one. They have to live out here because each
    // step is a separate lambda.
    int hints = 0;
    int heatFar = 0;
    Vantor::SmartPtr<FindableItem> suitcase;
    std::vector<WalkStep> steps = location1WithAnEarlyFind();
    // Takes the list by value, so the steps can be moved out of it one by one.
    auto add = [&](std::vector<WalkStep> more) {
        for (WalkStep& step : more)
            steps.push_back(std::move(step));
    };
    add({
        {"the hint button", settled(playing, 2),
         [&](PlayDriver& play) {
             // Noted before the click, because the later checks compare with this number: one less
             // after the hint is used, and the same again after hint_1 is found.
             hints = currentNookery6Player()->numberHints;
             EXPECT_GE(hints, 1);
             EXPECT_TRUE(play.click("BUTTON_HINT"));
         }},
        {"pictures, one hint less", after(5),
         [&](PlayDriver&) {
             EXPECT_EQ(currentNookery6Player()->numberHints, hints - 1);
             for (int place = 0; place < iCustomerPlaces::kPlaces; ++place) {
                 if (nookery_shared::RequestBubble* bubble = playingRound()->customerBubble(place)) {
                     EXPECT_TRUE(bubble->pictureMode()) << place;
                 }
             }
         }},
    });
    // Finding this item brings the count back from hints - 1 to hints, which the next step waits
    // for.
    add(toolAfterItsTutorial("hint_1"));
    add({
        {"a hint more", settled([&] { return playing() && currentNookery6Player()->numberHints == hints; }, 5),
         [](PlayDriver&) { EXPECT_EQ(currentNookery6Player()->numHintsLeftToFind, 3); }},
    });
    add(toolAfterItsTutorial("thermometer_1"));
    add({
        {"thermometers in the bubbles, the mouse far",
         settled([] { return playing() && firstBubble() && firstBubble()->thermometerMode(); }, 5),
         [](PlayDriver& play) {
             // 220 units away is cold, with a frame of at most 2; 20 units away must give a frame
             // of 7 or more. The three frames between a move and its check let the bubble take in
             // the new mouse position.
             const Vantor::Point_t<float> far = awayFrom(wantedCentre(*firstBubble()), 220.0f);
             play.moveMouse(far.x, far.y);
         }},
        {"the mouse near", after(3),
         [&](PlayDriver& play) {
             heatFar = firstBubble()->currentFrame();
             EXPECT_LE(heatFar, 2);
             const Vantor::Point_t<float> near = awayFrom(wantedCentre(*firstBubble()), 20.0f);
             play.moveMouse(near.x, near.y);
         }},
        {"hotter", after(3), [&](PlayDriver&) { EXPECT_GE(firstBubble()->currentFrame(), 7); }},
    });
    add(toolAfterItsTutorial("camera_1"));
    add({
        {"the flash: a photo copy clicked",
         [](PlayDriver&) { return playingRound() && !playingRound()->tools.cameraFlash().copies().empty(); },
         [](PlayDriver& play) {
             // The photo copy stands in for an item that a customer wants. Clicking it must serve
             // the real item and not count as a wrong click.
             const auto& copy = playingRound()->tools.cameraFlash().copies().front();
             clickNode(play, copy.get());
         }},
        {"the real item served", after(3), [](PlayDriver&) { EXPECT_EQ(playingRound()->penalty.wrongClicks, 0); }},
    });
    // The suitcase is fetched when the flash is over and before its own click, because it can no
    // longer be looked up by name once it has left the scene.
    add({{"the flash over", settled([] { return playing() && !playingRound()->tools.flashActive(); }, 5),
          [&](PlayDriver&) { suitcase = tool("suitcase_1"); }}});
    add(toolAfterItsTutorial("suitcase_1"));
    // The smart pointer makes it possible to ask a removed item whether it is obsolete. It is let
    // go here, while the app still runs, and not after the app has shut down.
    add({{"the suitcase gone", [&](PlayDriver&) { return suitcase->isObsolete() || !suitcase->isVisible(); },
          [&](PlayDriver&) { suitcase = nullptr; }}});
    add(toolAfterItsTutorial("stamp_1"));
    add({{"the stamp, frame 0", settled([] { return playingRound() && playingRound()->stamps->isVisible(); }, 5),
          [](PlayDriver&) { EXPECT_EQ(playingRound()->stamps->currentFrame(), 0); }}});
    add({{"done", after(1), [](PlayDriver&) { Vantor::gApplication->setRunning(false); }}});
    walkThrough(std::move(steps));

    // The tools found are kept in the profile.
    std::shared_ptr<Nookery6Player> player;
    // A second start of the app, to see what was saved. The frame check makes the callback act
    // once, after the app has had 30 frames to load the profile.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != 30)
            return;
        // The shared pointer keeps the profile after the app has ended, so the checks can follow
        // the run.
        player = currentNookery6Player();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_TRUE(player);
    for (const char* name : {"hint_1", "thermometer_1", "camera_1", "suitcase_1", "stamp_1"})
        EXPECT_TRUE(hasFound(*player, 1, name)) << name;
}

TEST_F(RoundPlayDisplayTest, Location1sProximityCursorFollowsBeepsRisingAndEndsAfterFiveFinds)
{
    // Readings from the far position, kept to compare with those from the near one.
    float pitchFar = 0.0f;
    Vantor::Point_t<float> mouseFar{0, 0};
    Vantor::Point_t<float> mouseNear{0, 0};
    Vantor::Point_t<float> cursorFar{0, 0};
    std::vector<WalkStep> steps = location1WithAnEarlyFind();
    auto add = [&](std::vector<WalkStep> more) {
        for (WalkStep& step : more)
            steps.push_back(std::move(step));
    };
    add({
        {"the exclamation mark found", settled(playing, 10),
         [](PlayDriver& play) { clickNode(play, tool("exclamation_1")); }},
        {"its tutorial, the cursor already running", settled([] { return dialogWith("BUTTON_CENTER") != nullptr; }),
         [](PlayDriver& play) {
             // The cursor runs from the moment the item is found, not from the closing of its
             // tutorial, so it is checked while the dialog is still open.
             ASSERT_NE(playingRound()->proximitySensor, nullptr);
             EXPECT_TRUE(playingRound()->proximitySensor->isVisible());
             clickNode(play, dialogWith("BUTTON_CENTER")->child("BUTTON_CENTER", true));
         }},
        {"the cursor far from the wanted item", settled(playing, 5),
         [&](PlayDriver& play) {
             // 200 units is within beeping range but in the lowest band, which leaves room for the
             // pitch to rise at 60.
             mouseFar = awayFrom(wantedCentre(*firstBubble()), 200.0f);
             play.moveMouse(mouseFar.x, mouseFar.y);
         }},
        {"a faint beep; nearer", after(3),
         [&](PlayDriver& play) {
             ProximitySensor& cursor = *playingRound()->proximitySensor;
             cursorFar = {cursor.x(), cursor.y()};
             ASSERT_NE(cursor.beepSound, nullptr);
             EXPECT_TRUE(cursor.beepSound->isLooped());
             pitchFar = cursor.beepSound->pitch();
             // Worked out again from the first bubble and not from mouseFar, so the new point is
             // 60 units from the item that is wanted now.
             mouseNear = awayFrom(wantedCentre(*firstBubble()), 60.0f);
             play.moveMouse(mouseNear.x, mouseNear.y);
         }},
        {"the cursor follows, the beep rises", after(3),
         [&](PlayDriver&) {
             ProximitySensor& cursor = *playingRound()->proximitySensor;
             // Compares how far the cursor and the mouse moved, so the cursor's fixed offset
             // cancels out. If the mouse goes from y 300 to 160, a cursor held 15 lower goes from
             // 315 to 175, and both differences are -140.
             EXPECT_NEAR(cursor.x() - cursorFar.x, mouseNear.x - mouseFar.x, 2.0f);
             EXPECT_NEAR(cursor.y() - cursorFar.y, mouseNear.y - mouseFar.y, 2.0f);
             EXPECT_GT(cursor.beepSound->pitch(), pitchFar);
         }},
        {"five finds end the cursor",
         findingUntil([](SceneGame& round) { return !round.proximitySensor || !round.proximitySensor->isVisible(); }),
         [](PlayDriver&) {
             // The app is stopped here, yet the expectation below still sees the player: the run
             // ends after this callback, not inside it.
             Vantor::gApplication->setRunning(false);
             EXPECT_TRUE(hasFound(*currentNookery6Player(), 1, "exclamation_1"));
         }},
    });
    walkThrough(std::move(steps));
}

TEST_F(RoundPlayDisplayTest, Location1sPhoneAnsweredThenGoldWinTheEarlyFindFlawlessAndPhoneTrophies)
{
    // The count just before the phone is answered; the step after it waits for a higher one.
    int hints = 0;
    std::vector<WalkStep> steps = location1WithAnEarlyFind();
    steps.insert(
        steps.end(),
        {
            // Customers served while the clock runs on, some left for after the call.
            {"serving while the clock runs on", findingUntil([](SceneGame& round) {
                 // Stops at the ring, or at 10 served if the phone is late. Since the round has 15
                 // customers, it cannot end before the call comes.
                 return round.tools.hints.phoneRinging || round.customersServed >= 10;
             }),
             [](PlayDriver&) {}},
            {"the phone's ring",
             [](PlayDriver&) { return playingRound() && playingRound()->tools.hints.phoneRinging && playing(); },
             [&](PlayDriver& play) {
                 // Read right before the click, as hints may have changed while customers were
                 // served.
                 hints = currentNookery6Player()->numberHints;
                 clickNode(play, tool("cellphone_1"));
             }},
            {"answered: a hint more",
             settled([&] { return playing() && currentNookery6Player()->numberHints > hints; }, 5),
             [](PlayDriver&) {
                 EXPECT_TRUE(playingRound()->phoneAnsweredFlag);
                 EXPECT_FALSE(playingRound()->tools.hints.phoneRinging);
             }},
            {"every customer served", servedToTheEnd(),
             [](PlayDriver&) { EXPECT_EQ(playingRound()->customersServed, 15); }},
            {"the trophies, then gold", trophiesUntil("ROUND_WIN_GOLD_HEADER"),
             [](PlayDriver& play) {
                 std::shared_ptr<Nookery6Player> player = currentNookery6Player();
                 // Three conditions are met in this one walk: the find in the first seconds, a
                 // round without a wrong click and the answered phone. A change to any step above
                 // can cost one of these trophies.
                 EXPECT_TRUE(player->gotTrophy[1]) << "the early find";
                 EXPECT_TRUE(player->gotTrophy[4]) << "no wrong click";
                 EXPECT_TRUE(player->gotTrophy[16]) << "the phone answered";
                 clickNode(play,
                           dialogOnScreen(Vantor::gameText("ROUND_WIN_GOLD_HEADER"))->child("BUTTON_CENTER", true));
             }},
            {"the map", settled(mapReady, 5), [](PlayDriver&) { Vantor::gApplication->setRunning(false); }},
        });
    walkThrough(std::move(steps));

    // The profile kept the score and the names asked for.
    std::shared_ptr<Nookery6Player> player;
    // A second run on the same home, so the values checked below come from the saved profile and
    // not from the round's memory.
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (frame != 30)
            return;
        player = currentNookery6Player();
        play.closeWindow();
    });
    driver.run<Nookery6App>();
    ASSERT_TRUE(player);
    EXPECT_EQ(player->getRoundScore(1, 1), 15);
    std::set<std::string> names;
    // Positions count from 1 to 15, one for each customer of the round.
    for (int position = 1; position <= 15; ++position)
        names.insert(player->getRoundGroupItem(1, 1, position).str());
    // A position without a name would add an empty string to the set. Taken out, it cannot make up
    // the number: 15 left means 15 different names.
    names.erase("");
    EXPECT_EQ(names.size(), 15u) << "the round's 15 names";
}

TEST_F(RoundPlayDisplayTest, Location3LostWithNineServedIsReplayedWithTheSameNamesAndItsFindsHidden)
{
    const std::string mug = "mug";
    // Filled in the first round and compared in the replay, so it has to outlive both.
    std::set<std::string> names;
    std::vector<WalkStep> steps = {
        {"the map: location 3's brochure", settled(mapReady, 30),
         [](PlayDriver& play) {
             // The tutorials seen: the walk is about the round's end.
             currentNookery6Player()->seenTutorial.fill(true);
             // The first click on the brochure selects the location. The same click in the next
             // step starts it, once the map reports GoLevel_3 as selected.
             clickNode(play, mapOnScreen()->child("LocationBrochure_3", true));
         }},
        {"selected: started", settled([] { return mapReady() && mapOnScreen()->selectedCommand() == "GoLevel_3"; }, 10),
         [](PlayDriver& play) { clickNode(play, mapOnScreen()->child("LocationBrochure_3", true)); }},
        {"the round: its hint item found",
         settled([] { return playing() && playingRound()->name() == "3_Bakery" && customersWaiting() == 5; }, 5),
         [&](PlayDriver& play) {
             // Taken with five customers waiting and before anyone is served, when queue and
             // bubbles together hold all 15 names. Later the served customers would be missing.
             names = askedNames(*playingRound());
             EXPECT_EQ(names.size(), 15u);
             EXPECT_TRUE(names.count(mug)) << "round 1 asks for every group of difficulty 1";
             clickNode(play, tool("hint_1"));
         }},
        {"nine served, the mugs among them", serveCustomers(9, mug),
         [&](PlayDriver&) {
             SceneGame& round = *playingRound();
             EXPECT_EQ(round.customersServed, 9);
             // Three mugs were in the scene. The count is taken again in the replay, where the two
             // delivered ones must stay away.
             EXPECT_EQ(itemsLeft(round, mug), 1) << "the customer asked for two of the three";
             // The clock's last second: the countdown itself is walked on location 1.
             round.clock = 1000;
         }},
        {"the clock at 0: lost", trophiesUntil("ROUND_LOSE_HEADER"),
         [](PlayDriver& play) {
             Vantor::Dialog* lost = dialogOnScreen(Vantor::gameText("ROUND_LOSE_HEADER"));
             auto* message = dynamic_cast<Vantor::Label*>(lost->child("MESSAGE", true));
             ASSERT_NE(message, nullptr);
             // The message has to tell the player how many customers were served, so the digit 9
             // must appear somewhere in its text.
             EXPECT_NE(message->text().str().find('9'), std::string::npos) << message->text().str();
             EXPECT_EQ(currentNookery6Player()->getRoundScore(3, 1), 9);
             // The left button of the lost dialog starts the same round again; the next step waits
             // for it.
             clickNode(play, lost->child("BUTTON_LEFT", true));
         }},
        {"the replay",
         settled(
             [] {
                 // The lost round has the same name, so the served count of 0 is what tells the
                 // new round from the old one.
                 return playing() && playingRound()->name() == "3_Bakery" && customersWaiting() == 5
                     && playingRound()->customersServed == 0;
             },
             5),
         [&](PlayDriver&) {
             SceneGame& round = *playingRound();
             EXPECT_EQ(askedNames(round), names) << "the same 15 names";
             // The item may be absent or just hidden; either way the player cannot find it twice.
             FindableItem* hint = tool("hint_1");
             EXPECT_TRUE(!hint || !hint->isVisible()) << "the hint item found before";
             EXPECT_EQ(itemsLeft(round, mug), 1) << "the two mugs delivered before";
             Vantor::gApplication->setRunning(false);
         }},
    };
    // First a new player, from the name dialog to the map.
    const std::vector<WalkStep> newPlayer = newPlayerToTheMapSteps();
    steps.insert(steps.begin(), newPlayer.begin(), newPlayer.end());
    Walk walk(std::move(steps));
    // An upper bound for the whole run, so a walk that gets stuck ends and reports its step
    // instead of running on.
    driver.setFrameLimit(20000);
    driver.onFrame([&](PlayDriver& play, int frame) { walk.onFrame(play, frame); });
    driver.run<Nookery6App>();
    EXPECT_TRUE(walk.done()) << "stuck at: " << walk.waitingFor();
}

} // namespace
