#pragma once
// Loading one section of a resource file on the manager's loader thread,
// once per round of a benchmark.
#include "engine/frame/resources/ResourceManager.h"

#include <benchmark/benchmark.h>

#include <string>

namespace bench_support {

// Reads the resource file, then each round unloads the section, queues it,
// waits until it has loaded and fetches the named resource.
inline void loadSectionEachRound(benchmark::State& state, Vantor::ResourceManager& manager,
                                 const std::string& resourceFile, const std::string& section,
                                 const std::string& resource)
{
    manager.addResourceFile(resourceFile);
    manager.loadResourceFiles();
    for (auto _ : state) {
        manager.unloadSection(section);
        manager.startLoading(section);
        manager.waitForLoading(1);
        benchmark::DoNotOptimize(manager.getResourceObject(section, resource));
    }
}

} // namespace bench_support
