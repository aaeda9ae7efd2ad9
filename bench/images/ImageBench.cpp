// What a player waits for when pictures load: decoding one large picture
// through the engine's loader against the decoding library alone, loading a
// whole section of pictures from loose files and from "data.dat", and
// judging the frames a description cuts from one picture opaque or not.
#include "bench/SectionLoading.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/TransparentCounts.h"
#include "engine/media/image/ImageLoader.h"
#include "engine/media/image/ResourceImage.h"
#include "engine/media/image/iHitMask.h"

#include "engine/frame/files/ArchiveWriter.h"
#include "testing/DataFolder.h"
#include "testing/ImageFiles.h"
#include "testing/RecordingRenderer.h"
#include "testing/ResourceEngine.h"

#include <benchmark/benchmark.h>
#include <png.h>
// jpeglib.h needs FILE and size_t declared first.
#include <cstdio>
#include <jpeglib.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr int kSide = 1024;

std::vector<std::uint32_t> busyPixels()
{
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kSide) * kSide);
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x)
            pixels[static_cast<std::size_t>(y) * kSide + x] = 0xFF000000u
                | static_cast<std::uint32_t>((x * 7) & 0xFF) << 16 | static_cast<std::uint32_t>((y * 3) & 0xFF) << 8
                | static_cast<std::uint32_t>((x ^ y) & 0xFF);
    return pixels;
}

const std::string& pngBytes()
{
    static const std::string bytes = testing_support::makePng(kSide, kSide, busyPixels());
    return bytes;
}

const std::string& jpegBytes()
{
    static const std::string bytes =
        testing_support::makeJpeg(kSide, kSide, busyPixels(), testing_support::JpegLayout::Rgb, 90);
    return bytes;
}

std::shared_ptr<const Vantor::MemoryBuffer_t> buffer(const std::string& bytes)
{
    auto out = std::make_shared<Vantor::MemoryBuffer_t>();
    out->data.assign(bytes.begin(), bytes.end());
    return out;
}

// Decodes the whole picture into image data, as a build of a picture of
// one frame does.
void throughLoader(benchmark::State& state, const std::string& bytes)
{
    auto memory = buffer(bytes);
    testing_support::MemoryImageData data("bench", kSide, kSide, kSide, kSide, {});
    for (auto _ : state) {
        Vantor::ImageLoader loader("bench", memory);
        bool hasAlpha = false;
        bool ok = loader.decodeInto(data, 0, 0, false, false, 0xFFFFFF, hasAlpha, true);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_PngThroughLoader(benchmark::State& state) { throughLoader(state, pngBytes()); }
void BM_JpegThroughLoader(benchmark::State& state) { throughLoader(state, jpegBytes()); }

// A flat progressive picture whose last scan (a few dozen bytes) is written
// again range(0) times: each scan is a pass over every block, and past the
// reader's limit of scans the picture is refused instead.
void BM_ProgressiveJpegOfRepeatedScans(benchmark::State& state)
{
    const std::vector<std::uint32_t> flat(static_cast<std::size_t>(kSide) * kSide, 0xFF808080u);
    const std::string progressive = testing_support::makeJpeg(
        kSide, kSide, flat, testing_support::JpegLayout::Grey, 90, testing_support::JpegCoding::Progressive);
    const std::string bytes = testing_support::repeatLastJpegScan(progressive, static_cast<int>(state.range(0)));
    throughLoader(state, bytes);
    state.SetLabel(std::to_string(testing_support::jpegScanCount(bytes)) + " scans in "
                   + std::to_string(bytes.size() / 1024) + " KB");
}

void BM_PngLibraryAlone(benchmark::State& state)
{
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(kSide) * kSide * 4);
    for (auto _ : state) {
        png_image image{};
        image.version = PNG_IMAGE_VERSION;
        png_image_begin_read_from_memory(&image, pngBytes().data(), pngBytes().size());
        image.format = PNG_FORMAT_BGRA;
        bool ok = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
        benchmark::DoNotOptimize(ok);
    }
}

void BM_JpegLibraryAlone(benchmark::State& state)
{
    std::vector<JSAMPLE> pixels(static_cast<std::size_t>(kSide) * kSide * 3);
    for (auto _ : state) {
        jpeg_decompress_struct info{};
        jpeg_error_mgr error{};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(jpegBytes().data()), jpegBytes().size());
        jpeg_read_header(&info, TRUE);
        jpeg_start_decompress(&info);
        while (info.output_scanline < info.output_height) {
            JSAMPROW row = pixels.data() + static_cast<std::size_t>(info.output_scanline) * kSide * 3;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        benchmark::DoNotOptimize(pixels.data());
    }
}

// Loads a section of 50 pictures on the loader thread, again and again.
void loadSection(benchmark::State& state, bool archived)
{
    testing_support::DataFolder data;
    const auto files = testing_support::imageSectionFiles("bench", 50, 128);
    if (archived) {
        Vantor::ArchiveWriter writer((data.path() / "data.dat").string());
        for (const auto& file : files)
            writer.addEntry(file.name, file.bytes, false);
        writer.close();
        Vantor::setApplicationArchive(std::make_shared<Vantor::FileArchive>("data.dat", Vantor::ModeZip));
    } else {
        for (const auto& file : files)
            data.write(file.name, file.bytes);
    }
    testing_support::ResourceEngine engine;
    bench_support::loadSectionEachRound(state, *engine.manager, "resources.xml", "bench", "image49");
}

// Images that all name one long description (a 1 x 1 picture and 30,000
// unused nodes, about 1.5 MB), loaded on the loader thread.
void BM_SectionOfImagesNamingOneDescription(benchmark::State& state)
{
    const int images = static_cast<int>(state.range(0));
    testing_support::DataFolder data;
    data.write("art/dot.png", testing_support::makePng(1, 1, {0xFF808080u}));
    std::string unused;
    for (int i = 0; i < 30000; ++i)
        unused += "<Node id=\"n" + std::to_string(i) + "\" x=\"0\" y=\"0\"/>";
    data.write("art/dot.xml", "<Properties><Node id=\"image\"><String id=\"file\" value=\"dot.png\"/>" + unused
                                  + "</Node></Properties>");
    std::string entries;
    for (int i = 0; i < images; ++i)
        entries += "<Image id=\"image" + std::to_string(i) + "\" file=\"art/dot.xml\"/>";
    data.write("resources.xml", "<Properties><Vector id=\"Sections\"><Section><String id=\"name\" value=\"bench\"/>"
                                    + entries + "</Section></Vector></Properties>");
    Vantor::ResourceImage::setReadsDescriptionFiles(true);
    testing_support::ResourceEngine engine;
    bench_support::loadSectionEachRound(state, *engine.manager, "resources.xml", "bench", "image0");
    Vantor::ResourceImage::setReadsDescriptionFiles(false);
    state.counters["images"] = images;
}

void BM_SectionFromLooseFiles(benchmark::State& state) { loadSection(state, false); }
void BM_SectionFromArchive(benchmark::State& state) { loadSection(state, true); }

// A description may cut thousands of frames from one large picture; each is
// judged from one count of the picture's pixels, or (the second form) by
// counting the picture again for each.
void judgeFrames(benchmark::State& state, bool countOnce)
{
    auto renderer = testing_support::RecordingRenderer::create();
    const std::shared_ptr<Vantor::ImageData> data =
        renderer->solidImage("big", kSide, kSide, 0x80102030u)->frame(0)->imageData();
    const int frames = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::optional<Vantor::TransparentCounts> counts;
        if (countOnce)
            counts.emplace(*data);
        for (int i = 0; i < frames; ++i) {
            Vantor::ImageFrame frame(data, 0, i % 2, kSide, kSide - 1);
            if (counts)
                frame.scanOpaque(*counts);
            else
                frame.scanOpaque();
            benchmark::DoNotOptimize(frame.isOpaque());
        }
    }
    state.SetLabel(std::to_string(frames) + " frames");
}

void BM_FramesJudgedFromOneCount(benchmark::State& state) { judgeFrames(state, true); }
void BM_FramesJudgedEachByItsOwnCount(benchmark::State& state) { judgeFrames(state, false); }

// A node tested against one picture's alpha.
class OverPicture : public Vantor::iHitMask {
public:
    std::shared_ptr<Vantor::ImageFrame> maskSourceFrame() const override { return frame; }
    std::shared_ptr<Vantor::ImageFrame> frame;
};

// A screen's nodes over one large picture, each at a threshold of its own,
// tested once each (a first mouse move over them).
void BM_HitTestsAtManyThresholds(benchmark::State& state)
{
    auto renderer = testing_support::RecordingRenderer::create();
    const std::shared_ptr<Vantor::Image> image = renderer->solidImage("big", kSide, kSide, 0x80102030u);
    const int nodes = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<OverPicture> screen(static_cast<std::size_t>(nodes));
        for (int i = 0; i < nodes; ++i) {
            OverPicture& node = screen[static_cast<std::size_t>(i)];
            node.frame = image->frame(0);
            node.setHitMaskThreshold(static_cast<float>(i % 256) / 255.0f);
            benchmark::DoNotOptimize(node.hitTest({5.0f, 5.0f}));
        }
    }
    state.SetLabel(std::to_string(nodes) + " nodes");
}

} // namespace

BENCHMARK(BM_PngThroughLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PngLibraryAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegThroughLoader)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JpegLibraryAlone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProgressiveJpegOfRepeatedScans)->Arg(0)->Arg(1000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionFromLooseFiles)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionFromArchive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SectionOfImagesNamingOneDescription)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesJudgedFromOneCount)->Arg(64)->Arg(8192)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FramesJudgedEachByItsOwnCount)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitTestsAtManyThresholds)->Arg(256)->Unit(benchmark::kMillisecond);
