/*
 * Plays the part of a module loaded at run time: load checks the name and the installed flag, and
 * findFunction turns an entry point's name into its address.
 */
#include "platform/particlekit/KitModule.h"

#include "platform/system/DebugLog.h"

#include <atomic>

namespace platform::particlekit {

namespace {

std::atomic<bool> gInstalled{true};

} // namespace

std::unique_ptr<KitModule> KitModule::load(const std::string& name)
{
    if (!gInstalled.load() || name != kModuleName) {
        debugLog("Particle kit: module \"" + name + "\" not found");
        return nullptr;
    }
    return std::make_unique<KitModule>();
}

void KitModule::setInstalled(bool installed) { gInstalled = installed; }

// The address comes back untyped; cast it to CreateFunction or DestroyFunction to match the name.
void* KitModule::findFunction(const std::string& name) const
{
    if (name == "CreateParticleLibrary")
        return reinterpret_cast<void*>(&CreateParticleLibrary);
    if (name == "DestroyParticleLibrary")
        return reinterpret_cast<void*>(&DestroyParticleLibrary);
    return nullptr;
}

} // namespace platform::particlekit
