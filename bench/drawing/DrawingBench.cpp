// Frame time of drawing a game tree of many sprites of a few images through
// the drawing context, and the heap allocations a warm frame makes (the
// goal is none).
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "testing/RecordingRenderer.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <new>
#include <vector>

namespace {
std::atomic<long> g_allocations{0};
}

void* operator new(std::size_t size)
{
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}
// The replaced new takes its memory from malloc, so free is the match;
// g++ cannot see that through the replacement and warns.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept
{
    std::free(p);
}
#pragma GCC diagnostic pop
void operator delete(void* p, std::size_t) noexcept
{
    ::operator delete(p);
}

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
        const long before = g_allocations.load(std::memory_order_relaxed);
        frame();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["batches"] = static_cast<double>(renderer->batches().size());
}

} // namespace

BENCHMARK(drawSprites)->Arg(200)->Arg(2000)->Arg(10000)->Unit(benchmark::kMicrosecond);
