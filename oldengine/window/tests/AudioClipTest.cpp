#include "oldengine/window/AudioClip.h"
#include "oldengine/window/tests/ImageFixtures.h"
#include "platform/soundkit/SampleBudget.h"
#include "testing/ArchiveFixture.h"
#include "testing/TrackerModule.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using window::AudioClip;

namespace {

std::string wavTone(int milliseconds)
{
    const std::vector<unsigned char> bytes =
        soundgen::encodeWav(soundgen::tone(440.0, milliseconds, 0.5, AudioClip::kMixRate));
    return std::string(bytes.begin(), bytes.end());
}

std::string song()
{
    const std::vector<unsigned char> bytes = testing_support::tinyModule();
    return std::string(bytes.begin(), bytes.end());
}

std::string oggTone(int milliseconds)
{
    const std::vector<unsigned char> bytes =
        soundgen::encodeOgg(soundgen::tone(330.0, milliseconds, 0.5, AudioClip::kMixRate));
    return std::string(bytes.begin(), bytes.end());
}

// Holds a reference for the test and releases it at the end.
struct Clip {
    Clip() : clip(new AudioClip()) {}
    ~Clip() { clip->release(); }
    AudioClip* operator->() const { return clip; }
    AudioClip* clip;
};

// The kit started in pull mode over an archive of a long and a short tone
// and an Ogg piece; render() mixes as the audio device would.
class AudioClipTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        archive.open({{"beep", wavTone(500)},
                      {"blip", wavTone(40)},
                      {"tune", oggTone(500)},
                      {"+plus", wavTone(100)},
                      {"song", song()}});
        platform::SoundKit::Options options;
        options.pull = true;
        ASSERT_TRUE(AudioClip::initSound(options));
    }
    void TearDown() override { AudioClip::closeSoundSystem(); }

    // The loudest output sample over the frames.
    int render(int frames)
    {
        std::vector<std::int16_t> out(std::size_t(frames) * 2);
        AudioClip::soundKit()->render(out.data(), frames);
        int peak = 0;
        for (std::int16_t s : out)
            peak = std::max(peak, std::abs(int(s)));
        return peak;
    }

    lang_test::ArchiveFixture archive;
};

TEST_F(AudioClipTest, NamesItsClass)
{
    Clip clip;
    EXPECT_STREQ(clip->getClassName(), "AudioClip");
    EXPECT_TRUE(clip->isInstanceOf("AudioClip"));
    EXPECT_TRUE(clip->isInstanceOf("Object"));
    EXPECT_FALSE(clip->isPlaying());
}

TEST_F(AudioClipTest, PlayTwiceStartsAgainOnOneChannel)
{
    Clip clip;
    clip->setSource("+beep", AudioClip::kSample);
    clip->play();
    const int first = clip->getChannel();
    ASSERT_NE(first, -1);
    EXPECT_EQ(clip->getBaseFrequency(), AudioClip::kMixRate);
    render(2000);
    clip->play();
    EXPECT_NE(clip->getChannel(), first);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(AudioClip::soundKit()->activeVoices(), 1);
}

TEST_F(AudioClipTest, LoopOnALoopingSampleRestartsNothing)
{
    Clip clip;
    clip->setSource("+blip", AudioClip::kSample);
    clip->loop();
    const int channel = clip->getChannel();
    render(4000); // past the sample's end: it loops on
    clip->loop();
    EXPECT_EQ(clip->getChannel(), channel);
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_GT(render(500), 0);
    EXPECT_EQ(AudioClip::soundKit()->activeVoices(), 1);
}

// loop puts the sample itself in loop mode, so a start made by play goes on
// looping where it is, running or paused, instead of ending.
TEST_F(AudioClipTest, LoopMakesAPlayingSampleLoopWhereItIs)
{
    for (bool pausedFirst : {false, true}) {
        SCOPED_TRACE(pausedFirst);
        Clip clip;
        clip->setSource("+blip", AudioClip::kSample);
        clip->play();
        const int channel = clip->getChannel();
        if (pausedFirst)
            clip->pause();
        clip->loop();
        EXPECT_EQ(clip->getChannel(), channel);
        render(4000); // a hundred times the sample's length
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_GT(render(500), 0);
    }
}

TEST_F(AudioClipTest, PauseThenLoopResumesTheChannel)
{
    for (int kind : {AudioClip::kSample, AudioClip::kStream}) {
        SCOPED_TRACE(kind);
        Clip clip;
        clip->setSource(kind == AudioClip::kSample ? "+beep" : "+tune", kind);
        clip->loop();
        const int channel = clip->getChannel();
        EXPECT_GT(render(1000), 0);
        clip->pause();
        EXPECT_EQ(render(1000), 0);
        clip->loop();
        EXPECT_EQ(clip->getChannel(), channel);
        EXPECT_GT(render(1000), 0);
        clip->stop();
        EXPECT_EQ(clip->getChannel(), -1);
        EXPECT_FALSE(clip->isPlaying());
    }
}

TEST_F(AudioClipTest, SongsPlayPauseResumeAndStop)
{
    Clip clip;
    clip->setSource("+song", AudioClip::kSong);
    clip->setVolume(200);
    clip->play();
    EXPECT_EQ(clip->getChannel(), -1); // a song has no channel of its own
    EXPECT_EQ(clip->getBaseFrequency(), 0);
    EXPECT_TRUE(clip->isPlaying());
    // The song's one note is short: pause before it sounds.
    clip->pause();
    EXPECT_EQ(render(1000), 0);
    clip->loop();
    EXPECT_GT(render(2000), 0);
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
    clip->setVolume(0);
    clip->play();
    EXPECT_TRUE(clip->isPlaying());
    EXPECT_EQ(render(2000), 0);
}

TEST_F(AudioClipTest, LoopAfterTheSampleEndedForgetsTheChannelThenStarts)
{
    Clip clip;
    clip->setSource("+blip", AudioClip::kSample);
    clip->play();
    render(4000);
    EXPECT_FALSE(clip->isPlaying());
    clip->loop();
    EXPECT_EQ(clip->getChannel(), -1);
    clip->loop();
    EXPECT_NE(clip->getChannel(), -1);
    EXPECT_TRUE(clip->isPlaying());
}

TEST_F(AudioClipTest, FadesInWholeStepsCarryingTheRest)
{
    struct Case {
        int start; // -1: never set
        int target;
        int steps;
        std::vector<int> volumes;
    };
    const Case cases[] = {
        {100, 0, 3, {67, 34, 0}},
        {-1, 0, 3, {170, 85, 0}}, // a volume never set fades from full
        {0, 10, 4, {2, 5, 7, 10}},
        // A script may ask for any int: the fade spans the whole range.
        {std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), 2, {0, std::numeric_limits<int>::min()}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Clip clip;
        if (c.start != -1)
            clip->setVolume(c.start);
        clip->fadeTo(c.target, c.steps, false);
        for (std::size_t i = 0; i < c.volumes.size(); ++i) {
            EXPECT_EQ(clip->updateEffects(0), i + 1 < c.volumes.size());
            EXPECT_EQ(clip->getVolume(), c.volumes[i]);
        }
        EXPECT_FALSE(clip->updateEffects(0));
    }
}

// The game sets a clip's volume from its settings while a script's fade may
// be running; the fade goes on from there and its steps stop at the int
// range instead of overflowing.
TEST_F(AudioClipTest, AVolumeSetDuringAFadeIsWhereTheFadeGoesOn)
{
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    struct Case {
        int start;
        int target;
        int setBetween;
        int afterSecondStep;
    };
    const Case cases[] = {
        {0, 30, 100, 110},
        {0, kMax, kMax, kMax},
        {0, kMin, kMin, kMin},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        Clip clip;
        clip->setVolume(c.start);
        clip->fadeTo(c.target, 3, false);
        EXPECT_TRUE(clip->updateEffects(0));
        clip->setVolume(c.setBetween);
        EXPECT_TRUE(clip->updateEffects(0));
        EXPECT_EQ(clip->getVolume(), c.afterSecondStep);
        EXPECT_FALSE(clip->updateEffects(0));
        EXPECT_EQ(clip->getVolume(), c.target);
    }
}

TEST_F(AudioClipTest, FadeWithoutStepsSetsTheVolumeAtOnce)
{
    Clip clip;
    clip->fadeTo(40, 0, false);
    EXPECT_EQ(clip->getVolume(), 40);
    EXPECT_FALSE(clip->updateEffects(0));
}

TEST_F(AudioClipTest, FadeEndsPausedAndLoopResumesSilent)
{
    Clip clip;
    clip->setSource("+beep", AudioClip::kSample);
    clip->setVolume(200);
    clip->loop();
    clip->fadeTo(0, 10, true);
    for (int i = 0; i < 10; ++i)
        clip->updateEffects(0);
    EXPECT_EQ(clip->getVolume(), 0);
    EXPECT_TRUE(clip->isPlaying()); // paused, not stopped
    const int channel = clip->getChannel();
    clip->loop();
    EXPECT_EQ(clip->getChannel(), channel);
    EXPECT_EQ(render(1000), 0);
    clip->setVolume(255);
    EXPECT_GT(render(1000), 0);
}

TEST_F(AudioClipTest, VolumeSetBeforePlayingIsUsedAtTheStart)
{
    Clip loud;
    loud->setSource("+beep", AudioClip::kSample);
    loud->play();
    const int full = render(1000);
    loud->stop();
    Clip half;
    half->setSource("+beep", AudioClip::kSample);
    half->setVolume(128);
    half->play();
    const int quieter = render(1000);
    EXPECT_GT(quieter, 0);
    EXPECT_LT(quieter, full * 3 / 4);
}

TEST_F(AudioClipTest, BendsPitchInEqualSteps)
{
    Clip clip;
    clip->setSource("+beep", AudioClip::kSample);
    clip->play();
    clip->bendPitchTo(2.0f, 4);
    for (float expected : {1.25f, 1.5f, 1.75f}) {
        EXPECT_TRUE(clip->updateEffects(0));
        EXPECT_FLOAT_EQ(clip->getPitch(), expected);
    }
    EXPECT_FALSE(clip->updateEffects(0));
    EXPECT_EQ(clip->getPitch(), 2.0f);
    // The sample now ends in half its time.
    render(AudioClip::kMixRate / 4 + 200);
    EXPECT_TRUE(clip->isPlaying() == false);
}

// A pitch set while nothing plays is kept for the next start, of a sample and
// of a stream alike: the 500 ms sound at twice its rate ends in half the time.
TEST_F(AudioClipTest, APitchSetBeforeTheStartHoldsFromTheFirstFrame)
{
    const std::pair<const char*, int> sounds[] = {{"+beep", AudioClip::kSample}, {"+tune", AudioClip::kStream}};
    for (const auto& [name, kind] : sounds) {
        SCOPED_TRACE(name);
        Clip clip;
        clip->setSource(name, kind);
        clip->setPitch(2.0f);
        clip->play();
        ASSERT_TRUE(clip->isPlaying());
        render(AudioClip::kMixRate / 4 + 2000);
        EXPECT_FALSE(clip->isPlaying());
    }
}

// A freed clip (the canvas stops and frees every sound at once) keeps its
// source and loads it again on its next start.
TEST_F(AudioClipTest, AFreedClipLoadsItsSourceAgainWhenStarted)
{
    const std::function<void(AudioClip*)> starts[] = {
        [](AudioClip* clip) { clip->play(); },
        [](AudioClip* clip) { clip->loop(); },
    };
    for (const auto& start : starts) {
        Clip clip;
        clip->setSource("+beep", AudioClip::kSample);
        clip->play();
        clip->stop();
        clip->freeSound();
        EXPECT_FALSE(clip->hasSound());
        start(clip.clip);
        EXPECT_TRUE(clip->isPlaying());
        EXPECT_GT(render(1000), 0);
    }
}

TEST_F(AudioClipTest, APitchNoRateCanHoldPlaysAtTheHighestRate)
{
    // A script's bend may ask for any integer factor: 2^24 times the
    // sample's rate is far past an int, and must not wrap to a crawl.
    const std::function<void(AudioClip*, float)> ways[] = {
        [](AudioClip* clip, float pitch) { clip->setPitch(pitch); },
        [](AudioClip* clip, float pitch) { clip->bendPitchTo(pitch, 0); },
    };
    for (const auto& way : ways)
        for (float pitch : {1.0e6f, float(1 << 24)}) {
            SCOPED_TRACE(pitch);
            Clip clip;
            clip->setSource("+beep", AudioClip::kSample);
            clip->play();
            way(clip.clip, pitch);
            // 500 ms at the highest rate (16 times the mix rate) last 31 ms.
            render(AudioClip::kMixRate / 16);
            EXPECT_FALSE(clip->isPlaying());
        }
}

TEST_F(AudioClipTest, LoadsArchiveItemsFilesAndFailsOnce)
{
    window_test::FolderBesideProgram beside;
    beside.write("sfx/tone.wav", wavTone(100));
    const std::string file = beside.name() + "/sfx/tone.wav";
    struct Case {
        std::string name;
        int kind;
        bool loads;
    };
    const Case cases[] = {
        {"+beep", AudioClip::kSample, true},
        {"++plus", AudioClip::kSample, true}, // the item named "+plus"
        {"+tune", AudioClip::kStream, true},
        {file, AudioClip::kSample, true},
        {file, AudioClip::kStream, true},
        {"+nothing", AudioClip::kSample, false},
        {beside.name() + "/missing.wav", AudioClip::kSample, false},
        {beside.name() + "/sfx", AudioClip::kSample, false}, // a folder
        {beside.name() + "/sfx", AudioClip::kStream, false},
        {"../outside.wav", AudioClip::kSample, false},
        {"+song", AudioClip::kSong, true},
        {"+beep", AudioClip::kSong, false}, // not a tracker song
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Clip clip;
        clip->setSource(c.name.c_str(), c.kind);
        EXPECT_EQ(clip->ensureLoaded(), c.loads);
        EXPECT_FALSE(clip->ensureLoaded()); // loaded already, or failed before
        clip->play();
        EXPECT_EQ(clip->isPlaying(), c.loads);
    }
}

// A sample may decode to hundreds of MB from a short file, so clips of the
// same bytes, under one name or another, share one decoding while any holds
// it; other bytes, and a load after the last holder let go, decode anew.
TEST_F(AudioClipTest, ClipsOfTheSameBytesShareOneDecodedSample)
{
    window_test::FolderBesideProgram beside;
    beside.write("copy.wav", wavTone(500));
    Clip first, byName, byFile, other;
    first->setSource("+beep", AudioClip::kSample);
    byName->setSource("+beep", AudioClip::kSample);
    byFile->setSource((beside.name() + "/copy.wav").c_str(), AudioClip::kSample);
    other->setSource("+blip", AudioClip::kSample);
    for (AudioClip* clip : {first.clip, byName.clip, byFile.clip, other.clip})
        ASSERT_TRUE(clip->ensureLoaded());
    EXPECT_EQ(byName->decodedSample(), first->decodedSample());
    EXPECT_EQ(byFile->decodedSample(), first->decodedSample());
    EXPECT_NE(other->decodedSample(), first->decodedSample());

    // Played together, each clip still has a channel of its own.
    first->play();
    byName->play();
    EXPECT_NE(first->getChannel(), byName->getChannel());
    EXPECT_TRUE(first->isPlaying());
    EXPECT_TRUE(byName->isPlaying());

    for (AudioClip* clip : {first.clip, byName.clip, byFile.clip})
        clip->freeSound();
    Clip later;
    later->setSource("+beep", AudioClip::kSample);
    ASSERT_TRUE(later->ensureLoaded());
    EXPECT_GT(later->decodedSample()->frames(), 0u);
}

// Streams and songs play from the bytes they loaded; clips of the same
// bytes, a manifest naming one long piece for many sounds, keep one copy.
TEST_F(AudioClipTest, StreamsOfTheSameBytesPlayFromOneCopy)
{
    Clip tune, again, song, songAgain;
    tune->setSource("+tune", AudioClip::kStream);
    again->setSource("+tune", AudioClip::kStream);
    song->setSource("+song", AudioClip::kSong);
    songAgain->setSource("+song", AudioClip::kSong);
    for (AudioClip* clip : {tune.clip, again.clip, song.clip, songAgain.clip})
        ASSERT_TRUE(clip->ensureLoaded());
    EXPECT_EQ(again->playedBytes(), tune->playedBytes());
    EXPECT_EQ(songAgain->playedBytes(), song->playedBytes());
    EXPECT_NE(song->playedBytes(), tune->playedBytes());

    tune->play();
    again->play();
    EXPECT_NE(tune->getChannel(), again->getChannel());
    EXPECT_GT(render(2048), 0);
}

// A short compressed file may decode to hundreds of MB, so samples of other
// bytes are held to one budget between them: a sample past what the live
// ones leave fails to load, a shared one costs nothing more, and a sample
// let go gives its room back.
TEST_F(AudioClipTest, DecodedSamplesShareOneBudget)
{
    constexpr int64_t kBeepBytes = 11025 * 2; // 500 ms of 16-bit mono
    constexpr int64_t kPlusBytes = 2205 * 2; // 100 ms
    struct Budget {
        Budget(int64_t bytes) { platform::SampleBudget::setLimit(bytes); }
        ~Budget() { platform::SampleBudget::setLimit(platform::SampleBudget::kMaxBytes); }
    } budget(kBeepBytes + kPlusBytes);
    Clip beep, plus, again, blip;
    beep->setSource("+beep", AudioClip::kSample);
    plus->setSource("++plus", AudioClip::kSample);
    again->setSource("+beep", AudioClip::kSample);
    blip->setSource("+blip", AudioClip::kSample);
    EXPECT_TRUE(beep->ensureLoaded());
    EXPECT_TRUE(plus->ensureLoaded());
    EXPECT_TRUE(again->ensureLoaded());
    EXPECT_FALSE(blip->ensureLoaded());
    blip->play();
    EXPECT_FALSE(blip->isPlaying());

    plus->freeSound();
    blip->setSource("+blip", AudioClip::kSample);
    EXPECT_TRUE(blip->ensureLoaded());
}

TEST_F(AudioClipTest, StaleChannelNeverReachesAnotherSound)
{
    Clip first;
    first->setSource("+blip", AudioClip::kSample);
    first->play();
    render(4000); // the first sound ends and frees its voice
    Clip second;
    second->setSource("+beep", AudioClip::kSample);
    second->play();
    first->setVolume(0);
    first->setPitch(0.5f);
    first->pause();
    first->stop();
    EXPECT_TRUE(second->isPlaying());
    EXPECT_GT(render(1000), 0);
}

// The audio device itself (SDL's dummy driver where there is no sound card).
TEST(AudioClipOnDevice, PlaysASampleAStreamAndASongFromTheArchive)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"beep", wavTone(2000)}, {"tune", oggTone(2000)}, {"song", song()}});
    if (!AudioClip::initSound(nullptr, 100, false))
        GTEST_SKIP() << "no audio device";
    {
        Clip sample, stream, tracker;
        sample->setSource("+beep", AudioClip::kSample);
        stream->setSource("+tune", AudioClip::kStream);
        tracker->setSource("+song", AudioClip::kSong);
        for (AudioClip* clip : {sample.clip, stream.clip, tracker.clip}) {
            clip->play();
            EXPECT_TRUE(clip->isPlaying()) << clip->getKind();
        }
        EXPECT_EQ(AudioClip::soundKit()->activeVoices(), 3);
    }
    AudioClip::closeSoundSystem();
}

TEST(AudioClipWithoutKit, StoresValuesAndCallsNothing)
{
    lang_test::ArchiveFixture archive;
    archive.open({{"beep", wavTone(100)}});
    Clip clip;
    clip->setSource("+beep", AudioClip::kSample);
    EXPECT_FALSE(clip->load(AudioClip::kSample, "+beep"));
    clip->play();
    clip->setVolume(90);
    clip->setPitch(1.5f);
    EXPECT_FALSE(clip->isPlaying());
    EXPECT_EQ(clip->getVolume(), 90);
    EXPECT_EQ(clip->getPitch(), 1.5f);
    AudioClip::setSfxMasterVolume(10);
    // A failed start leaves the source to load once the kit runs.
    platform::SoundKit::Options options;
    options.pull = true;
    ASSERT_TRUE(AudioClip::initSound(options));
    EXPECT_TRUE(clip->ensureLoaded());
    AudioClip::closeSoundSystem();
    clip->stop();
    EXPECT_FALSE(clip->isPlaying());
}

} // namespace
