/*
 * Reads and names the scrambled property files of the saved-data folder, and limits which objects
 * their contents can create. loadVersioned() builds on load(), which moves an unreadable file out
 * of the way and returns null, so callers treat it like a missing one. SavedTypeFilter then checks
 * each item's type name before the application's object factory sees it.
 */
#include "engine/frame/players/SavedDataFile.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/files/FileSystem.h"
#include "platform/system/DamagedDataNotice.h"

#include <cstdio>
#include <filesystem>

namespace Vantor {

SavedDataFile::SavedDataFile(std::string path) : m_path(std::move(path)) {}

PropertyStorePtr SavedDataFile::newStore() const
{
    auto store = std::make_shared<PropertyStore>(m_path);
    store->setArchiveMode(ModeScrambled);
    return store;
}

std::string SavedDataFile::storedName() const { return getStoredFileName(m_path, ModeScrambled); }

PropertyStorePtr SavedDataFile::load(const std::string& rootName) const
{
    if (!fileExists(storedName()))
        return nullptr;
    PropertyStorePtr store = newStore();
    // A file that loads but lacks the requested node counts as unreadable too, and is set aside
    // like a damaged one.
    if (store->loadFile(m_path) && (rootName.empty() || store->getNode(rootName)))
        return store;
    keepAside();
    return nullptr;
}

PropertyNodePtr SavedDataFile::loadVersioned(const std::string& rootName, const std::string& version, bool* read) const
{
    PropertyStorePtr store = load(rootName);
    if (read)
        *read = store != nullptr;
    if (!store)
        return nullptr;
    PropertyNodePtr root = rootName.empty() ? store : store->getNode(rootName);
    // root cannot be null here, because load() has already checked that the named node exists. A
    // file of another version stays in its place.
    return root->getText("version") == version ? root : nullptr;
}

void SavedDataFile::keepAside() const
{
    std::string stored = storedName();
    std::string aside = stored + ".damaged";
    // Looks for a free name so that earlier copies survive: for a stored file "x" it tries
    // "x.damaged", then "x.damaged2", "x.damaged3" and so on.
    for (int n = 2; fileExists(aside); ++n)
        aside = stored + ".damaged" + std::to_string(n);
    if (std::rename(stored.c_str(), aside.c_str()) == 0) {
        log("The file '%s' cannot be read; it was kept as '%s'.\n", stored.c_str(), aside.c_str());
        platform::DamagedDataNotice::report("saved data", std::filesystem::path(aside).filename().string());
    } else
        log("The file '%s' cannot be read, nor kept aside.\n", stored.c_str());
}

std::shared_ptr<BaseObject> SavedTypeFilter::create(const PropertyPtr& item) const
{
    if (!item)
        return nullptr;
    if (!accepts(item->typeName())) {
        log("A saved file names the type '%s', which this game does not keep there; skipped.\n",
            item->typeName().c_str());
        return nullptr;
    }
    // Without a running application there is no factory, and the item is dropped without a log
    // entry.
    if (!gApplication || !gApplication->objectFactory())
        return nullptr;
    return gApplication->objectFactory()->createShared(item);
}

} // namespace Vantor
