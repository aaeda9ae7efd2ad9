// Larder's clip on the older engine's clip logic, pulled by the test.
#include "games/larder/engine/AudioClip.h"
#include "testing/ArchiveFixture.h"
#include "testing/TrackerModule.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

// The archive holds one sample and one song, which the tests load by a plus sign and the entry's
// name. Every test gets a newly started kit and a clip without a source.
class LarderAudioClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<unsigned char> wav =
            soundgen::encodeWav(soundgen::tone(440.0, 500, 0.5, larder::AudioClip::kMixRate));
        const std::vector<unsigned char> song = testing_support::tinyModule();
        archive.open({{"click", std::string(wav.begin(), wav.end())}, {"song", std::string(song.begin(), song.end())}});
        platform::SoundKit::Options options;
        options.pull = true;
        ASSERT_TRUE(larder::AudioClip::initSound(options));
        clip = new larder::AudioClip();
    }
    void TearDown() override
    {
        // One test closes the kit itself, so the clip may be released after the kit has closed,
        // and the close below may be the second.
        clip->release();
        larder::AudioClip::closeSoundSystem();
    }

    lang_test::ArchiveFixture archive;
    larder::AudioClip* clip = nullptr;
};

TEST_F(LarderAudioClipTest, SourceLoadsAndAMissingOneFails)
{
    EXPECT_TRUE(clip->setSource("+click", larder::AudioClip::kSample));
    EXPECT_FALSE(clip->setSource("+none", larder::AudioClip::kSample));
    // The failed load must not leave the earlier sample playable.
    clip->play();
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(LarderAudioClipTest, FadeFromUnsetVolumeStartsFullAndEndsPaused)
{
    ASSERT_TRUE(clip->setSource("+click", larder::AudioClip::kSample));
    clip->loop();
    ASSERT_TRUE(clip->isPlaying());
    clip->fadeTo(0, 3, true);
    std::vector<int32_t> volumes;
    bool going = true;
    while (going) {
        // The volume is stored after each update, the last one included, so three steps give three
        // values: from 255 down by 85 to 170, 85 and 0.
        going = clip->updateEffects(0);
        volumes.push_back(clip->getVolume());
    }
    EXPECT_EQ(volumes, (std::vector<int32_t>{170, 85, 0}));
    clip->loop();
    EXPECT_TRUE(clip->isPlaying());
}

// A new source stops what the clip plays as the kind it plays it: a looping
// sample whose clip becomes a song would otherwise play on for good, out of
// the clip's reach.
TEST_F(LarderAudioClipTest, ANewSourceOfAnotherKindStopsTheSoundPlaying)
{
    ASSERT_TRUE(clip->setSource("+click", larder::AudioClip::kSample));
    clip->loop();
    ASSERT_TRUE(clip->isPlaying());
    ASSERT_TRUE(clip->setSource("+song", larder::AudioClip::kSong));
    EXPECT_EQ(larder::AudioClip::soundKit()->activeVoices(), 0);
    // 4000 frames of two channels are 8000 values. Silence in all of them shows that the loop has
    // ended and that setSource alone does not start the song.
    std::vector<std::int16_t> out(4000 * 2);
    larder::AudioClip::soundKit()->render(out.data(), 4000);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

TEST_F(LarderAudioClipTest, PitchAfterTheKitClosedOnlyStoresTheFactor)
{
    ASSERT_TRUE(clip->setSource("+click", larder::AudioClip::kSample));
    clip->play();
    // The clip must hold a channel when the kit closes; otherwise setPitch would have no stale
    // channel to leave alone.
    ASSERT_NE(clip->getChannel(), -1);
    larder::AudioClip::closeSoundSystem();
    clip->setPitch(2.0f);
    EXPECT_FLOAT_EQ(clip->getPitch(), 2.0f);
}

} // namespace
