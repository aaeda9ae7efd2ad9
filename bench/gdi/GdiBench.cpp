// What a player waits for in software drawing: presenting a whole 800 x 600
// back buffer, and drawing a line of text into it.
#include "platform/gdi/DeviceContext.h"

#include <benchmark/benchmark.h>

using namespace platform::gdi;

static void FullScreenBlit(benchmark::State& state)
{
    Bitmap back(800, 600), window(800, 600);
    back.fill(0xFF336699);
    DeviceContext dc(&window);
    for (auto _ : state) {
        dc.bitBlt(0, 0, 800, 600, back, 0, 0);
        benchmark::DoNotOptimize(window.pixels());
    }
    state.SetBytesProcessed(state.iterations() * 800 * 600 * 4);
}
BENCHMARK(FullScreenBlit);

static void TextLine(benchmark::State& state)
{
    Bitmap back(800, 600);
    DeviceContext dc(&back);
    FontSpec spec;
    spec.height = -18;
    spec.antialiased = state.range(0) != 0;
    dc.setFont(Font::create(spec));
    dc.setTextColor(0xFF202020);
    const char* line = "Customers are waiting: find the teapot, the lantern and the key!";
    for (auto _ : state) {
        dc.textOut(10, 300, line);
        benchmark::DoNotOptimize(back.pixels());
    }
}
BENCHMARK(TextLine)->Arg(0)->Arg(1)->ArgName("antialiased");
