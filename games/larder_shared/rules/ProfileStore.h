#pragma once
#include "oldengine/lang/String.h"

#include <cstdint>
#include <vector>

namespace sprite {
class User;
}

namespace larder_shared {

// Player profiles in the game's settings store: one sub-key per profile,
// named by the player's name (made safe as one key name by the store), the
// profile's progress in its large value "userdata", and "MRUHSNAME" naming
// the most recently used profile.
class ProfileStore {
public:
    // The store is borrowed; it must outlive this object.
    explicit ProfileStore(sprite::User* store) : m_store(store) {}

    // "<name>\userdata", the name made safe as a key name.
    static lang::String recordName(const lang::String& profile);
    // A name holding a backslash cannot stand for a profile.
    static bool isUsableName(const lang::String& profile);

    lang::String mostRecentName() const;
    void setMostRecentName(const lang::String& profile);

    // True when the profile's stored record was read into the record (a
    // game's record: decode and encode its stored bytes); the record keeps
    // what it had otherwise.
    template <class Record>
    bool load(const lang::String& profile, Record& record) const
    {
        std::vector<uint8_t> bytes;
        return readStored(profile, bytes) && record.decode(bytes.data(), bytes.size());
    }
    // Writes the record under the profile as one value, all parts at once;
    // nothing while the profile or "MRUHSNAME" is empty.
    template <class Record>
    bool save(const lang::String& profile, const Record& record)
    {
        return writeStored(profile, record.encode());
    }
    // Before a fresh record replaces one that could not be loaded, the
    // stored bytes are kept aside as "<name>\userdata.bad"; true when they
    // were (false with nothing stored or when the copy failed).
    bool keepUnreadable(const lang::String& profile);
    // Reads the profile's stored record into the record (fresh, from the
    // caller); true then. Stored bytes that cannot be read are kept aside
    // and the fresh record stored in their place at once, so that no later
    // save writes over them and the player is told of it once.
    template <class Record>
    bool loadOrKeepAside(const lang::String& profile, Record& record)
    {
        if (load(profile, record))
            return true;
        if (keepUnreadable(profile))
            save(profile, record);
        return false;
    }
    // Makes the profile the most recent and reads its stored record into
    // the record (fresh, from the caller); true then. Otherwise what is
    // stored is kept aside and the fresh record stored in its place.
    template <class Record>
    bool makeCurrent(const lang::String& profile, Record& record)
    {
        setMostRecentName(profile);
        if (load(profile, record))
            return true;
        keepUnreadable(profile);
        save(profile, record);
        return false;
    }

    // The profiles, in the order the store lists its sub-keys.
    std::vector<lang::String> names() const;
    void add(const lang::String& profile);
    void remove(const lang::String& profile);

    // "LASTPROFILE" other than "Player" moves the store to "Larder\" and that
    // name; one holding a backslash is refused and the game's key stays.
    static void followLastProfile(sprite::User* store);

private:
    bool readStored(const lang::String& profile, std::vector<uint8_t>& bytes) const;
    bool writeStored(const lang::String& profile, const std::vector<uint8_t>& bytes);

    sprite::User* m_store;
};

} // namespace larder_shared
