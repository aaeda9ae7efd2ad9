#include "games/nookery5/rounds/SceneGameBonus.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/gui/Label.h"
#include "engine/media/Image.h"
#include "engine/scenes/SceneManager.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/SceneAttic.h"
#include "games/nookery5/dialogs/DialogMedium.h"
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/tests/DialogTestSupport.h"
#include "testing/RecordingRenderer.h"

#include <cmath>
#include <vector>

using namespace nookery5_test;
using namespace nookery5;

namespace {

// The bonus location "COR" with all four games side by side: each item
// "item_" + n names its game in its image and its half in its group's text
// ("ITEMNAME_13_" + group). BUILD has two pairs, MATCH two and an item of
// no half, COMBINE six (one more than its board has rows), MOVE one. The
// pockets: the boards of BUILD and COMBINE, BUILD's finished picture and a
// prize per game.
struct Half {
    const char* game;
    const char* text;
    int x, y;
};
constexpr Half kItems[] = {
    {"BUILD", "wheel a", 20, 420},          {"BUILD", "wheel b", 120, 120},
    {"BUILD", "sail a", 80, 420},           {"BUILD", "sail b", 220, 120},
    {"MATCH", "cat a", 100, 100},           {"MATCH", "cat b", 300, 300},
    {"MATCH", "dog a", 500, 100},           {"MATCH", "dog b", 700, 300},
    {"MATCH", "odd thing", 400, 450},       {"COMBINE", "COMBINE cup a", 500, 60},
    {"COMBINE", "COMBINE cup b", 560, 60},  {"COMBINE", "COMBINE pen a", 500, 120},
    {"COMBINE", "COMBINE pen b", 560, 120}, {"COMBINE", "COMBINE hat a", 500, 180},
    {"COMBINE", "COMBINE hat b", 560, 180}, {"COMBINE", "COMBINE key a", 500, 240},
    {"COMBINE", "COMBINE key b", 560, 240}, {"COMBINE", "COMBINE jam a", 500, 300},
    {"COMBINE", "COMBINE jam b", 560, 300}, {"COMBINE", "COMBINE box a", 500, 360},
    {"COMBINE", "COMBINE box b", 560, 360}, {"MOVE", "vase a", 40, 500},
    {"MOVE", "vase b", 600, 500},
};
struct Pocket {
    const char* image;
    int x, y, width, height;
};
constexpr Pocket kPockets[] = {
    {"COR BUILD screen", 100, 100, 300, 200}, {"COR BUILD final image", 110, 110, 280, 180},
    {"COR BUILD prize", 700, 60, 80, 60},     {"COR COMBINE screen", 40, 40, 300, 400},
    {"COR COMBINE prize", 700, 60, 80, 60},   {"COR MATCH prize", 700, 60, 80, 60},
    {"COR MOVE prize", 700, 60, 80, 60},
};

std::string sized(int x, int y, int width, int height)
{
    return "<Float id='x'>" + std::to_string(x) + "</Float><Float id='y'>" + std::to_string(y)
        + "</Float><Float id='width'>" + std::to_string(width) + "</Float><Float id='height'>" + std::to_string(height)
        + "</Float>";
}

std::string bonusTemplate()
{
    std::string children = widget("Sprite", "UIBAR", 0, 0) + label("LABEL_TIMER", 700, 0)
        + label("LABEL_NUM_HINTS", 600, 0) + button("BUTTON_HINT", 500, 0) + button("BUTTON_MOREHINTS", 400, 0)
        + button("BUTTON_MENU", 300, 0);
    int n = 0;
    for (const Pocket& pocket : kPockets)
        children += "<FindableItem><String id='name'>pocket_" + std::to_string(n++)
            + "</String><String id='findableItemType'>5</String><String id='image'>" + pocket.image + "</String>"
            + sized(pocket.x, pocket.y, pocket.width, pocket.height) + "</FindableItem>";
    n = 0;
    for (const Half& half : kItems) {
        children += "<FindableItem><String id='name'>item_" + std::to_string(n)
            + "</String><String id='findableItemType'>2</String><String id='groupIDnum'>" + std::to_string(n)
            + "</String><String id='image'>COR " + half.game + " " + std::to_string(n) + "</String>"
            + sized(half.x, half.y, 40, 40) + "</FindableItem>";
        ++n;
    }
    return "<SceneGameBonus id='COR'><Float id='width'>800</Float><Float id='height'>600</Float>"
           "<Vector id='scenecomponents'>"
        + children + "</Vector></SceneGameBonus><SceneNookery5 id='SCENE_ATTIC'/>";
}

std::string bonusTexts()
{
    std::string texts = "<Integer id='DIALOG_FADE_TIME'>0</Integer>";
    int n = 0;
    for (const Half& half : kItems)
        texts += "<String id='ITEMNAME_13_" + std::to_string(n++) + "'>" + half.text + "@1</String>";
    for (int mode = 1; mode <= 4; ++mode)
        texts += "<String id='BONUS_UIBAR_13_" + std::to_string(mode) + "'>Game " + std::to_string(mode)
            + "</String><String id='BONUS_WIN_BODY_13_" + std::to_string(mode) + "'>Won " + std::to_string(mode)
            + "</String>";
    return texts
        + "<String id='BONUS_ROUND_HEADER'>How to play</String><String id='BONUS_WIN_HEADER'>Well done</String>"
          "<String id='BONUS_LOSE_HEADER'>Time is up</String><String id='BONUS_LOSE_BODY'>Again?</String>";
}

class SceneGameBonusTest : public DialogTest {
protected:
    void SetUp() override
    {
        start(mediumTemplate("DIALOG_MEDIUM") + dialog("DialogPause", "DIALOG_PAUSE", "")
                  + dialog("DialogMenu", "DIALOG_MENU", ""),
              bonusTexts(), bonusTemplate());
        ann = std::make_shared<Nookery5Player>(Vantor::UTF8String("Ann"));
        app->playerManager()->addPlayer(ann);
        storyStage = 0;
    }
    // A new "COR" in the mode, entered: the instructions are up.
    void enter(int mode)
    {
        Vantor::SmartPtr<Vantor::Scene> made = scenes->createScene("COR", "COR");
        bonus = made.cast<SceneGameBonus>();
        ASSERT_TRUE(bonus);
        bonus->setMode(mode, 0);
        scenes->setNextScene(made.get());
        frames(16, 3);
        ASSERT_EQ(scenes->currentScene(), bonus.get());
        // Solid pictures of the items' size, so that presses and drops hit.
        for (int n = 0;; ++n) {
            auto* item = this->item(n);
            if (!item)
                break;
            item->setImage(renderer->solidImage("item", 40, 40, 0xFF000000u));
        }
    }
    // Enters and plays: the instructions' button, then the start's animations.
    void play(int mode)
    {
        enter(mode);
        clickPlay();
        frames(100, 40);
        ASSERT_TRUE(bonus->clicksAccepted);
    }
    void clickPlay()
    {
        auto* instructions = dynamic_cast<DialogMedium*>(bonus->getDialog("How to play"));
        ASSERT_NE(instructions, nullptr);
        click(instructions->centerButton());
    }
    void frame(int ms = 16)
    {
        if (bonus)
            bonus->update(ms);
        DialogTest::frame(ms);
    }
    void frames(int ms, int count)
    {
        for (int i = 0; i < count; ++i)
            frame(ms);
    }
    FindableItem* item(int n) const
    {
        return dynamic_cast<FindableItem*>(bonus->child("item_" + std::to_string(n), true));
    }
    // A press as the input path delivers it: the hit items, topmost first,
    // then the scene.
    void press(std::initializer_list<FindableItem*> hits, float x = 400.0f, float y = 300.0f)
    {
        for (FindableItem* hit : hits)
            bonus->addClickedItem(hit);
        bonus->onLeftDown(Vantor::MouseMessageData(x, y));
    }
    void pressAt(FindableItem* hit) { press({hit}, hit->x() + 10.0f, hit->y() + 10.0f); }
    int litStars() const
    {
        int lit = 0;
        for (const auto& star : bonus->starSprites)
            lit += star && star->currentFrame() == 5;
        return lit;
    }
    int endDialogs() const
    {
        int count = 0;
        for (const auto& open : bonus->dialogs())
            count += open->name() == "Well done" || open->name() == "Time is up";
        return count;
    }

    std::shared_ptr<testing_support::RecordingRenderer> renderer = testing_support::RecordingRenderer::create();
    std::shared_ptr<Nookery5Player> ann;
    Vantor::SmartPtr<SceneGameBonus> bonus;
};

// Each game: its stars on the bar, its items alone shown and paired, its
// prize scaled for the location; the clock waits at 3:00 through the
// instructions and the board's lowering.
TEST_F(SceneGameBonusTest, EachGameSetsUpItsStarsItemsAndPrizeAndTheClockWaitsForPlay)
{
    struct Case {
        int mode;
        int stars, firstX, step;
        std::size_t pairs;
        int shownItems;
        float prizeScale;
        int lowerMs;
    };
    for (const Case& c : {Case{1, 10, 463, 20, 2, 4, 0.5f, 2500}, Case{2, 5, 493, 30, 2, 5, 0.25f, 0},
                          Case{3, 5, 493, 30, 6, 12, 0.5f, 2000}, Case{4, 10, 463, 20, 1, 2, 0.5f, 0}}) {
        SCOPED_TRACE(c.mode);
        enter(c.mode);
        EXPECT_EQ(bonus->location, 13);
        EXPECT_EQ(bonus->goalCount, c.stars);
        for (int i = 0; i < c.stars; ++i) {
            ASSERT_TRUE(bonus->starSprites[static_cast<std::size_t>(i)]);
            EXPECT_EQ(bonus->starSprites[static_cast<std::size_t>(i)]->x(), c.firstX + i * c.step);
            EXPECT_EQ(bonus->starSprites[static_cast<std::size_t>(i)]->y(), 7.0f);
        }
        EXPECT_FALSE(bonus->starSprites[static_cast<std::size_t>(c.stars)]);
        EXPECT_EQ(bonus->pairs.size(), c.pairs);
        int shown = 0;
        for (int n = 0; item(n); ++n)
            shown += item(n)->isVisible();
        EXPECT_EQ(shown, c.mode == 1 ? c.shownItems / 2 : c.shownItems) << "BUILD's second halves come later";
        ASSERT_TRUE(bonus->prize);
        EXPECT_EQ(bonus->prize->scaleX(), c.prizeScale);
        EXPECT_EQ(bonus->titleLabel->text().str(), "Game " + std::to_string(c.mode));
        EXPECT_EQ(bonus->child("BUTTON_HINT", true), nullptr);
        EXPECT_TRUE(bonus->roundPaused);

        frames(100, 10);
        EXPECT_EQ(bonus->clockMs, 180000) << "the instructions are up";
        clickPlay();
        if (c.lowerMs > 0) {
            frames(100, c.lowerMs / 100 - 1);
            EXPECT_EQ(bonus->clockMs, 180000) << "the board lowers";
            EXPECT_FALSE(bonus->clicksAccepted);
            frames(100, 3);
        }
        EXPECT_TRUE(bonus->clicksAccepted);
        frame(100);
        EXPECT_LT(bonus->clockMs, 180000);
        if (c.mode == 1) {
            EXPECT_EQ(bonus->board->y(), 100.0f);
            EXPECT_TRUE(bonus->finalImage->isVisible());
            EXPECT_FLOAT_EQ(bonus->finalImage->color().alpha(), 0.3f);
            EXPECT_TRUE(bonus->pairs[0]->secondHalf->isVisible());
        }
        if (c.mode == 3) {
            EXPECT_EQ(bonus->board->y(), 40.0f);
        }
    }
}

TEST_F(SceneGameBonusTest, ThePrizeScaleIsReadOnlyForTheBonusLocationsAndGames)
{
    struct Case {
        int location, mode;
        float scale;
    };
    for (const Case& c : {Case{13, 2, 0.25f}, Case{14, 4, 1.0f}, Case{15, 2, 0.4f}, Case{16, 3, 0.75f},
                          Case{12, 1, 1.0f}, Case{17, 1, 1.0f}, Case{13, 0, 1.0f}, Case{13, 5, 1.0f}})
        EXPECT_EQ(SceneGameBonus::prizeScale(c.location, c.mode), c.scale) << c.location << " " << c.mode;
}

// BUILD: a second half with nothing held and another first half while
// holding change nothing held; a press and release in place keeps the copy
// held; a drag onto the wrong item brings it back; the right second half
// takes it, 2 units in; the last pair shows the finished picture, then the
// prize.
TEST_F(SceneGameBonusTest, BuildPicksUpDragsAndPutsDownByItsRules)
{
    play(1);
    FindableItem* wheelA = item(0);
    FindableItem* wheelB = item(1);
    FindableItem* sailA = item(2);
    FindableItem* sailB = item(3);

    pressAt(wheelB);
    EXPECT_FALSE(bonus->heldItem);

    pressAt(wheelA);
    ASSERT_TRUE(bonus->heldItem);
    EXPECT_TRUE(bonus->heldItem->isCopy);
    EXPECT_TRUE(bonus->heldItem->highlighted);
    EXPECT_TRUE(bonus->heldItem->ignoresClicks);
    EXPECT_FALSE(wheelA->isVisible());
    pressAt(sailA);
    EXPECT_FALSE(bonus->heldItem) << "the held one drops, none is picked";
    EXPECT_TRUE(wheelA->isVisible());
    EXPECT_TRUE(sailA->isVisible());

    // Within sqrt(18) of the press the copy stays held.
    press({wheelA}, 30.0f, 430.0f);
    bonus->onMouseMove(Vantor::MouseMessageData(33.0f, 433.0f));
    bonus->onLeftUp(Vantor::MouseMessageData(33.0f, 433.0f));
    ASSERT_TRUE(bonus->heldItem);
    EXPECT_FALSE(bonus->dragged);
    EXPECT_EQ(bonus->heldItem->x(), 33.0f) << "carried by the point it was pressed at";
    bonus->onMouseMove(Vantor::MouseMessageData(33.0f, 433.1f));
    EXPECT_TRUE(bonus->dragged);
    // Dropped on the other pair's second half: back.
    bonus->onMouseMove(Vantor::MouseMessageData(230.0f, 130.0f));
    bonus->onLeftUp(Vantor::MouseMessageData(230.0f, 130.0f));
    EXPECT_FALSE(bonus->heldItem);
    EXPECT_TRUE(wheelA->isVisible());
    EXPECT_FALSE(bonus->pairs[0]->done);

    // Dragged onto its own second half.
    press({wheelA}, 30.0f, 430.0f);
    bonus->onMouseMove(Vantor::MouseMessageData(130.0f, 130.0f));
    bonus->onLeftUp(Vantor::MouseMessageData(130.0f, 130.0f));
    EXPECT_TRUE(bonus->pairs[0]->done);
    EXPECT_EQ(wheelA->x(), wheelB->x() + 2.0f);
    EXPECT_EQ(wheelA->y(), wheelB->y() + 2.0f);
    EXPECT_FALSE(wheelB->isVisible());
    EXPECT_EQ(litStars(), 1);

    // The last pair by two clicks.
    pressAt(sailA);
    pressAt(sailB);
    EXPECT_TRUE(bonus->allPairsDone());
    EXPECT_TRUE(bonus->clockStopped);
    EXPECT_FALSE(bonus->roundOver);
    frames(100, 5);
    EXPECT_FLOAT_EQ(bonus->finalImage->color().alpha(), 1.0f);
    frames(100, 9);
    EXPECT_FALSE(bonus->roundOver) << "the prize waits 1000 ms";
    frames(100, 2);
    EXPECT_TRUE(bonus->roundOver);
}

TEST_F(SceneGameBonusTest, MoveShowsThePrizeAtOnceAfterItsLastPair)
{
    play(4);
    pressAt(item(21));
    pressAt(item(22));
    EXPECT_TRUE(bonus->roundOver);
    EXPECT_EQ(litStars(), 1);
    EXPECT_TRUE(ann->isBonusRoundCompleted(1)) << "the current container's game";
}

// MATCH: the selected copy clicked again ends the selection; a half of
// another pair takes its place; the match refuses clicks for its 1500 ms
// and lights its star at the end; an item of no half joins no pair, its
// clicks do nothing, and the game is still won.
TEST_F(SceneGameBonusTest, MatchSelectsMatchesAndWinsPastAnItemOfNoHalf)
{
    play(2);
    FindableItem* catA = item(4);
    FindableItem* catB = item(5);
    FindableItem* dogB = item(7);
    FindableItem* odd = item(8);
    ASSERT_EQ(bonus->pairs.size(), 2u);

    pressAt(catA);
    ASSERT_TRUE(bonus->pairs[0]->firstCopy);
    press({bonus->pairs[0]->firstCopy.get(), catA});
    EXPECT_FALSE(bonus->pairs[0]->firstCopy) << "deselected";

    pressAt(catA);
    pressAt(dogB);
    EXPECT_FALSE(bonus->pairs[0]->firstCopy);
    EXPECT_TRUE(bonus->pairs[1]->secondCopy);

    pressAt(odd);
    EXPECT_TRUE(bonus->pairs[1]->secondCopy) << "no pair: the click does nothing";

    pressAt(item(6));
    EXPECT_TRUE(bonus->pairs[1]->done);
    EXPECT_FALSE(bonus->clicksAccepted);
    EXPECT_EQ(litStars(), 0);
    frames(100, 14);
    EXPECT_EQ(litStars(), 0);
    EXPECT_FALSE(bonus->clicksAccepted);
    frames(100, 2);
    EXPECT_EQ(litStars(), 1);
    EXPECT_TRUE(bonus->clicksAccepted);

    pressAt(catB);
    pressAt(catA);
    frames(100, 16);
    EXPECT_EQ(litStars(), 2);
    EXPECT_TRUE(bonus->roundOver);
}

// COMBINE: each half flies to its row, first halves 66 units left of second
// ones, shrunk into 58 x 58; either order completes a pair; the sixth pair
// has no label and goes to row 5.
TEST_F(SceneGameBonusTest, CombineSendsEachHalfToItsRowShrunk)
{
    play(3);
    ASSERT_EQ(bonus->pairs.size(), 6u);
    EXPECT_EQ(bonus->combineLabels[0]->text().str(), "cup");
    EXPECT_EQ(bonus->combineLabels[4]->text().str(), "jam");
    const float boardX = bonus->board->x();
    const float boardY = bonus->board->y();

    struct Case {
        int first, second;
        int row;
    };
    int done = 0;
    for (const Case& c : {Case{9, 10, 0}, Case{12, 11, 1}, Case{20, 19, 5}}) {
        SCOPED_TRACE(c.row);
        pressAt(item(c.first));
        EXPECT_FALSE(item(c.first)->isVisible());
        pressAt(item(c.second));
        frames(100, 7);
        BonusItemPair* pair = bonus->pairOf(*item(c.first));
        ASSERT_NE(pair, nullptr);
        EXPECT_TRUE(pair->done);
        ASSERT_TRUE(pair->firstCopy && pair->secondCopy);
        EXPECT_FLOAT_EQ(pair->firstCopy->x(), boardX + 91.0f);
        EXPECT_FLOAT_EQ(pair->secondCopy->x(), boardX + 157.0f);
        EXPECT_FLOAT_EQ(pair->firstCopy->y(), boardY + 33.0f + 60.0f * c.row);
        EXPECT_FLOAT_EQ(pair->secondCopy->y(), pair->firstCopy->y());
        EXPECT_FLOAT_EQ(pair->firstCopy->scaleX(), 1.0f) << "40 x 40 fits: never enlarged";
        EXPECT_EQ(litStars(), ++done);
    }
}

TEST_F(SceneGameBonusTest, ACombineCopyShrinksIntoItsSquareAndNeverBelowTheFloor)
{
    play(3);
    struct Case {
        float width, height;
        float scale;
    };
    int n = 13;
    for (const Case& c : {Case{116.0f, 29.0f, 0.5f}, Case{29.0f, 232.0f, 0.25f}, Case{10000.0f, 10.0f, 0.01f}}) {
        FindableItem* half = item(n++);
        half->setSize(c.width, c.height);
        pressAt(half);
        frames(100, 7);
        BonusItemPair* pair = bonus->pairOf(*half);
        ASSERT_NE(pair, nullptr);
        FindableItem* copy = n % 2 ? pair->secondCopy.get() : pair->firstCopy.get();
        ASSERT_NE(copy, nullptr);
        EXPECT_NEAR(copy->scaleX(), c.scale, 1e-4f) << c.width << " x " << c.height;
    }
}

// The end: the clock at 0 gives one lose dialog and one save, however many
// frames follow; a last pair with 500 ms left wins without a lose dialog; a
// match still flying when the time is up gives the clicks no way back.
TEST_F(SceneGameBonusTest, TheEndComesOnceLostOrWon)
{
    play(4);
    bonus->clockMs = 200;
    frames(16, 60);
    EXPECT_EQ(bonus->endCount, 1);
    EXPECT_EQ(endDialogs(), 1);
    auto* lost = dynamic_cast<DialogMedium*>(bonus->getDialog("Time is up"));
    ASSERT_NE(lost, nullptr);
    EXPECT_FALSE(lost->centerOnly());
    EXPECT_EQ(scrapbookPage, 13);
    EXPECT_FALSE(ann->isBonusRoundCompleted(1));

    play(2);
    pressAt(item(4));
    pressAt(item(5));
    frames(100, 16);
    pressAt(item(6));
    bonus->clockMs = 500;
    pressAt(item(7));
    frames(100, 40);
    EXPECT_EQ(bonus->endCount, 1);
    EXPECT_EQ(endDialogs(), 1);
    EXPECT_TRUE(bonus->getDialog("Well done"));

    // A match whose animation outlasts the clock opens no clicks again.
    play(2);
    pressAt(item(4));
    bonus->clockMs = 200;
    pressAt(item(5));
    frames(100, 20);
    EXPECT_TRUE(bonus->getDialog("Time is up"));
    EXPECT_FALSE(bonus->clicksAccepted);
    EXPECT_EQ(bonus->endCount, 1);
}

// The win is kept in the current container, the last game's in container
// 16 once container 15 is done; the story steps on to its closing pictures.
TEST_F(SceneGameBonusTest, AWinIsRecordedInItsContainerAndMovesTheStory)
{
    struct Case {
        int container;
        bool fifteenDone;
        int recorded;
        int stage;
    };
    for (const Case& c : {Case{3, false, 3, 0}, Case{15, false, 15, 4}, Case{15, true, 16, 5}}) {
        SCOPED_TRACE(c.container);
        ann->bonusRoundCompleted.fill(false);
        ann->currentContainer = c.container;
        ann->setBonusRoundCompleted(15, c.fifteenDone);
        storyStage = 0;
        play(4);
        pressAt(item(21));
        pressAt(item(22));
        EXPECT_TRUE(ann->isBonusRoundCompleted(c.recorded));
        EXPECT_EQ(ann->currentContainer, c.recorded);
        EXPECT_EQ(storyStage, c.stage);
    }
}

// No idle hint before the first good click; after one, 13000-15999 ms,
// then 9000-11999 ms between hints, on a half still to do.
TEST_F(SceneGameBonusTest, HintsComeAfterAGoodClickOnAHalfStillToDo)
{
    play(2);
    frames(1000, 20);
    EXPECT_EQ(bonus->hintSparkle->color().alpha(), 0.0f);
    pressAt(item(4));
    EXPECT_GE(bonus->hintCountdownMs, 13000);
    EXPECT_LT(bonus->hintCountdownMs, 16000);
    bonus->hintCountdownMs = 1;
    frame(16);
    EXPECT_GE(bonus->hintCountdownMs, 9000 - 16);
    EXPECT_LT(bonus->hintCountdownMs, 12000);
    frames(100, 4);
    EXPECT_GT(bonus->hintSparkle->color().alpha(), 0.5f);
    // On cat b, dog a or dog b; cat a is selected.
    const float x = bonus->hintSparkle->x();
    const float y = bonus->hintSparkle->y();
    int on = 0;
    for (int n : {4, 5, 6, 7})
        if (x >= item(n)->x() && x <= item(n)->x() + 40.0f && y >= item(n)->y() && y <= item(n)->y() + 40.0f)
            on = n;
    EXPECT_NE(on, 0) << x << ", " << y;
    EXPECT_NE(on, 4);
}

// The attic starts each game of "COR"; a code outside the sixteen starts
// nothing.
TEST_F(SceneGameBonusTest, TheAtticStartsEachBonusGame)
{
    for (int game = 1; game <= 4; ++game) {
        ASSERT_TRUE(SceneAttic::startRound("COR", 0, game));
        frames(16, 3);
        auto* started = dynamic_cast<SceneGameBonus*>(scenes->currentScene());
        ASSERT_NE(started, nullptr) << game;
        EXPECT_EQ(started->name(), "COR");
        EXPECT_EQ(started->mode, game);
        EXPECT_EQ(started->round, 0);
        scenes->setNextScene(menu.get());
        frames(16, 3);
    }
    EXPECT_FALSE(SceneAttic::startRound("CO", 0, 1));
    frames(16, 3);
    EXPECT_EQ(scenes->currentScene(), menu.get());
}

// A scene of many MATCH items, each naming a pair of its own: the game takes
// pairs up to its bound and the items past it join none, so setting up costs
// no more than the items times the bound.
class SceneGameBonusPairsTest : public DialogTest {};

TEST_F(SceneGameBonusPairsTest, ItemsPastTheLastPairAGameMayHaveJoinNone)
{
    const int items = static_cast<int>(SceneGameBonus::kMaxPairs) + 3;
    std::string children;
    std::string texts = "<Integer id='DIALOG_FADE_TIME'>0</Integer>";
    for (int n = 0; n < items; ++n) {
        children += "<FindableItem><String id='name'>item_" + std::to_string(n)
            + "</String><String id='findableItemType'>2</String><String id='groupIDnum'>" + std::to_string(n)
            + "</String><String id='image'>COR MATCH</String>" + sized(10, 10, 40, 40) + "</FindableItem>";
        texts += "<String id='ITEMNAME_13_" + std::to_string(n) + "'>thing " + std::to_string(n) + " a@1</String>";
    }
    start(mediumTemplate("DIALOG_MEDIUM"), texts,
               "<SceneGameBonus id='COR'><Float id='width'>800</Float><Float id='height'>600</Float>"
               "<Vector id='scenecomponents'>"
                   + children + "</Vector></SceneGameBonus>");
    Vantor::SmartPtr<Vantor::Scene> made = scenes->createScene("COR", "COR");
    auto bonus = made.cast<SceneGameBonus>();
    ASSERT_TRUE(bonus);
    bonus->setMode(2, 0);
    scenes->setNextScene(made.get());
    frame(16);
    ASSERT_EQ(bonus->pairs.size(), SceneGameBonus::kMaxPairs);
    auto item = [&](int n) { return dynamic_cast<FindableItem*>(bonus->child("item_" + std::to_string(n), true)); };
    EXPECT_EQ(bonus->pairs.back()->firstHalf.get(), item(items - 4)) << "the last pair is the last item's within the bound";
    for (const auto& pair : bonus->pairs)
        EXPECT_NE(pair->firstHalf.get(), item(items - 1)) << "an item past the bound is in no pair";
}

} // namespace
