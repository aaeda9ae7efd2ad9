/*
 * Prepares streamed music without opening it: the settings read from the data are copied into a
 * new SoundStream at load time, and lookups hand out that object. The file is only checked for
 * existence, while its optional sync points are read in full, through the manager when there is
 * one so that streams can share them. A missing music file is recorded as an error state, yet the
 * load still counts as finished.
 */
#include "engine/frame/resources/ResourceStream.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/SoundStream.h"

namespace Vantor {

void ResourceStream::readProperties(const PropertyNode* node)
{
    ResourceObject::readProperties(node);
    if (!node)
        return;
    // Kept as written: unlike "file", the name is not lower-cased, so a
    // sync-points file is found under the name its data gives it.
    if (node->hasProperty("syncpointsfile"))
        m_syncPointsFile = node->getText("syncpointsfile");
    if (node->hasProperty("volume"))
        m_volume = propertyToFloat(node->getPropertyPtr("volume"));
    if (node->hasProperty("panning"))
        m_panning = propertyToFloat(node->getPropertyPtr("panning"));
}

void ResourceStream::readLua(const LuaVar& table)
{
    ResourceObject::readLua(table);
    table.readField("syncpointsfile|syncpointsFile", m_syncPointsFile);
    table.readField("volume", m_volume);
    table.readField("panning", m_panning);
}

void ResourceStream::load(ResourceManager* manager)
{
    rememberManager(manager);
    // Made anew on each load and before the file check, so even a failed load leaves an object,
    // with its file name empty.
    m_stream = std::make_shared<SoundStream>();
    if (file().empty() || !dataFileExists(file(), archiveMode())) {
        log("ResourceStream: cannot find \"%s\"\n", file().c_str());
        setState(kFileNotFound);
    } else {
        m_stream->file = file();
        m_stream->archiveMode = archiveMode();
        m_stream->baseVolume = m_volume;
        m_stream->panning = m_panning;
        // A missing sync-points file is no error: the stream keeps a null syncPoints. One that
        // exists but can't be parsed gives an empty list instead.
        if (!m_syncPointsFile.empty() && dataFileExists(m_syncPointsFile, archiveMode())) {
            m_stream->syncPointsFile = m_syncPointsFile;
            auto read = [this] { return readSyncPoints(); };
            using Points = std::vector<std::uint32_t>;
            // Without a manager there is nobody to share with, so this stream gets a reading of
            // its own.
            m_stream->syncPoints = manager ? manager->sharedReading<Points>(m_syncPointsFile, archiveMode(), read)
                                           : std::make_shared<const Points>(read());
        }
    }
    // Needed after a failure too: ResourceSection::firstUnloaded would otherwise keep returning
    // this resource.
    markLoaded();
}

std::vector<std::uint32_t> ResourceStream::readSyncPoints() const
{
    std::vector<std::uint32_t> read;
    PropertyStore store;
    store.setArchiveMode(archiveMode());
    if (!store.loadFile(m_syncPointsFile))
        return read;
    auto points = store.getVector("SyncPoints");
    if (!points)
        return read;
    for (const PropertyPtr& element : points->elements()) {
        auto node = std::dynamic_pointer_cast<PropertyNode>(element);
        // Elements that aren't nodes or lack "value" are skipped without leaving a gap: 100, none,
        // 300 gives 100, 300.
        if (node && node->hasProperty("value"))
            read.push_back(static_cast<std::uint32_t>(stringToInt(node->getText("value"))));
    }
    return read;
}

std::shared_ptr<BaseObject> ResourceStream::getObject() { return m_stream; }

void ResourceStream::unload()
{
    ResourceObject::unload();
    // Drops only this reference; a holder that got the stream from getObject keeps it alive.
    m_stream.reset();
}

std::string ResourceStream::toString() const
{
    return std::string("Object: ") + (m_stream ? "not 0" : "NULL") + "; SyncPoints: \"" + m_syncPointsFile + "\""
        + ResourceObject::toString();
}

} // namespace Vantor
