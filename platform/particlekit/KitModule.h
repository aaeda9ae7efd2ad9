#pragma once
#include "platform/particlekit/Pyro.h"

#include <memory>
#include <string>

namespace platform::particlekit {

// The kit as a module a program loads at run time and may not find. Here
// the kit is built in, so the module is there unless it was marked missing
// (as a machine without the kit would be), and its entry points are looked
// up by name as they would be in a loaded module.
class KitModule {
public:
    using CreateFunction = PyroParticles::IPyroLibrary* (*)(int version);
    using DestroyFunction = void (*)(PyroParticles::IPyroLibrary* library);

    static constexpr const char* kModuleName = "pyro";

    // The module, or none when it is missing (the reason is logged).
    static std::unique_ptr<KitModule> load(const std::string& name = kModuleName);
    // Whether load finds the kit from now on.
    static void setInstalled(bool installed);

    // An entry point by name: "CreateParticleLibrary" or
    // "DestroyParticleLibrary"; null for any other name.
    void* findFunction(const std::string& name) const;
};

} // namespace platform::particlekit
