#pragma once
#include "engine/frame/data/PropertyStore.h"

#include <memory>
#include <set>
#include <string>

namespace Vantor {

class BaseObject;

// One of the property files the engine keeps in the saved-data folder (the
// player list, the profiles, the score tables): always scrambled, written
// atomically, and never overwritten when it cannot be read.
class SavedDataFile {
public:
    // path is the name as the engine knows it, without ".!".
    explicit SavedDataFile(std::string path);

    // A new store in the mode these files are written in, named for saving.
    PropertyStorePtr newStore() const;
    // Reads the file. A file that is there but cannot be read (damaged, or
    // lacking the node rootName when one is given) is renamed aside first,
    // so that the next save cannot destroy what a player might still
    // recover; the result is then empty, as for a missing file.
    PropertyStorePtr load(const std::string& rootName = {}) const;
    // load(), then the node rootName (the store itself when none is given)
    // when its "version" is the one given; null when the file is missing,
    // cannot be read or is of another version. read tells whether a file was
    // read at all, whatever its version.
    PropertyNodePtr loadVersioned(const std::string& rootName, const std::string& version, bool* read = nullptr) const;
    // The name the file is stored under, with ".!".
    std::string storedName() const;
    const std::string& path() const { return m_path; }

private:
    void keepAside() const;

    std::string m_path;
};

// The type names that data read back from saved files may ask the object
// factory for. The files are outside input: a type name in them must not
// make the factory build anything but the game's own players or score
// entries.
class SavedTypeFilter {
public:
    void accept(const std::string& typeName) { m_accepted.insert(typeName); }
    bool accepts(const std::string& typeName) const { return m_accepted.count(typeName) != 0; }
    // The object the application's factory makes from the item, or null when
    // its type is not accepted (logged) or nothing could be made.
    std::shared_ptr<BaseObject> create(const PropertyPtr& item) const;

private:
    std::set<std::string> m_accepted;
};

} // namespace Vantor
