/*
 * Plays hidden-object rounds without a person at the mouse: items are pressed, messages are sent
 * by name and time moves on in ticks, and then the round, the player's profile, the dialogs and
 * the high score table are read. The ShopTest fixture swaps the sound kit so that effects can be
 * counted as voices, and its helpers serve customers or run a round to its end dialog;
 * BlitzEndTest builds on it for finished blitz rounds and their upload. Starting a shop again
 * replaces the round but keeps the player, so many tests use a second start as the next visit. The
 * last tests run on the plain RoundTest fixture.
 */
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/input/KeyTable.h"
#include "engine/frame/input/KeyboardMessageData.h"
#include "engine/frame/players/HighScoreManager.h"
#include "engine/frame/resources/ResourceFileBytes.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/frame/resources/ResourceStream.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/gui/Label.h"
#include "engine/gui/Switch.h"
#include "engine/media/Image.h"
#include "engine/sound/SoundManager.h"
#include "engine/sound/SoundSystem.h"
#include "engine/sound/SoundTypes.h"
#include "games/nookery6/app/Nookery6GameSettings.h"
#include "games/nookery6/dialogs/DialogMedium.h"
#include "games/nookery6/rounds/FindableItem.h"
#include "games/nookery6/rounds/ItemGroup.h"
#include "games/nookery6/screens/BlitzTable.h"
#include "games/nookery6/tests/RoundTestSupport.h"
#include "games/nookery_shared/RequestBubble.h"
#include "platform/soundkit/SoundKit.h"
#include "testing/HttpTestServer.h"
#include "testing/LogCapture.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <algorithm>
#include <chrono>
#include <set>
#include <thread>

using namespace nookery6_test;
using nookery6::FindableItem;
using nookery_shared::RequestBubble;

namespace {

// The hidden-object round on the shop of location 2; the scenegame sounds
// it is asked to listen for are heard through a pulled sound kit.
class ShopTest : public RoundTest {
protected:
    void SetUp() override
    {
        RoundTest::SetUp();
        // The factory must know the sound types before listenFor() or the music test can create
        // "Sound" and "Stream" nodes from it; the base set-up comes first because app and data are
        // used here.
        Vantor::registerSoundTypes(*app->objectFactory());
        const std::vector<unsigned char> wav = soundgen::encodeWav(soundgen::tone(440, 1000));
        data.write("beep.wav", std::string(wav.begin(), wav.end()));
        platform::SoundKit::Options options;
        options.pull = true;
        kit = platform::SoundKit::open(options);
        Vantor::setSoundKit(kit);
    }
    void TearDown() override
    {
        // The kit was handed over through a free function, not to this app, so it is taken back
        // before the base fixture takes down the rest.
        Vantor::setSoundKit(nullptr);
        RoundTest::TearDown();
    }

    // From now on only these sounds of the section "scenegame" exist;
    // whatever plays is stopped.
    void listenFor(std::initializer_list<const char*> names)
    {
        // Every name is given the same beep, so voices cannot be told apart, only counted. A test
        // that lists a single name and then counts one voice knows that this sound was played; a
        // sound not listed adds nothing to the count.
        auto section = std::make_shared<Vantor::ResourceSection>();
        section->setName("scenegame");
        section->setOnDemand(true);
        for (const char* name : names) {
            auto sound = std::dynamic_pointer_cast<Vantor::ResourceSound>(app->objectFactory()->createShared(
                Vantor::PropertyPtr(std::make_shared<Vantor::PropertyNode>("x", "Sound"))));
            sound->setFile("beep.wav");
            section->addResource(name, sound);
        }
        app->resourceManager()->addSection(section);
        // Done last, so that counting starts from zero whatever the round was playing when the
        // section was added.
        kit->stopSamples();
    }
    // How many of the sounds listened for play now.
    int playing() const { return kit->activeVoices(); }

    // Null while the place is empty. The place must lie between 0 and kPlaces - 1; there is no
    // check here.
    RequestBubble* bubble(int place) const { return round->customerSlots[static_cast<std::size_t>(place)]; }
    // The place whose customer asks for the group of that name; -1.
    int placeOf(const std::string& name) const
    {
        // The first requested item is enough to tell the group, as a customer's items share one
        // request name. With several matches the lowest place wins.
        for (int i = 0; i < nookery6::SceneGame::kPlaces; ++i)
            if (bubble(i) && bubble(i)->requestedItems().front()->requestName().str() == name)
                return i;
        return -1;
    }
    // Serves the customer at the place: presses its wanted items until it
    // has all it asked for.
    void serve(int place)
    {
        // Stops on the -1 of placeOf(). An ASSERT leaves only this helper, so the calling test
        // still runs on after the failure.
        ASSERT_GE(place, 0);
        RequestBubble* wanted = bubble(place);
        // There are two ways out. Where the last item arrives at once, the place may already be
        // empty or hold the next customer; where its flight is still under way, the same bubble
        // stays with nothing pending. The place is compared first, so that a bubble that has left
        // it is not read.
        while (bubble(place) == wanted && wanted->pendingDeliveries() > 0) {
            FindableItem* next = nullptr;
            // The list holds the customer's whole group, which can be more than it asks for: of
            // three items with two pending, the first two not yet found are pressed. The search
            // starts over after each press, since a press changes what is found.
            for (const auto& entry : wanted->requestedItems())
                if (auto* candidate = dynamic_cast<FindableItem*>(entry.get()); candidate && !candidate->found) {
                    next = candidate;
                    break;
                }
            // Without this a customer that still waits for something but has nothing left to press
            // would keep the loop running for good.
            ASSERT_NE(next, nullptr);
            pressItem(*next);
        }
    }
    void serveAnyone()
    {
        // The lowest occupied place is served completely before the helper returns, and the other
        // customers keep their pending counts.
        for (int i = 0; i < nookery6::SceneGame::kPlaces; ++i)
            if (bubble(i)) {
                serve(i);
                return;
            }
        FAIL() << "no customer";
    }
    std::set<std::string> queuedNames() const
    {
        // Customers already standing at a place have left the queue, so both are gathered to get
        // what the round asks for. Call it right after the start, before anyone is served. Being a
        // set, it drops repeats: a size of 15 means fifteen different groups.
        std::set<std::string> names;
        for (const auto& name : round->requestQueue)
            names.insert(name.str());
        for (int i = 0; i < nookery6::SceneGame::kPlaces; ++i)
            if (bubble(i))
                names.insert(bubble(i)->requestedItems().front()->requestName().str());
        return names;
    }
    std::set<std::string> storedNames(int location, int roundNumber) const
    {
        std::set<std::string> names;
        // Positions in the profile count from 1. Repeated names fall together here too, so
        // comparing with queuedNames() checks which groups were chosen, not their order.
        for (int p = 1; p <= 15; ++p)
            names.insert(player->getRoundGroupItem(location, roundNumber, p).str());
        return names;
    }
    nookery6::DialogMedium* endDialog() const
    {
        // Of the dialogs directly under the round the last sibling is taken; null when the round
        // has none.
        nookery6::DialogMedium* last = nullptr;
        for (Vantor::GameNode* node = round->firstChild(); node; node = node->nextSibling())
            if (auto* dialog = dynamic_cast<nookery6::DialogMedium*>(node))
                last = dialog;
        return last;
    }
    // The countdown run out with n customers served: the round's end after
    // its pause, no trophy.
    void endWithServed(int n)
    {
        // Trophies marked as won beforehand keep a trophy from coming between the round's end and
        // its dialog. The served count is written directly, so no customers need playing through,
        // and 14 ticks of 100 ms, 1.4 seconds, carry the round past its pause.
        player->gotTrophy.fill(true);
        round->customersServed = n;
        round->clock = 0;
        round->onRoundOver();
        ticks(100, 14);
    }

    std::shared_ptr<platform::SoundKit> kit;
};

// Blitz differs from a standard round in three ways seen here: the target is the number of groups
// instead of fifteen, there are no stars, and a customer wants the whole group and not just a part
// of it.
TEST_F(ShopTest, TheShopSortsItsItemsIntoGroupsAndKeepsItsToolsAndPhone)
{
    startShop(nookery6::SceneGameBase::kBlitzMode);
    EXPECT_EQ(round->customerTarget, 18) << "every group is one customer in blitz";
    std::shared_ptr<nookery6::ItemGroup> g1 = round->findGroup(Vantor::UTF8String("g1"));
    ASSERT_NE(g1, nullptr);
    EXPECT_EQ(g1->count, 3) << "the pocket, ambient and junk item of that name are no part of it";
    EXPECT_EQ(g1->imageNames,
              (std::vector<Vantor::UTF8String>{Vantor::UTF8String("img_g1_1"), Vantor::UTF8String("img_g1_2"),
                                               Vantor::UTF8String("img_g1_3")}));
    // Tools and the phone are kept apart from the groups, so they add no customers to the target
    // of 18.
    EXPECT_EQ(round->specialItemNames, (std::vector<std::string>{"hint_1", "thermometer_1"}));
    EXPECT_EQ(round->tools.hints.phoneItem.get(), item("cellphone"));
    EXPECT_EQ(round->blitzFoundLabel->text().str(), "0");
    EXPECT_EQ(round->blitzTargetLabel->text().str(), "18");
    EXPECT_TRUE(round->stars.empty());
    for (int place = 0; place < 5; ++place) {
        ASSERT_NE(bubble(place), nullptr);
        EXPECT_EQ(bubble(place)->pendingDeliveries(), static_cast<int>(bubble(place)->requestedItems().size()))
            << "a blitz customer asks for the whole group";
    }
}

// A round whose template holds thousands of groups: groups of one, two and
// three alike items in turn, each item's group found by its name.
class ManyGroupsTest : public RoundTest {
protected:
    // Group k has k % 3 + 1 items, so a third of the groups each have one, two and three: 1000 +
    // 2000 + 3000 = 6000 items in the scene.
    static constexpr int kGroups = 3000;
    void SetUp() override
    {
        // The base set-up is not called: this fixture starts the app with templates of its own,
        // and so has to register the round's factory and create the player itself.
        std::string items, texts;
        for (int k = 1; k <= kGroups; ++k) {
            // Three spellings belong together: the items are named M5_1, M5_2 and so on, they
            // refer to the text ITEM_M5, and that text reads "m5", which is the name the group is
            // looked up by.
            const std::string key = "ITEM_M" + std::to_string(k);
            for (int i = 1; i <= k % 3 + 1; ++i)
                items += shopItem("M" + std::to_string(k) + "_" + std::to_string(i), "normal", 1, key);
            texts += "<String id='" + key + "'>m" + std::to_string(k) + "</String>";
        }
        startWithFiles({{"templates.xml",
                         "<root><Node id='properties'>" + roundTexts() + texts + "</Node><Node id='dialogs'>"
                             + dialogTemplates
                             + "</Node><Node id='scenes'><CountingRound id='3_L3'><Float id='width'>800</Float>"
                               "<Float id='height'>600</Float><Vector id='components'>"
                             + label("LABEL_TIMER", 700, 550, 80) + button("Sprite", "UIBAR", 0, 530) + items
                             + "</Vector></CountingRound></Node></root>"}});
        // Needed before the test creates scene "3_L3", whose element is a CountingRound; the
        // factory belongs to the app, so it can be registered only once the app has started.
        app->objectFactory()->registerFactory("CountingRound", std::make_shared<CountingRound::_Factory>());
        player = std::make_shared<nookery6::Nookery6Player>(Vantor::UTF8String("Ann"));
        // With the tutorials marked as seen, no opening tutorial pauses the round.
        player->seenTutorial.fill(true);
        player->currentContainer = 3;
        app->playerManager()->addPlayer(player);
    }
};

TEST_F(ManyGroupsTest, EveryItemOfThousandsOfGroupsJoinsTheGroupOfItsName)
{
    round = scenes->createScene("3_L3", "").cast<CountingRound>();
    ASSERT_NE(round, nullptr);
    // The mode is set between creating the scene and going to it, so that the round starts as a
    // blitz, where the target equals the number of groups.
    round->setMode(nookery6::SceneGameBase::kBlitzMode, 1);
    scenes->gotoScene("3_L3");
    tick(16);
    ASSERT_EQ(round->itemGroups.size(), static_cast<std::size_t>(kGroups));
    EXPECT_EQ(round->customerTarget, kGroups);
    // The samples cover each size and both ends of the list: k = 1 has two items, 2 has three, and
    // 3, 1500 and 3000 have one.
    for (int k : {1, 2, 3, kGroups / 2, kGroups}) {
        std::shared_ptr<nookery6::ItemGroup> group = round->findGroup(Vantor::UTF8String("m" + std::to_string(k)));
        ASSERT_NE(group, nullptr) << k;
        EXPECT_EQ(group->count, k % 3 + 1) << k;
        EXPECT_EQ(group->items.front()->name(), "M" + std::to_string(k) + "_1") << k;
    }
    // Numbering starts at 1, so "m0" is a name close to real ones that must still find nothing.
    EXPECT_EQ(round->findGroup(Vantor::UTF8String("m0")), nullptr);
}

// The ring comes while the tutorial holds the input. It has to be remembered as phoneRinging
// across the start of play; pressing the phone then answers it and raises the hints from 1 to 2.
TEST_F(ShopTest, APhoneThatRangDuringTheOpeningTutorialIsStillAnsweredOncePlayStarts)
{
    player->seenTutorial.fill(false);
    player->numberHints = 1;
    startShop(1, 1);
    ASSERT_TRUE(round->inputPaused) << "the opening tutorial";
    round->handleMessage("ringCellphone", nullptr);
    round->handleMessage("TUTORIAL_PLAY", nullptr);
    ASSERT_FALSE(round->inputPaused);
    EXPECT_TRUE(round->tools.hints.phoneRinging);
    pressItem(*item("cellphone"));
    EXPECT_TRUE(round->phoneAnsweredFlag);
    EXPECT_EQ(player->numberHints, 2);
}

// The location's stinger comes in at the start of play; six seconds later,
// whatever its length, the mode's loop takes over.
TEST_F(ShopTest, SixSecondsIntoPlayTheStingerGivesWayToTheModesLoop)
{
    std::shared_ptr<Vantor::SoundManager> sound = app->soundManager();
    // Without an output there is no incoming stream to look at, so the test is skipped and not
    // failed.
    if (!sound || !sound->isSoundAvailable())
        GTEST_SKIP() << "no sound output";
    auto section = std::make_shared<Vantor::ResourceSection>();
    section->setName("music");
    section->setOnDemand(true);
    const std::vector<unsigned char> wav = soundgen::encodeWav(soundgen::tone(330, 500));
    // The three files hold the same samples under different names; the file name of the incoming
    // stream is what tells the stinger from a loop.
    for (const auto& [name, file] :
         {std::pair{"Sound_Stinger_2", "stinger.wav"}, std::pair{"MUSIC_GAME_LOOP", "game.wav"},
          std::pair{"MUSIC_BLITZ_LOOP", "blitz.wav"}}) {
        data.write(file, std::string(wav.begin(), wav.end()));
        auto stream = std::dynamic_pointer_cast<Vantor::ResourceStream>(app->objectFactory()->createShared(
            Vantor::PropertyPtr(std::make_shared<Vantor::PropertyNode>("x", "Stream"))));
        ASSERT_NE(stream, nullptr);
        stream->setFile(file);
        section->addResource(name, stream);
    }
    app->resourceManager()->addSection(section);
    // Gives an empty string when nothing is coming in, so a comparison fails with a readable value
    // instead of reading through a null pointer.
    auto incoming = [&sound] {
        const std::shared_ptr<Vantor::SoundStream>& stream = sound->incomingStream();
        return stream ? stream->file : std::string();
    };
    for (const auto& [mode, loop] : {std::pair{nookery6::SceneGameBase::kStandardMode, "game.wav"},
                                     std::pair{nookery6::SceneGameBase::kBlitzMode, "blitz.wav"}}) {
        SCOPED_TRACE(mode);
        startShop(mode);
        EXPECT_EQ(incoming(), "stinger.wav");
        // 58 ticks of 100 ms are 5.8 seconds, and four more make 6.2. The change is caught between
        // the two, without relying on the exact tick it falls on.
        ticks(100, 58);
        EXPECT_EQ(incoming(), "stinger.wav") << "not before six seconds";
        ticks(100, 4);
        EXPECT_EQ(incoming(), loop);
    }
}

TEST_F(ShopTest, AStandardRoundHasFifteenStarsAndAtLeastOneHint)
{
    // Starting with no hints shows the lower bound: the standard round raises the count to 1.
    player->numberHints = 0;
    startShop();
    ASSERT_EQ(round->stars.size(), 15u);
    for (int n = 1; n <= 15; ++n) {
        SCOPED_TRACE(n);
        auto* star = dynamic_cast<Vantor::Sprite*>(round->child("UIBAR_Star_" + std::to_string(n), true));
        ASSERT_NE(star, nullptr);
        // Stars 10 to 15 start on frame 1 and the earlier ones on frame 0, so the bar shows from
        // the start where a win begins. Star n stands at index n - 1 of the list.
        EXPECT_EQ(star->currentFrame(), n >= 10 ? 1 : 0);
        EXPECT_EQ(star, round->stars[static_cast<std::size_t>(n - 1)].get());
    }
    EXPECT_EQ(player->numberHints, 1);
    EXPECT_EQ(round->customerTarget, 15);
    // The index is the difficulty, so element 0 stands for none. The quotas add up to 20, more
    // than the 15 customers needed; they are upper limits for the choice, not a count of what is
    // asked for.
    EXPECT_EQ(round->itemQuota, (std::array<int, 5>{0, 9, 7, 4, 0}));
}

TEST_F(ShopTest, RoundOneTakesFifteenNewGroupsByQuotaAndAReplayAsksForTheSameOnes)
{
    startShop(1, 1);
    // Quota 9, 7, 4, 0 of difficulties 1-4: of groups 1-18 those of
    // difficulty 4 (4, 8, 12, 16) are asked for only to fill up to 15.
    const std::set<std::string> chosen = queuedNames();
    // Groups 1-18 less the four of difficulty 4 leave 14, one short of the target, so the choice
    // cannot reach 15 without going past the quota of 0.
    EXPECT_EQ(chosen.size(), 15u);
    EXPECT_EQ(storedNames(2, 1), chosen) << "stored in the profile";
    EXPECT_TRUE(player->hasRoundGroupItems(2, 1));

    // The player is the same, so the second start finds the stored list. Only the set of names is
    // compared, not the order of the customers.
    startShop(1, 1);
    EXPECT_EQ(queuedNames(), chosen);
}

// Stored groups from a damaged profile that cannot give fifteen customers:
// a single group named twice (its second customer finds nothing left), a
// name the scene lacks (a list cut short reads "empty"), a group whose
// items the profile lists as all found before. The round chooses its
// groups afresh, keeps them, and can be won. (Each case leaves round 1
// scored, so the next one's singles count as asked for before and the fresh
// choice reaches past them to the group found whole.)
TEST_F(ShopTest, StoredGroupsThatCannotMakeFifteenCustomersAreChosenAfresh)
{
    struct Case {
        const char* damage;
        const char* last; // position 15; positions 1-14 hold g2 and g4-g16
        std::vector<const char*> foundBefore;
    };
    for (const Case& c : {Case{"a single group twice", "g4", {}}, Case{"a name the scene lacks", "empty", {}},
                          Case{"a group found whole before", "g17", {"img_g2_1", "img_g2_2"}}}) {
        SCOPED_TRACE(c.damage);
        // Found items are kept by location, with location 2 at index 1. They are cleared because
        // the customers served in the previous case left their own finds there.
        player->uniqueItemsFound[1].clear();
        for (const char* image : c.foundBefore)
            player->setUniqueItemFound(2, Vantor::UTF8String(image), true);
        // The loop writes 14 names, g2 and g4 to g16, and leaves position at 15 for the name that
        // differs from case to case.
        int position = 1;
        for (int k : {2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16})
            player->setRoundGroupItem(2, 1, position++, Vantor::UTF8String("g" + std::to_string(k)));
        player->setRoundGroupItem(2, 1, position, Vantor::UTF8String(c.last));
        startShop(1, 1);
        const std::set<std::string> asked = queuedNames();
        // Equal sets mean that the damaged list in the profile was overwritten, not merely passed
        // over for this round.
        EXPECT_EQ(storedNames(2, 1), asked) << "the new choice is kept";
        // Fifteen turns are enough for a round that can be won; the limit ends the loop if the
        // round does not finish.
        for (int turn = 0; turn < 15 && !round->roundOver; ++turn)
            serveAnyone();
        EXPECT_EQ(round->customersServed, 15);
        EXPECT_TRUE(round->roundOver);
    }
}

TEST_F(ShopTest, ACustomerAsksForOneOfASingleTwoOfTwoToFourAndTwoOrThreeOfFiveOrMore)
{
    startShop();
    // Customers come in the queue's order; serve until each size has shown.
    std::map<std::size_t, std::set<int>> asked;
    for (int turn = 0; turn < 15 && !round->roundOver; ++turn) {
        // The counts are taken before anyone is served, because serving lowers
        // pendingDeliveries(). Customers seen again on later turns add nothing new: they are
        // untouched, and the counts are kept in a set.
        for (int place = 0; place < 5; ++place)
            if (bubble(place))
                asked[bubble(place)->requestedItems().size()].insert(bubble(place)->pendingDeliveries());
        serveAnyone();
    }
    for (const auto& [size, counts] : asked) {
        SCOPED_TRACE(size);
        // For five or more items both 2 and 3 are accepted: a 3 is compared with 3, anything else
        // with 2, so a count of 4 would fail. Sizes two to four must give exactly 2.
        for (int count : counts)
            EXPECT_EQ(count, size == 1 ? 1 : size < 5 ? 2 : count == 3 ? 3 : 2);
    }
}

TEST_F(ShopTest, AnItemOfAGroupOfSeveralDeliveredInAnUnfinishedVisitIsGoneNextTime)
{
    // The round asks for g1-g15; the customers before g1's are served.
    for (int p = 1; p <= 15; ++p)
        player->setRoundGroupItem(2, 1, p, Vantor::UTF8String("g" + std::to_string(p)));
    startShop();
    // Customers come in the queue's order, so g1 may not stand at a place yet; each turn frees a
    // place until it does.
    for (int turn = 0; turn < 15 && placeOf("g1") < 0; ++turn)
        serveAnyone();
    const int place = placeOf("g1");
    ASSERT_GE(place, 0);
    auto* first = dynamic_cast<FindableItem*>(bubble(place)->requestedItems().front().get());
    // Copied as a string, because the item belongs to this round and the name is needed after the
    // next start has replaced it.
    const std::string firstName = first->name();
    pressItem(*first);
    // The find goes into the profile on delivery, not at the end of the round; that is why leaving
    // the round unfinished does not lose it.
    EXPECT_TRUE(player->isUniqueItemFound(2, first->getImageName()));

    // The round is left unfinished; the next visit of the same round.
    startShop();
    std::shared_ptr<nookery6::ItemGroup> g1 = round->findGroup(Vantor::UTF8String("g1"));
    ASSERT_NE(g1, nullptr);
    // The count stays at the group's full size of 3 while the list holds only the two items left.
    // The rule for how many a customer asks for can thus still be met: two of three.
    EXPECT_EQ(g1->count, 3);
    EXPECT_EQ(g1->items.size(), 2u);
    EXPECT_TRUE(item(firstName) == nullptr || item(firstName)->isObsolete());
    // g1 may still be waiting in the queue at this point, so the pending count is looked at only
    // if its customer is there.
    const int again = placeOf("g1");
    if (again >= 0) {
        EXPECT_EQ(bubble(again)->pendingDeliveries(), 2);
    }

    // The last of the group delivered: its three image names are forgotten.
    round->removeFromGroup(*g1->items.front());
    // front() is read anew, since the first removal took its item off the list. This second one
    // empties the group; the round then drops it, and the test's own shared pointer is what keeps
    // g1 valid.
    round->removeFromGroup(*g1->items.front());
    for (const char* image : {"img_g1_1", "img_g1_2", "img_g1_3"})
        EXPECT_FALSE(player->isUniqueItemFound(2, Vantor::UTF8String(image))) << image;
    // Forgetting the names lets the group appear complete again on a later visit; in this round it
    // is gone.
    EXPECT_EQ(round->findGroup(Vantor::UTF8String("g1")), nullptr);
}

// The served count is set just below each step: 8 makes the next customer the ninth, 9 the tenth
// and 14 the fifteenth and last. The sound belongs to the customer's last delivery, not to each
// item.
TEST_F(ShopTest, ServedCustomersCountWithTheirSoundsAndTheTenthIsCheeredOnce)
{
    startShop();
    struct Case {
        int servedBefore;
        const char* sound;
    };
    for (const Case& c : {Case{8, "SFX_LOWCOUNT_ITEMS_FILLED"}, Case{9, "SFX_MIDDLECOUNT_ITEMS_FILLED"},
                          Case{14, "SFX_LASTCOUNT_ITEM_FILLED"}}) {
        SCOPED_TRACE(c.servedBefore);
        round->customersServed = c.servedBefore;
        ASSERT_NE(bubble(0), nullptr);
        RequestBubble* customer = bubble(0);
        // Naming one sound per case leaves the others that the same moment may call for, such as
        // the cheer for the tenth, out of the count.
        listenFor({c.sound});
        // Every delivery but the last of the customer.
        while (customer->pendingDeliveries() > 1) {
            // Stops with one item pending, so the next press is the one that completes the
            // customer. A customer wanting a single item skips this loop.
            for (const auto& entry : customer->requestedItems())
                if (auto* wanted = dynamic_cast<FindableItem*>(entry.get()); wanted && !wanted->found) {
                    pressItem(*wanted);
                    break;
                }
        }
        // Zero here and one after the last press ties the sound to that press.
        EXPECT_EQ(playing(), 0);
        serve(0);
        EXPECT_EQ(playing(), 1);
        // The case with 14 served ends the round, and no next customer is waited for.
        if (round->roundOver)
            break;
        // The next customer arrives in place 0.
        ticks(100, 10);
    }

    // A new round is needed because the first one already had its tenth customer. Putting the
    // count back to 9 then makes a second "tenth" in the same round, which must stay silent.
    startShop();
    listenFor({"SFX_10_CUSTOMERS_SERVED"});
    round->customersServed = 9;
    serveAnyone();
    EXPECT_EQ(playing(), 1) << "the tenth customer";
    kit->stopSamples();
    round->customersServed = 9;
    serveAnyone();
    EXPECT_EQ(playing(), 0) << "once a round";
}

// "MENU" silences the ten-second tick at once (the warning itself stays);
// "DelayStamperSound" plays the stamper's sound once.
TEST_F(ShopTest, TheMenuSilencesTheTickAndTheStamperMessagePlaysItsSound)
{
    startShop();
    listenFor({"SFX_UI_clock_10seconds", "SFX_STAMPING"});
    // Nine seconds left is below the ten at which the warning begins; the tick of 16 ms lets the
    // round notice it.
    round->clock = 9000;
    tick(16);
    ASSERT_TRUE(round->lowTimeWarning);
    ASSERT_EQ(playing(), 1) << "the tick";
    round->handleMessage("MENU", nullptr);
    EXPECT_EQ(playing(), 0);
    EXPECT_TRUE(round->lowTimeWarning);

    round->handleMessage("DelayStamperSound", nullptr);
    EXPECT_EQ(playing(), 1) << "the stamper";
}

TEST_F(ShopTest, StarsTakeTheirFrameByTheCustomersServed)
{
    startShop();
    // The frames follow the ratings: 2 below ten customers, 3 from the tenth, 4 from the
    // thirteenth and 5 for the fifteenth. One value from each band is tried, at its lower edge for
    // the last three.
    for (const auto& [n, frame] : std::vector<std::pair<int, int>>{{9, 2}, {10, 3}, {13, 4}, {15, 5}}) {
        SCOPED_TRACE(n);
        round->onCustomerServed(n);
        EXPECT_EQ(round->stars[static_cast<std::size_t>(n - 1)]->currentFrame(), frame);
    }
}

TEST_F(ShopTest, AStarThatAScriptRemovedTakesNoFrame)
{
    startShop();
    Vantor::GameNode* star = round->child("UIBAR_Star_9", true);
    ASSERT_NE(star, nullptr);
    // What a script's star:removeFromParent() does; the purge releases it.
    star->setObsolete(true);
    // After the purge star 9 is out of the scene, yet the round is still told of a ninth customer
    // and has to get through that call.
    Vantor::GameNode::purgeObsolete(round->parent());
    round->onCustomerServed(9);
    round->onCustomerServed(10);
    // Index 9 is still star 10, so removing a star does not move the others up in the list.
    EXPECT_EQ(round->stars[9]->currentFrame(), 3) << "the other stars still count";
}

// Both limits are strict. A standard round lasts 300000 ms, so 297001 left means 2999 ms have gone
// by and the find is early, while at 297000 it is not; likewise 9999 left is late and 10000 is
// not. In blitz the same clocks set neither flag.
TEST_F(ShopTest, EarlyAndLateFindsCountOnlyInAStandardRound)
{
    struct Case {
        int mode;
        int clock;
        bool early;
        bool late;
    };
    for (const Case& c : {Case{1, 297001, true, false}, Case{1, 297000, false, false}, Case{1, 9999, false, true},
                          Case{1, 10000, false, false}, Case{0, 297001, false, false}, Case{0, 9999, false, false}}) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << " clock " << c.clock);
        startShop(c.mode);
        round->clock = c.clock;
        serve(0);
        EXPECT_EQ(round->earlyFindFlag, c.early);
        EXPECT_EQ(round->lateFindFlag, c.late);
    }
}

TEST_F(ShopTest, ServingTheLastCustomerEndsTheRoundAndTheTimePlayedStopsAtItsLimit)
{
    startShop();
    // Only 647 ms below the largest 32-bit int. The round has used 300000 - 100000 = 200000 ms,
    // and a plain addition would overflow, so the sum has to stop at 2147483647.
    player->timePlayed = 2147483000;
    round->clock = 100000;
    round->customersServed = 14;
    serve(0);
    EXPECT_TRUE(round->roundOver);
    EXPECT_FALSE(round->playActive);
    EXPECT_EQ(player->timePlayed, 2147483647) << "200000 ms more saturate";
    EXPECT_EQ(round->customersServed, 15);
    EXPECT_TRUE(round->clockStopped);
}

// The end is decided by customers who have all they asked for, not by those counted: 13 counted
// and two filled make 15, although customersServed stays at 13 because neither item has arrived.
TEST_F(ShopTest, TheLastCustomerFilledEndsTheRoundWhileAnEarlierCustomersItemStillFlies)
{
    // The flights never end: no customer is counted meanwhile.
    app->luaState()->runString("function animateFoundItem(item, bubble, blitz) end");
    startShop();
    round->customersServed = 13;
    serve(0);
    EXPECT_FALSE(round->roundOver);
    serve(1);
    EXPECT_TRUE(round->roundOver) << "the 15th customer has all it asked for";
    EXPECT_FALSE(round->playActive);
    EXPECT_EQ(round->customersServed, 13);
}

// The scripts only add animation. With neither function defined the whole chain runs by itself:
// the item arrives, the customer counts as the eleventh, the star changes and the place is filled
// again.
TEST_F(ShopTest, WithoutTheScriptsAFoundItemStillArrivesAndAStarStillCounts)
{
    startShop();
    round->customersServed = 10;
    serve(0);
    EXPECT_EQ(round->customersServed, 11) << "no \"animateFoundItem\": the item arrives at once";
    EXPECT_EQ(round->stars[10]->currentFrame(), 3) << "no \"animateStar\": the star is counted at once";
    EXPECT_NE(bubble(0), nullptr) << "and the next customer comes";
}

TEST_F(ShopTest, AStarCountsOnlyForAServedCustomerAwaitingItAndOnce)
{
    app->luaState()->runString("stars = '' function animateStar(bubble, n) stars = stars .. n .. ';' end");
    startShop();
    round->customersServed = 11;
    serve(0);
    // The whole string is compared, which shows both the number, 11 + 1, and that the script was
    // called once.
    EXPECT_EQ(app->luaState()->getGlobal("stars").get().toStdString(), "12;");
    EXPECT_EQ(round->stars[11]->currentFrame(), 1) << "the star waits for its animation";
    const int before = round->customersArrived;

    testing_support::LogCapture log;
    // Three kinds of wrong number: 0 and 99 lie outside the fifteen stars, and 11 is a real star
    // but no customer is waiting for it. None of them may bring a new customer.
    for (const char* wrong : {"animateStarDone_0", "animateStarDone_99", "animateStarDone_11"})
        round->handleMessage(wrong, nullptr);
    EXPECT_TRUE(log.contains("animateStarDone_99"));
    EXPECT_EQ(round->customersArrived, before);

    // The number is what is left once the family's text is gone.
    round->handleMessage("animateStarDone_12 ", nullptr);
    EXPECT_EQ(round->stars[11]->currentFrame(), 3);
    // The star's end is what lets the next customer come, so a repeated message, if it counted,
    // would bring one too many.
    EXPECT_EQ(round->customersArrived, before + 1);
    EXPECT_NE(round->starHighlight, nullptr);
    round->handleMessage("animateStarDone_12", nullptr);
    EXPECT_EQ(round->customersArrived, before + 1) << "a repeat is ignored";
}

// The location is read from the player at the moment of the key press, so the test can change it
// in the middle of a round. The key handler returns false whether or not the gag starts.
TEST_F(ShopTest, TheGagStartsOnceByCtrlAtLocationNineAndTheKeyIsPassedOn)
{
    app->luaState()->runString("cows = 0 function doCowSucking(scene) cows = cows + 1 end");
    startShop();
    const Vantor::KeyboardMessageData ctrl(0, Vantor::kKeyCtrl);
    player->currentContainer = 9;
    EXPECT_FALSE(round->onKeyDown(ctrl));
    EXPECT_FALSE(round->onKeyDown(ctrl));
    EXPECT_EQ(app->luaState()->getGlobal("cows").toNumber(), 1);
    // Until this message the gag counts as running and further presses do nothing, hence one call
    // after two presses; afterwards the next press starts it again.
    round->handleMessage("Cow no long sucking", nullptr);
    round->onKeyDown(ctrl);
    EXPECT_EQ(app->luaState()->getGlobal("cows").toNumber(), 2);

    player->currentContainer = 3;
    // Cleared by hand, so that the location alone can be what stops the gag here.
    round->gagRunning = false;
    EXPECT_FALSE(round->onKeyDown(ctrl));
    EXPECT_EQ(app->luaState()->getGlobal("cows").toNumber(), 2);

    app->luaState()->runString("doCowSucking = nil");
    player->currentContainer = 9;
    round->onKeyDown(ctrl);
    // A flag set without a script would stay set, as the message that clears it would not come,
    // and would block the gag for the rest of the round.
    EXPECT_FALSE(round->gagRunning) << "without the script the gag stays off";
}

TEST_F(ShopTest, MouseMovesWhilePausedAreIgnored)
{
    startShop();
    round->onMouseMove(Vantor::MouseMessageData(120.6f, 80.2f, 0));
    // The position is cut to whole pixels, not rounded: 120.6 gives 120, where rounding would give
    // 121.
    EXPECT_EQ(round->mouseX, 120);
    EXPECT_EQ(round->mouseY, 80);
    round->inputPaused = true;
    EXPECT_FALSE(round->onMouseMove(Vantor::MouseMessageData(300, 300, 0)));
    EXPECT_EQ(round->mouseX, 120);
}

// The limits are 10 for a win and 13 for silver. A picture of -1 means that none may be seen,
// which holds both when the dialog has no picture and when it is hidden; otherwise the number is
// the picture's frame.
TEST_F(ShopTest, TheCountdownsEndIsRatedByTheCustomersServed)
{
    struct Case {
        int served;
        const char* header;
        const char* message;
        const char* right;
        int picture;
    };
    for (const Case& c :
         {Case{9, "Lost", "only 9 of 9", "END_ROUND_GOTOMAP", -1}, Case{10, "Bronze", "10 won", "END_ROUND_GOTOMAP", 0},
          Case{13, "Silver", "13 served", "END_ROUND_GOTOMAP", 1}}) {
        SCOPED_TRACE(c.served);
        startShop();
        endWithServed(c.served);
        nookery6::DialogMedium* dialog = endDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->header()->text().str(), c.header);
        EXPECT_EQ(dialog->message()->text().str(), c.message);
        EXPECT_TRUE(round->inputPaused);
        EXPECT_EQ(dialog->picture() != nullptr && dialog->picture()->isVisible(), c.picture >= 0);
        if (c.picture >= 0) {
            EXPECT_EQ(dialog->picture()->currentFrame(), c.picture);
        }
        // Set first so that its clearing proves the message was acted on.
        player->replayingRound = true;
        round->handleMessage(c.right, dialog);
        EXPECT_FALSE(player->replayingRound) << "to the map";
    }
}

TEST_F(ShopTest, WhileTheBonusIsDueAWinContinuesToTheTripsEnd)
{
    // The two lists run side by side: the trip has a single stop, location 2 with round 1. The
    // stored score of 10 marks it as won, which makes the bonus due before the round starts.
    player->tripLocations = {2};
    player->tripRounds = {1};
    player->setRoundScore(2, 1, 10);
    startShop();
    endWithServed(10);
    nookery6::DialogMedium* dialog = endDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->message()->text().str(), "10 then the bonus");
    EXPECT_TRUE(round->endDialogShown);
    // The first dialog has set endDialogShown, so asking again leads on to the trip's end instead
    // of opening the dialog a second time.
    round->handleMessage("DO_ENDROUNDDIALOGAGAIN", dialog);
    EXPECT_NE(scenes->getScene("SCENE_VIGNETTE"), nullptr) << "the trip's end";
    EXPECT_EQ(round->dialogs().size(), 1u) << "no second dialog";
}

TEST_F(ShopTest, TheRoundIsOverOnceWhicheverWayComesFirst)
{
    startShop();
    player->gotTrophy.fill(true);
    round->onRoundOver();
    round->onRoundOver();
    EXPECT_TRUE(round->clockStopped);
    ticks(100, 14);
    int dialogs = 0;
    for (Vantor::GameNode* node = round->firstChild(); node; node = node->nextSibling())
        dialogs += dynamic_cast<nookery6::DialogMedium*>(node) != nullptr;
    // At most one, not exactly one: the round was ended with time left, and such an end need not
    // show a dialog.
    EXPECT_LE(dialogs, 1);
}

TEST_F(ShopTest, EachEndOfARoundPlaysTheSoundOfItsRating)
{
    // The count rates a standard round: 9 fails, 12 and 14 share one sound although one is bronze
    // and the other silver, and 15 has its own. A blitz round is rated by its time instead.
    struct Case {
        int mode;
        int served;
        int clock;
        const char* sound;
    };
    // The blitz cases run in this order: the first time is a record, the
    // same time again is none.
    for (const Case& c :
         {Case{1, 9, 0, "SFX_level_fail"}, Case{1, 12, 0, "SFX_level_complete_10"},
          Case{1, 14, 0, "SFX_level_complete_10"}, Case{1, 15, 0, "SFX_level_complete_15"},
          Case{0, 0, 80000, "SFX_Blitz_New_Record"}, Case{0, 0, 80000, "SFX_level_complete_10"}}) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.served);
        startShop(c.mode);
        player->gotTrophy.fill(true);
        listenFor({c.sound});
        // A blitz round ends with every customer served, however many.
        round->customersServed = c.mode == 0 ? round->customerTarget : c.served;
        // In a standard round the clock holds the time left, so 0 means it ran out; in blitz it
        // holds the time taken, and a record needs a smaller value than the best so far.
        round->clock = c.clock;
        round->onRoundOver();
        ticks(100, 14);
        ASSERT_NE(endDialog(), nullptr);
        EXPECT_EQ(playing(), 1);
    }
}

TEST_F(ShopTest, WhileTheBonusIsDueGoldContinuesToTheTripsEndButALossGoesToTheMap)
{
    player->tripLocations = {2};
    player->tripRounds = {1};
    player->setRoundScore(2, 1, 10);

    // Lost: replay or the map, even on a second pass.
    startShop();
    // On a win this flag would lead on to the trip's end; a loss must not be swayed by it.
    round->endDialogShown = true;
    endWithServed(9);
    nookery6::DialogMedium* dialog = endDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header()->text().str(), "Lost");
    player->replayingRound = true;
    // Goes through the dialog's own button, so the link from the button to the round's message is
    // tested as well.
    dialog->handleMessage("BUTTON_RIGHT", dialog->rightButton());
    EXPECT_FALSE(player->replayingRound) << "to the map";
    // Checked before the second half of the test, which creates this very scene.
    EXPECT_EQ(scenes->getScene("SCENE_VIGNETTE"), nullptr);

    startShop();
    endWithServed(15);
    dialog = endDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header()->text().str(), "Gold");
    EXPECT_TRUE(round->endDialogShown);
    dialog->handleMessage("BUTTON_CENTER", dialog->centerButton());
    EXPECT_NE(scenes->getScene("SCENE_VIGNETTE"), nullptr) << "the trip's end";
    EXPECT_EQ(round->dialogs().size(), 1u) << "no second dialog";
}

// Adds what a finished blitz round needs: a switch for online scores in the settings and a way to
// end a round at a given time. The player lives on between rounds of one test, so best times and
// asked questions carry over.
class BlitzEndTest : public ShopTest {
protected:
    int openDialogs() const { return static_cast<int>(round->dialogs().size()); }
    std::shared_ptr<nookery6::Nookery6GameSettings> settings() const
    {
        return std::dynamic_pointer_cast<nookery6::Nookery6GameSettings>(app->gameSettings());
    }
    void setOnline(bool online) { settings()->table().field("onlinescores").set(online); }
    // A blitz round at location 2 finished at that time: its end dialog.
    nookery6::DialogMedium* finishBlitz(int clock)
    {
        // Every customer is set as served, because blitz has no end by countdown; the clock then
        // stands for the time taken. Null is returned if no end dialog came up.
        startShop(nookery6::SceneGameBase::kBlitzMode);
        player->gotTrophy.fill(true);
        round->customersServed = round->customerTarget;
        round->clock = clock;
        round->onRoundOver();
        ticks(100, 14);
        return endDialog();
    }
};

TEST_F(BlitzEndTest, AFasterTimeIsARecordAndTheLocalTableKeepsEveryTime)
{
    setOnline(false);
    nookery6::DialogMedium* dialog = finishBlitz(75000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header()->text().str(), "Record");
    EXPECT_EQ(player->blitzBestTime[1], 75000);
    // Leaving the dialog is what enters the time in the table. With online scores off no question
    // comes in between.
    round->handleMessage("END_ROUND_BLITZ", dialog);
    Vantor::HighScoreTablePtr table = nookery6::getBlitzTable(2);
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(table->size(), 1u);
    // The score is 2147483647 less the time: 2147483647 - 75000 = 2147408647. A faster time thus
    // gives a higher score and sorts first in a table ordered by score.
    EXPECT_EQ((*table)[0]->score(), 2147408647);
    EXPECT_TRUE(player->playedFirstBlitz);

    dialog = finishBlitz(75000);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->header()->text().str(), "Done") << "an equal time is no record";
    round->handleMessage("END_ROUND_BLITZ", dialog);
    // An equal time is no record but still gets a row of its own.
    EXPECT_EQ(nookery6::getBlitzTable(2)->size(), 2u);
}

TEST_F(BlitzEndTest, TheSharingQuestionComesOnlyOnlineUnsharedAndUnasked)
{
    struct Case {
        bool online;
        bool shared;
        bool asked;
        bool question;
    };
    // Each of the first three cases breaks exactly one of the conditions and the last one meets
    // them all, so each condition is shown to matter by itself.
    for (const Case& c : {Case{false, false, false, false}, Case{true, true, false, false},
                          Case{true, false, true, false}, Case{true, false, false, true}}) {
        SCOPED_TRACE(testing::Message() << c.online << c.shared << c.asked);
        setOnline(c.online);
        settings()->setShareOnline(c.shared);
        player->playedFirstBlitz = c.asked;
        nookery6::DialogMedium* dialog = finishBlitz(90000);
        ASSERT_NE(dialog, nullptr);
        // The end dialog may still be open, so the difference is compared and not the number of
        // dialogs.
        const int before = openDialogs();
        round->handleMessage("END_ROUND_BLITZ", dialog);
        EXPECT_EQ(openDialogs() - before, c.question ? 1 : 0);
        // Set in all four cases, including those where no question was shown, so a later blitz
        // does not ask either.
        EXPECT_TRUE(player->playedFirstBlitz);
    }
}

TEST_F(BlitzEndTest, TheQuestionsSwitchDecidesTheUploadOfThatTime)
{
    testing_support::HttpTestServer server;
    server.answer("/submit", testing_support::HttpReply::ok(""));
    // The address must be in the properties before the first answer, since the upload is sent
    // there.
    app->basicProperties()->createFromProperty(
        Vantor::PropertyValue::typed("HIGHSCORE_SUBMIT_URL", "String", server.url("/submit")));
    setOnline(true);
    for (bool share : {false, true}) {
        SCOPED_TRACE(share);
        // Both are reset on each pass: the previous one has marked the question as asked, and
        // without the reset it would not come up again.
        settings()->setShareOnline(false);
        player->playedFirstBlitz = false;
        nookery6::DialogMedium* dialog = finishBlitz(90000);
        ASSERT_NE(dialog, nullptr);
        round->handleMessage("END_ROUND_BLITZ", dialog);
        Vantor::Dialog* question = round->getDialog("");
        ASSERT_NE(question, nullptr);
        auto* choice = dynamic_cast<Vantor::Switch*>(question->child("SWITCH_SHARE_BEST_TIMES", true));
        ASSERT_NE(choice, nullptr);
        choice->setChecked(share);
        // Taken after END_ROUND_BLITZ and before the answer. The rise by one below therefore shows
        // that, when the question comes up, the local entry waits for the answer, and that it is
        // made whatever the answer is.
        const std::size_t requests = app->highScoreManager()->requests().size();
        const std::size_t stored = nookery6::getBlitzTable(2)->size();
        round->handleMessage("SHARE_BLITZ_ONLINE_CONTINUE", question);
        EXPECT_EQ(settings()->isShareOnline(), share);
        // Only sharing adds a request, so over both passes the server must receive exactly one.
        EXPECT_EQ(app->highScoreManager()->requests().size(), requests + (share ? 1 : 0));
        EXPECT_EQ(nookery6::getBlitzTable(2)->size(), stored + 1);
    }
    // The shared time reached the server on its own: nobody runs the
    // manager's queue, nobody waits for the submission.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // The submission runs by itself, so the test looks every 5 ms and goes on as soon as a request
    // is there; the limit of five seconds keeps a lost one from hanging the test.
    while (server.requests().empty() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const std::vector<testing_support::HttpRequestRecord> sent = server.requests();
    ASSERT_EQ(sent.size(), 1u);
    const std::map<std::string, std::string> parameters = sent[0].parameters();
    EXPECT_EQ(parameters.at("action"), "nodup");
    EXPECT_EQ(parameters.at("mode"), "2");
    EXPECT_EQ(parameters.at("name"), "Ann");
    EXPECT_EQ(parameters.at("s"), "2147393647") << "the time 90000 ms as its score";
}

} // namespace

TEST_F(RoundTest, APocketOrAmbientHitOrAnUnwantedItemIsAWrongClick)
{
    startRound();
    for (int type : {FindableItem::kPocket, FindableItem::kAmbient, FindableItem::kNormal}) {
        SCOPED_TRACE(type);
        // A picture of its own: the customer does not want it.
        Vantor::SmartPtr<FindableItem> spot = new FindableItem(0.0f, 0.0f, std::make_shared<Vantor::Image>());
        spot->itemType = type;
        // One round serves all three types, so the count and the flag are reset; otherwise they
        // would carry over, and a growing count can also lock the player out.
        round->penalty.wrongClicks = 0;
        round->wrongClickMade = false;
        pressItem(*spot);
        EXPECT_TRUE(round->wrongClickMade);
        EXPECT_EQ(round->penalty.wrongClicks, 1);
    }
}

// Outside the bonus a pocket adds to the wrong clicks; here the flag is set but the count stays 0,
// so searching pockets cannot lead to a lockout. The click itself is still recorded.
TEST_F(RoundTest, WhileTheBonusIsDueAPocketOnlySetsTheWrongClick)
{
    makeBonusDue();
    startRound();
    Vantor::SmartPtr<FindableItem> pocket = new FindableItem(0.0f, 0.0f, nullptr);
    pocket->itemType = FindableItem::kPocket;
    EXPECT_TRUE(pressItem(*pocket));
    EXPECT_TRUE(round->wrongClickMade);
    EXPECT_EQ(round->penalty.wrongClicks, 0);
    EXPECT_EQ(round->lastClickCount, 1);
    EXPECT_TRUE(pressItem(*disc(1))) << "a find takes the press";
}

TEST_F(RoundTest, ItemPressesCountForNothingWhileLockedOutOrPaused)
{
    startRound();
    // Four presses on an empty spot are enough to set the lockout.
    for (int i = 0; i < 4; ++i)
        press(400, 100);
    ASSERT_TRUE(round->penalty.penaltyLock);
    pressItem(*disc(1));
    EXPECT_FALSE(disc(1)->found);

    // 410 ticks of 10 ms are 4.1 seconds, long enough for the lockout to run out, so that the
    // pause alone is tested next.
    ticks(10, 410);
    ASSERT_FALSE(round->penalty.penaltyLock);
    round->inputPaused = true;
    // Handed straight to the round through its interface, so it is the round's own check for the
    // pause that has to turn the item away.
    static_cast<nookery_shared::iItemRound&>(*round).onItemPressed(*disc(1));
    EXPECT_TRUE(round->clickedItems.empty()) << "only the negative sound";
    EXPECT_TRUE(static_cast<nookery_shared::iItemRound&>(*round).isRoundPaused());
}

TEST_F(RoundTest, TheFirstRoundOpensWithItsTutorialAndPlayStartsOnItsButton)
{
    player->seenTutorial.fill(false);
    startRound(1, 1);
    // The tutorial counts as seen as soon as it is shown, before its button is pressed.
    EXPECT_TRUE(player->seenTutorial[0]);
    EXPECT_TRUE(round->inputPaused);
    EXPECT_EQ(round->customerSlots[0], nullptr) << "the customers wait";
    round->handleMessage("TUTORIAL_PLAY", nullptr);
    EXPECT_NE(round->customerSlots[0], nullptr);
    EXPECT_FALSE(round->inputPaused);
}

TEST_F(RoundTest, ResumingFromTheMenuClearsThePauseAndShowsTheLockoutAgain)
{
    startRound();
    for (int i = 0; i < 4; ++i)
        press(400, 100);
    round->handleMessage("MENU", nullptr);
    tick(16);
    ASSERT_TRUE(round->inputPaused);
    // Taken away by hand, so that cursor 7 afterwards can only come from resuming: the lockout is
    // still running and must be shown again.
    round->lockoutCursor.withdraw();
    round->handleMessage("closeAndUnpauseGame", nullptr);
    EXPECT_FALSE(round->inputPaused);
    EXPECT_EQ(window->chooseCursorId(), 7);
    EXPECT_FALSE(app->soundManager()->isMuted());
}

TEST_F(RoundTest, EveryEndOfARoundAtLocationOneStopsItsMouseWithOrWithoutADialog)
{
    app->luaState()->runString("function killTheMousesScene(scene) calls = calls .. 'killTheMousesScene;' end");
    startRound();
    // The location is switched after the start, as the round looks at it only when it ends. The
    // script adds to a string, so an unchanged string at location 2 means that no further call was
    // made.
    player->currentContainer = 1;
    round->endRound();
    EXPECT_EQ(round->dialogs().size(), 0u) << "time is left: no dialog";
    EXPECT_EQ(calls(), "killTheMousesScene;");
    player->currentContainer = 2;
    round->endRound();
    EXPECT_EQ(calls(), "killTheMousesScene;") << "only at location one";
}

TEST_F(RoundTest, IdleHelpSparklesAnItemTheCustomerStillWants)
{
    startRound();
    // One delivery leaves the customer partly served, so the help has to choose among what is
    // still wanted.
    pressItem(*disc(1));
    round->idleCountdown = 5;
    tick(16);
    EXPECT_TRUE(round->hintSparkle->isVisible());
    // The new wait lies between 13000 and 18000 ms; the 16 allows for the tick that may already
    // have been taken off it.
    EXPECT_GE(round->idleCountdown, 13000 - 16) << "the next help comes sooner";
    EXPECT_LT(round->idleCountdown, 18000);
    EXPECT_EQ(round->hintSparkle->parent(), round.get());
}
