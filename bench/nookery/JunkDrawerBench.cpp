// What a player waits for in the bonus round's drawer. When a set starts,
// every junk item is laid at a random place inside the drawer's box. The box
// comes from data; one that no place on the screen reaches must not cost
// every try of every shrink for each item. When the player idles, the hint
// looks for a point in sight on every good pick: under one large node each of
// its 500 points walked all the nodes drawn after the pick.
#include "engine/scene/Sprite.h"
#include "games/nookery6/bonus/SceneGameBonus.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

void BM_JunkIsLaidIntoABoxBeyondTheScreen(benchmark::State& state)
{
    using namespace Vantor;
    SmartPtr<nookery6::SceneGameBonus> bonus = new nookery6::SceneGameBonus();
    bonus->m_BoxRect = RectF{5000.0f, 100.0f, 360.0f, 260.0f};
    bonus->updateBoxCorners();
    std::vector<SmartPtr<nookery6::FindableItem>> items;
    for (int n = 0; n < state.range(0); ++n) {
        items.emplace_back(new nookery6::FindableItem(0.0f, 0.0f, nullptr));
        items.back()->setSize(40.0f, 40.0f);
    }
    for (auto _ : state)
        for (const auto& item : items)
            bonus->placeJunkItem(*item);
    state.SetLabel(std::to_string(state.range(0)) + " items");
}
BENCHMARK(BM_JunkIsLaidIntoABoxBeyondTheScreen)->Arg(64)->Arg(4096)->Unit(benchmark::kMillisecond);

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
