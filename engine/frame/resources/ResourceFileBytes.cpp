/*
 * Reads a resource's file into memory and, when a decoder was given, turns the bytes into a sound
 * or a particle library. The derived load() methods clear their old object, run the base load,
 * decode only if that left bytes behind, and then let the bytes go. Failures are recorded as a
 * state instead of being thrown, and lookups in the resource manager hand out only resources whose
 * state is kNone.
 */
#include "engine/frame/resources/ResourceFileBytes.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"

namespace Vantor {
namespace {

// Leaves out untouched when the node is null or lacks the key, so a sound that names no volume
// keeps the 1.0 of its member.
void readFloat(const PropertyNode* node, const char* key, float& out)
{
    if (node && node->hasProperty(key))
        out = propertyToFloat(node->getPropertyPtr(key));
}

} // namespace

void ResourceFileBytes::load(ResourceManager* manager)
{
    rememberManager(manager);
    // Dropped before the read, so that a reload that fails leaves null and not the bytes of the
    // earlier load.
    m_bytes.reset();
    // Each load fills a new buffer: whoever still holds the bytes of an earlier load keeps them
    // unchanged.
    auto bytes = std::make_shared<MemoryBuffer_t>();
    if (file().empty() || !loadFile(file(), *bytes, archiveMode())) {
        log("%s: cannot read \"%s\"\n", className().c_str(), file().c_str());
        setState(kFileNotFound);
    } else {
        m_bytes = std::move(bytes);
    }
    // Reached after a failed read as well; the state set above is what tells the two apart.
    markLoaded();
}

void ResourceFileBytes::unload()
{
    ResourceObject::unload();
    m_bytes.reset();
}

void ResourceSound::readProperties(const PropertyNode* node)
{
    ResourceObject::readProperties(node);
    readFloat(node, "volume", m_volume);
    readFloat(node, "panning", m_panning);
    readFloat(node, "pitch", m_pitch);
}

void ResourceSound::readLua(const LuaVar& table)
{
    ResourceObject::readLua(table);
    table.readField("volume", m_volume);
    table.readField("panning", m_panning);
    table.readField("pitch", m_pitch);
}

void ResourceSound::load(ResourceManager* manager)
{
    m_sound.reset();
    ResourceFileBytes::load(manager);
    // Without a decoder the bytes stay as the result. After a failed read the return also keeps
    // kFileNotFound from being overwritten by kUnspecified below.
    if (!m_decoder || !bytes())
        return;
    bool sampleMade = false;
    // Volume, panning and pitch go into the sound here, so the properties have to be read before
    // the load. Only a sound that was made is charged to the section's budget, and without a
    // manager nothing is charged.
    m_sound = m_decoder->makeSound(bytes(), m_volume, m_panning, m_pitch, sampleMade);
    if (!sampleMade) {
        log("ResourceSound: \"%s\" gives no sound\n", file().c_str());
        setState(kUnspecified);
    } else if (manager && !manager->takeSectionBytes(m_decoder->decodedBytes(*m_sound), file())) {
        // Its size is known only once decoded: at most one sound past the
        // budget is held, and only while this load runs.
        m_sound.reset();
        setState(kTooBig);
    }
    // The sound holds the decoded frames; the file's bytes are not needed.
    releaseBytes();
}

std::shared_ptr<BaseObject> ResourceSound::getObject()
{
    // With a decoder the answer is the sound or null, never this resource itself, so a failed
    // decode cannot be mistaken for raw bytes.
    if (m_decoder)
        return m_sound;
    return ResourceFileBytes::getObject();
}

void ResourceSound::unload()
{
    ResourceFileBytes::unload();
    m_sound.reset();
}

std::string ResourceSound::toString() const
{
    std::string object = "NULL";
    // m_sound is assigned only after load() has found a decoder, so the decoder needs no check of
    // its own here.
    if (m_sound)
        object = formatString("%d ms", m_decoder->lengthMs(*m_sound));
    else if (!m_decoder && bytes())
        object = "0 ms";
    return formatString("Object: %s; Volume: %.1f; ", object.c_str(), static_cast<double>(m_volume))
        + ResourceObject::toString();
}

void ResourceParticle::load(ResourceManager* manager)
{
    m_library.reset();
    ResourceFileBytes::load(manager);
    if (!m_decoder || !bytes())
        return;
    bool loaded = false;
    // Unlike a sound, the library is not charged to the decoded byte budget. If loaded stays false
    // the state hides whatever came back from the manager's lookups.
    m_library = m_decoder->makeLibrary(*bytes(), file(), loaded);
    if (!loaded)
        setState(kUnspecified);
    // The library holds what it read; the file's bytes are not needed.
    releaseBytes();
}

std::shared_ptr<BaseObject> ResourceParticle::getObject()
{
    if (m_decoder)
        return m_library;
    return ResourceFileBytes::getObject();
}

void ResourceParticle::unload()
{
    // The base class drops its bytes and this class its own reference; a library someone else
    // still holds lives on.
    ResourceFileBytes::unload();
    m_library.reset();
}

} // namespace Vantor
