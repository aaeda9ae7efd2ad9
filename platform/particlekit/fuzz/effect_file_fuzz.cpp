// Effect files: any bytes are refused or read, never a crash; what is read
// also simulates and draws (without a device) within its limits.
#include "platform/particlekit/Pyro.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PyroParticles::IPyroLibrary* library = CreateParticleLibrary(PyroParticles::kInterfaceVersion);
    library->init(nullptr);
    if (PyroParticles::IPyroFile* file = library->loadFileFromMemory(data, size, "fuzz")) {
        file->prepare();
        for (int i = 0; i < file->emitterCount(); ++i) {
            PyroParticles::IPyroParticleEmitter* emitter = file->createEmitter(file->emitterName(i));
            for (int step = 1; step <= 5; ++step) {
                emitter->advance(step * 0.05f, 0.05f);
                emitter->emit(step * 0.05f, 0.05f, 0, 0, 0, true);
                emitter->isActive();
            }
            emitter->draw();
            emitter->destroy();
        }
        file->release();
        file->destroy();
    }
    DestroyParticleLibrary(library);
    return 0;
}
