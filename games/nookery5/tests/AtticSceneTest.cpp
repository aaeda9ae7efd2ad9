#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/image/ResourceLookup.h"
#include "engine/scene/ModifierGroup.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticSupport.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/engine/Lua.h"
#include "games/nookery5/rounds/LocationCodes.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "testing/ImageFiles.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>

#include <limits>

using namespace nookery5;
using namespace nookery5_test;

namespace {

// Keepsake n (0-59) of the fifteen containers is round n / 12 + 1 of
// location n % 12 + 1; every container's bonus game is "COR_1".
std::string keepsakeOf(int container, int entry)
{
    if (entry == 5)
        return "COR_1";
    const int n = (container - 1) * 4 + entry - 1;
    return std::string(LOCATION_CODES[static_cast<std::size_t>(n % 12)]) + "_" + std::to_string(n / 12 + 1);
}

std::string atticTexts()
{
    std::string texts = "<Integer id='DIALOG_FADE_TIME'>0</Integer>"
                        "<String id='HOW_TO_PLAY_HEADER'>How to play</String>"
                        "<String id='HOW_TO_PLAY_FEATHER_DUSTER'>Take the key to the box.</String>"
                        "<String id='HOW_TO_PLAY_SCRAPBOOK'>Your keepsakes go in the book.</String>";
    for (int c = 1; c <= 16; ++c) {
        const std::string n = std::to_string(c);
        texts += "<String id='CONTAINERNAME_" + n + "'>Box</String>";
        // Container c stands at (40 c, 100), 20 x 20.
        texts += "<Integer id='" + n + "_Box_X'>" + std::to_string(40 * c) + "</Integer><Integer id='" + n
            + "_Box_Y'>100</Integer>";
        // Its outline lies over it.
        texts += "<Integer id='" + n + "_Box_OUTLINE_X'>" + std::to_string(40 * c) + "</Integer><Integer id='" + n
            + "_Box_OUTLINE_Y'>100</Integer>";
        for (int k = 1; c <= 15 && k <= 5; ++k)
            texts += "<String id='" + n + "_" + std::to_string(k) + "'>" + keepsakeOf(c, k) + "</String>";
    }
    return texts;
}

std::string atticTemplate()
{
    return "<SceneAttic id='SCENE_ATTIC'><Integer id='width'>800</Integer><Integer id='height'>600</Integer>"
           "<Vector id='scenecomponents'>"
        + button("BUTTON_PLAYGAME", 500, 530) + button("BUTTON_REPLAY", 500, 530)
        + button("BUTTON_PLAYBONUSGAME", 500, 530) + button("BUTTON_SCRAPBOOK", 680, 440) + button("BUTTON_MM", 700, 6)
        + "</Vector></SceneAttic>";
}

std::string image(const std::string& id, const std::string& file, int frames = 1)
{
    return "<Image id='" + id + "' file='" + file + "' columncount='" + std::to_string(frames) + "' framecount='"
        + std::to_string(frames) + "'/>";
}

class AtticSceneTest : public DialogTest {
protected:
    void SetUp() override
    {
        // Opaque pictures: a container of two frames, a three-frame star and
        // a dot for everything else.
        data.write("images/box.png", testing_support::makePng(40, 20, std::vector<std::uint32_t>(800, 0xFF806040)));
        data.write("images/star.png", testing_support::makePng(30, 10, std::vector<std::uint32_t>(300, 0xFFFFD040)));
        data.write("images/dot.png", testing_support::makePng(10, 10, std::vector<std::uint32_t>(100, 0xFF404040)));
        std::string attic = "<Section><String id='name' value='sceneattic'/>";
        for (int c = 1; c <= 16; ++c) {
            const std::string key = std::to_string(c) + "_Box";
            attic += image(key, "images/box.png", 2) + image(key + "_OUTLINE", "images/box.png", 2);
            attic += image("BONUS_KEY_" + std::to_string(c - 1), "images/dot.png");
        }
        for (const char* name :
             {"LOCK", "CONTAINER_SPARKLE", "BUTTON_SMALL_KEEPSAKE_BACK", "BUTTON_BIG_KEEPSAKE_BACK", "TITLE_SEPARATOR"})
            attic += image(name, "images/dot.png");
        attic += "</Section>";
        // The book's stand-in: the attic only opens and closes it.
        start(mediumTemplate("DIALOG_MEDIUM") + dialog("DialogNookery5", "DIALOG_SCRAPBOOK", ""), atticTexts(),
              atticTemplate(), attic, image("COMPLETED_STAR_OVERLAY", "images/star.png", 3));
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann"));
        app->playerManager()->addPlayer(ann);
    }

    // A new attic, made as the scene manager makes it for each visit.
    void make()
    {
        attic = scenes->createScene("SCENE_ATTIC", "SCENE_ATTIC").cast<SceneAttic>();
        ASSERT_TRUE(attic);
    }
    void enter()
    {
        if (!attic)
            make();
        scenes->setNextScene(attic.get());
        frames(16, 3);
        ASSERT_EQ(scenes->currentScene(), attic.get());
    }
    // Round scores of the container's four keepsakes.
    void score(int container, std::array<int, 4> scores)
    {
        for (int k = 1; k <= 4; ++k) {
            const int n = (container - 1) * 4 + k - 1;
            ann->roundScores[static_cast<std::size_t>(n % 12)][static_cast<std::size_t>(n / 12)] =
                scores[static_cast<std::size_t>(k - 1)];
        }
    }
    // Containers before `container` done (bonus games won), `container`
    // current and opened when asked.
    void reach(int container, bool opened)
    {
        for (int c = 1; c < container; ++c) {
            score(c, {10, 10, 10, 10});
            ann->openedContainer[static_cast<std::size_t>(c - 1)] = true;
            ann->setBonusRoundCompleted(c, true);
        }
        ann->currentContainer = container;
        ann->openedContainer[static_cast<std::size_t>(container - 1)] = opened;
    }
    std::string tutorialMessage() const
    {
        for (const auto& dialog : attic->dialogs())
            if (auto* medium = dynamic_cast<DialogMedium*>(dialog.get()); medium && medium->isOpen())
                return medium->messageLabel()->text().str();
        return {};
    }
    static bool shown(const Vantor::Button* button) { return button && button->isVisible(); }
    static bool enabled(const Vantor::Button* button) { return button && button->isEnabled(); }

    std::shared_ptr<Nookery5Player> ann;
    Vantor::SmartPtr<SceneAttic> attic;
};

// A new player: no keepsake chosen until the attic shows; the start
// tutorial; the key of container 1 over a faint closed container; Play
// shown but held while the key waits.
TEST_F(AtticSceneTest, AFreshPlayerMeetsTheKeyAndTheStartTutorial)
{
    storyStage = 3;
    make();
    EXPECT_EQ(selectedLocation, "UNK");
    EXPECT_EQ(selectedRound, 0);
    EXPECT_EQ(ann->atticState, 1);
    EXPECT_EQ(storyStage, 0);

    enter();
    ASSERT_NE(attic->bonusKey(), nullptr);
    EXPECT_TRUE(attic->bonusKey()->isVisible());
    EXPECT_EQ(attic->bonusKey()->image(), app->resourceManager()->getImage("sceneattic", "BONUS_KEY_0"));
    EXPECT_EQ(attic->containerState(0), SceneAttic::kClosed);
    EXPECT_FLOAT_EQ(attic->container(0)->color().alpha(), 0.2f);
    EXPECT_EQ(tutorialMessage(), "Take the key to the box.");
    EXPECT_FALSE(attic->consoleReady());
    EXPECT_TRUE(shown(attic->playButton()));
    EXPECT_FALSE(enabled(attic->playButton())) << "the key first";
    EXPECT_TRUE(shown(attic->scrapbookButton()));
    EXPECT_FALSE(enabled(attic->scrapbookButton()));
    EXPECT_EQ(ann->atticState, 0) << "the key handed out";
}

// The containers' pictures load, so that the key can be pressed on them.
using AtticWithPicturesTest = WithPictures<AtticSceneTest>;

// The key opens only the current container: a press anywhere else is not
// the attic's to take. On its own container it opens it with seven dust
// clouds around the container's position, in their order, and then asks the
// script to delay the opening picture.
TEST_F(AtticWithPicturesTest, TheKeyOpensOnlyItsOwnContainerWithSevenDustClouds)
{
    data.write("script/AtticCalls.lua", R"(
calls = ""
function dustCloud(x, y, size) calls = calls .. string.format("dust %d %d %d;", x, y, size) end
function delayContainerOpening(attic) calls = calls .. "delay;" end
function takeCalls() return calls end
)");
    ASSERT_TRUE(app->lua()->runScript("script/AtticCalls.lua"));
    enter();
    ASSERT_TRUE(attic->bonusKey() && attic->bonusKey()->isVisible());
    auto centreOf = [](const Vantor::Sprite* sprite) {
        const Vantor::BoundsRect at = sprite->worldBounds(false);
        return Vantor::MouseMessageData((at.left + at.right) / 2, (at.top + at.bottom) / 2);
    };

    EXPECT_FALSE(attic->onLeftDown(centreOf(attic->container(1)))) << "another container";
    EXPECT_FALSE(attic->onLeftDown(Vantor::MouseMessageData(700, 20))) << "the bare room";
    EXPECT_FALSE(ann->isContainerOpened(1));
    EXPECT_FALSE(ann->isContainerOpened(2));
    EXPECT_TRUE(attic->bonusKey()->isVisible());

    EXPECT_TRUE(attic->onLeftDown(centreOf(attic->container(0))));
    EXPECT_TRUE(ann->isContainerOpened(1));
    EXPECT_FALSE(attic->bonusKey()->isVisible());
    EXPECT_FALSE(attic->lock(0)->isVisible());
    EXPECT_EQ(attic->containerState(0), SceneAttic::kDone);
    // Container 1 stands at (40, 100).
    EXPECT_EQ(app->lua()->callFunction0("takeCalls").text,
              "dust 40 100 110;dust 90 100 120;dust -10 100 120;"
              "dust 115 50 100;dust -35 150 100;dust 45 25 70;"
              "dust 35 175 70;delay;");
}

// Pointing at a container that is neither open nor done lights its outline,
// and the lock of one that was never opened; pointing elsewhere dims them.
TEST_F(AtticWithPicturesTest, PointingAtAContainerLightsItsOutlineAndTheLockOfALockedOne)
{
    enter();
    auto pointAt = [&](float x, float y) {
        EXPECT_FALSE(attic->onMouseMove(Vantor::MouseMessageData(x, y))) << "never consumed";
        frames(16, 25);
    };
    auto alpha = [](const Vantor::Sprite* sprite) { return sprite->color().alpha(); };
    const float overThird = 40 * 3 + 10, overFirst = 40 + 10;

    pointAt(overThird, 110);
    EXPECT_FLOAT_EQ(alpha(attic->outline(2)), 1.0f);
    EXPECT_FLOAT_EQ(alpha(attic->outline(0)), 0.02f);

    pointAt(overFirst, 110);
    EXPECT_FLOAT_EQ(alpha(attic->outline(0)), 1.0f);
    EXPECT_FLOAT_EQ(alpha(attic->outline(2)), 0.02f);
    EXPECT_FLOAT_EQ(alpha(attic->lock(2)), 0.0f);

    pointAt(overThird, 110);
    EXPECT_FLOAT_EQ(alpha(attic->lock(2)), 1.0f) << "container 3 is locked";
    EXPECT_FLOAT_EQ(alpha(attic->lock(0)), 0.0f) << "container 1 waits for its key";

    pointAt(700, 300);
    for (int i = 0; i < SceneAttic::kContainers; ++i)
        EXPECT_FLOAT_EQ(alpha(attic->outline(i)), 0.02f) << i;
}

// The containers' looks on entry, by progress.
TEST_F(AtticSceneTest, ContainerStatesOnEntryFollowTheProgress)
{
    struct Case {
        const char* what;
        int container;
        bool opened;
        std::array<int, 4> scores;
        std::array<int, 4> firstFour; // states of containers 1-4; the rest locked
    };
    const Case cases[] = {
        {"container 2 waits for its key", 2, false, {0, 0, 0, 0}, {3, 1, 0, 0}},
        {"container 3 open, one keepsake earned", 3, true, {12, 0, 0, 0}, {3, 3, 2, 0}},
        {"container 2 complete, its bonus game due", 2, true, {10, 10, 10, 10}, {3, 3, 0, 0}},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String(each.what));
        app->playerManager()->addPlayer(ann);
        ann->roundScores[0][0] = 10; // not a fresh game
        reach(each.container, each.opened);
        score(each.container, each.scores);
        attic = nullptr;
        enter();
        for (int i = 0; i < SceneAttic::kContainers; ++i)
            EXPECT_EQ(attic->containerState(i), i < 4 ? each.firstFour[static_cast<std::size_t>(i)] : 0) << i;
        for (int i = 0; i < SceneAttic::kContainers; ++i) {
            const int state = attic->containerState(i);
            EXPECT_EQ(attic->container(i)->isVisible(), state != SceneAttic::kLocked) << i;
            EXPECT_EQ(attic->lock(i)->isVisible(), state != SceneAttic::kOpen && state != SceneAttic::kDone)
                << "an opened container shows no lock: " << i;
        }
    }
}

// A saved profile may name round 5 as the selected one (its reader allows
// 1-5, the console has four slots): entering with the container complete
// still plays the container-complete sequence, from the fourth slot, and
// the attic comes up with the bonus game offered.
TEST_F(AtticSceneTest, ASavedFifthRoundStillPlaysTheContainerCompleteSequence)
{
    ann->roundScores[0][0] = 10;
    reach(2, true);
    score(2, {10, 10, 10, 10});
    ann->currentRound = 5;
    enter();
    EXPECT_EQ(ann->atticState, 8) << "the sequence has run";
    EXPECT_EQ(ann->previousRound, 5);
    EXPECT_FALSE(attic->slotKeepsake(3)->isVisible()) << "its keepsake flies from the fourth slot";
    EXPECT_EQ(attic->nextStep(), 5);
}

// Scores 15, 13, 10 and 9: stars of frames 2, 1 and 0 over the first three
// slots, the fourth slot's small keepsake, and the fourth slot selected.
TEST_F(AtticSceneTest, EarnedSlotsShowTheirStarsAndTheFirstUnearnedIsSelected)
{
    reach(1, true);
    score(1, {15, 13, 10, 9});
    enter();
    for (int slot = 0; slot < 3; ++slot)
        EXPECT_EQ(attic->slotStar(slot)->currentFrame(), 2 - slot) << slot;
    EXPECT_EQ(ann->currentRound, 4);
    EXPECT_EQ(selectedLocation, keepsakeOf(1, 4).substr(0, 3));
    EXPECT_EQ(selectedRound, 1);
    EXPECT_TRUE(attic->slotKeepsake(3)->isVisible());
    EXPECT_EQ(attic->slotKeepsake(3)->name(), "KEEPSAKE_" + keepsakeOf(1, 4)) << "its node name";
    EXPECT_EQ(attic->slotKeepsake(3)->getName().str(), "") << "the scrapbook's name is the book's alone";
    EXPECT_TRUE(attic->firstKeepsakeShown());
}

TEST_F(AtticSceneTest, ASavedScoreAtTheTopOfIntStillEarnsItsStar)
{
    // A damaged progress file may hold any int; the slot scores are floats.
    reach(1, true);
    score(1, {std::numeric_limits<int>::max(), 15, 10, 9});
    enter();
    EXPECT_EQ(attic->slotStar(0)->currentFrame(), 1) << "thirteen or more";
    EXPECT_EQ(attic->slotStar(1)->currentFrame(), 2);
}

// The console's buttons by kind, in an open container with one keepsake
// earned and no book: 0 play, 2 bonus due, 3 replay, 4 replay held and no
// scrapbook button; a fresh first container keeps Play up whatever the
// kind but 3 and 4.
TEST_F(AtticSceneTest, ConsoleButtonsByKind)
{
    struct Case {
        int kind;
        bool fresh;
        bool play, replay, replayEnabled, bonus, scrapbook;
    };
    const Case cases[] = {
        {0, false, true, false, false, false, true}, {2, false, false, false, false, false, true},
        {3, false, false, true, true, false, true},  {4, false, false, true, false, false, false},
        {2, true, true, false, false, false, true},  {4, true, false, true, false, false, false},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE("kind " + std::to_string(each.kind) + (each.fresh ? ", fresh" : ""));
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Case " + std::to_string(&each - cases)));
        app->playerManager()->addPlayer(ann);
        reach(each.fresh ? 1 : 2, true);
        score(each.fresh ? 1 : 2, {each.fresh ? 0 : 11, 0, 0, 0});
        attic = nullptr;
        enter();
        attic->bonusButton()->setVisible(false);
        attic->updateConsoleButtons(each.kind);
        EXPECT_EQ(shown(attic->playButton()), each.play);
        if (each.play) {
            EXPECT_TRUE(enabled(attic->playButton()));
        }
        EXPECT_EQ(shown(attic->replayButton()), each.replay);
        if (each.replay) {
            EXPECT_EQ(enabled(attic->replayButton()), each.replayEnabled);
        }
        EXPECT_EQ(shown(attic->bonusButton()), each.bonus);
        EXPECT_EQ(shown(attic->scrapbookButton()), each.scrapbook);
    }
}

// The selection falls on the first slot scored 0 to 9 (a damaged profile's
// negative score is passed over), or on the first slot when all four are
// earned; the round selected before becomes the previous one.
TEST_F(AtticSceneTest, SelectionFallsOnTheFirstSlotScoredZeroToNine)
{
    struct Case {
        const char* what;
        std::array<int, 4> scores;
        int selected;
    };
    const Case cases[] = {
        {"the first unearned", {12, 0, 0, 0}, 2},
        {"a negative score passed over", {-3, 4, 10, 10}, 2},
        {"all four earned", {10, 10, 10, 10}, 1},
    };
    reach(2, true);
    score(2, {12, 0, 0, 0});
    enter();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ann->currentRound = 3;
        score(2, c.scores);
        attic->loadSlotScores();
        attic->selectKeepsake();
        EXPECT_EQ(ann->previousRound, 3);
        EXPECT_EQ(ann->currentRound, c.selected);
        EXPECT_EQ(selectedLocation, keepsakeOf(2, c.selected).substr(0, 3));
    }
}

// A click on another slot moves the selection only while the console is
// open to it: not under the dark overlay (a dialog or the book is up),
// not without the scrapbook button, not with the bonus game next, and not
// in a fresh first container before its tutorial has run.
TEST_F(AtticSceneTest, ASlotClickMovesTheSelectionOnlyWhileTheConsoleIsOpenToIt)
{
    struct Case {
        const char* what;
        int container;
        std::array<int, 4> scores;
        bool overlay, noScrapbookButton;
        bool moves;
    };
    const Case cases[] = {
        {"open to it", 2, {12, 0, 0, 0}, false, false, true},
        {"under the dark overlay", 2, {12, 0, 0, 0}, true, false, false},
        {"without the scrapbook button", 2, {12, 0, 0, 0}, false, true, false},
        {"with the bonus game next", 2, {10, 10, 10, 10}, false, false, false},
        {"a fresh first container", 1, {0, 0, 0, 0}, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String(c.what));
        app->playerManager()->addPlayer(ann);
        reach(c.container, c.container > 1);
        score(c.container, c.scores);
        attic = nullptr;
        enter();
        attic->darkOverlay()->setVisible(c.overlay);
        if (c.noScrapbookButton)
            attic->scrapbookButton()->setVisible(false);
        refreshSlotsPending = false;
        const int before = ann->currentRound;
        ASSERT_NE(before, 3);
        attic->onKeepsakeButton(attic->smallButton(2));
        EXPECT_EQ(ann->currentRound, c.moves ? 3 : before);
        EXPECT_EQ(refreshSlotsPending, c.moves);
        if (c.moves) {
            EXPECT_EQ(ann->previousRound, before);
            EXPECT_EQ(selectedLocation, keepsakeOf(c.container, 3).substr(0, 3));
        }
        refreshSlotsPending = false;
    }
}

// Pointing at a slot's keepsake pulses it and its backing button, but not
// under the dark overlay (a dialog or the book is up), and not while the
// scrapbook button is hidden: that rollover is passive.
TEST_F(AtticSceneTest, ARolloverPulsesTheSlotOnlyWhileTheConsoleIsOpenToIt)
{
    struct Case {
        const char* what;
        bool overlay, noScrapbookButton;
        bool pulses;
    };
    const Case cases[] = {
        {"open to it", false, false, true},
        {"under the dark overlay", true, false, false},
        {"passive", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String(c.what));
        app->playerManager()->addPlayer(ann);
        reach(2, true);
        score(2, {12, 0, 0, 0});
        attic = nullptr;
        enter();
        attic->darkOverlay()->setVisible(c.overlay);
        if (c.noScrapbookButton)
            attic->scrapbookButton()->setVisible(false);
        ASSERT_TRUE(attic->slotKeepsake(1)->isVisible());
        attic->rolloverKeepsake(!attic->isScrapbookButtonShown(), true, 1);
        const std::shared_ptr<Vantor::ModifierGroup>& animations = attic->animationGroup();
        EXPECT_EQ(animations->find("Rollover Keepsake") != nullptr, c.pulses);
        EXPECT_EQ(animations->find("Rollover Keepsake Big Button") != nullptr, c.pulses);
        attic->rolloverKeepsake(!attic->isScrapbookButtonShown(), false, 1);
    }
}

// With the story finished the book is open over the attic, and Play replays
// the selected round only once all sixty keepsakes are earned.
TEST_F(AtticSceneTest, WithTheStoryFinishedPlayWaitsForAllSixtyKeepsakes)
{
    for (const int earned : {59, 60}) {
        SCOPED_TRACE(earned);
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann " + std::to_string(earned)));
        app->playerManager()->addPlayer(ann);
        for (auto& location : ann->roundScores)
            location.fill(10);
        if (earned == 59)
            ann->roundScores[11][4] = 9;
        for (int c = 1; c <= 16; ++c) {
            ann->setContainerOpened(c, true);
            ann->setBonusRoundCompleted(c, true);
        }
        ann->currentContainer = 16;
        attic = nullptr;
        enter();
        ASSERT_EQ(storyStage, 9);
        ASSERT_TRUE(attic->scrapbookOpen());
        ann->atticState = 5;
        roundFromScrapbook = false;
        selectedLocation = "UNK";
        attic->onPlayButton();
        EXPECT_EQ(roundFromScrapbook, earned == 60);
        EXPECT_EQ(ann->atticState, earned == 60 ? 9 : 5);
        roundFromScrapbook = false;
    }
}

// The book's tutorial comes a moment after the first keepsake flies to the
// scrapbook button, and the player may have opened the book by then: the
// button is offered again only while the book is shut, or it would open a
// second book over the first.
TEST_F(AtticSceneTest, TheBooksTutorialOffersTheScrapbookButtonOnlyWhileTheBookIsShut)
{
    for (const bool bookOpen : {false, true}) {
        SCOPED_TRACE(bookOpen ? "book open" : "book shut");
        reach(1, true);
        score(1, {12, 0, 0, 0});
        attic = nullptr;
        enter();
        if (bookOpen) {
            attic->onScrapbookButton();
            attic->handleMessage("openScrapbook", nullptr);
            ASSERT_TRUE(attic->scrapbookOpen());
        }
        attic->handleMessage("DelayDialog_HowToPlayScrapbook", nullptr);
        frame();
        EXPECT_EQ(tutorialMessage(), "Your keepsakes go in the book.");
        EXPECT_EQ(shown(attic->scrapbookButton()), !bookOpen);
        EXPECT_EQ(enabled(attic->scrapbookButton()), !bookOpen);
    }
}

// The wait for the book's resources: polled in steps until loaded, and
// given up after the limit (the attic then logs it and opens the book).
TEST(AtticBookWait, PollsUntilLoadedAndGivesUpAfterTheLimit)
{
    struct Case {
        const char* what;
        int loadedAfterPolls; // -1: never
        bool loaded;
        int slept;
    };
    const Case cases[] = {
        {"loaded at once", 0, true, 0},
        {"loaded on the fourth poll", 3, true, 30},
        {"never loaded", -1, false, SceneAttic::kScrapbookLoadLimitMs},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.what);
        int polls = 0;
        int slept = 0;
        const bool loaded =
            attic_support::waitAtMost([&] { return each.loadedAfterPolls >= 0 && polls++ >= each.loadedAfterPolls; },
                                      10, SceneAttic::kScrapbookLoadLimitMs, [&](int ms) { slept += ms; });
        EXPECT_EQ(loaded, each.loaded);
        EXPECT_EQ(slept, each.slept);
    }
}

} // namespace
