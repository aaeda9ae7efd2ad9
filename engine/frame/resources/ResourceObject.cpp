/*
 * Keeps the state resources have in common: a normalised file name, an archive mode, the load flag
 * and error code, and a weak link to the manager. Property nodes and Lua tables fill the same two
 * settings, and one that the data leaves out keeps its earlier value. Unloading wakes the manager,
 * then clears the outcome so that the resource can load again.
 */
#include "engine/frame/resources/ResourceObject.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/files/FilePaths.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"

namespace Vantor {
namespace {

// Parallel to kArchiveModes: a word's index picks the mode, so both lists must keep the same
// order. "encryptzip" is index 3 and gives ModeScrambled | ModeZip. The null ends the list.
const char* const kArchiveWords[] = {"file", "zip", "encryptfile", "encryptzip", nullptr};
const int kArchiveModes[] = {0, ModeZip, ModeScrambled, ModeScrambled | ModeZip};

} // namespace

const char* ResourceObject::errorText(int code)
{
    switch (code) {
    case kNone: return "None.";
    case kUnspecified: return "Unspecified.";
    case kOutOfMemory: return "Out of memory.";
    case kPrerequisites: return "Prerequisites not fulfilled.";
    case kFileNotFound: return "File not found.";
    case kFilenameEmpty: return "Filename is empty.";
    case kInvalidFormat: return "Invalid format.";
    case kSubResource: return "A sub-resource didn't load.";
    case kTooBig: return "The file or the dimensions is too big.";
    default: return "Unknown.";
    }
}

void ResourceObject::setFile(const std::string& file) { m_file = normalizeResourcePath(file); }

void ResourceObject::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (node->hasProperty("file"))
        setFile(node->getText("file"));
    int word = node->getEnum("archive", kArchiveWords, -1);
    if (word >= 0)
        m_archiveMode = kArchiveModes[word];
}

void ResourceObject::readLua(const LuaVar& table)
{
    std::string file;
    if (table.readField("file", file))
        setFile(file);
    int word = table.readField("archive", kArchiveWords);
    if (word >= 0)
        m_archiveMode = kArchiveModes[word];
}

void ResourceObject::addLoaders(ResourceManager* manager) { rememberManager(manager); }

void ResourceObject::rememberManager(ResourceManager* manager)
{
    // Held weakly, so a resource doesn't keep its manager alive; a null argument leaves the
    // earlier link in place.
    if (manager)
        m_manager = manager->weak_from_this();
}

void ResourceObject::unload()
{
    // A section asked for again must find the loader awake.
    if (auto manager = m_manager.lock())
        manager->yield();
    m_error = kNone;
    m_loaded = false;
}

// Compares names only, not archive modes; two resources without a file don't match.
bool ResourceObject::isSameFile(const ResourceObject& other) const { return !m_file.empty() && m_file == other.m_file; }

std::string ResourceObject::stateText() const
{
    std::string text = "\"" + m_file + "\"";
    if (m_loaded)
        text += " Loaded.";
    // Read once, so the text and the number agree even if the other thread changes the code
    // meanwhile.
    const int error = m_error;
    // Tested against kNone, which is -1, because 0 is a real error (kUnspecified).
    if (error != kNone)
        text += std::string(" Error: ") + errorText(error) + " [" + std::to_string(error) + "]";
    return text;
}

std::string ResourceObject::toString() const { return ToStringable::toString() + stateText(); }

} // namespace Vantor
