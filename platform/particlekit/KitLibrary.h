#pragma once
#include "platform/particlekit/Pyro.h"

#include <string>

namespace platform::particlekit {

// The kit's library: reads effect files into KitFile objects that prepare
// and draw on the device it was initialised with.
class KitLibrary final : public PyroParticles::IPyroLibrary {
public:
    void init(PyroParticles::PyroGraphics::IDevice* device) override { m_device = device; }
    PyroParticles::IPyroFile* loadFile(const char* fileName) override;
    PyroParticles::IPyroFile* loadFileFromMemory(const void* data, std::size_t size, const char* name) override;
    const char* lastError() const override { return m_error.c_str(); }
    void shutdown() override { m_device = nullptr; }
    void destroy() override { delete this; }

private:
    ~KitLibrary() override = default;

    PyroParticles::PyroGraphics::IDevice* m_device = nullptr;
    std::string m_error;
};

} // namespace platform::particlekit
