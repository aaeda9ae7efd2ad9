// Frame time of drawing many sprites of a few images through the drawing
// context, and the heap allocations a warm frame makes (the goal is none).
#include "engine/media/Graphics.h"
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

// What a sprite hands the drawing context: its attributes and position.
class BenchSprite : public Vantor::GraphicsSettings {
public:
    float x = 0.0f;
    float y = 0.0f;
    std::shared_ptr<Vantor::Quad> quad;
    float ownerX() const override { return x; }
    float ownerY() const override { return y; }
};

void drawSprites(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    auto renderer = RecordingRenderer::create(800, 600, Vantor::Renderer::kMaxVertexBudget);
    std::vector<std::shared_ptr<Vantor::Image>> images;
    for (int i = 0; i < 4; ++i)
        images.push_back(renderer->solidImage("image" + std::to_string(i), 32, 32));
    std::vector<BenchSprite> sprites(static_cast<size_t>(count));
    std::srand(7);
    for (int i = 0; i < count; ++i) {
        BenchSprite& s = sprites[static_cast<size_t>(i)];
        // Sorted by image, as a scene that batches well is.
        s.setFrameImage(images[static_cast<size_t>(i * 4 / count)]->frame(0));
        s.quad = std::make_shared<Vantor::Quad>(Vantor::RectF{0, 0, 32, 32});
        s.x = static_cast<float>(std::rand() % 780);
        s.y = static_cast<float>(std::rand() % 580);
        if (i % 3 == 0)
            s.setRotation(0.3f);
    }
    Vantor::Graphics& g = *renderer->mainGraphics();
    auto frame = [&] {
        renderer->clearRecording();
        g.beginFrame();
        for (BenchSprite& s : sprites) {
            g.copyFrom(s);
            g.setQuad(s.quad);
            g.draw();
        }
        g.endFrame();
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
