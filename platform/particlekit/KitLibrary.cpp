/*
 * Turns effect files into KitFile objects and makes the textures they draw with. A load from disk
 * collects the bytes and goes on through the load from memory, which asks m_read for contents
 * under those bytes and runs the reader only when it has to. A KitFile keeps a reference to the
 * library and asks it for textures when prepared, so the library must outlive that call. Failed
 * loads return null and leave their reason in m_error.
 */
#include "platform/particlekit/KitLibrary.h"

#include "platform/particlekit/EffectFileReader.h"
#include "platform/particlekit/KitFile.h"
#include "platform/particlekit/KitTextures.h"

#include <fstream>
#include <iterator>
#include <string_view>
#include <vector>

namespace platform::particlekit {

using namespace PyroParticles::PyroGraphics;

PyroParticles::IPyroFile* KitLibrary::loadFile(const char* fileName)
{
    std::ifstream in(fileName ? fileName : "", std::ios::binary);
    if (!in) {
        m_error = std::string("cannot open \"") + (fileName ? fileName : "") + "\"";
        return nullptr;
    }
    // One byte past the limit is enough to refuse a file that is too large.
    std::vector<char> bytes;
    bytes.reserve(4096);
    std::istreambuf_iterator<char> it(in);
    for (; it != std::istreambuf_iterator<char>() && bytes.size() <= EffectFileReader::kMaxFileBytes; ++it)
        bytes.push_back(*it);
    return loadFileFromMemory(bytes.data(), bytes.size(), fileName);
}

PyroParticles::IPyroFile* KitLibrary::loadFileFromMemory(const void* data, std::size_t size, const char* name)
{
    std::shared_ptr<const EffectContents> contents = read(data, size, name);
    if (!contents)
        return nullptr;
    // Clears what an earlier failed load left, so lastError is empty after a success.
    m_error.clear();
    return new KitFile(std::move(contents), *this, m_device);
}

std::shared_ptr<const EffectContents> KitLibrary::read(const void* data, std::size_t size, const char* name)
{
    const std::string_view bytes(static_cast<const char*>(data), data ? size : 0);
    return m_read.get(bytes, [&]() -> std::shared_ptr<const EffectContents> {
        EffectFileReader reader;
        if (!reader.read(data, size)) {
            m_error = std::string(name ? name : "effect") + ": " + reader.error();
            return nullptr;
        }
        return std::make_shared<const EffectContents>(EffectContents{reader.emitters()});
    });
}

std::shared_ptr<ITexture> KitLibrary::texture(TextureShape shape)
{
    // A reference to the slot, so the assignment below fills the cache; after a refusal the slot
    // stays empty and the next call tries again.
    std::shared_ptr<ITexture>& made = m_textures[static_cast<size_t>(shape)];
    if (made || shape == TextureShape::None || !m_device)
        return made;
    const std::vector<std::uint8_t> pixels = texturePixels(shape);
    std::unique_ptr<CBitmap> bitmap;
    std::unique_ptr<ITexture> texture;
    // The device copies the pixels into the texture; both may go after.
    if (m_device->createBitmap(bitmap, pixels.data(), kTextureSide, kTextureSide, 0) == 1
        && m_device->createTexture(texture, bitmap.get()) == 1)
        made = std::move(texture);
    return made;
}

// Drops only the library's share of each texture: files and emitters that hold one keep it alive.
void KitLibrary::shutdown()
{
    for (auto& texture : m_textures)
        texture.reset();
    m_device = nullptr;
}

} // namespace platform::particlekit

extern "C" PyroParticles::IPyroLibrary* CreateParticleLibrary(int version)
{
    // Only an exact match will do: 0x10108 is refused as firmly as 0.
    if (version != PyroParticles::kInterfaceVersion)
        return nullptr;
    return new platform::particlekit::KitLibrary();
}

extern "C" void DestroyParticleLibrary(PyroParticles::IPyroLibrary* library)
{
    if (library)
        library->destroy();
}
