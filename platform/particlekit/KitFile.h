#pragma once
#include "platform/particlekit/EmitterDescription.h"
#include "platform/particlekit/Pyro.h"

#include <array>
#include <memory>
#include <vector>

namespace platform::particlekit {

// A loaded effect file: its emitters, and the textures they draw with once
// the file is prepared on the library's device.
class KitFile final : public PyroParticles::IPyroFile {
public:
    KitFile(std::vector<EmitterDescription> emitters, PyroParticles::PyroGraphics::IDevice* device);

    void prepare() override;
    void release() override;
    bool findEmitter(const char* name) const override { return find(name) != nullptr; }
    int emitterCount() const override { return static_cast<int>(m_emitters.size()); }
    const char* emitterName(int index) const override;
    PyroParticles::IPyroParticleEmitter* createEmitter(const char* name) override;
    void destroy() override { delete this; }

private:
    static constexpr size_t kShapes = 5;

    ~KitFile() override = default;
    const EmitterDescription* find(const char* name) const;

    std::vector<EmitterDescription> m_emitters;
    PyroParticles::PyroGraphics::IDevice* m_device;
    // By shape; emitters share them and keep theirs past a release.
    std::array<std::shared_ptr<PyroParticles::PyroGraphics::ITexture>, kShapes> m_textures;
};

} // namespace platform::particlekit
