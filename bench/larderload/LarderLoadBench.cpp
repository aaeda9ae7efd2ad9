// Larder's data manifest with many hidden dialogs whose sub-manifest names
// one picture of the largest size the decoders accept. Each hidden dialog
// frees its children's pictures as it is made, so each next dialog reads
// the picture again: the time of the load grows with the dialogs until the
// readings spend the load's budget of decoded pixels, then stays.
#include "games/larder/engine/DataLoader.h"
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"
#include "testing/MessageBoxRecorder.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_LoadHiddenDialogsNamingOneLargePicture(benchmark::State& state)
{
    const int dialogs = int(state.range(0));
    constexpr int side = 4096;
    std::string manifest = "<sprites>\n";
    for (int i = 0; i < dialogs; ++i)
        manifest += "d" + std::to_string(i) + " DialogSprite:+menu 0 0 10 10 1 0\n";
    lang_test::ArchiveFixture archive;
    archive.open({{"datfile", manifest},
                  {"menu", "<sprites> inside Sprite pic 0 0\n"},
                  {"pic", testing_support::makePng(side, side, testing_support::blocks(side, side, 4, 4,
                                                                                        {0xFF336699u, 0xFFFFFFFFu}))}});
    testing_support::MessageBoxRecorder boxes;
    testing_support::TempFolder folder;
    for (auto _ : state) {
        auto* loader = new larder::DataLoader(folder.path().string().c_str(), nullptr, nullptr);
        if (!loader->parse("+datfile"))
            state.SkipWithError("the manifest did not load");
        loader->release();
    }
    state.SetLabel(std::to_string(dialogs) + " hidden dialogs");
}
BENCHMARK(BM_LoadHiddenDialogsNamingOneLargePicture)
    ->Arg(1)
    ->Arg(32)
    ->Arg(256)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
