#pragma once
#include "platform/particlekit/EmitterDescription.h"
#include "platform/particlekit/Pyro.h"

#include <array>
#include <memory>
#include <vector>

namespace platform::particlekit {

class KitLibrary;

// What an effect file holds once read: files loaded from the same bytes
// share one.
struct EffectContents {
    std::vector<EmitterDescription> emitters;
};

// A loaded effect file: its emitters, and the textures they draw with once
// the file is prepared on the library's device.
class KitFile final : public PyroParticles::IPyroFile {
public:
    // The library gives the textures when the file is prepared, right after
    // loading.
    KitFile(std::shared_ptr<const EffectContents> contents, KitLibrary& library,
            PyroParticles::PyroGraphics::IDevice* device);

    void prepare() override;
    void release() override;
    bool findEmitter(const char* name) const override { return find(name) != nullptr; }
    int emitterCount() const override { return static_cast<int>(m_contents->emitters.size()); }
    const char* emitterName(int index) const override;
    PyroParticles::IPyroParticleEmitter* createEmitter(const char* name) override;
    void destroy() override { delete this; }

private:
    ~KitFile() override = default;
    const EmitterDescription* find(const char* name) const;

    std::shared_ptr<const EffectContents> m_contents;
    KitLibrary& m_library;
    PyroParticles::PyroGraphics::IDevice* m_device;
    // By shape; emitters share them and keep theirs past a release.
    std::array<std::shared_ptr<PyroParticles::PyroGraphics::ITexture>, kTextureShapes> m_textures;
};

} // namespace platform::particlekit
