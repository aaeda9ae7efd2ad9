// Mixing 32 voices (31 samples at assorted rates and pans, one Ogg stream)
// into 10 s of 44.1 kHz stereo: the CPU time one second of output costs.
// And handing a stream a long list of sync points in falling order, as a
// sync-points file may give them: placed one by one it grows with the
// square of their number. And loading whole a 2 KB tracker module that
// plays far longer than a sample may be.
#include "platform/soundkit/SoundKit.h"
#include "platform/soundkit/SoundSample.h"
#include "testing/TrackerModule.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <benchmark/benchmark.h>

namespace {

void BM_Mix32VoicesTenSeconds(benchmark::State& state)
{
    platform::SoundKit::Options options;
    options.pull = true;
    auto kit = platform::SoundKit::open(options);
    std::vector<std::shared_ptr<const platform::SoundSample>> samples;
    for (int i = 0; i < 31; ++i) {
        const soundgen::Pcm pcm = soundgen::tone(220.0 + 20.0 * i, 700 + 37 * i, 0.02, i % 2 ? 22050 : 44100);
        samples.push_back(std::make_shared<platform::SoundSample>(pcm.rate, 1, pcm.samples));
    }
    std::string error;
    auto music = std::make_shared<const std::vector<unsigned char>>(
        soundgen::encodeOgg(soundgen::tune({"C4", "E4", "G4", "C5", "G4", "E4", "C4", "-"}, 250, 0.2)));
    auto stream = kit->openStream(music, true, error);
    std::vector<std::int16_t> out(1024 * 2);
    const int frames = 44100 * 10;
    for (auto _ : state) {
        std::vector<int> channels;
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const int channel = kit->play(samples[i], true, false);
            channels.push_back(channel);
            kit->setPan(channel, static_cast<int>(i * 8));
            kit->setFrequency(channel, 30000 + static_cast<int>(i) * 500);
        }
        kit->playStream(*stream);
        for (int done = 0; done < frames; done += 1024)
            kit->render(out.data(), 1024);
        benchmark::DoNotOptimize(out.data());
        state.PauseTiming();
        kit->stopStream(*stream);
        for (int channel : channels)
            kit->stop(channel);
        state.ResumeTiming();
    }
    state.counters["voices"] = 32;
    // The share of one core that real-time output at this cost takes, in
    // percent: the time per iteration over its 10 s of output.
    state.counters["core_percent"] = benchmark::Counter(static_cast<double>(state.iterations()) / 10.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_AddSyncPointsInFallingOrder(benchmark::State& state)
{
    platform::SoundKit::Options options;
    options.pull = true;
    auto kit = platform::SoundKit::open(options);
    std::string error;
    auto music = std::make_shared<const std::vector<unsigned char>>(soundgen::encodeOgg(soundgen::tone(440, 300)));
    std::vector<std::uint32_t> points;
    for (auto frame = static_cast<std::uint32_t>(state.range(0)); frame > 0; --frame)
        points.push_back(frame);
    for (auto _ : state) {
        state.PauseTiming();
        auto stream = kit->openStream(music, false, error);
        state.ResumeTiming();
        stream->addSyncPoints(points);
    }
    state.counters["points"] = static_cast<double>(points.size());
}

void BM_RefuseAModuleLongerThanASample(benchmark::State& state)
{
    const auto module = std::make_shared<const std::vector<unsigned char>>(testing_support::slowModule(128));
    std::string error;
    for (auto _ : state)
        benchmark::DoNotOptimize(platform::SoundSample::decode(module, error));
    state.counters["bytes"] = static_cast<double>(module->size());
}

} // namespace

BENCHMARK(BM_Mix32VoicesTenSeconds)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddSyncPointsInFallingOrder)->Arg(30000)->Arg(300000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseAModuleLongerThanASample)->Unit(benchmark::kMillisecond);
