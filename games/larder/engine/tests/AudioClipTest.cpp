// Larder's clip on the older engine's clip logic, pulled by the test.
#include "games/larder/engine/AudioClip.h"
#include "testing/ArchiveFixture.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

class LarderAudioClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const std::vector<unsigned char> wav =
            soundgen::encodeWav(soundgen::tone(440.0, 500, 0.5, larder::AudioClip::kMixRate));
        archive.open({{"click", std::string(wav.begin(), wav.end())}});
        platform::SoundKit::Options options;
        options.pull = true;
        ASSERT_TRUE(larder::AudioClip::initSound(options));
        clip = new larder::AudioClip();
    }
    void TearDown() override
    {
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
        going = clip->updateEffects(0);
        volumes.push_back(clip->getVolume());
    }
    EXPECT_EQ(volumes, (std::vector<int32_t>{170, 85, 0}));
    clip->loop();
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(LarderAudioClipTest, PitchAfterTheKitClosedOnlyStoresTheFactor)
{
    ASSERT_TRUE(clip->setSource("+click", larder::AudioClip::kSample));
    clip->play();
    ASSERT_NE(clip->getChannel(), -1);
    larder::AudioClip::closeSoundSystem();
    clip->setPitch(2.0f);
    EXPECT_FLOAT_EQ(clip->getPitch(), 2.0f);
}

} // namespace
