#include "platform/particlekit/KitFile.h"

#include "platform/particlekit/KitEmitter.h"
#include "platform/particlekit/KitTextures.h"

#include <cstring>

namespace platform::particlekit {

using namespace PyroParticles::PyroGraphics;

KitFile::KitFile(std::vector<EmitterDescription> emitters, IDevice* device)
    : m_emitters(std::move(emitters)), m_device(device)
{
}

void KitFile::prepare()
{
    if (!m_device)
        return;
    for (const EmitterDescription& emitter : m_emitters) {
        const auto shape = static_cast<size_t>(emitter.texture);
        if (emitter.texture == TextureShape::None || m_textures[shape])
            continue;
        const std::vector<std::uint8_t> pixels = texturePixels(emitter.texture);
        std::unique_ptr<CBitmap> bitmap;
        std::unique_ptr<ITexture> texture;
        // The device copies the pixels into the texture; both may go after.
        if (m_device->createBitmap(bitmap, pixels.data(), kTextureSide, kTextureSide, 0) == 1
            && m_device->createTexture(texture, bitmap.get()) == 1)
            m_textures[shape] = std::move(texture);
    }
}

void KitFile::release()
{
    for (auto& texture : m_textures)
        texture.reset();
}

const char* KitFile::emitterName(int index) const
{
    if (index < 0 || index >= emitterCount())
        return nullptr;
    return m_emitters[static_cast<size_t>(index)].name.c_str();
}

const EmitterDescription* KitFile::find(const char* name) const
{
    if (!name)
        return nullptr;
    for (const EmitterDescription& emitter : m_emitters)
        if (emitter.name == name)
            return &emitter;
    return nullptr;
}

PyroParticles::IPyroParticleEmitter* KitFile::createEmitter(const char* name)
{
    const EmitterDescription* emitter = find(name);
    if (!emitter)
        return nullptr;
    return new KitEmitter(*emitter, m_device, m_textures[static_cast<size_t>(emitter->texture)]);
}

} // namespace platform::particlekit
