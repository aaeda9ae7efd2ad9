#pragma once
#include "platform/particlekit/EmitterDescription.h"
#include "platform/particlekit/Pyro.h"
#include "platform/system/SharedByBytes.h"

#include <array>
#include <memory>
#include <string>

namespace platform::particlekit {

struct EffectContents;

// The kit's library: reads effect files into KitFile objects that prepare
// and draw on the device it was initialised with. Files loaded from the same
// bytes share one reading while any of them lives, and every file draws with
// the library's one texture of each shape, so that many resources naming one
// effect file cost the reading of it once, not once each.
class KitLibrary final : public PyroParticles::IPyroLibrary {
public:
    void init(PyroParticles::PyroGraphics::IDevice* device) override { m_device = device; }
    PyroParticles::IPyroFile* loadFile(const char* fileName) override;
    PyroParticles::IPyroFile* loadFileFromMemory(const void* data, std::size_t size, const char* name) override;
    const char* lastError() const override { return m_error.c_str(); }
    void shutdown() override;
    void destroy() override { delete this; }

    // The shape's texture on the device, made at its first use; empty for no
    // shape, without a device, or when the device refuses it.
    std::shared_ptr<PyroParticles::PyroGraphics::ITexture> texture(TextureShape shape);

private:
    ~KitLibrary() override = default;
    std::shared_ptr<const EffectContents> read(const void* data, std::size_t size, const char* name);

    PyroParticles::PyroGraphics::IDevice* m_device = nullptr;
    std::string m_error;
    // What the files still alive were read into, by the bytes read.
    SharedByBytes<EffectContents> m_read;
    std::array<std::shared_ptr<PyroParticles::PyroGraphics::ITexture>, kTextureShapes> m_textures;
};

} // namespace platform::particlekit
