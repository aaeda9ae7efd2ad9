// Frame time of a game tree of rotating sprites of one image drawn through
// the whole path: render task, drawing context, OpenGL renderer and the
// swap, with vsync off, and the heap allocations a frame makes. Needs an X
// display (run it under xvfb-run). bench/compare_love.sh sets it side by
// side with the same work in LÖVE.
#include "bench/AllocationCounter.h"
#include "bench/SpriteScene.h"
#include "engine/media/ImageManager.h"
#include "engine/media/opengl/RendererOpenGL.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TaskRender.h"
#include "platform/window/VideoSystem.h"
#include "platform/window/Window.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kWidth = 800;
constexpr int kHeight = 600;
constexpr std::size_t kMaxTimedFrames = 100000;
using Clock = std::chrono::steady_clock;

// CPU time of the whole process, every thread (the driver's raster
// threads too), in milliseconds: on a shared machine it tells changes
// apart where the wall clock cannot.
double processCpuMs()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// One display, window and renderer for every run: making the context
// again after the display was closed is slow and not what a game does.
struct Screen {
    platform::VideoSystem video;
    std::unique_ptr<platform::Window> window;
    std::shared_ptr<Vantor::RendererOpenGL> renderer;

    Screen()
    {
        platform::WindowOptions options;
        options.title = "bench";
        options.width = kWidth;
        options.height = kHeight;
        if (video.ok())
            window = platform::Window::create(options);
        if (!window)
            return;
        renderer = std::make_shared<Vantor::RendererOpenGL>(
            std::make_shared<Vantor::ImageManager>(), [this] { return window.get(); }, kWidth, kHeight);
        renderer->setVertexBudget(Vantor::Renderer::kMaxVertexBudget);
        if (renderer->init() != Vantor::Renderer::kNone)
            renderer.reset();
        else
            renderer->setVsync(false);
    }
};

void rotatingSprites(benchmark::State& state)
{
    static Screen screen;
    const std::shared_ptr<Vantor::RendererOpenGL>& renderer = screen.renderer;
    if (!renderer) {
        state.SkipWithError("no OpenGL renderer on a display");
        return;
    }
    const bench_support::SpriteScene scene =
        bench_support::makeSpriteScene(*renderer, static_cast<int>(state.range(0)), kWidth, kHeight);
    const std::vector<Vantor::Sprite*>& sprites = scene.sprites;
    Vantor::TaskRender render(renderer, scene.root);
    const bool rotating = state.range(1) != 0;
    float angle = 0.0f;
    auto frame = [&] {
        angle += 0.01f;
        if (rotating)
            for (Vantor::Sprite* sprite : sprites)
                sprite->setRotation(angle);
        render.update(16);
    };
    // Warm-up frames, so that the buffers have grown to the frame's size.
    for (int i = 0; i < 20; ++i)
        frame();
    // Single frames' wall times: on a busy machine the quickest tenth
    // shows what a frame costs when nothing else runs.
    std::vector<double> frameMs;
    frameMs.reserve(kMaxTimedFrames);
    const long before = bench_support::allocationCount();
    const double cpuBefore = processCpuMs();
    for (auto _ : state) {
        const auto start = Clock::now();
        frame();
        if (frameMs.size() < kMaxTimedFrames)
            frameMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    const double frames = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["process_cpu_ms/frame"] = (processCpuMs() - cpuBefore) / frames;
    if (!frameMs.empty()) {
        const auto tenth = frameMs.begin() + static_cast<std::ptrdiff_t>(frameMs.size() / 10);
        std::nth_element(frameMs.begin(), tenth, frameMs.end());
        state.counters["frame_ms_p10"] = *tenth;
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["allocs/frame"] = double(bench_support::allocationCount() - before) / frames;
}

// Linking children one after the other at the end of the list.
void linkChildren(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<Vantor::SmartPtr<Vantor::GameNode>> nodes;
    for (int i = 0; i < count; ++i)
        nodes.emplace_back(new Vantor::GameNode());
    for (auto _ : state) {
        Vantor::SmartPtr<Vantor::GameTree> root(new Vantor::GameTree());
        for (const auto& node : nodes)
            node->becomeChildOf(root.get());
        root->removeAllChildren();
    }
    state.SetItemsProcessed(state.iterations() * count);
}

} // namespace

BENCHMARK(rotatingSprites)
    ->ArgNames({"sprites", "rotating"})
    ->ArgsProduct({{200, 2000, 10000}, {1, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(linkChildren)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
