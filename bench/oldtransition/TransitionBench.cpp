// One logic frame of a screen transition, its step and its draw over an
// 800 x 600 picture on the software screen graphics: the full-screen wipe,
// and the mosaic at its largest grid (540 tiles), whose draw is one image
// draw per tile. The counter "allocs" gives heap allocations per frame,
// which should be none.
#include "bench/AllocationCounter.h"
#include "oldengine/sprite/TransitionBase.h"
#include "oldengine/sprite/TransitionFactory.h"
#include "oldengine/sprite/TransitionMosaic.h"
#include "oldengine/window/ImageWinDX.h"
#include "testing/SoftwareScreenGraphics.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A running transition over a striped full-screen picture; it starts over
// whenever it ends (outside the timing and the allocation count).
void runFrames(benchmark::State& state, int32_t code, bool largestGrid)
{
    testing_support::SoftwareScreenGraphics screen(800, 600);
    auto* picture = new window::ImageWinDX(800, 600, 2, false);
    std::fill_n(picture->getData(), 800 * 600, 0xFF406080u);
    for (int32_t y = 0; y < 600; y += 8)
        std::fill_n(picture->getData() + y * 800, 800, 0xFFE0C040u);
    sprite::TransitionBase* transition = nullptr;
    auto restart = [&] {
        lang::release(transition);
        transition = sprite::TransitionFactory::createFullScreen(code, 24);
        if (largestGrid)
            static_cast<sprite::TransitionMosaic*>(transition)->setGrid(30, 18);
        transition->setLayerImage(0, picture);
        transition->nextCapture();
        transition->reset();
    };
    restart();
    long frames = 0;
    long restartAllocations = 0;
    const long allocationsBefore = bench_support::allocationCount();
    for (auto _ : state) {
        if (transition->step() == sprite::TransitionBase::stepFinished) {
            state.PauseTiming();
            const long before = bench_support::allocationCount();
            restart();
            restartAllocations += bench_support::allocationCount() - before;
            state.ResumeTiming();
        }
        transition->draw(&screen);
        ++frames;
    }
    const long steady = bench_support::allocationCount() - allocationsBefore - restartAllocations;
    state.counters["allocs"] = double(steady) / double(frames);
    lang::release(transition);
    picture->release();
}

void BM_WipeFrame(benchmark::State& state) { runFrames(state, 100, false); }
BENCHMARK(BM_WipeFrame)->Unit(benchmark::kMillisecond);

void BM_Mosaic540TilesFrame(benchmark::State& state) { runFrames(state, 301, true); }
BENCHMARK(BM_Mosaic540TilesFrame)->Unit(benchmark::kMillisecond);

} // namespace
