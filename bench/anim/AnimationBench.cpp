// Frame time of advancing and purging an animation tree of many running
// modifiers (endless fades and turns, each on its own sprite), and the
// heap allocations a warm frame makes (the goal is none); and the time a
// script waits for a block of steps played together to be built, which
// grows with the square of the block's size if each step's place is sought
// from the front of its list; and the purge of many finished groups side by
// side, as a script that begins animations without steps leaves them, which
// grows with the square of their number if each leaves its list on its own.
#include "bench/AllocationCounter.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/ModifierAlpha.h"
#include "engine/scene/ModifierRotation.h"
#include "engine/scene/Sprite.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

void BM_AdvanceRunningModifiers(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto tree = Vantor::AnimTree::create(nullptr);
    std::vector<Vantor::SmartPtr<Vantor::Sprite>> sprites;
    // A few named groups, as scenes and scripts make them.
    std::vector<std::shared_ptr<Vantor::ModifierGroup>> groups;
    for (int g = 0; g < 10; ++g)
        groups.push_back(tree->addPermanentGroup("group " + std::to_string(g)));
    for (int i = 0; i < count; ++i) {
        Vantor::SmartPtr<Vantor::Sprite> sprite(new Vantor::Sprite());
        sprites.push_back(sprite);
        Vantor::ModifierPtr modifier;
        if (i % 2 == 0) {
            auto fade = Vantor::ModifierAlpha::create(sprite.get(), 0.0f, 1.0f, 700);
            fade->setLoops(0);
            modifier = fade;
        } else {
            modifier = Vantor::ModifierRotation::create(sprite.get(), 1500, true, 0.0f);
        }
        groups[static_cast<std::size_t>(i % 10)]->addChild(modifier);
    }
    tree->advance(16);
    Vantor::AnimTree::purge(tree);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        tree->advance(16);
        Vantor::AnimTree::purge(tree);
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["modifiers"] = count;
}

BENCHMARK(BM_AdvanceRunningModifiers)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_BuildStepsPlayedTogether(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Vantor::SmartPtr<Vantor::Sprite> sprite(new Vantor::Sprite());
    for (auto _ : state) {
        auto tree = Vantor::AnimTree::create(nullptr);
        tree->beginAnimation("block", tree);
        tree->beginSimultaneous();
        for (int i = 0; i < count; ++i)
            tree->addAnimation(sprite.get(), Vantor::ModifierAlpha::create(sprite.get(), 0.0f, 1.0f, 700), 700);
        tree->endSimultaneous(sprite.get());
        Vantor::AnimTree::purge(tree);
    }
    state.counters["steps"] = count;
}

BENCHMARK(BM_BuildStepsPlayedTogether)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

void BM_PurgeFinishedGroups(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto tree = Vantor::AnimTree::create(nullptr);
        for (int i = 0; i < count; ++i)
            Vantor::AnimTree::addGroup(tree, "group");
        state.ResumeTiming();
        Vantor::AnimTree::purge(tree);
        benchmark::DoNotOptimize(tree->members().size());
        state.PauseTiming();
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["groups"] = count;
}

BENCHMARK(BM_PurgeFinishedGroups)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
