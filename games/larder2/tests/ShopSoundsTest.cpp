// A shop day's sounds: the stinger and the music that open the day and
// what a quit cancels, what a pause stops, and the ambient sounds.
#include "games/larder2/tests/ShopFixture.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/window/AudioClip.h"

#include <algorithm>
#include <set>
#include <vector>

namespace larder2_test {
namespace {

TEST_F(ShopTest, TheStingerOpensTheDayAndAQuitCancelsWhatIsStillDue)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    EXPECT_EQ(scheduledCount("startStinger"), 8);
    steps(8);
    EXPECT_EQ(count(3 + 33), 1);
    EXPECT_EQ(scheduledCount("startBackgroundMusic"), 50);
    steps(30);
    shop->endDay(true);
    EXPECT_EQ(scheduledCount("startBackgroundMusic"), -1);
    for (int32_t sound : {53, 3 + 33, 3 + 5, 0, 5})
        EXPECT_NE(std::find(canvas->stops.begin(), canvas->stops.end(), sound), canvas->stops.end()) << sound;
    // A step that was already on its way does nothing once the day is over.
    canvas->sounds.clear();
    shop->handleAction(nullptr, "startStinger");
    EXPECT_TRUE(canvas->sounds.empty());
    EXPECT_EQ(scheduledCount("startBackgroundMusic"), -1);
}

TEST_F(ShopTest, PausingStopsTheTickingTheShopLoopAndTheAmbientSounds)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    shop->setPaused(true);
    std::sort(canvas->stops.begin(), canvas->stops.end());
    EXPECT_EQ(canvas->stops, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 3 + 5, 53}));
}

TEST_F(ShopTest, AmbientSoundsComeFrom20SecondsOnEachOnceACycle)
{
    // A blitz day's clock counts up from its own start: its sounds come as
    // early as a normal day's.
    load(kFiveItems, kFiveTexts);
    for (int32_t day : {2, 0}) {
        SCOPED_TRACE(day);
        start(day);
        shop->customersTotal = 0;
        steps(26 * 19);
        auto ambient = [this] {
            std::vector<int32_t> heard;
            for (int32_t s : canvas->sounds)
                if (s >= 0 && s <= 5)
                    heard.push_back(s);
            return heard;
        };
        EXPECT_TRUE(ambient().empty());
        steps(26 * 21);
        EXPECT_EQ(ambient().size(), 1u);
        // Six more gaps of at most 52 seconds complete the first cycle.
        steps(26 * 6 * 52);
        std::vector<int32_t> heard = ambient();
        ASSERT_GE(heard.size(), 6u);
        EXPECT_EQ(std::set<int32_t>(heard.begin(), heard.begin() + 6).size(), 6u);
    }
}

// Stands in for a sound of the canvas's list and counts its loops.
class LoopCounter : public window::AudioClip {
public:
    void loop() override { ++loops; }
    int32_t loops = 0;
};

TEST_F(ShopTest, ANormalDaysMusicIsSixtyABlitzDaysSixtyOne)
{
    load(kFiveItems, kFiveTexts);
    lang::ObjectArray& clips = static_cast<sprite::GameCanvas3*>(canvas)->sounds;
    clips.setLength(62);
    auto* normal = new LoopCounter;
    auto* blitz = new LoopCounter;
    clips[60] = normal;
    clips[61] = blitz;
    struct Case {
        int32_t day;
        int32_t normalLoops;
        int32_t blitzLoops;
    };
    for (const Case& c : {Case{2, 1, 0}, Case{0, 1, 1}}) {
        start(c.day);
        // The stinger, then the music 50 steps later.
        steps(8 + 50);
        EXPECT_EQ(normal->loops, c.normalLoops) << "day " << c.day;
        EXPECT_EQ(blitz->loops, c.blitzLoops) << "day " << c.day;
        shop->endDay(true);
    }
}

// Each shop loops its own ambience at the effects volume, except shops 4, 9
// and 11, whose scenery has its own sound.
TEST_F(ShopTest, EveryShopButFourNineAndElevenLoopsItsOwnAmbience)
{
    load(kFiveItems, kFiveTexts);
    start(2);
    lang::ObjectArray& clips = static_cast<sprite::GameCanvas3*>(canvas)->sounds;
    clips.setLength(62);
    std::vector<LoopCounter*> loops;
    for (int32_t n = 6; n <= 17; ++n) {
        loops.push_back(new LoopCounter);
        clips[n] = loops.back();
    }
    for (int32_t shopNumber = 1; shopNumber <= 12; ++shopNumber) {
        shop->setShopNumber(shopNumber);
        shop->startShopAmbience();
    }
    for (int32_t shopNumber = 1; shopNumber <= 12; ++shopNumber) {
        const bool scenery = shopNumber == 4 || shopNumber == 9 || shopNumber == 11;
        EXPECT_EQ(loops[size_t(shopNumber - 1)]->loops, scenery ? 0 : 1) << shopNumber;
    }
}

// The day's music fades in from silence to the stored music volume over 150
// steps, then the shop's own loop to the stored effects volume over 15.
TEST_F(ShopTest, TheMusicAndTheShopsLoopFadeInToTheStoredVolumes)
{
    load(kFiveItems, kFiveTexts);
    user->setInt("VOLUMEMUSIC", 100);
    user->setInt("VOLUMEFX", 200);
    lang::ObjectArray& clips = static_cast<sprite::GameCanvas3*>(canvas)->sounds;
    clips.setLength(62);
    auto* music = new LoopCounter;
    auto* ambience = new LoopCounter;
    clips[60] = music;
    clips[3 + 5] = ambience;
    start(2);
    // The stinger, then the music and the ambience 50 steps later.
    steps(8 + 50);
    ASSERT_EQ(music->loops, 1);
    ASSERT_EQ(ambience->loops, 1);
    EXPECT_LT(music->getVolume(), 10);
    steps(16);
    EXPECT_EQ(ambience->getVolume(), 200);
    EXPECT_GT(music->getVolume(), 0);
    EXPECT_LT(music->getVolume(), 100);
    steps(150);
    EXPECT_EQ(music->getVolume(), 100);
    EXPECT_EQ(ambience->getVolume(), 200);
}

} // namespace
} // namespace larder2_test
