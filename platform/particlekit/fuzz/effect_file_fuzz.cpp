// Effect files: any bytes are refused or read, never a crash; what is read
// also simulates and draws (without a device) within its limits. The bytes
// are loaded twice, and the second file, which shares the first one's
// reading, is used after the first has gone.
#include "platform/particlekit/Pyro.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PyroParticles::IPyroLibrary* library = CreateParticleLibrary(PyroParticles::kInterfaceVersion);
    library->init(nullptr);
    PyroParticles::IPyroFile* first = library->loadFileFromMemory(data, size, "fuzz");
    PyroParticles::IPyroFile* file = first ? library->loadFileFromMemory(data, size, "again") : nullptr;
    if (first) {
        first->prepare();
        first->release();
        first->destroy();
    }
    if (file) {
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
