// What a player waits for when a round starts: the items of its scene are
// gathered into groups by their group id. A scene may hold many items, and a
// search of the groups for each item grows with the square of their number.
#include "games/nookery5/rounds/FindableItem.h"
#include "games/nookery5/rounds/SceneGame.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_TheItemsOfALargeSceneFormTheirGroups(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        Vantor::SmartPtr<nookery5::SceneGame> round = new nookery5::SceneGame();
        round->setMode(0, 0);
        for (int n = 0; n < state.range(0); ++n) {
            Vantor::SmartPtr<nookery5::FindableItem> item = new nookery5::FindableItem();
            item->setName("item_" + std::to_string(n));
            item->groupId = n;
            item->becomeChildOf(round.get());
        }
        state.ResumeTiming();
        round->setUpItems();
        benchmark::DoNotOptimize(round->groups.size());
    }
    state.SetLabel(std::to_string(state.range(0)) + " items");
}
BENCHMARK(BM_TheItemsOfALargeSceneFormTheirGroups)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
