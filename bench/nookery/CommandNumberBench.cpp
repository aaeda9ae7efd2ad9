// What a player waits for after clicking a Nookery button whose command
// names a number ("START_BLITZ_12", "SHOW_BLITZ_TIMES_3"): the number is the
// command with every occurrence of its family's prefix removed. A command
// comes from the data, so it may be long and hold the prefix many times;
// removing the occurrences one by one grows with the square of its length.
#include "games/nookery_shared/MessageNumber.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_NumberOfACommandOfManyPrefixes(benchmark::State& state)
{
    const std::string prefix = "START_BLITZ_";
    std::string command;
    for (int i = 0; i < state.range(0); ++i)
        command += prefix;
    command += "12";
    for (auto _ : state)
        benchmark::DoNotOptimize(nookery_shared::messageNumber(command, prefix));
    state.SetLabel(std::to_string(command.size()) + " bytes");
}
BENCHMARK(BM_NumberOfACommandOfManyPrefixes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
