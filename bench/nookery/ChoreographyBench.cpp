// How long a scene's set-up takes to record the sprites its script's
// choreography list names: each name is sought through the whole scene.
// Arg: the entries of the list, each naming the last of 2,000 nodes; past
// a bound of 1,024 the list is no longer read.
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/scene/GameNode.h"
#include "games/nookery6/screens/ChoreogaphyCoordinates.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void BM_ChoreographyListOverALargeScene(benchmark::State& state)
{
    using namespace Vantor;
    gApplication = std::make_shared<ApplicationCore>();
    gApplication->createLuaState();
    SmartPtr<GameNode> scene = new GameNode("scene");
    for (int i = 0; i < 2000; ++i)
        (new GameNode("node " + std::to_string(i)))->becomeChildOf(scene.get());
    gApplication->luaState()->runString("local list = {} for i = 1, " + std::to_string(state.range(0))
                                        + " do list[i] = { name = 'node 1999' } end choreographyEntries = { list }");
    for (auto _ : state)
        benchmark::DoNotOptimize(nookery6::recordChoreography(*scene, "choreographyEntries", 1));
    state.SetLabel(std::to_string(state.range(0)) + " entries");
    scene.reset();
    gApplication.reset();
}
BENCHMARK(BM_ChoreographyListOverALargeScene)->Arg(16)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
