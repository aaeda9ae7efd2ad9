/*
 * Gives access to the emitters of one loaded effect by index or name and makes playing instances
 * of them. prepare() fetches the textures that createEmitter() passes on, so it should run first;
 * after release() the slots are empty until it runs again.
 */
#include "platform/particlekit/KitFile.h"

#include "platform/particlekit/KitEmitter.h"
#include "platform/particlekit/KitLibrary.h"

namespace platform::particlekit {

using namespace PyroParticles::PyroGraphics;

KitFile::KitFile(std::shared_ptr<const EffectContents> contents, KitLibrary& library, IDevice* device)
    : m_contents(std::move(contents)), m_library(library), m_device(device)
{
}

void KitFile::prepare()
{
    for (const EmitterDescription& emitter : m_contents->emitters) {
        // One slot for each shape, so emitters with the same shape share a texture and the library
        // is asked again only while the slot is empty.
        std::shared_ptr<ITexture>& texture = m_textures[static_cast<size_t>(emitter.texture)];
        if (!texture)
            texture = m_library.texture(emitter.texture);
    }
}

void KitFile::release()
{
    // Emitters already made hold their own reference and keep their texture.
    for (auto& texture : m_textures)
        texture.reset();
}

const char* KitFile::emitterName(int index) const
{
    if (index < 0 || index >= emitterCount())
        return nullptr;
    return m_contents->emitters[static_cast<size_t>(index)].name.c_str();
}

const EmitterDescription* KitFile::find(const char* name) const
{
    if (!name)
        return nullptr;
    for (const EmitterDescription& emitter : m_contents->emitters)
        if (emitter.name == name)
            return &emitter;
    return nullptr;
}

PyroParticles::IPyroParticleEmitter* KitFile::createEmitter(const char* name)
{
    const EmitterDescription* emitter = find(name);
    if (!emitter)
        return nullptr;
    // The caller owns the result and ends it with destroy(), as KitEmitter's destructor is
    // private.
    return new KitEmitter(*emitter, m_device, m_textures[static_cast<size_t>(emitter->texture)]);
}

} // namespace platform::particlekit
