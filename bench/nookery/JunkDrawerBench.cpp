// What a player waits for when a set of the bonus round starts: every junk
// item is laid at a random place inside the drawer's box. The box comes from
// data; one that no place on the screen reaches must not cost every try of
// every shrink for each item.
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

} // namespace
