// Frame time of a particle effect of 10,000 live particles, advanced and
// drawn through the particle device each frame, and the heap allocations a
// steady frame makes (the goal: under 2 ms in the Release build, none).
// Also the time of loading one large effect file as the library of many
// resources (a section whose entries all name it), and of loading a file
// that is held already among many other files held (each distinct effect of
// a large scene): the lookup should not grow with their number.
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
#include <memory>
#include <string>
#include <vector>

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

// 64 emitters with 64 keys in each colour, alpha and size curve: about
// 370 KB, the most an effect file may describe.
std::string largestEffect()
{
    std::string file = "<Particles>";
    for (int e = 0; e < 64; ++e) {
        file += "<Emitter id='e" + std::to_string(e) + "' texture='soft'>";
        for (const char* curve : {"color", "alpha", "size"}) {
            file += std::string("<Vector id='") + curve + "'>";
            for (int k = 0; k < 64; ++k)
                file += "<Key time='" + std::to_string(k / 64.0) + "' value='" + std::to_string(k % 2) + "'/>";
            file += "</Vector>";
        }
        file += "</Emitter>";
    }
    return file + "</Particles>";
}

void loadOneLargeEffectFileAsManyLibraries(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    auto renderer = RecordingRenderer::create(800, 600);
    auto manager = Vantor::ParticleManager::create(renderer, Vantor::EngineVariant::Nookery6);
    const std::string file = largestEffect();
    Vantor::MemoryBuffer_t bytes;
    bytes.data.assign(file.begin(), file.end());
    for (auto _ : state) {
        std::vector<std::shared_ptr<Vantor::ParticleLibrary>> libraries;
        for (int i = 0; i < count; ++i) {
            libraries.push_back(std::make_shared<Vantor::ParticleLibrary>(manager));
            if (libraries.back()->loadBytes(bytes, "large.xml") != Vantor::ParticleLibrary::kLoaded) {
                state.SkipWithError("the effect did not load");
                return;
            }
        }
    }
    state.counters["bytes"] = static_cast<double>(file.size());
}

void loadAHeldEffectFileAmongManyHeld(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));
    auto renderer = RecordingRenderer::create(800, 600);
    auto manager = Vantor::ParticleManager::create(renderer, Vantor::EngineVariant::Nookery6);
    std::vector<Vantor::MemoryBuffer_t> files(static_cast<size_t>(count));
    std::vector<std::shared_ptr<Vantor::ParticleLibrary>> held;
    for (int i = 0; i < count; ++i) {
        const std::string file = "<Particles><Emitter id='e" + std::to_string(i) + "' rate='10'/></Particles>";
        files[static_cast<size_t>(i)].data.assign(file.begin(), file.end());
        held.push_back(std::make_shared<Vantor::ParticleLibrary>(manager));
        if (held.back()->loadBytes(files[static_cast<size_t>(i)], "effect.xml") != Vantor::ParticleLibrary::kLoaded) {
            state.SkipWithError("an effect did not load");
            return;
        }
    }
    int next = 0;
    for (auto _ : state) {
        Vantor::ParticleLibrary again(manager);
        if (again.loadBytes(files[static_cast<size_t>(next)], "effect.xml") != Vantor::ParticleLibrary::kLoaded) {
            state.SkipWithError("an effect did not load");
            return;
        }
        next = (next + 1) % count;
    }
}

} // namespace

BENCHMARK(advanceAndDrawParticles)->Unit(benchmark::kMicrosecond);
BENCHMARK(loadOneLargeEffectFileAsManyLibraries)->Arg(1)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK(loadAHeldEffectFileAmongManyHeld)->Arg(10)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
