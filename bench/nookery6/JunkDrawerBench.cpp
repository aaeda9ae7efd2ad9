// What a player waits for in the bonus round's drawer. When a set starts,
// every junk item is dropped at random into the drawer's box: a box that the
// data puts beyond the points the drops are drawn from takes no item, and
// each item then went through all its shrinking steps of 10,000 tries
// apiece. When the player idles, the hint looks for a point in sight on
// every good pick: under one large node each of its 500 points walked all
// the nodes drawn after the pick.
#include "engine/scene/Sprite.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

// Arg 0: the box's left edge; arg 1: the number of junk items, 40 x 40.
void BM_JunkIsDroppedIntoTheDrawer(benchmark::State& state)
{
    using namespace Vantor;
    SmartPtr<nookery6::SceneGameBonus> bonus = new nookery6::SceneGameBonus();
    bonus->m_BoxRect = RectF{static_cast<float>(state.range(0)), 100.0f, 360.0f, 260.0f};
    bonus->updateBoxCorners();
    std::vector<SmartPtr<nookery6::FindableItem>> items;
    for (int i = 0; i < state.range(1); ++i) {
        items.push_back(new nookery6::FindableItem(0.0f, 0.0f, nullptr));
        items.back()->setSize(40.0f, 40.0f);
    }
    for (auto _ : state) {
        for (const auto& item : items) {
            item->reset();
            bonus->placeJunkItem(*item);
        }
        benchmark::DoNotOptimize(items.back()->x());
    }
    state.SetLabel("box at x " + std::to_string(state.range(0)) + ", " + std::to_string(state.range(1)) + " items");
}
BENCHMARK(BM_JunkIsDroppedIntoTheDrawer)
    ->Args({100, 256})
    ->Args({2000, 256})
    ->Unit(benchmark::kMillisecond);

// Arg: the number of good picks, 16 x 16 side by side, all under one node
// drawn after them.
void BM_TheHintSearchesPicksUnderOneLargeNode(benchmark::State& state)
{
    using namespace Vantor;
    SmartPtr<nookery6::SceneGameBonus> bonus = new nookery6::SceneGameBonus();
    std::vector<SmartPtr<nookery6::FindableItem>> picks;
    for (int i = 0; i < state.range(0); ++i) {
        picks.push_back(new nookery6::FindableItem(static_cast<float>(i % 40 * 18), static_cast<float>(i / 40 * 18),
                                                   nullptr));
        picks.back()->setSize(16.0f, 16.0f);
        picks.back()->becomeChildOf(bonus.get());
    }
    SmartPtr<Sprite> cover = new Sprite(0.0f, 0.0f, nullptr);
    cover->setSize(800.0f, 600.0f);
    cover->becomeChildOf(bonus.get());
    for (auto _ : state) {
        Point_t<float> point{0.0f, 0.0f};
        for (const auto& pick : picks)
            benchmark::DoNotOptimize(bonus->findVisiblePoint(*pick, point));
    }
    state.SetLabel(std::to_string(state.range(0)) + " covered picks");
}
BENCHMARK(BM_TheHintSearchesPicksUnderOneLargeNode)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

} // namespace
