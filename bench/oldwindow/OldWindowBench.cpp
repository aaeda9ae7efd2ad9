// The older engine's software drawing and picture decoding: the blend blit
// of a full 800 x 600 frame of half-transparent pixels against a plain copy
// of the same bytes (and, when built with pixman, pixman's OVER of the same
// bytes: bench/compare_pixman.sh), decoding a 1024 x 768 GIF, and the
// texture bookkeeping of a picture pack of many small pictures, each given
// its texture when first drawn and freed with the pack; and loading a sound
// clip whose sample is held already among many other samples held (every
// sound of a large manifest): the lookup should not grow with their number.
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/window/AudioClip.h"
#include "oldengine/window/FancyHelper.h"
#include "oldengine/window/GifDecoder.h"
#include "oldengine/window/ImageWinDX.h"
#include "tools/soundgen/SoundSynth.h"
#include "tools/soundgen/SoundWriters.h"

#include <benchmark/benchmark.h>
#ifdef QM_BENCH_PIXMAN
#include <pixman.h>
#endif

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int frameWidth = 800;
constexpr int frameHeight = 600;

void setFrameCounters(benchmark::State& state)
{
    const double pixels = double(frameWidth) * frameHeight * double(state.iterations());
    state.counters["Mpx/s"] = benchmark::Counter(pixels / 1e6, benchmark::Counter::kIsRate);
    state.SetBytesProcessed(int64_t(pixels * 4));
}

// Straight-alpha pixels of every alpha from 1 to 254, none of them skipped
// or copied whole.
std::vector<uint32_t> blendSource()
{
    std::vector<uint32_t> source(size_t(frameWidth) * frameHeight);
    for (size_t i = 0; i < source.size(); ++i)
        source[i] = uint32_t(1 + i % 254) << 24 | uint32_t(i * 2654435761u & 0xFFFFFF);
    return source;
}

void BM_BlendBlitFrame(benchmark::State& state)
{
    std::vector<uint32_t> source = blendSource(), dest(source.size(), 0xFF204060);
    window::FancyHelper helper;
    helper.sourcePixels = source.data();
    helper.sourceWidth = helper.sourceRowLength = frameWidth;
    helper.sourceHeight = frameHeight;
    helper.sourceHasAlpha = true;
    const platform::gdi::Rect clip{0, 0, frameWidth, frameHeight};
    for (auto _ : state) {
        helper.blendBlit(clip, {dest.data(), frameWidth, frameHeight}, 0, 0, false);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    setFrameCounters(state);
}
BENCHMARK(BM_BlendBlitFrame);

#ifdef QM_BENCH_PIXMAN
// The same bytes through pixman's OVER (which reads them as premultiplied).
void BM_PixmanOverFrame(benchmark::State& state)
{
    std::vector<uint32_t> source = blendSource(), dest(source.size(), 0xFF204060);
    pixman_image_t* from =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, frameWidth, frameHeight, source.data(), frameWidth * 4);
    pixman_image_t* to =
        pixman_image_create_bits(PIXMAN_a8r8g8b8, frameWidth, frameHeight, dest.data(), frameWidth * 4);
    for (auto _ : state) {
        pixman_image_composite32(PIXMAN_OP_OVER, from, nullptr, to, 0, 0, 0, 0, 0, 0, frameWidth, frameHeight);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    pixman_image_unref(from);
    pixman_image_unref(to);
    setFrameCounters(state);
}
BENCHMARK(BM_PixmanOverFrame);
#endif

void BM_MemcpyFrame(benchmark::State& state)
{
    std::vector<uint32_t> source(size_t(frameWidth) * frameHeight, 0x80FF0000), dest(source.size());
    for (auto _ : state) {
        std::memcpy(dest.data(), source.data(), source.size() * 4);
        benchmark::DoNotOptimize(dest.data());
        benchmark::ClobberMemory();
    }
    setFrameCounters(state);
}
BENCHMARK(BM_MemcpyFrame);

// A 1024 x 768 GIF with a 256-colour palette. Its LZW data holds one code per
// pixel and a clear code every 250 pixels, so codes stay 9 bits wide.
std::vector<uint8_t> makeGif(int width, int height)
{
    std::vector<uint8_t> gif = {
        'G',  'I', 'F', '8', '9', 'a', uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8),
        0xF7, 0,   0};
    for (int i = 0; i < 256; ++i)
        gif.insert(gif.end(), {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)});
    gif.insert(gif.end(),
               {0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 0, 8});
    std::vector<uint8_t> packed;
    uint32_t bits = 0;
    int count = 0;
    auto put = [&](int code) {
        bits |= uint32_t(code) << count;
        for (count += 9; count >= 8; count -= 8, bits >>= 8)
            packed.push_back(uint8_t(bits));
    };
    int sinceClear = 250;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            if (sinceClear == 250) {
                put(256);
                sinceClear = 0;
            }
            put((x * 7 + y * 3) & 0xFF);
            ++sinceClear;
        }
    put(257);
    if (count > 0)
        packed.push_back(uint8_t(bits));
    for (size_t i = 0; i < packed.size(); i += 255) {
        const size_t n = std::min<size_t>(255, packed.size() - i);
        gif.push_back(uint8_t(n));
        gif.insert(gif.end(), packed.begin() + long(i), packed.begin() + long(i + n));
    }
    gif.insert(gif.end(), {0, 0x3B});
    return gif;
}

void BM_GifDecode1024x768(benchmark::State& state)
{
    const std::vector<uint8_t> gif = makeGif(1024, 768);
    window::GifDecoder decoder;
    for (auto _ : state) {
        if (decoder.decode(gif.data(), gif.size()) != window::GifDecoder::Decoded)
            state.SkipWithError("the GIF did not decode");
        benchmark::DoNotOptimize(decoder.pixels().data());
    }
    state.counters["Mpx/s"] =
        benchmark::Counter(1024.0 * 768 * double(state.iterations()) / 1e6, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_GifDecode1024x768);

void BM_TexturesOfManySmallPictures(benchmark::State& state)
{
    const int64_t pictures = state.range(0);
    for (auto _ : state) {
        std::vector<window::ImageWinDX*> pack;
        pack.reserve(size_t(pictures));
        for (int64_t i = 0; i < pictures; ++i) {
            pack.push_back(new window::ImageWinDX(1, 1, 0, false));
            pack.back()->adoptTexture(nullptr);
        }
        for (window::ImageWinDX* image : pack)
            image->release();
        window::ImageWinDX::flushDeferredTextures();
    }
    state.SetItemsProcessed(state.iterations() * pictures);
}
BENCHMARK(BM_TexturesOfManySmallPictures)->Arg(1000)->Arg(50000)->Unit(benchmark::kMillisecond);

} // namespace

namespace {

// 20 ms of a tone at the mixing rate, of another pitch for each index.
std::string shortWav(int index)
{
    const std::vector<unsigned char> wav =
        soundgen::encodeWav(soundgen::tone(100.0 + 0.37 * index, 20, 0.5, window::AudioClip::kMixRate));
    return std::string(wav.begin(), wav.end());
}

void BM_LoadAHeldSampleAmongManyHeld(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    std::vector<std::pair<std::string, std::string>> items;
    for (int i = 0; i < count; ++i)
        items.emplace_back("s" + std::to_string(i), shortWav(i));
    const std::filesystem::path archive = std::filesystem::temp_directory_path() / "oldwindow_bench_sounds.bin";
    std::ofstream(archive, std::ios::binary) << lang::buildResourceArchive(items);
    lang::ResourceFile::open(archive.string().c_str());
    platform::SoundKit::Options options;
    options.pull = true;
    if (!window::AudioClip::initSound(options)) {
        state.SkipWithError("no sound kit");
        return;
    }
    std::vector<window::AudioClip*> held;
    for (int i = 0; i < count; ++i) {
        held.push_back(new window::AudioClip());
        if (!held.back()->load(window::AudioClip::kSample, ("+s" + std::to_string(i)).c_str()))
            state.SkipWithError("a sample did not load");
    }
    int next = 0;
    for (auto _ : state) {
        auto* again = new window::AudioClip();
        again->load(window::AudioClip::kSample, ("+s" + std::to_string(next)).c_str());
        again->release();
        next = (next + 1) % count;
    }
    for (window::AudioClip* clip : held)
        clip->release();
    window::AudioClip::closeSoundSystem();
    lang::ResourceFile::releaseGlobal();
    std::filesystem::remove(archive);
}
BENCHMARK(BM_LoadAHeldSampleAmongManyHeld)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

} // namespace
