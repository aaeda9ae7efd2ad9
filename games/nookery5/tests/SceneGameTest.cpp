#include "games/nookery5/rounds/SceneGame.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Label.h"
#include "engine/media/Image.h"
#include "games/nookery5/app/Nookery5GameSettings.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/dialogs/DialogSettings.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "games/nookery_shared/RequestBubble.h"
#include "testing/LogCapture.h"

#include <algorithm>
#include <array>
#include <climits>
#include <functional>
#include <map>
#include <set>

using namespace nookery5_test;
using namespace nookery5;

namespace {

// A location of 18 groups: 12 single items (groups 0-11) and 6 groups of 3
// (12-17); groups 0-8 are of difficulty 1, 9-15 of 2, 16-17 of 3.
constexpr int kGroups = 18;

int difficultyOf(int group) { return group <= 8 ? 1 : group <= 15 ? 2 : 3; }

std::string item(int n, int group)
{
    return "<FindableItem><String id='name'>item_" + std::to_string(n)
        + "</String><String id='findableItemType'>2</String><String id='groupIDnum'>" + std::to_string(group)
        + "</String><Float id='x'>" + std::to_string(40 * (n % 18)) + "</Float><Float id='y'>"
        + std::to_string(40 + 40 * (n / 18)) + "</Float></FindableItem>";
}

// A special item: a tool of that kind.
std::string special(const std::string& name, int kind, int x)
{
    return "<FindableItem><String id='name'>" + name + "</String><String id='findableItemType'>" + std::to_string(kind)
        + "</String><Float id='x'>" + std::to_string(x) + "</Float><Float id='y'>400</Float></FindableItem>";
}

std::string roundTemplate(int groups)
{
    std::string children = widget("Sprite", "UIBAR", 0, 0) + label("LABEL_TIMER", 700, 0)
        + label("LABEL_NUM_HINTS", 600, 0) + button("BUTTON_HINT", 500, 0) + button("BUTTON_MOREHINTS", 400, 0);
    int n = 0;
    for (int g = 0; g < groups; ++g)
        for (int copy = 0; copy < (g < 12 ? 1 : 3); ++copy)
            children += item(n++, g);
    for (int i = 1; i <= 4; ++i)
        children += special("hint_" + std::to_string(i), 3, 40 * i);
    children += special("thermometer_1", 4, 400) + special("camera_1", 6, 500) + special("camera_2", 6, 600);
    return "<SceneGame id='LEM'><Float id='width'>800</Float><Float id='height'>600</Float>"
           "<Vector id='scenecomponents'>"
        + children + "</Vector></SceneGame><SceneNookery5 id='SCENE_ATTIC'/><SceneNookery5 id='SCENE_BLITZ_TIMES'/>";
}

std::string roundTexts(int groups)
{
    std::string texts = "<Integer id='DIALOG_FADE_TIME'>0</Integer>";
    for (int g = 0; g < groups; ++g)
        texts += "<String id='ITEMNAME_1_" + std::to_string(g) + "'>thing " + std::to_string(g) + "!things@"
            + std::to_string(difficultyOf(g)) + "</String>";
    return texts + "<String id='ROUND_LOSE_BODY'>Only %.</String><String id='ROUND_WIN_BRONZE_BODY'>Served %.</String>";
}

std::string roundDialogs()
{
    return mediumTemplate("DIALOG_MEDIUM") + mediumTemplate("DIALOG_MEDIUM_HINTS")
        + mediumTemplate("DIALOG_MEDIUM_THERM") + mediumTemplate("DIALOG_MEDIUM_CAMERA")
        + mediumTemplate("DIALOG_MEDIUM_BLITZTIMES")
        + dialog("DialogPause", "DIALOG_PAUSE", "") + dialog("DialogMenu", "DIALOG_MENU", "");
}

class SceneGameTest : public DialogTest {
protected:
    void startGame(int groups = kGroups)
    {
        start(roundDialogs(), roundTexts(groups), roundTemplate(groups));
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann"));
        ann->seenTutorial.fill(true);
        app->playerManager()->addPlayer(ann);
    }
    // A new round scene of "LEM" in the mode, entered.
    void enter(int mode, int roundNumber)
    {
        round = nullptr;
        Vantor::SmartPtr<Vantor::Scene> made = scenes->createScene("LEM", "LEM");
        round = made.cast<SceneGame>();
        ASSERT_TRUE(round);
        round->setMode(mode, roundNumber);
        scenes->setNextScene(made.get());
        frames(16, 3);
        ASSERT_EQ(scenes->currentScene(), round.get());
        // One picture a group: the bubbles match items by picture.
        std::map<int, std::shared_ptr<Vantor::Image>> pictures;
        for (const auto& group : round->groups)
            for (const auto& each : group->items)
                each->setImage(pictures.try_emplace(group->id, std::make_shared<Vantor::Image>()).first->second);
    }
    void frame(int ms = 16)
    {
        if (round)
            round->update(ms);
        DialogTest::frame(ms);
    }
    void frames(int ms, int count)
    {
        for (int i = 0; i < count; ++i)
            frame(ms);
    }
    // A click as the input path delivers it: the hit item first, then the scene.
    void click(FindableItem* hit, float y = 300.0f)
    {
        if (hit)
            round->addClickedItem(hit);
        round->onLeftDown(Vantor::MouseMessageData(400.0f, y));
    }
    // Serves the customer of the first occupied place with all it asks for.
    bool serveOne()
    {
        for (Vantor::SmartPtr<nookery_shared::RequestBubble> bubble : round->bubbles) {
            if (!bubble)
                continue;
            while (bubble->remainingRequests() > 0 && bubble->firstRequestedItem()) {
                auto* wanted = dynamic_cast<FindableItem*>(bubble->firstRequestedItem());
                click(wanted);
            }
            frame();
            return true;
        }
        return false;
    }
    std::string topDialogHeaderOrName() const
    {
        return round->dialogs().empty() ? std::string() : round->dialogs().back()->name();
    }
    FindableItem* tool(const std::string& name) const { return round->specialItem(name); }
    Vantor::Button* moreHints() const { return dynamic_cast<Vantor::Button*>(round->child("BUTTON_MOREHINTS", true)); }
    bool everyCustomer(bool (nookery_shared::RequestBubble::*state)() const) const
    {
        for (const auto& bubble : round->bubbles)
            if (bubble && !((*bubble).*state)())
                return false;
        return true;
    }
    std::set<int> storedGroups(int roundNumber) const
    {
        const auto& stored = ann->requestGroups[0][static_cast<std::size_t>(roundNumber - 1)];
        return {stored.begin(), stored.end()};
    }

    std::shared_ptr<Nookery5Player> ann;
    Vantor::SmartPtr<SceneGame> round;
};

// The clock: the warning starts at 10000 ms and stops with the pause; the
// clock starts it again after the resume while the time is still low.
TEST_F(SceneGameTest, TheWarningStartsAtTenSecondsStopsForThePauseAndComesBack)
{
    startGame();
    enter(5, 1);
    round->clockMs = 10017;
    frame();
    EXPECT_EQ(round->clockMs, 10001);
    EXPECT_FALSE(round->lowTimeWarningOn);
    frame(1);
    EXPECT_TRUE(round->lowTimeWarningOn);
    round->handleMessage("MENU", nullptr);
    frame();
    EXPECT_TRUE(round->roundPaused);
    EXPECT_FALSE(round->lowTimeWarningOn) << "the menu stops the warning";
    const int frozen = round->clockMs;
    frames(100, 3);
    EXPECT_EQ(round->clockMs, frozen);
    round->resumeRound();
    frame();
    EXPECT_TRUE(round->lowTimeWarningOn);
}

TEST_F(SceneGameTest, TheClockShowsZeroAndTheRoundEndsInTheUpdateThatRunsItOut)
{
    startGame();
    enter(5, 1);
    round->clockMs = 300;
    frame(1000);
    EXPECT_EQ(round->clockMs, 0);
    EXPECT_EQ(round->timerLabel->text().str(), "0:00");
    EXPECT_TRUE(round->clockStopped) << "onTimeUp stopped the clock";
    EXPECT_FALSE(round->clicksAccepted);

    enter(0, 0);
    round->clockMs = 3599000;
    frame(1000);
    EXPECT_TRUE(round->timerLabel->text().str().starts_with("1:")) << "a blitz clock shows the hours first";
    EXPECT_FALSE(round->clockStopped);
}

// Four wrong clicks within 2 s lock the play field for 4 s; a fifth in that
// time does not count; clicks 2 s apart never lock; a pause in between
// keeps the count.
TEST_F(SceneGameTest, WrongClicksLockTheFieldByTheirTiming)
{
    startGame();
    enter(5, 1);
    // The fixture has no sounds: each wrong click's sound is logged missing.
    testing_support::LogCapture log;
    auto sounds = [&] {
        const std::vector<std::string> lines = log.lines();
        return std::count_if(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("SFX_UI_cursor_neg") != std::string::npos;
        });
    };
    for (int i = 0; i < 4; ++i)
        click(nullptr);
    EXPECT_TRUE(round->penalty.penaltyLock);
    EXPECT_TRUE(round->lockoutCursor.raised);
    EXPECT_EQ(sounds(), 4);
    click(nullptr);
    EXPECT_EQ(round->penalty.wrongClicks, 4) << "a locked field counts nothing";
    EXPECT_EQ(sounds(), 4) << "and is silent";
    frames(100, 39);
    EXPECT_TRUE(round->penalty.penaltyLock);
    frames(100, 2);
    EXPECT_FALSE(round->penalty.penaltyLock);
    EXPECT_FALSE(round->lockoutCursor.raised);
    EXPECT_EQ(round->penalty.wrongClicks, 0);

    for (int i = 0; i < 6; ++i) {
        click(nullptr);
        frames(100, 20);
    }
    EXPECT_FALSE(round->penalty.penaltyLock) << "2000 ms apart";

    frames(100, 25);
    for (int i = 0; i < 3; ++i)
        click(nullptr);
    round->handleMessage("MENU", nullptr);
    frame();
    frames(100, 50);
    round->resumeRound();
    click(nullptr);
    EXPECT_TRUE(round->penalty.penaltyLock) << "the pause stopped the forgetting";

    click(nullptr, 30.0f);
    click(nullptr, 530.0f);
    EXPECT_EQ(round->penalty.wrongClicks, 4) << "the bars are never wrong";
}

TEST_F(SceneGameTest, APauseAndAMenuInOneFrameOpenOnlyThePause)
{
    startGame();
    enter(5, 1);
    round->handleMessage("MENU", nullptr);
    round->onMessage(Vantor::Message(Vantor::kMsgPauseKey, std::make_shared<Vantor::TemplateMessageData<bool>>(true)));
    frame();
    EXPECT_TRUE(round->getDialog("DIALOG_PAUSE"));
    EXPECT_FALSE(round->getDialog("DIALOG_MENU"));
    EXPECT_FALSE(round->menuRequested);
}

// A new player's first story round: fifteen customers served, trophies 5
// and 6 (more than three minutes left), then gold; the score, the groups
// and the trophies are kept, and a replay asks for the same groups.
TEST_F(SceneGameTest, AStoryRoundServedToTheEndWinsGoldAndKeepsItsGroups)
{
    startGame();
    enter(5, 1);
    EXPECT_EQ(round->goalCount, 15);
    const std::set<int> chosen = storedGroups(1);
    EXPECT_EQ(chosen.size(), 15u);
    EXPECT_FALSE(chosen.count(-1));
    // Round 1's quota: no group of difficulty 4 and at most 4 of difficulty 3.
    EXPECT_LE(std::count_if(chosen.begin(), chosen.end(), [](int g) { return difficultyOf(g) == 3; }), 4);
    int served = 0;
    while (round->doneCount < 15 && serveOne())
        ++served;
    EXPECT_EQ(round->doneCount, 15);
    EXPECT_TRUE(round->roundOver);
    EXPECT_EQ(ann->roundScores[0][0], 15);
    frames(100, 13);
    ASSERT_EQ(topDialogHeaderOrName(), "DIALOG_MEDIUM");
    EXPECT_TRUE(ann->trophiesFound[5]);
    EXPECT_FALSE(ann->trophiesFound[6]) << "one trophy at a time";
    round->handleMessage("NEW_TROPHY_CLOSE", nullptr);
    EXPECT_TRUE(ann->trophiesFound[6]);
    round->handleMessage("NEW_TROPHY_CLOSE", nullptr);
    auto* result = dynamic_cast<DialogMedium*>(round->dialogs().back().get());
    ASSERT_TRUE(result);
    EXPECT_TRUE(result->centerOnly()) << "gold has one button";
    EXPECT_EQ(scrapbookPage, 1);

    enter(5, 1);
    std::set<int> asked;
    for (unsigned id : round->customerQueue)
        asked.insert(static_cast<int>(id));
    for (const auto& bubble : round->bubbles)
        if (bubble)
            asked.insert(dynamic_cast<FindableItem*>(bubble->firstRequestedItem())->groupId);
    EXPECT_EQ(asked, chosen) << "the replay asks for the same groups";
}

// The round's end waits 1201 ms after the last customer is served before
// the first trophy (or the result) opens; the clock stops at once.
TEST_F(SceneGameTest, TheEndOfARoundOpensItsDialogs1201MsAfterTheLastCustomer)
{
    startGame();
    enter(5, 2);
    while (round->doneCount < 14)
        ASSERT_TRUE(serveOne());
    Vantor::SmartPtr<nookery_shared::RequestBubble> last;
    for (const auto& bubble : round->bubbles)
        if (bubble)
            last = bubble;
    ASSERT_TRUE(last);
    while (last->remainingRequests() > 0 && last->firstRequestedItem())
        click(dynamic_cast<FindableItem*>(last->firstRequestedItem()));
    ASSERT_TRUE(round->clockStopped);
    // The delay ends in the frame that reaches 1201 ms; its step runs in the
    // animation tree's next pass.
    frames(100, 12);
    frame(1);
    EXPECT_EQ(topDialogHeaderOrName(), "") << "1201 ms on";
    frame(1);
    EXPECT_EQ(topDialogHeaderOrName(), "DIALOG_MEDIUM") << "the pass after";
}

// How often the round played the sound: the fixture has no sounds, so each
// one played is logged as missing by name.
static long missingSoundsLogged(const testing_support::LogCapture& log, const std::string& sound)
{
    const std::vector<std::string> lines = log.lines();
    return std::count_if(lines.begin(), lines.end(), [&](const std::string& line) {
        return line.find("no sound \"" + sound + "\"") != std::string::npos;
    });
}

// The first five customers come silently, each later one with its sound;
// a served customer's last item sounds by the customer's number: 1-9,
// 10-14, then the fifteenth. The fixture has no sounds, so each sound the
// round plays is logged as missing by name.
TEST_F(SceneGameTest, CustomersAndTheirLastItemsSoundByTheirNumber)
{
    startGame();
    testing_support::LogCapture log;
    auto played = [&](const std::string& sound) { return missingSoundsLogged(log, sound); };
    enter(5, 2);
    EXPECT_EQ(round->customersCreated, 5);
    EXPECT_EQ(played("SFX_customer_appears"), 0) << "the first five come silently";
    struct Served {
        int count;
        long appeared, firstNine, tenToFourteen, fifteenth;
    };
    for (const Served& s : {Served{1, 1, 1, 0, 0}, Served{9, 9, 9, 0, 0}, Served{10, 10, 9, 1, 0},
                            Served{14, 10, 9, 5, 0}, Served{15, 10, 9, 5, 1}}) {
        while (round->doneCount < s.count)
            ASSERT_TRUE(serveOne());
        SCOPED_TRACE(s.count);
        EXPECT_EQ(played("SFX_customer_appears"), s.appeared);
        EXPECT_EQ(played("SFX_item_1_9"), s.firstNine);
        EXPECT_EQ(played("SFX_item_10_14"), s.tenToFourteen);
        EXPECT_EQ(played("SFX_item_15"), s.fifteenth);
    }
    EXPECT_TRUE(round->roundOver);
}

// A served customer's star: frame 2 for customers 1-9, then 3, 4 and 5 with
// their bursts for 10-12, 13-14 and the fifteenth.
TEST_F(SceneGameTest, EachServedCustomersStarLightsByItsNumberWithItsBurst)
{
    startGame();
    testing_support::LogCapture log;
    auto played = [&](const std::string& sound) { return missingSoundsLogged(log, sound); };
    enter(5, 2);
    struct Served {
        int count, frame;
        long plain, silver, gold;
    };
    for (const Served& s : {Served{1, 2, 0, 0, 0}, Served{9, 2, 0, 0, 0}, Served{10, 3, 1, 0, 0}, Served{12, 3, 3, 0, 0},
                            Served{13, 4, 3, 1, 0}, Served{14, 4, 3, 2, 0}, Served{15, 5, 3, 2, 1}}) {
        while (round->doneCount < s.count)
            ASSERT_TRUE(serveOne());
        SCOPED_TRACE(s.count);
        EXPECT_EQ(round->starSprites[static_cast<std::size_t>(s.count - 1)]->currentFrame(), s.frame);
        EXPECT_EQ(played("SFX_plain_burst"), s.plain);
        EXPECT_EQ(played("SFX_silver_burst"), s.silver);
        EXPECT_EQ(played("SFX_gold_burst"), s.gold);
    }
}

// The scripts animate every found item, told whether the round is a blitz,
// and from the tenth customer on each served customer's star; that star
// lights, and the next customer comes, only when the script answers.
TEST_F(SceneGameTest, TheScriptsAnimateEachFoundItemAndFromTheTenthCustomerEachStar)
{
    startGame();
    app->luaState()->runString("calls = {}\n"
                               "function animateFoundItem(item, bubble, blitz)\n"
                               "  calls[#calls + 1] = 'item ' .. tostring(blitz) .. ' ' .. tostring(bubble ~= nil)\n"
                               "end\n"
                               "function animateStar(bubble, n) calls[#calls + 1] = 'star ' .. n end");
    auto calls = [&] {
        return app->luaState()->runString("local told = table.concat(calls, ','); calls = {}; return told").toStdString();
    };
    // Clicks every item the first customer still waits for, then answers
    // for each; the number of items clicked.
    auto serveAnswering = [&] {
        for (Vantor::SmartPtr<nookery_shared::RequestBubble> bubble : round->bubbles) {
            if (!bubble)
                continue;
            std::vector<Vantor::SmartPtr<FindableItem>> clicked;
            for (const auto& listed : bubble->requestedItems()) {
                auto* wanted = dynamic_cast<FindableItem*>(listed.get());
                if (bubble->pendingDeliveries() > 0 && wanted && !wanted->found) {
                    click(wanted);
                    clicked.emplace_back(wanted);
                }
            }
            for (const auto& item : clicked)
                round->handleMessage("animateFoundItemDone", item.get());
            return clicked.size();
        }
        return std::size_t{0};
    };
    enter(5, 2);
    for (int served = 1; served <= 9; ++served) {
        const std::size_t items = serveAnswering();
        ASSERT_GT(items, 0u);
        std::string expected;
        for (std::size_t i = 0; i < items; ++i)
            expected += (i ? "," : "") + std::string("item false true");
        EXPECT_EQ(calls(), expected) << served;
    }
    ASSERT_EQ(round->doneCount, 9);
    const int customers = round->customersCreated;
    ASSERT_GT(serveAnswering(), 0u);
    EXPECT_EQ(round->doneCount, 10);
    EXPECT_TRUE(calls().ends_with("star 10"));
    EXPECT_EQ(round->starSprites[9]->currentFrame(), 1) << "not yet lit";
    EXPECT_EQ(round->customersCreated, customers) << "the next customer waits for the star";
    round->handleMessage("animateStarDone_10", nullptr);
    EXPECT_EQ(round->starSprites[9]->currentFrame(), 3);
    EXPECT_EQ(round->customersCreated, customers + 1);

    enter(0, 0);
    ASSERT_GT(serveAnswering(), 0u);
    EXPECT_TRUE(calls().starts_with("item true true"));
}

// Two customers completed by clicks while their items still fly: the
// second of them is the round's last, by the clicks, not by the arrivals.
// Its click plays the last customer's sound and ends the clicks at once.
TEST_F(SceneGameTest, TheLastOfTwoCustomersCompletedAtOnceEndsTheClicks)
{
    startGame();
    testing_support::LogCapture log;
    auto played = [&](const std::string& sound) { return missingSoundsLogged(log, sound); };
    enter(5, 2);
    while (round->doneCount < 13)
        ASSERT_TRUE(serveOne());
    // From now on the found items fly until the test lets them arrive.
    app->luaState()->runString("function animateFoundItem() end");
    std::vector<Vantor::SmartPtr<FindableItem>> flying;
    std::vector<Vantor::SmartPtr<nookery_shared::RequestBubble>> customers;
    for (const auto& bubble : round->bubbles)
        if (bubble)
            customers.push_back(bubble);
    ASSERT_EQ(customers.size(), 2u);
    const long tenToFourteen = played("SFX_item_10_14");
    for (const auto& customer : customers) {
        for (const auto& listed : customer->requestedItems()) {
            auto* wanted = dynamic_cast<FindableItem*>(listed.get());
            if (customer->pendingDeliveries() > 0 && wanted && !wanted->found) {
                click(wanted);
                flying.emplace_back(wanted);
            }
        }
        ASSERT_EQ(customer->pendingDeliveries(), 0);
    }
    EXPECT_EQ(round->doneCount, 13) << "nothing has arrived yet";
    EXPECT_EQ(played("SFX_item_10_14"), tenToFourteen + 1) << "the fourteenth";
    EXPECT_EQ(played("SFX_item_15"), 1) << "the fifteenth, while the fourteenth still flies";
    EXPECT_TRUE(round->roundOver);
    EXPECT_FALSE(round->clicksAccepted);
    for (const auto& item : flying)
        round->handleMessage("animateFoundItemDone", item.get());
    EXPECT_EQ(round->doneCount, 15);
}

// Once the clock has run out no click counts, also when the collectable's
// photo finishes developing after it: the round keeps the result it had.
TEST_F(SceneGameTest, AfterTheClockRanOutAPhotoDevelopingTurnsNoClicksBackOn)
{
    startGame();
    enter(5, 2);
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(serveOne());
    round->clockMs = 1;
    frame();
    ASSERT_TRUE(round->clockStopped);
    round->handleMessage("animatePictureFrameDone", nullptr);
    Vantor::SmartPtr<nookery_shared::RequestBubble> customer;
    for (const auto& bubble : round->bubbles)
        if (bubble && !customer)
            customer = bubble;
    ASSERT_TRUE(customer);
    auto* wanted = dynamic_cast<FindableItem*>(customer->firstRequestedItem());
    ASSERT_TRUE(wanted);
    const int pending = customer->pendingDeliveries();
    click(wanted);
    click(nullptr);
    EXPECT_FALSE(wanted->found);
    EXPECT_EQ(customer->pendingDeliveries(), pending);
    EXPECT_EQ(round->penalty.wrongClicks, 0) << "no wrong click either";
    frames(100, 13);
    auto* result = dynamic_cast<DialogMedium*>(round->dialogs().back().get());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->messageLabel()->text().str(), "Only 9.");
}

// Items of a group of three found for one customer stay found: the
// player keeps their ids, and the replay leaves them out, so the group
// asks only for the item left.
TEST_F(SceneGameTest, ItemsFoundOfAGroupOfSeveralAreGoneFromItsReplay)
{
    startGame();
    enter(5, 2);
    Vantor::SmartPtr<nookery_shared::RequestBubble> customer;
    while (!customer) {
        for (const auto& bubble : round->bubbles) {
            auto* wanted = bubble ? dynamic_cast<FindableItem*>(bubble->firstRequestedItem()) : nullptr;
            if (!customer && wanted && wanted->groupId >= 12)
                customer = bubble;
        }
        if (!customer) {
            ASSERT_TRUE(serveOne()) << "no customer of a group of three came";
        }
    }
    const int group = dynamic_cast<FindableItem*>(customer->firstRequestedItem())->groupId;
    std::vector<int> clicked;
    while (customer->remainingRequests() > 0) {
        auto* wanted = dynamic_cast<FindableItem*>(customer->firstRequestedItem());
        ASSERT_TRUE(wanted);
        clicked.push_back(wanted->itemId);
        click(wanted);
    }
    frame();
    ASSERT_EQ(clicked.size(), 2u) << "three to find: the customer asks for two";
    std::vector<int> kept = ann->uniqueFound[0];
    std::sort(kept.begin(), kept.end());
    std::sort(clicked.begin(), clicked.end());
    EXPECT_EQ(kept, clicked);

    enter(5, 2);
    ItemGroup* replayed = round->groupOf(group);
    ASSERT_TRUE(replayed);
    EXPECT_EQ(replayed->size, 3);
    ASSERT_EQ(replayed->items.size(), 1u) << "the two found before are left out";
    EXPECT_TRUE(std::find(clicked.begin(), clicked.end(), replayed->items.front()->itemId) == clicked.end());
    for (int id : clicked) {
        auto* before = dynamic_cast<FindableItem*>(round->child("item_" + std::to_string(id), true));
        EXPECT_TRUE(!before || (before->found && before->isObsolete())) << id;
    }
}

// The idle sparkle of a story round: when its countdown runs out it points
// at something and comes again 13-18 s later; from the tenth customer
// served on it is re-armed but shows nothing.
TEST_F(SceneGameTest, TheIdleSparkleStopsPointingOnceTenCustomersAreServed)
{
    startGame();
    enter(5, 2);
    ASSERT_TRUE(round->hintSparkle);
    EXPECT_EQ(round->hintSparkle->color().alpha(), 0.0f);
    struct Case {
        int served;
        bool points;
    };
    for (const Case& c : {Case{0, true}, Case{9, true}, Case{10, false}}) {
        SCOPED_TRACE(c.served);
        round->doneCount = c.served;
        round->hintCountdownMs = 1;
        frame();
        EXPECT_GE(round->hintCountdownMs, 13000 - 16);
        EXPECT_LT(round->hintCountdownMs, 18000);
        frames(100, 4);
        EXPECT_EQ(round->hintSparkle->color().alpha() > 0.5f, c.points);
        frames(100, 40);
        EXPECT_EQ(round->hintSparkle->color().alpha(), 0.0f) << "gone again";
    }
}

// The sparkle is kept 3 units inside the play field, below the top bar
// (30 units in a story round), whatever the item's place.
TEST_F(SceneGameTest, TheSparkleStaysOnThePlayFieldBelowTheTopBar)
{
    startGame();
    enter(5, 1);
    struct Case {
        float x, y;
        float sparkleX, sparkleY;
    };
    for (const Case& c : {Case{0, 0, 3, 33}, Case{900, 700, 797, 597}, Case{400, 300, 400, 300}}) {
        SCOPED_TRACE(std::to_string(c.x) + ", " + std::to_string(c.y));
        // No picture: the item is a point.
        Vantor::SmartPtr<Vantor::Sprite> spot(new Vantor::Sprite(c.x, c.y, nullptr));
        round->showHintSparkle(*spot);
        EXPECT_FLOAT_EQ(round->hintSparkle->x(), c.sparkleX);
        EXPECT_FLOAT_EQ(round->hintSparkle->y(), c.sparkleY);
    }
}

TEST_F(SceneGameTest, TheClockRunningOutWithTwelveServedGivesBronzeWithTheCount)
{
    startGame();
    enter(5, 2);
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(serveOne());
    round->clockMs = 1;
    frame();
    frames(100, 13);
    auto* result = dynamic_cast<DialogMedium*>(round->dialogs().back().get());
    ASSERT_TRUE(result);
    EXPECT_FALSE(result->centerOnly());
    EXPECT_EQ(result->messageLabel()->text().str(), "Served 12.");
    EXPECT_EQ(ann->roundScores[0][1], 12);
}

// A won round (ten or more served) makes its location the attic's current
// one and the current one its previous; a lost round leaves both.
TEST_F(SceneGameTest, AWonRoundMovesTheAtticToItsLocationALostOneDoesNot)
{
    startGame();
    struct Case {
        int served;
        int page;
        int previousPage;
    };
    for (const Case& c : {Case{12, 1, 7}, Case{9, 7, 3}}) {
        SCOPED_TRACE(c.served);
        scrapbookPage = 7;
        scrapbookPreviousPage = 3;
        enter(5, 2);
        for (int i = 0; i < c.served; ++i)
            ASSERT_TRUE(serveOne());
        round->clockMs = 1;
        frame();
        frames(100, 13);
        ASSERT_TRUE(dynamic_cast<DialogMedium*>(round->dialogs().back().get()));
        EXPECT_EQ(scrapbookPage, c.page);
        EXPECT_EQ(scrapbookPreviousPage, c.previousPage);
    }
    scrapbookPage = scrapbookPreviousPage = 1;
}

// The result's replay starts the same location, round and mode again, as
// a new round scene through the attic's round start.
TEST_F(SceneGameTest, TheReplayStartsTheSameRoundAgain)
{
    startGame();
    for (const auto& [mode, roundNumber] : {std::pair{5, 3}, std::pair{0, 0}}) {
        SCOPED_TRACE(mode);
        enter(mode, roundNumber);
        round->handleMessage("END_ROUND_REPLAY", nullptr);
        auto* again = dynamic_cast<SceneGame*>(scenes->requestedScene());
        ASSERT_NE(again, nullptr);
        EXPECT_NE(again, round.get());
        EXPECT_EQ(again->name(), "LEM");
        EXPECT_EQ(again->mode, mode);
        EXPECT_EQ(again->round, roundNumber);
    }
}

// The blitz result's button: without online scores, or once the player has
// been asked, the time goes straight to the best times; only the first time
// with online scores on and sharing off is the player asked. Every way marks
// the player as asked.
TEST_F(SceneGameTest, TheBlitzSharingQuestionComesOnlyOnceAndOnlyWithOnlineScores)
{
    startGame();
    struct Case {
        bool onlineScores;
        bool askedBefore;
        bool asks;
    };
    for (const Case& c : {Case{false, false, false}, Case{true, true, false}, Case{true, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.onlineScores << c.askedBefore);
        Vantor::PropertyNode values("settings", "");
        values.setBoolean("onlinescores", c.onlineScores);
        gameSettings()->readFrom(values);
        gameSettings()->setShareOnline(false);
        ann->blitzOnline = c.askedBefore;
        enter(0, 0);
        round->handleMessage("END_ROUND_BLITZ", nullptr);
        Vantor::Scene* next = scenes->requestedScene();
        EXPECT_EQ(next && next->name() == "SCENE_BLITZ_TIMES", !c.asks) << "the best times at once";
        EXPECT_EQ(round->getDialog("DIALOG_MEDIUM_BLITZTIMES") != nullptr, c.asks);
        EXPECT_EQ(round->roundPaused, c.asks);
        EXPECT_TRUE(ann->blitzOnline);
    }
}

// Stored groups from a damaged profile that cannot make fifteen customers
// (a round missing from the file reads as fifteen 0s, one group asked for
// again and again; an id the scene lacks): the round chooses fifteen
// different groups afresh and keeps those.
TEST_F(SceneGameTest, StoredGroupsThatCannotMakeFifteenCustomersAreChosenAfresh)
{
    startGame();
    struct Case {
        const char* damage;
        std::array<int, 15> stored;
    };
    for (const Case& c : {Case{"a missing round", {}},
                          Case{"one group twice", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 0}},
                          Case{"a group the scene lacks", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 99}}}) {
        SCOPED_TRACE(c.damage);
        ann->requestGroups[0][1] = c.stored;
        enter(5, 2);
        std::vector<int> asked(round->customerQueue.begin(), round->customerQueue.end());
        for (const auto& bubble : round->bubbles)
            if (bubble)
                asked.push_back(dynamic_cast<FindableItem*>(bubble->firstRequestedItem())->groupId);
        EXPECT_EQ(round->goalCount, 15);
        EXPECT_EQ(asked.size(), 15u);
        EXPECT_EQ(std::set<int>(asked.begin(), asked.end()).size(), 15u) << "each customer a group of its own";
        EXPECT_EQ(storedGroups(2), std::set<int>(asked.begin(), asked.end())) << "the new choice is kept";
    }
}

// A damaged profile may list every item of a group as found before: such a
// group can bring no customer, so it is not counted among the round's.
TEST_F(SceneGameTest, GroupsFoundWholeBeforeBringNoCustomerAndAreNotCounted)
{
    startGame();
    for (int id = 12; id < 30; ++id)
        ann->uniqueFound[0].push_back(id); // every item of the six groups of three
    enter(5, 1);
    EXPECT_EQ(round->goalCount, 12);
    while (round->doneCount < 12 && serveOne()) {
    }
    EXPECT_EQ(round->doneCount, 12);
    EXPECT_TRUE(round->roundOver) << "the last customer there can be ends the round";
}

// Fewer groups than customers: the round serves the groups there are.
TEST_F(SceneGameTest, FourteenGroupsMakeARoundOfFourteen)
{
    startGame(14);
    enter(5, 1);
    EXPECT_EQ(round->goalCount, 14);
}

// Answers the round did not ask for change nothing: no star is lit, no
// customer comes, and an answer past the last star does not end the round.
TEST_F(SceneGameTest, UnaskedAnswersAreIgnored)
{
    startGame();
    enter(5, 1);
    const int served = round->doneCount;
    ASSERT_TRUE(round->starSprites[8]);
    const int ninthStar = round->starSprites[8]->currentFrame();
    for (const char* answer : {"animateStarDone_9", "animateStarDone_99", "animateStarDone_-1", "animateStarDone_x"}) {
        round->handleMessage(answer, nullptr);
        EXPECT_EQ(round->starSprites[8]->currentFrame(), ninthStar) << answer;
        EXPECT_FALSE(round->clockStopped) << answer;
    }
    EXPECT_EQ(round->doneCount, served);
    EXPECT_EQ(round->customersCreated, 5);
    round->roundPaused = true;
    round->handleMessage("TUTORIAL_CONTINUE_9", nullptr);
    EXPECT_FALSE(round->roundPaused);
}

TEST_F(SceneGameTest, BlitzTrophiesByTimeAndByTheOtherLocations)
{
    startGame();
    enter(0, 0);
    EXPECT_EQ(round->goalCount, kGroups);
    round->doneCount = round->goalCount;
    struct Case {
        int clock;
        int otherTimes;
        int trophy;
    };
    for (const Case& c : {Case{299999, 0, 9}, Case{300000, 0, -1}, Case{400000, 11, 10}, Case{400000, 10, -1}}) {
        SCOPED_TRACE(c.clock);
        ann->blitzTimes.fill(Nookery5Player::kNoTime);
        for (int l = 1; l <= c.otherTimes; ++l)
            ann->blitzTimes[static_cast<std::size_t>(l)] = 5000;
        round->clockMs = c.clock;
        EXPECT_EQ(round->chooseTrophy(), c.trophy);
    }
}

// A story round's trophies in their order, each on its own condition: the
// streaks count only at exactly five, the fast round only beyond three
// minutes left, the last trophy only for a perfect round with every round
// at fifteen.
TEST_F(SceneGameTest, StoryTrophiesComeInTheirOrderEachOnItsExactCondition)
{
    startGame();
    enter(5, 1);
    struct Case {
        const char* what;
        int served;
        int clock;
        int hintStreak;
        int thermometerStreak;
        bool everyRoundPerfect;
        bool everyCamera;
        std::vector<int> won;
        int trophy;
    };
    for (const Case& c : {
             Case{"nothing", 14, 100000, 0, 0, false, false, {}, -1},
             Case{"fifteen served", 15, 100000, 0, 0, false, false, {}, 5},
             Case{"four minutes left", 15, 240000, 0, 0, false, false, {5}, 6},
             Case{"exactly three minutes left", 15, 180000, 0, 0, false, false, {5}, -1},
             Case{"five hinted deliveries", 3, 100000, 5, 0, false, false, {}, 7},
             Case{"seven hinted deliveries", 3, 100000, 7, 0, false, false, {}, -1},
             Case{"five thermometer customers", 3, 100000, 0, 5, false, false, {}, 8},
             Case{"perfect with every round at fifteen", 15, 100000, 0, 0, true, false, {5}, 11},
             Case{"every round at fifteen but this one short", 14, 100000, 0, 0, true, false, {}, -1},
             Case{"every camera", 3, 100000, 0, 0, false, true, {}, 4},
             Case{"a streak before the cameras", 3, 100000, 5, 0, false, true, {}, 7},
             Case{"a streak already won", 3, 100000, 5, 0, false, false, {7}, -1},
         }) {
        SCOPED_TRACE(c.what);
        round->doneCount = c.served;
        round->clockMs = c.clock;
        round->hintStreak = c.hintStreak;
        round->thermometerStreak = c.thermometerStreak;
        for (auto& scores : ann->roundScores)
            scores.fill(c.everyRoundPerfect ? 15 : 0);
        for (auto& cameras : ann->camerasFound)
            cameras.fill(c.everyCamera);
        ann->trophiesFound.fill(false);
        for (int trophy : c.won)
            ann->trophiesFound[static_cast<std::size_t>(trophy)] = true;
        EXPECT_EQ(round->chooseTrophy(), c.trophy);
    }
}

// The fifth delivery to a customer showing the hint's pictures sounds the
// trophy at once; the next use of the hint starts the streak again.
TEST_F(SceneGameTest, AHintStreakSoundsTheTrophyAtOnceAtItsFifthDelivery)
{
    startGame();
    testing_support::LogCapture log;
    enter(5, 2);
    ann->numHints = 5;
    auto deliverToEachPictured = [&](int deliveries) {
        round->doHint();
        for (const auto& bubble : round->bubbles) {
            if (deliveries == 0)
                break;
            if (!bubble || !bubble->pictureMode())
                continue;
            click(dynamic_cast<FindableItem*>(bubble->firstRequestedItem()));
            --deliveries;
        }
        frame();
    };
    deliverToEachPictured(4);
    EXPECT_EQ(round->hintStreak, 4);
    EXPECT_EQ(missingSoundsLogged(log, "SFX_get_trophy"), 0);
    deliverToEachPictured(1);
    EXPECT_EQ(round->hintStreak, 5);
    EXPECT_EQ(missingSoundsLogged(log, "SFX_get_trophy"), 1) << "at once, at the fifth";
    EXPECT_EQ(round->chooseTrophy(), 7);
    // The hint button starts the streak again.
    deliverToEachPictured(1);
    EXPECT_EQ(round->hintStreak, 1);
    EXPECT_EQ(missingSoundsLogged(log, "SFX_get_trophy"), 1);
}

// A tool's first use in the story opens its tutorial, and its effect waits
// for the tutorial's button; a camera taken while the flash lasts is left.
TEST_F(SceneGameTest, AToolsFirstUseWaitsForItsTutorialAndASecondCameraWaitsForTheFlash)
{
    startGame();
    for (int kind : {1, 2, 3})
        ann->seenTutorial[static_cast<std::size_t>(kind)] = false;
    enter(5, 2);
    const int hints = ann->numHints;
    struct Case {
        const char* tool;
        const char* dialog;
        const char* answer;
        std::function<bool()> worked;
    };
    for (const Case& c :
         {Case{"hint_1", "DIALOG_MEDIUM_HINTS", "TUTORIAL_CONTINUE_1",
               [&] { return ann->numHints == hints + 1 && round->hintItemsLeft == 3; }},
          Case{"thermometer_1", "DIALOG_MEDIUM_THERM", "TUTORIAL_CONTINUE_2",
               [&] { return everyCustomer(&nookery_shared::RequestBubble::thermometerMode); }},
          Case{"camera_1", "DIALOG_MEDIUM_CAMERA", "TUTORIAL_CONTINUE_3", [&] { return round->flash.isActive(); }}}) {
        SCOPED_TRACE(c.tool);
        click(tool(c.tool));
        frame();
        EXPECT_TRUE(round->getDialog(c.dialog));
        EXPECT_TRUE(round->roundPaused);
        EXPECT_FALSE(c.worked()) << "the effect waits";
        round->handleMessage(c.answer, nullptr);
        frames(16, 15);
        EXPECT_TRUE(c.worked());
        EXPECT_FALSE(round->pendingTool);
    }
    EXPECT_TRUE(ann->hintsFound[0][0] && ann->thermometersFound[0][0] && ann->camerasFound[0][0]);
    click(tool("camera_2"));
    EXPECT_FALSE(tool("camera_2")->found);
    EXPECT_FALSE(ann->camerasFound[0][1]);
}

// Hints found in an earlier round stay hidden; the more-hints button is
// enabled while hints are left in the scene.
TEST_F(SceneGameTest, FoundHintsStayHiddenAndMoreHintsFollowsTheHintsLeft)
{
    startGame();
    ann->hintsFound[0][0] = ann->hintsFound[0][2] = true;
    enter(5, 2);
    EXPECT_FALSE(tool("hint_1")->isVisible());
    EXPECT_FALSE(tool("hint_3")->isVisible());
    EXPECT_EQ(round->hintItemsLeft, 2);
    EXPECT_TRUE(moreHints()->isEnabled());
    const int hints = ann->numHints;
    click(tool("hint_2"));
    click(tool("hint_4"));
    EXPECT_EQ(round->hintItemsLeft, 0);
    EXPECT_FALSE(moreHints()->isEnabled());
    EXPECT_EQ(ann->numHints, hints + 2);
}

// The saved hint count may hold any int: a hint found or spent at either
// end of the range stays in it.
TEST_F(SceneGameTest, ASavedHintCountAtTheEndsOfItsRangeSaturates)
{
    startGame();
    enter(5, 2);
    ann->numHints = INT_MAX;
    click(tool("hint_1"));
    EXPECT_EQ(ann->numHints, INT_MAX);
    ann->numHints = INT_MIN;
    round->handleMessage("DoHint", nullptr);
    EXPECT_EQ(ann->numHints, 0);
}

// The hint button spends a hint only while no customer shows its picture;
// a blitz round's hints start at none, and its tools open no tutorial and
// leave the player's flags alone.
TEST_F(SceneGameTest, AHintIsSpentOnlyWithoutPicturesAndBlitzToolsAreTheRoundsOwn)
{
    startGame();
    enter(5, 2);
    const int hints = ann->numHints;
    round->handleMessage("DoHint", nullptr);
    EXPECT_EQ(ann->numHints, hints - 1);
    EXPECT_TRUE(everyCustomer(&nookery_shared::RequestBubble::pictureMode));
    round->handleMessage("DoHint", nullptr);
    EXPECT_EQ(ann->numHints, hints - 1) << "the pictures still show";

    ann->seenTutorial[2] = false;
    enter(0, 0);
    EXPECT_FALSE(round->hintButton->isEnabled());
    EXPECT_EQ(round->hintCountLabel->text().str(), "0");
    click(tool("thermometer_1"));
    frame();
    EXPECT_FALSE(round->getDialog("DIALOG_MEDIUM_THERM"));
    EXPECT_TRUE(everyCustomer(&nookery_shared::RequestBubble::thermometerMode));
    EXPECT_FALSE(ann->thermometersFound[0][0]);
}

} // namespace
