// Frame time of drawing a game tree of many sprites of a few images through
// the drawing context, and the heap allocations a warm frame makes (the
// goal is none).
#include "bench/AllocationCounter.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "testing/RecordingRenderer.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

using testing_support::RecordingRenderer;

// A game tree of sprites of four images, drawn by the render task.
void drawSprites(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto renderer = RecordingRenderer::create(800, 600, Vantor::Renderer::kMaxVertexBudget);
    std::vector<std::shared_ptr<Vantor::Image>> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(renderer->solidImage("image" + std::to_string(i), 32, 32));
    Vantor::SmartPtr<Vantor::GameTree> root(new Vantor::GameTree());
    std::srand(7);
    for (int i = 0; i < count; ++i) {
        // Sorted by image, as a scene that batches well is.
        auto* sprite = new Vantor::Sprite(static_cast<float>(std::rand() % 780), static_cast<float>(std::rand() % 580),
                                          images[static_cast<size_t>(i * 4 / count)]);
        if (i % 3 == 0)
            sprite->setRotation(0.3f);
        sprite->becomeChildOf(root.get());
    }
    Vantor::TaskRender render(renderer, root);
    auto frame = [&] {
        renderer->clearRecording();
        render.update(16);
    };
    frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        frame();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["batches"] = static_cast<double>(renderer->batches().size());
}

} // namespace

BENCHMARK(drawSprites)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
