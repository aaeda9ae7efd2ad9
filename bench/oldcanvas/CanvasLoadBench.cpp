// What a player of an older game waits for at start-up: the game canvas
// loads a data manifest of 200 pictures and 200 sprites from a packed
// (".zin") resource archive, or the same pictures from an image pack beside
// it, and paints its first frame at 800 x 600 through the software screen
// graphics.
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/ImagePack.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/SoftwareScreenGraphics.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

constexpr int kPictures = 200;

// A canvas that paints into a software screen.
class ScreenCanvas : public sprite::GameCanvas3 {
public:
    explicit ScreenCanvas(window::Graphics* screen) : m_screen(screen) { setSize(800, 600); }
    window::Graphics* getGraphics() override
    {
        m_screen->addRef();
        return m_screen;
    }

private:
    window::Graphics* m_screen;
};

std::string picture(int i)
{
    const uint32_t colour = 0xFF000000u | uint32_t(i * 2654435761u & 0xFFFFFFu);
    return testing_support::makePng(64, 64, testing_support::blocks(64, 64, 4, 4, {colour, 0x80FFFFFFu}));
}

void BM_LoadManifestToFirstFrame(benchmark::State& state)
{
    const bool fromPack = state.range(0) == 1;
    lang_test::ArchiveFixture archive;
    testing_support::TempFolder folder;
    std::string manifest = "<images>\n";
    lang_test::ArchiveFixture::Items items;
    std::vector<std::pair<std::string, std::string>> packed;
    for (int i = 0; i < kPictures; ++i) {
        const std::string name = "p" + std::to_string(i);
        if (fromPack)
            packed.emplace_back(name, picture(i));
        else
            items.emplace_back(name + ".png", picture(i)), manifest += name + " +" + name + ".png\n";
    }
    if (fromPack) {
        folder.write("art.bin", sprite::ImagePack::build(packed));
        manifest += "art.bin\n";
    }
    manifest += "<sprites>\n";
    for (int i = 0; i < kPictures; ++i)
        manifest += "s" + std::to_string(i) + " Sprite p" + std::to_string(i) + " " + std::to_string(i * 7 % 736) + " "
            + std::to_string(i * 13 % 536) + "\n";
    items.emplace_back("datfile", manifest);
    archive.open(items, "Game.zin");

    auto* screen = new testing_support::SoftwareScreenGraphics(800, 600);
    for (auto _ : state) {
        auto* canvas = new ScreenCanvas(screen);
        canvas->setup(folder.path().string().c_str(), nullptr, "+datfile", -1);
        if (!canvas->load())
            state.SkipWithError("the manifest did not load");
        canvas->start();
        canvas->paintIfDirty();
        canvas->release();
    }
    screen->release();
    state.SetLabel(fromPack ? "image pack" : "archive items");
}
BENCHMARK(BM_LoadManifestToFirstFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace
