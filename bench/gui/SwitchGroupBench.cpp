// What a player waits for while a dialog loads: switches of one radio group,
// each marked checked as the dialog file is read. Each check unchecks the
// member checked before it; were every live switch asked instead, the load
// would grow with the square of the switches (20,000 took 30 s).
#include "engine/gui/Switch.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_CheckEveryMemberOfOneGroup(benchmark::State& state)
{
    const int members = static_cast<int>(state.range(0));
    for (auto _ : state) {
        std::vector<Vantor::SmartPtr<Vantor::Switch>> group;
        group.reserve(static_cast<std::size_t>(members));
        for (int i = 0; i < members; ++i) {
            group.emplace_back(new Vantor::Switch());
            group.back()->setGroup(1);
            group.back()->setChecked(true);
        }
        benchmark::DoNotOptimize(group.back()->isChecked());
    }
    state.SetItemsProcessed(state.iterations() * members);
}
BENCHMARK(BM_CheckEveryMemberOfOneGroup)->Arg(1000)->Arg(20000)->Unit(benchmark::kMillisecond);

} // namespace
