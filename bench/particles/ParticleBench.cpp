// Frame time of a particle effect of 10,000 live particles, advanced and
// drawn through the particle device each frame, and the heap allocations a
// steady frame makes (the goal: under 2 ms in the Release build, none).
#include "bench/AllocationCounter.h"
#include "engine/frame/core/MemoryBuffer.h"
#include "engine/scene/GameNode.h"
#include "engine/scene/ParticleEffect.h"
#include "engine/scene/ParticleLibrary.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/TaskRender.h"
#include "testing/RecordingRenderer.h"

#include <benchmark/benchmark.h>

#include <cstring>

namespace {

using testing_support::RecordingRenderer;

// 5,000 particles a second that live 2 s: 10,000 alive once it runs.
const char* const kEffect = R"(<Particles>
  <Emitter id="fountain" rate="5000" life="2" speed="80" speedspread="40" spread="60" gravity="40"
           texture="soft" blend="additive">
    <Vector id="alpha"><Key time="0" value="1"/><Key time="1" value="0"/></Vector>
    <Vector id="size"><Key time="0" value="4"/><Key time="1" value="10"/></Vector>
  </Emitter>
</Particles>)";

void advanceAndDrawParticles(benchmark::State& state)
{
    constexpr int kFrameMs = 16;
    auto renderer = RecordingRenderer::create(800, 600, Vantor::Renderer::kMaxVertexBudget);
    auto manager = Vantor::ParticleManager::create(renderer, Vantor::EngineVariant::Nookery6);
    auto library = std::make_shared<Vantor::ParticleLibrary>(manager);
    Vantor::MemoryBuffer_t bytes;
    bytes.data.assign(kEffect, kEffect + std::strlen(kEffect));
    if (library->loadBytes(bytes, "fountain.xml") != Vantor::ParticleLibrary::kLoaded) {
        state.SkipWithError("the effect did not load");
        return;
    }
    Vantor::SmartPtr<Vantor::GameTree> root(new Vantor::GameTree());
    Vantor::SmartPtr<Vantor::ParticleEffect> effect(new Vantor::ParticleEffect(library));
    effect->setPosition(400, 500);
    effect->becomeChildOf(root.get());
    effect->play();
    Vantor::TaskRender render(renderer, root);
    auto frame = [&] {
        renderer->clearRecording();
        effect->update(kFrameMs);
        render.update(kFrameMs);
    };
    // Until the first particles die and the count holds.
    for (int ms = 0; ms < 2500; ms += kFrameMs)
        frame();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        frame();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(static_cast<double>(allocations) / state.iterations());
    state.counters["particles"] = static_cast<double>(effect->emitter()->particleCount());
    state.counters["batches"] = static_cast<double>(renderer->batches().size());
}

} // namespace

BENCHMARK(advanceAndDrawParticles)->Unit(benchmark::kMicrosecond);
