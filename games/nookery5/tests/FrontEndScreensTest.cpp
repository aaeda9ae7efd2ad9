// The loading screen, the title card and the trophy room on their own, with
// a recording renderer for their pictures and the game's types by name.
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/players/PlayerManager.h"
#include "engine/frame/runtime/Message.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Quad.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/engine/CreatorRegistry.h"
#include "games/nookery5/screens/SceneLoad.h"
#include "games/nookery5/screens/SceneTransitionTitle.h"
#include "games/nookery5/screens/SceneTrophy.h"
#include "testing/GameScreenTest.h"

using namespace Vantor;
using namespace nookery5;

namespace {

// The base of the tests in this file that need a screen. The base class brings the application,
// the scenes, the renderer and a data folder, which must exist before the player manager is made
// from its path.
struct FrontEndTest : testing_support::GameScreenTest {
    std::shared_ptr<PlayerManager> players = std::make_shared<PlayerManager>("1", data.path());
    std::shared_ptr<Nookery5Player> player = std::make_shared<Nookery5Player>(UTF8String("Ann"));

    FrontEndTest()
    {
        // The game's types are registered by name before anything else. The fixtures built on this
        // one load templates in their own constructors, which run after this, and those templates
        // name types such as SceneTrophy.
        CreatorRegistry::instance().installInto(*app->objectFactory());
        app->setPlayerManager(players);
        app->createBasicProperties();
        players->addPlayer(player);
    }
    std::shared_ptr<Image> picture(int width, int height) { return renderer->createImage("test", width, height, true); }
    // Counts instead of looking up, because a scene requested twice would be there twice under one
    // name and a plain lookup would not tell.
    int count(const std::string& name) const
    {
        int found = 0;
        for (const auto& scene : scenes->scenes())
            found += scene->name() == name;
        return found;
    }
};

// Loading.

TEST(LoadShare, TheBarShowsTheProgressMadeSinceTheFirstReading)
{
    struct Case {
        float base;
        float progress;
        float width; // of a 400-wide bar
    };
    // The widths fit (progress - base) / (1 - base): from 0.25 to 0.625 that is 0.375 / 0.75, half
    // of the bar or 200. A base of 1 or more leaves nothing to divide by and counts as full, and a
    // reading below the base gives 0 and not a negative width.
    for (const Case& c : {Case{0.25f, 0.25f, 0.0f}, Case{0.25f, 0.625f, 200.0f}, Case{0.25f, 1.0f, 400.0f},
                          // A first reading already complete, or an empty queue (which reads 1).
                          Case{1.0f, 1.0f, 400.0f}, Case{1.5f, 0.2f, 400.0f},
                          // Below the first reading (the totals were cleared).
                          Case{0.5f, 0.1f, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.base << " -> " << c.progress);
        EXPECT_FLOAT_EQ(nookery_shared::LoadProgress::share(c.progress, c.base) * 400.0f, c.width);
    }
}

// Builds the loading screen by hand, with a bar and an empty loading queue. The scene is entered
// only after the bar has its name and its parent, so that the screen finds it on the way in.
struct LoadTest : FrontEndTest {
    SmartPtr<SceneLoad> load = new SceneLoad();
    SmartPtr<Sprite> bar;

    LoadTest()
    {
        loadTemplates("<root><Node id='scenes'><Scene id='SCENE_SELECTION'/></Node></root>");
        // A single node where the logos' vector belongs: no logo.
        data.write("properties/partners.xml",
                   "<root><Sprite id='partners'><String id='name'>PARTNER_LOGO</String></Sprite></root>");
        bar = new Sprite(200, 470, picture(400, 24));
        bar->setName("PROGRESS_BAR");
        bar->becomeChildOf(load.get());
        scenes->addScene(load, "SCENE_LOAD");
        scenes->gotoScene("SCENE_LOAD");
        // A step of 0 ms carries out the switch without using up any of the loading screen's time.
        step(0);
    }
};

TEST_F(LoadTest, WithLoadingDoneTheWholeBarShowsAndTheMenuFollowsOnceAt3000Ms)
{
    EXPECT_EQ(load->child("PARTNER_LOGO", true), nullptr);
    ASSERT_NE(bar->clipShape(), nullptr);
    // With nothing to load, the first reading is already complete, so the clip covers the bar from
    // the start.
    EXPECT_EQ(bar->clipShape()->bounds(), (RectF{200, 470, 400, 24})) << "the whole bar";
    EXPECT_TRUE(load->progress().showsWaitCursor());
    // Shortens the last step so that the time lands on 2999 exactly. Counted from 0, that is 29
    // steps of 100 ms and one of 99.
    while (load->progress().elapsedMs() < 2999)
        step(std::min(100, 2999 - load->progress().elapsedMs()));
    // An update at 2999 ms must not end the screen, while the single millisecond after it must.
    step(0);
    EXPECT_FALSE(load->progress().isFinished());
    step(1);
    EXPECT_TRUE(load->progress().isFinished());
    EXPECT_FALSE(load->progress().showsWaitCursor());
    // Keeps the screens running past the end, so that a second request would show up in the count.
    run(500, 100);
    EXPECT_EQ(count("SCENE_SELECTION"), 1) << "requested once";
    EXPECT_EQ(scenes->currentScene()->name(), "SCENE_SELECTION");
}

TEST_F(LoadTest, LeavingBeforeTheEndGivesTheCursorBack)
{
    SmartPtr<Scene> other = new Scene();
    scenes->addScene(other, "ELSEWHERE");
    scenes->gotoScene("ELSEWHERE");
    // Far short of the 3000 ms, so the cursor is given back by leaving the scene and not by the
    // loading having ended.
    step(10);
    EXPECT_FALSE(load->progress().isFinished());
    EXPECT_FALSE(load->progress().showsWaitCursor());
}

// The bar is an optional part of the screen. 3200 ms leaves two frames beyond the 3000 ms mark for
// the switch.
TEST_F(FrontEndTest, WithoutItsBarTheLoadingScreenStillLeadsToTheMenu)
{
    loadTemplates("<root><Node id='scenes'><Scene id='SCENE_SELECTION'/></Node></root>");
    SmartPtr<SceneLoad> load = new SceneLoad();
    scenes->addScene(load, "SCENE_LOAD");
    scenes->gotoScene("SCENE_LOAD");
    run(3200, 100);
    EXPECT_EQ(count("SCENE_SELECTION"), 1);
}

// The title card: a switch from one screen to another through it, 100 ms
// frames, the loader's answer set by the test.

struct TestCard : SceneTransitionTitle {
    // Lets the object factory make this type, so that the template below can name it like one of
    // the game's own.
    class _Factory : public NodeFactory<TestCard> {};
    // Read through a pointer at each call, so that a test can change the answer while the card is
    // running.
    bool loaderDone() const override { return *done; }
    // The card is made from a template, so a test cannot hand it anything. It takes the flag that
    // is current when it is built, and loaded() changes it through the card.
    std::shared_ptr<bool> done = doneFlag;
    // Has to be set before a card is made, since loaderDone() follows the pointer without a check.
    // The fixture puts in a new flag for each test, so no answer carries over from the test
    // before.
    static inline std::shared_ptr<bool> doneFlag;
};

// Sets up a switch from ATTIC to LEM through the card. The manager owns the card, and the pointer
// kept here does not hold it.
struct CardTest : FrontEndTest {
    SmartPtr<Scene> left = new Scene();
    SmartPtr<Scene> round = new Scene();
    TestCard* card = nullptr;
    int now = 0;
    // -1 means that the card has not been seen fully shown yet.
    int shownAt = -1;

    CardTest()
    {
        // The flag, the factory and the template have to come in this order, each being needed by
        // the next.
        TestCard::doneFlag = std::make_shared<bool>(false);
        app->objectFactory()->registerFactory("TestCard", std::make_shared<TestCard::_Factory>());
        loadTemplates("<root><Node id='scenes'><TestCard id='TRANSITION_TITLE'/></Node></root>");
        scenes->addScene(left, "ATTIC");
        scenes->addScene(round, "LEM");
        scenes->gotoScene("ATTIC");
        step(10);
        // The transition is chosen after ATTIC is in place and before LEM is asked for, so that
        // only the second switch goes through the card.
        scenes->setTransition("TRANSITION_TITLE");
        card = dynamic_cast<TestCard*>(scenes->transition());
        scenes->gotoScene("LEM");
    }
    void loaded(bool done) { *card->done = done; }
    // Frames until the time, noting when the card is shown.
    void until(
        int ms, const std::function<bool()>& stop = [] { return false; })
    {
        // The limit is a total counted from the start of the test, not a length: until(1200)
        // followed by until(6000) runs on from 1200. Time moves in whole frames, so shownAt is the
        // end of the first 100 ms frame that finds the card shown.
        while (now < ms && !stop()) {
            step(100);
            now += 100;
            if (shownAt < 0 && card->phase == SceneTransitionTitle::kShown)
                shownAt = now;
        }
    }
    // The card may not have built its label yet, and that counts as no prompt.
    bool prompted() const { return card->promptLabel() && card->promptLabel()->isVisible(); }
};

TEST_F(CardTest, AClickDuringTheFadeInClosesAtTheFirstShownUpdateWithoutThePrompt)
{
    ASSERT_NE(card, nullptr);
    // Keeps the card alive after the switch ends, when the manager may let go of it.
    SmartPtr<SceneTransitionTitle> hold(card);
    loaded(true);
    // Starts the transition without moving its time on, so the click arrives at the very start of
    // the fade-in.
    step(0);
    card->onLeftDown(MouseMessageData(400, 300));
    until(2000, [&] { return card->phase == SceneTransitionTitle::kClosing; });
    EXPECT_EQ(card->phase, SceneTransitionTitle::kClosing);
    // At most one frame passes between the card being shown and its closing.
    EXPECT_LE(now - shownAt, 100);
    EXPECT_FALSE(prompted());
    // The content was never faded in, as the click came before it was due. The screens have
    // changed places behind the card all the same.
    EXPECT_EQ(card->contentFades(), 0);
    EXPECT_FALSE(left->isVisible());
    EXPECT_TRUE(round->isVisible());
    run(700, 100);
    EXPECT_EQ(scenes->currentScene(), round.get());
}

TEST_F(CardTest, ThePromptComesTwoSecondsAfterTheContentOnceLoadingIsDone)
{
    ASSERT_NE(card, nullptr);
    step(0);
    // The loader is done at 1200 ms, long before the prompt is due, so the 3000 ms below come from
    // the card's own two countdowns and not from the loader.
    until(1200);
    loaded(true);
    until(6000, [&] { return prompted(); });
    // Without this, a card that was never shown would leave -1 in the sum below.
    ASSERT_GE(shownAt, 0);
    EXPECT_EQ(now - shownAt, 3000) << "content after 1000 ms, the prompt 2000 ms later";
    EXPECT_TRUE(card->showsHandCursor());
    EXPECT_TRUE(left->isVisible()) << "the screen left stays under the card";
    EXPECT_EQ(card->contentFades(), 1) << "a countdown landing on 0 fades once";

    card->onLeftDown(MouseMessageData(10, 10));
    // One frame is enough for the click to take effect, once the prompt is there.
    until(now + 100);
    EXPECT_EQ(card->phase, SceneTransitionTitle::kClosing);
}

TEST_F(CardTest, LoadingThatEndsLateShowsThePromptInThatUpdateAndAClickWaitsForIt)
{
    ASSERT_NE(card, nullptr);
    step(0);
    card->onLeftDown(MouseMessageData(400, 300));
    // By 4000 ms both countdowns are over, and the loader alone holds the card back.
    until(4000);
    EXPECT_FALSE(prompted());
    EXPECT_EQ(card->phase, SceneTransitionTitle::kShown) << "the click stays remembered";
    loaded(true);
    // A single frame later the remembered click closes the card, without a second click.
    until(4100);
    EXPECT_EQ(card->phase, SceneTransitionTitle::kClosing);
}

TEST_F(CardTest, ThePromptAloneWaitsForTheLoader)
{
    // The same wait without a click: when the loader is done the prompt appears and the card
    // stays.
    ASSERT_NE(card, nullptr);
    step(0);
    until(4000);
    EXPECT_FALSE(prompted());
    loaded(true);
    until(4100);
    EXPECT_TRUE(prompted());
}

// The card's pieces on an 800-wide screen, all centred at x 400 under the
// content node, which starts transparent: the starter's picture when there
// is one, the title, the story, the ornament and the hidden prompt.
TEST_F(FrontEndTest, TheCardLaysOutItsPiecesDownTheMiddle)
{
    auto keepsake = picture(40, 30);
    for (bool withPicture : {true, false}) {
        SCOPED_TRACE(withPicture ? "with a picture" : "without");
        SmartPtr<SceneTransitionTitle> card = new SceneTransitionTitle();
        // The texts and the picture have to be set before onActivated(), which lays out the pieces
        // from them. The picture starts at 10, 20, so finding it in the middle shows that the card
        // has moved it.
        card->titleText = UTF8String("Lemonade stand - Round 3");
        card->storyText = UTF8String("A story");
        if (withPicture)
            card->picture = new Sprite(10, 20, keepsake);
        card->onActivated();

        Sprite* content = card->cardContent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->parent(), card.get());
        EXPECT_EQ(content->color().alpha(), 0.0f);
        EXPECT_EQ(content->image(), nullptr);
        std::vector<Sprite*> pieces;
        for (GameNode* child = content->firstChild(); child; child = child->nextSibling())
            pieces.push_back(dynamic_cast<Sprite*>(child));
        ASSERT_EQ(pieces.size(), withPicture ? 5u : 4u);
        // The rows of the title, the story, the ornament and the prompt from the top down. The
        // picture goes in front with its own row at 105 and moves none of the others.
        std::vector<float> rows = {180, 300, 400, 550};
        if (withPicture)
            rows.insert(rows.begin(), 105);
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            ASSERT_NE(pieces[i], nullptr) << i;
            EXPECT_EQ(pieces[i]->x(), 400.0f) << i;
            EXPECT_EQ(pieces[i]->y(), rows[i]) << i;
            EXPECT_EQ(pieces[i]->anchorPoint().kind, AnchorPoint::kCenter) << i;
        }
        if (withPicture) {
            EXPECT_EQ(pieces[0]->image(), keepsake);
        }
        // Skips the picture when there is one, so the same offsets serve both cases. Offset 2 is
        // the ornament, which is not a label and is left out below.
        const std::size_t first = withPicture ? 1 : 0;
        std::vector<std::string> texts;
        for (std::size_t i : {first, first + 1, first + 3}) {
            auto* label = dynamic_cast<Label*>(pieces[i]);
            ASSERT_NE(label, nullptr) << i;
            EXPECT_EQ(label->maxWidth(), 600.0f);
            EXPECT_EQ(label->wrapStyle(), Label::kWordWrap);
            EXPECT_EQ(label->alignH(), Label::kCenter);
            texts.push_back(label->text().str());
        }
        EXPECT_EQ(texts[0], "Lemonade stand - Round 3");
        EXPECT_EQ(texts[1], "A story");
        EXPECT_EQ(pieces[first + 3], card->promptLabel());
        EXPECT_FALSE(card->promptLabel()->isVisible());
        EXPECT_EQ(card->promptLabel()->scaleX(), 0.6f);
    }
}

// The trophy room: twelve places of a 160 x 200 cup picture at scale 0.5,
// the labels and the exits, for a player with trophies 0, 4 and 7 earned
// and not yet seen.

std::string trophyRoomTemplate()
{
    // Lays the twelve places out in two rows of six. Trophy 7 is the second of the lower row: x is
    // 90 + 1 * 124 = 214 and y is 190 + 1 * 170 = 360. The number in the name ties a place to the
    // player's tables and to its own label.
    std::string components;
    for (int i = 0; i < 12; ++i) {
        const std::string n = std::to_string(i);
        components += "<SpriteTrophy><String id='name'>Trophy_" + n + "</String><Float id='x'>"
            + std::to_string(90 + (i % 6) * 124) + "</Float><Float id='y'>" + std::to_string(190 + (i / 6) * 170)
            + "</Float><Float id='scale'>0.5</Float><String id='anchorpoint'>center</String></SpriteTrophy>"
            + "<Label><String id='name'>Label_Unearned_Rollover_" + n + "</String></Label>";
    }
    for (const char* name : {"Label_Title", "Label_Trophy_Description", "Label_Zoom_Dismiss", "LABEL_Player_Name"})
        components += std::string("<Label><String id='name'>") + name + "</String></Label>";
    components += "<Button><String id='name'>BUTTON_MAINMENU</String></Button>"
                  "<Button><String id='name'>BUTTON_ATTIC</String></Button>";
    return "<root><Node id='scenes'><SceneTrophy id='SCENE_TROPHY'><Integer id='width'>800</Integer>"
           "<Integer id='height'>600</Integer><Vector id='scenecomponents'>"
        + components + "</Vector></SceneTrophy></Node></root>";
}

// The room is entered with three trophies still to be shown and one, number 1, that the player has
// already seen.
struct TrophyTest : FrontEndTest {
    SmartPtr<SceneTrophy> room;

    TrophyTest()
    {
        // The player's trophies are set before the room is made and entered, since entering is
        // what marks them as seen.
        for (int i : {0, 4, 7})
            player->trophiesFound[i] = true;
        player->trophiesFound[1] = player->seenTrophy[1] = true;
        loadTemplates(trophyRoomTemplate());
        room = scenes->createScene("SCENE_TROPHY", "SCENE_TROPHY").cast<SceneTrophy>();
        // Coming from the main menu hides the button to the attic, and it has to be known before
        // the room is entered.
        room->fromMainMenu = true;
        scenes->gotoScene("SCENE_TROPHY");
        step(0);
        // The cups get their pictures after the step of 0 ms, before any time has passed for a
        // trophy to appear.
        for (int i = 0; i < 12; ++i)
            if (SpriteTrophy* place = room->trophy(i))
                place->setImage(picture(160, 200));
    }
    float alphaOf(int i) const { return room->trophy(i)->color().alpha(); }
};

TEST_F(TrophyTest, NewTrophiesAppear900MsApartAndInputWaitsForTheLast)
{
    ASSERT_NE(room->trophy(11), nullptr);
    for (int i : {0, 4, 7})
        EXPECT_TRUE(player->seenTrophy[i]) << "marked seen at once: " << i;
    EXPECT_FLOAT_EQ(alphaOf(1), 1.0f) << "earned and seen before";
    EXPECT_FALSE(room->exitButton() == nullptr);
    EXPECT_FALSE(room->child("BUTTON_ATTIC", true)->isVisible());
    struct Moment {
        int at;
        bool zeroShown, fourShown, sevenShown, unlocked;
    };
    int now = 0;
    // The moments lie 50 ms before and 100 ms after 900, 1800 and 2700 ms, when trophies 0, 4 and
    // 7 begin to show. Input opens with the last one, so it is still locked at 2650 and free at
    // 2800.
    for (const Moment& m : {Moment{850, false, false, false, false}, Moment{1000, true, false, false, false},
                            Moment{1750, true, false, false, false}, Moment{1900, true, true, false, false},
                            Moment{2650, true, true, false, false}, Moment{2800, true, true, true, true}}) {
        // The times in the table are totals, so only the difference to the last one is run.
        run(m.at - now, 50);
        now = m.at;
        SCOPED_TRACE(m.at);
        EXPECT_EQ(alphaOf(0) > 0.0f, m.zeroShown);
        EXPECT_EQ(alphaOf(4) > 0.0f, m.fourShown);
        EXPECT_EQ(alphaOf(7) > 0.0f, m.sevenShown);
        EXPECT_EQ(room->inputUnlocked(), m.unlocked);
    }
}

TEST_F(TrophyTest, AZoomedTrophyGrowsToTheMiddleAndAnyClickPutsItBack)
{
    // Waits past the 2700 ms at which the last new trophy appears, as the room takes no input
    // before that.
    run(3500, 50);
    SpriteTrophy* four = room->trophy(4);
    // Taken before the zoom, to check that the trophy comes back to the same spot.
    const Point_t<float> home = four->position();
    room->toggleZoom(4);
    run(400, 50);
    EXPECT_NEAR(four->scaleX(), 0.94f, 1e-4);
    EXPECT_NEAR(four->scaleY(), 1.0f, 1e-4);
    EXPECT_NEAR(four->skewX(), -0.05f, 1e-4);
    EXPECT_NEAR(four->x(), 400.0f, 0.01);
    EXPECT_NEAR(four->y(), 285.0f, 0.01);
    EXPECT_EQ(room->zoomedIndex(), 4);
    EXPECT_FALSE(room->exitButton()->isEnabled());

    // The click lands far from the trophy and still ends the zoom. It returns false even though it
    // has had an effect, so the result does not tell whether something was put back.
    EXPECT_FALSE(room->onLeftDown(MouseMessageData(5, 5))) << "never consumed";
    run(400, 50);
    EXPECT_EQ(room->zoomedIndex(), -1);
    EXPECT_NEAR(four->scaleX(), 0.5f, 1e-4);
    EXPECT_NEAR(four->skewX(), 0.0f, 1e-4);
    EXPECT_NEAR(four->x(), home.x, 0.01);
    EXPECT_NEAR(four->y(), home.y, 0.01);
    EXPECT_TRUE(room->exitButton()->isEnabled());
}

// Hovering: an unearned place fades its text in and out without the hand;
// an earned trophy brings the hand while the cursor is on it; while one is
// zoomed, hovering changes no text and keeps the hand. Before the new
// trophies have been shown nothing reacts.
TEST_F(TrophyTest, HoveringShowsTheUnearnedTextsAndTheHandOverEarnedTrophies)
{
    room->onTrophyHover(2, true);
    run(400, 50);
    EXPECT_FLOAT_EQ(room->unearnedLabel(2)->color().alpha(), 0.0f) << "locked while the new ones appear";
    EXPECT_FALSE(room->showsHandCursor());
    // Together with the 400 ms before, this makes 3500 ms, past the last new trophy.
    run(3100, 50);
    ASSERT_TRUE(room->inputUnlocked());
    struct Hover {
        int index;
        bool entering;
        float textAlpha; // of place 2's text
        bool hand;
    };
    // Place 2 is unearned: entering brings its text and no hand, leaving takes the text away.
    // Trophy 4 is earned: it brings the hand and leaves the text of place 2 at 0.
    for (const Hover& h : {Hover{2, true, 1.0f, false}, Hover{2, false, 0.0f, false}, Hover{4, true, 0.0f, true},
                           Hover{4, false, 0.0f, false}}) {
        room->onTrophyHover(h.index, h.entering);
        run(400, 50);
        SCOPED_TRACE(testing::Message() << h.index << (h.entering ? " in" : " out"));
        EXPECT_FLOAT_EQ(room->unearnedLabel(2)->color().alpha(), h.textAlpha);
        EXPECT_EQ(room->showsHandCursor(), h.hand);
    }
    room->toggleZoom(4);
    room->onTrophyHover(2, true);
    run(400, 50);
    EXPECT_FLOAT_EQ(room->unearnedLabel(2)->color().alpha(), 0.0f) << "no text while zoomed";
    EXPECT_TRUE(room->showsHandCursor()) << "the hand stays while zoomed";
}

TEST_F(TrophyTest, OnlyAFullyShownTrophyZooms)
{
    run(3500, 50);
    SpriteTrophy* zero = room->trophy(0);
    // Half shown, as in the middle of its fade-in. The click is on the trophy's own centre, so
    // only the alpha can be the reason for refusing it.
    zero->setAlpha(0.5f);
    const MouseMessageData atZero(zero->x(), zero->y());
    EXPECT_FALSE(zero->onLeftDown(atZero));
    EXPECT_EQ(room->zoomedIndex(), -1);
    zero->setAlpha(1.0f);
    EXPECT_TRUE(zero->onLeftDown(atZero));
    EXPECT_EQ(room->zoomedIndex(), 0);
}

TEST_F(TrophyTest, APlaceIsHitOnlyWhereItsPictureIsSolid)
{
    SpriteTrophy* two = room->trophy(2);
    std::shared_ptr<Image> cup = picture(160, 200);
    // Fills x 60 to 100 and y 80 to 120 of the 160 by 200 picture, a square around its centre at
    // 80, 100. The rest stays clear.
    ImageFrame::fillPixels(*cup->frame(0), 60, 80, 40, 40, 0xFFFFFFFFu);
    two->setImage(cup);
    two->setHitMaskThreshold(0.5f);
    // At scale 0.5 around the centre: the solid middle, then a clear corner.
    EXPECT_TRUE(two->isInside({two->x(), two->y()}));
    // At scale 0.5 each screen pixel is two picture pixels. An offset of -35, -45 is -70, -90 in
    // the picture, so the point is 10, 10: inside the picture, but clear. An offset of -60 gives x
    // -40, beyond the left edge.
    EXPECT_FALSE(two->isInside({two->x() - 35.0f, two->y() - 45.0f}));
    EXPECT_FALSE(two->isInside({two->x() - 60.0f, two->y()})) << "outside the picture";
}

TEST(SpriteTrophyIndex, OnlyNamesOfTrophies0To11IndexTheTables)
{
    struct Case {
        const char* name;
        int index;
    };
    // The tables have twelve places, so 11 is the last valid number and 12 gives -1 like a name
    // without a number. A repeated prefix is accepted, but a sign or a letter after the digits is
    // not.
    for (const Case& c : {Case{"Trophy_0", 0}, Case{"Trophy_11", 11}, Case{"Trophy_Trophy_7", 7}, Case{"Trophy_12", -1},
                          Case{"Trophy_-1", -1}, Case{"Trophy_", -1}, Case{"Trophy_3x", -1}, Case{"Cup", -1}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SpriteTrophy::indexFromName(c.name), c.index);
    }
}

} // namespace
