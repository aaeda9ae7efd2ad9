/*
 * Exercises decoding, mixer channels, streams and the memory budget with sounds generated in the
 * test itself. Apart from the SDL test, the kits are opened in pull mode, so playback advances by
 * the frames a test renders through peak() and timing can be checked without waiting. Encoded
 * tones and small tracker modules go in as shared bytes, while constant samples make the expected
 * output level plain arithmetic. SampleBudget is shared by the whole process, so tests that lower
 * its limit measure from what is already held and put the limit back.
 */
#include "platform/soundkit/Mixer.h"
#include "platform/soundkit/SampleBudget.h"
#include "platform/soundkit/SoundKit.h"
#include "testing/TrackerModule.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

using namespace platform;

namespace {

// Moves the bytes into the shared, read-only buffer that the decoders and streams take.
SoundBytes bytesOf(std::vector<unsigned char> bytes)
{
    return std::make_shared<const std::vector<unsigned char>>(std::move(bytes));
}

// In pull mode the test calls render() itself. A small voice count lets a test run out of voices,
// or force one to be reused.
std::shared_ptr<SoundKit> pulledKit(int voices = 32)
{
    SoundKit::Options options;
    options.pull = true;
    options.voices = voices;
    return SoundKit::open(options);
}

// One channel holding the same value throughout, so the peak of the output shows directly which
// gain was applied.
std::shared_ptr<const SoundSample> constantSample(std::int16_t value, int frames, int rate = 44100)
{
    return std::make_shared<SoundSample>(rate, 1, std::vector<std::int16_t>(static_cast<std::size_t>(frames), value));
}

// Renders frames and answers the peak of the left channel.
int peak(SoundKit& kit, int frames)
{
    std::vector<std::int16_t> out(static_cast<std::size_t>(frames) * 2);
    kit.render(out.data(), frames);
    int best = 0;
    // The output is stereo with left and right alternating, so the even indices are the left
    // channel.
    for (std::size_t i = 0; i < out.size(); i += 2)
        best = std::max(best, std::abs(static_cast<int>(out[i])));
    return best;
}

} // namespace

TEST(SoundDecoding, GeneratedFilesDecodeToTheirLength)
{
    const soundgen::Pcm pcm = soundgen::tone(440, 500);
    for (const auto& bytes : {soundgen::encodeWav(pcm), soundgen::encodeOgg(pcm)}) {
        std::string error;
        auto sample = SoundSample::decode(bytesOf(bytes), error);
        ASSERT_TRUE(sample) << error;
        EXPECT_EQ(sample->rate(), 44100);
        EXPECT_EQ(sample->channels(), 1);
        // 500 ms at 44100 Hz is 22050 frames; both encodings must come within 10 of it.
        EXPECT_NEAR(static_cast<double>(sample->frames()), 22050.0, 10.0);
    }
}

TEST(SoundDecoding, DamagedFilesGiveAnErrorNotACrash)
{
    const soundgen::Pcm pcm = soundgen::tone(440, 200);
    const std::vector<unsigned char> wav = soundgen::encodeWav(pcm);
    const std::vector<unsigned char> ogg = soundgen::encodeOgg(pcm);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
        bool decodes;
    };
    std::vector<unsigned char> badAlign = wav;
    // With the format chunk first, its body starts at byte 20 and the block size lies at 20 + 12 =
    // 32. No supported one-channel sample is 7 bytes wide, so create() refuses it.
    badAlign[32] = 7;
    std::vector<unsigned char> hugeData = wav;
    // After a 16-byte format chunk the data chunk starts at byte 36 and its size field at 40. The
    // largest possible size must still decode, because create() takes the smaller of the stated
    // size and the bytes present.
    hugeData[40] = hugeData[41] = hugeData[42] = hugeData[43] = 0xFF;
    const Case cases[] = {
        {"empty", {}, false},
        {"garbage", std::vector<unsigned char>(300, 0x5A), false},
        {"wav header only", std::vector<unsigned char>(wav.begin(), wav.begin() + 12), false},
        {"wav cut in the data", std::vector<unsigned char>(wav.begin(), wav.begin() + 1000), true},
        {"wav block size lies", badAlign, false},
        {"wav data size past the end", hugeData, true},
        {"ogg cut in the header", std::vector<unsigned char>(ogg.begin(), ogg.begin() + 40), false},
        {"mpeg sync then garbage", {0xFF, 0xFB, 0x90, 0x00, 1, 2, 3, 4, 5, 6}, false},
    };
    // A refusal must also say why, so a null sample with an empty error fails too.
    for (const Case& c : cases) {
        std::string error;
        auto sample = SoundSample::decode(bytesOf(c.bytes), error);
        EXPECT_EQ(sample != nullptr, c.decodes) << c.what;
        if (!c.decodes) {
            EXPECT_FALSE(error.empty()) << c.what;
        }
    }
}

TEST(SoundKitChannels, StaleHandleCannotStopAReusedVoice)
{
    auto kit = pulledKit(1);
    // The 100 frames are over within the 200 rendered next, which frees the kit's only voice.
    const int first = kit->play(constantSample(1000, 100), false, false);
    ASSERT_NE(first, Mixer::kInvalidChannel);
    peak(*kit, 200); // the one-shot ends, the voice is free
    EXPECT_FALSE(kit->isPlaying(first));
    const int second = kit->play(constantSample(1000, 44100), false, false);
    ASSERT_NE(second, Mixer::kInvalidChannel);
    // With one voice the second sound must take the place of the first, so only a fresh channel
    // number can tell the two apart.
    EXPECT_NE(second, first);
    EXPECT_FALSE(kit->stop(first));
    EXPECT_FALSE(kit->setVolume(first, 0));
    EXPECT_TRUE(kit->isPlaying(second));
    // The level shows that the refused setVolume(first, 0) did not reach the sound now using the
    // voice.
    EXPECT_GT(peak(*kit, 100), 900);
}

TEST(SoundKitChannels, StoppingTheSamplesLeavesTheStreamPlaying)
{
    auto kit = pulledKit();
    std::string error;
    auto stream = kit->openStream(bytesOf(soundgen::encodeWav(soundgen::tone(440, 1000))), false, error);
    const int music = kit->playStream(*stream);
    // The effect loops, so it is stopSamples() and not the end of the sample that silences it.
    const int effect = kit->play(constantSample(1000, 44100), true, false);
    kit->stopSamples();
    EXPECT_FALSE(kit->isPlaying(effect));
    EXPECT_TRUE(kit->isPlaying(music));
}

TEST(SoundKitChannels, AllVoicesBusyRefusesAnotherSound)
{
    // Nothing is rendered between the calls and the sounds loop, so neither voice can come free
    // before the third play().
    auto kit = pulledKit(2);
    EXPECT_NE(kit->play(constantSample(1, 10), true, false), Mixer::kInvalidChannel);
    EXPECT_NE(kit->play(constantSample(1, 10), true, false), Mixer::kInvalidChannel);
    EXPECT_EQ(kit->play(constantSample(1, 10), true, false), Mixer::kInvalidChannel);
}

TEST(SoundKitChannels, VolumePanPauseAndMasterShapeTheOutput)
{
    auto kit = pulledKit();
    const int channel = kit->play(constantSample(16000, 44100), true, true);
    EXPECT_EQ(peak(*kit, 64), 0) << "started paused";
    kit->setPaused(channel, false);
    // At full volume and centre pan the left side carries the sample's own value, within rounding.
    EXPECT_NEAR(peak(*kit, 64), 16000, 2);
    kit->setVolume(channel, 128);
    // Volume runs to 255, so 128 gives 16000 * 128 / 255 = 8031.
    EXPECT_NEAR(peak(*kit, 64), 16000 * 128 / 255, 2);
    kit->setMasterVolume(0);
    EXPECT_EQ(peak(*kit, 64), 0) << "effects master volume";
    // The master volume has to be back up before the pan is tested, or the silence below would
    // prove nothing.
    kit->setMasterVolume(255);
    kit->setPan(channel, 255);
    EXPECT_EQ(peak(*kit, 64), 0) << "hard right leaves the left side silent";
}

TEST(SoundKitChannels, FrequencyChangesHowFastASoundEnds)
{
    auto kit = pulledKit();
    const int channel = kit->play(constantSample(1000, 4410), false, false);
    kit->setFrequency(channel, 88200); // twice the rate: 50 ms instead of 100
    // 50 ms is 2205 output frames at 44100 Hz; 2300 leaves a small margin past the end.
    peak(*kit, 2300);
    EXPECT_FALSE(kit->isPlaying(channel));
    const int slow = kit->play(constantSample(1000, 4410), false, false);
    kit->setFrequency(slow, 1); // held at 100 Hz
    // At 100 Hz one second of output uses about 100 of the 4410 source frames, so the sound is far
    // from its end.
    peak(*kit, 44100);
    EXPECT_TRUE(kit->isPlaying(slow));
}

TEST(SoundKitChannels, SettingsFromAnyFactorAreHeldToTheirRange)
{
    const double nan = std::nan(""), inf = HUGE_VAL;
    struct Case {
        double value;
        int frequency, volume, pan;
    };
    // Fractions are cut off, not rounded: 0.5 * 255 = 127.5 gives volume 127, and the pan 128 +
    // 0.5 * 127 = 191.5 gives 191. Factors beyond the range, infinities included, stop at its
    // ends, which for pan are 1 and 255. NaN has no nearest end, so it gets the lowest frequency,
    // silence and the centre.
    const Case cases[] = {
        {0.5, Mixer::kMinFrequency, 127, 191},
        {1e30, Mixer::kMaxFrequency, 255, 255},
        {inf, Mixer::kMaxFrequency, 255, 255},
        {-1e30, Mixer::kMinFrequency, 0, 1},
        {-inf, Mixer::kMinFrequency, 0, 1},
        {nan, Mixer::kMinFrequency, 0, 128},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(Mixer::frequencyOf(c.value), c.frequency);
        EXPECT_EQ(Mixer::volumeOf(c.value), c.volume);
        EXPECT_EQ(Mixer::panOf(c.value), c.pan);
    }
    EXPECT_EQ(Mixer::frequencyOf(44100.7), 44100);
}

TEST(SoundKitStreams, EndCallbackPositionAndLoop)
{
    auto kit = pulledKit();
    std::string error;
    // 300 ms is 13230 frames: the first render of 8820 stays inside the stream and the later one
    // of 44100 runs past its end.
    auto stream = kit->openStream(bytesOf(soundgen::encodeOgg(soundgen::tone(440, 300))), false, error);
    ASSERT_TRUE(stream) << error;
    std::atomic<int> ends{0};
    stream->setEndCallback([&] { ++ends; });
    std::vector<std::uint32_t> syncs;
    stream->addSyncPoints({4410});
    stream->setSyncCallback([&](std::uint32_t at) { syncs.push_back(at); });
    ASSERT_NE(kit->playStream(*stream), Mixer::kInvalidChannel);
    EXPECT_GT(peak(*kit, 4410 * 2), 5000);
    EXPECT_NEAR(static_cast<double>(kit->streamPosition(*stream)), 8820.0, 4.0);
    // The callback receives the frame of the point itself, once, although rendering went on well
    // past it.
    EXPECT_EQ(syncs, std::vector<std::uint32_t>{4410});
    peak(*kit, 44100);
    EXPECT_EQ(ends.load(), 1);
    // A stream that ended by itself has no channel any more, while its handle is still held.
    EXPECT_EQ(kit->streamChannel(*stream), Mixer::kInvalidChannel);

    auto looped = kit->openStream(bytesOf(soundgen::encodeWav(soundgen::tone(440, 100))), true, error);
    ASSERT_TRUE(looped);
    int passes = 0;
    looped->setEndCallback([&] { ++passes; });
    kit->playStream(*looped);
    EXPECT_GT(peak(*kit, 44100), 5000);
    // A pass lasts 4410 frames, so one second holds ten; asking for eight leaves room at the
    // edges. For a looping stream the end callback counts passes and the channel stays taken.
    EXPECT_GE(passes, 8);
    EXPECT_NE(kit->streamChannel(*looped), Mixer::kInvalidChannel);
}

// A sync-points file is game data and may list very many points in any
// order: they pass in order (bench/sound times taking them).
TEST(SoundKitStreams, SyncPointsInAnyOrderPassInOrder)
{
    auto kit = pulledKit();
    std::string error;
    auto stream = kit->openStream(bytesOf(soundgen::encodeOgg(soundgen::tone(440, 300))), false, error);
    ASSERT_TRUE(stream) << error;
    std::vector<std::uint32_t> syncs;
    stream->setSyncCallback([&](std::uint32_t at) { syncs.push_back(at); });
    // 300,000 points past the stream's end, last first, around three inside it.
    std::vector<std::uint32_t> points;
    for (std::uint32_t frame = 400000; frame > 100000; --frame)
        points.push_back(frame);
    // Put in among the late points and out of order themselves, so neither the order given nor its
    // reverse would pass.
    points.insert(points.begin() + 1000, {8000, 2000, 4410});
    stream->addSyncPoints(points);
    ASSERT_NE(kit->playStream(*stream), Mixer::kInvalidChannel);
    peak(*kit, 44100);
    // The stream ends at about frame 13230, so the points above 100000 are never reached and must
    // not be reported.
    EXPECT_EQ(syncs, (std::vector<std::uint32_t>{2000, 4410, 8000}));
}

TEST(SoundKitStreams, DroppingTheHandleStopsTheStream)
{
    auto kit = pulledKit();
    std::string error;
    auto stream = kit->openStream(bytesOf(soundgen::encodeWav(soundgen::tone(440, 1000))), false, error);
    kit->playStream(*stream);
    EXPECT_EQ(kit->activeVoices(), 1);
    stream.reset();
    // Checked before anything is rendered: letting go of the last handle must free the voice at
    // once.
    EXPECT_EQ(kit->activeVoices(), 0);
    EXPECT_EQ(peak(*kit, 512), 0);
}

// A data file may name one sound as many streams: each holds a second of
// frames decoded ahead, so open streams count against the decoded sounds'
// total, and a closed one gives its share back.
TEST(SoundKitStreams, OpenStreamsHoldNoMoreThanTheBudget)
{
    // The limit outlives the test, and a failed ASSERT returns early, so a destructor restores it.
    // Declared first, the guard runs last, after the kit and streams are gone.
    struct LimitGuard {
        ~LimitGuard() { SampleBudget::setLimit(SampleBudget::kMaxBytes); }
    } guard;
    auto kit = pulledKit();
    const SoundBytes wav = bytesOf(soundgen::encodeWav(soundgen::tone(440, 100)));
    // Other holders may already count against the total, so everything below is measured relative
    // to this.
    const std::int64_t before = SampleBudget::heldBytes();
    std::string error;
    std::int64_t each = 0;
    {
        auto one = kit->openStream(wav, false, error);
        ASSERT_TRUE(one) << error;
        each = SampleBudget::heldBytes() - before;
        // At 44100 Hz that is 44100 * 2 channels * 2 bytes = 176400 bytes.
        EXPECT_GE(each, std::int64_t(one->source()->rate()) * 2 * 2) << "a second of stereo frames";
    }
    peak(*kit, 64); // the kit lets go of closed streams as it feeds them
    EXPECT_EQ(SampleBudget::heldBytes(), before);
    // Room for three and a half streams: the half absorbs small differences, yet a fourth cannot
    // fit.
    SampleBudget::setLimit(before + 3 * each + each / 2);

    std::vector<std::shared_ptr<KitStream>> open;
    for (int i = 0; i < 3; ++i) {
        // Looping and one-shot streams alternate, as both must count against the total.
        open.push_back(kit->openStream(wav, i % 2 == 0, error));
        ASSERT_TRUE(open.back()) << error;
    }
    EXPECT_FALSE(kit->openStream(wav, false, error));
    EXPECT_EQ(error, SampleBudget::kRefusal);

    open.pop_back();
    peak(*kit, 64); // the kit lets go of closed streams as it feeds them
    EXPECT_TRUE(kit->openStream(wav, false, error)) << error;
}

// The one test that opens a kit without pull, so it needs an audio device that SDL can open. It
// checks that a sound gets a channel, not what is heard.
TEST(SoundKitDevice, PlaysThroughSdl)
{
    std::string error;
    auto kit = SoundKit::open(SoundKit::Options(), &error);
    ASSERT_TRUE(kit) << error;
    const int channel = kit->play(constantSample(1000, 441), false, false);
    EXPECT_NE(channel, Mixer::kInvalidChannel);
}

// A sample is decoded whole, so one longer than SoundSample::kMaxSeconds is
// refused; a module that plays for 155 s loads, one of 620 s does not.
TEST(SoundDecoding, ASoundLongerThanTheLimitIsNotLoadedWhole)
{
    struct Case {
        int orders;
        bool loads;
    };
    // At about 155 s an order, 4 orders last 620 s and 128 last 19840 s, some five and a half
    // hours.
    for (const Case& c : {Case{1, true}, Case{4, false}, Case{128, false}}) {
        SCOPED_TRACE(c.orders);
        std::string error;
        auto sample = SoundSample::decode(bytesOf(testing_support::slowModule(c.orders)), error);
        EXPECT_EQ(sample != nullptr, c.loads) << error;
        if (sample) {
            EXPECT_GT(sample->frames(), 150u * 44100u);
            EXPECT_LT(sample->frames(), 160u * 44100u);
        } else {
            EXPECT_EQ(error, "too long to load whole");
        }
    }
}

TEST(SoundDecoding, TrackerModulesRenderAndEnd)
{
    std::string error;
    auto sample = SoundSample::decode(bytesOf(testing_support::tinyModule()), error);
    ASSERT_TRUE(sample) << error;
    EXPECT_EQ(sample->channels(), 2);
    // A row takes 6 ticks of 20 ms at the default tempo, so 64 rows last 64 * 0.12 = 7.68 s.
    EXPECT_GT(sample->frames(), 44100u) << "64 rows at the default speed: 7.7 s";
    EXPECT_LT(sample->frames(), 44100u * 10);

    auto kit = pulledKit();
    auto stream = kit->openStream(bytesOf(testing_support::tinyModule()), true, error);
    ASSERT_TRUE(stream) << error;
    int passes = 0;
    stream->setEndCallback([&] { ++passes; });
    kit->playStream(*stream);
    for (int second = 0; second < 20; ++second)
        peak(*kit, 44100);
    // 20 s of output holds two full passes of 7.7 s and part of a third.
    EXPECT_GE(passes, 2) << "a looped module starts over";
    EXPECT_NE(kit->streamChannel(*stream), Mixer::kInvalidChannel);
}

// Samples decoded whole hold no more than the budget between them, whoever
// decodes them: past it a sound is refused as if it were not there, and
// what a freed sample held is room for the next.
TEST(SoundDecoding, DecodedSamplesHoldNoMoreThanTheBudget)
{
    // Restores the shared limit even when an ASSERT leaves the test in the middle of a case.
    struct LimitGuard {
        ~LimitGuard() { SampleBudget::setLimit(SampleBudget::kMaxBytes); }
    } guard;
    const soundgen::Pcm pcm = soundgen::tone(440, 100);
    struct Case {
        const char* what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"wav", soundgen::encodeWav(pcm)},
        {"ogg", soundgen::encodeOgg(pcm)},
        {"tracker module, length not known ahead", testing_support::tinyModule()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::int64_t before = SampleBudget::heldBytes();
        std::string error;
        std::int64_t each = 0;
        {
            auto one = SoundSample::decode(bytesOf(c.bytes), error);
            ASSERT_TRUE(one) << error;
            each = SampleBudget::heldBytes() - before;
            // The budget must count at least the decoded frames: two bytes for each sample of each
            // channel.
            EXPECT_GE(each, static_cast<std::int64_t>(one->frames()) * one->channels() * 2);
        }
        // The only handle went with the block above, so its whole share must be back.
        EXPECT_EQ(SampleBudget::heldBytes(), before);
        // Three samples fit and a fourth does not, with half a sample to spare.
        SampleBudget::setLimit(before + 3 * each + each / 2);

        std::vector<std::shared_ptr<const SoundSample>> held;
        for (int i = 0; i < 3; ++i) {
            held.push_back(SoundSample::decode(bytesOf(c.bytes), error));
            ASSERT_TRUE(held.back()) << error;
        }
        EXPECT_FALSE(SoundSample::decode(bytesOf(c.bytes), error));
        EXPECT_EQ(error, "past the total of decoded sounds");
        // Matters most for the module, whose length is not known ahead: what was counted while
        // decoding it has to be returned on refusal.
        EXPECT_LE(SampleBudget::heldBytes(), before + 3 * each) << "a refused sound keeps nothing";

        held.pop_back();
        EXPECT_TRUE(SoundSample::decode(bytesOf(c.bytes), error)) << error;
        held.clear();
        EXPECT_EQ(SampleBudget::heldBytes(), before);
        // The next case first decodes a sample to measure it, which must not run into this case's
        // lowered limit.
        SampleBudget::setLimit(SampleBudget::kMaxBytes);
    }
}
