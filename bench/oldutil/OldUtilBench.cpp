// The older engine's name table as a manifest fills it: sprites named
// "item_1" .. "item_N", each looked up as it is added (a duplicate is
// reported) and once more afterwards, as the game finds its sprites. A
// string's hash ORs its bytes, so such names share a few buckets: the time
// per name should still not grow with their number.
#include "oldengine/lang/String.h"
#include "oldengine/util/Hashtable.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

void BM_NameTableOfNumberedNames(benchmark::State& state)
{
    const auto count = int32_t(state.range(0));
    std::vector<lang::String> names;
    for (int32_t i = 1; i <= count; ++i)
        names.push_back(lang::String("item_") + lang::String(i));
    lang::Object sprite;
    for (auto _ : state) {
        auto* table = new util::Hashtable;
        table->setStringKeys(true);
        for (const lang::String& name : names) {
            benchmark::DoNotOptimize(table->get(name));
            table->put(name, &sprite);
        }
        for (const lang::String& name : names)
            benchmark::DoNotOptimize(table->get(name));
        table->release();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_NameTableOfNumberedNames)->Arg(1024)->Arg(4096)->Arg(16384)->Unit(benchmark::kMillisecond);

} // namespace
