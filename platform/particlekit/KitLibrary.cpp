#include "platform/particlekit/KitLibrary.h"

#include "platform/particlekit/EffectFileReader.h"
#include "platform/particlekit/KitFile.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace platform::particlekit {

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
    EffectFileReader reader;
    if (!reader.read(data, size)) {
        m_error = std::string(name ? name : "effect") + ": " + reader.error();
        return nullptr;
    }
    m_error.clear();
    return new KitFile(reader.emitters(), m_device);
}

} // namespace platform::particlekit

extern "C" PyroParticles::IPyroLibrary* CreateParticleLibrary(int version)
{
    if (version != PyroParticles::kInterfaceVersion)
        return nullptr;
    return new platform::particlekit::KitLibrary();
}

extern "C" void DestroyParticleLibrary(PyroParticles::IPyroLibrary* library)
{
    if (library)
        library->destroy();
}
