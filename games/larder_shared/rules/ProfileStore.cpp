/*
 * Keeps profiles as sub-keys of one store and moves their progress as raw bytes: readStored serves
 * load and keepUnreadable, writeStored serves save. Decoding happens in the record types, so
 * nothing here looks inside the bytes. A save needs a most recent name, which is why makeCurrent
 * sets it before writing. followLastProfile stands apart and only chooses the key the store is
 * opened on.
 */
#include "games/larder_shared/rules/ProfileStore.h"

#include "oldengine/lang/Array.h"
#include "oldengine/sprite/User.h"

#include <cstdio>

namespace larder_shared {

namespace {

constexpr const char* kMostRecent = "MRUHSNAME";
constexpr const char* kLastProfile = "LASTPROFILE";
constexpr const char* kDefaultProfile = "Player";

lang::String profileKey(const lang::String& profile) { return sprite::User::keyName(profile); }

} // namespace

lang::String ProfileStore::recordName(const lang::String& profile) { return profileKey(profile) + "\\userdata"; }

bool ProfileStore::isUsableName(const lang::String& profile) { return profile.indexOf('\\') < 0; }

lang::String ProfileStore::mostRecentName() const { return m_store->getString(kMostRecent, ""); }

void ProfileStore::setMostRecentName(const lang::String& profile) { m_store->setString(kMostRecent, profile); }

bool ProfileStore::readStored(const lang::String& profile, std::vector<uint8_t>& bytes) const
{
    auto* value = new lang::ByteArray;
    const lang::String name = recordName(profile);
    // The large value wins; a plain binary value under the same name is read only when there is no
    // large one.
    const bool found = m_store->getLargeBinary(name, *value) || m_store->getBinary(name, *value);
    if (found)
        bytes.assign(value->data(), value->data() + value->length());
    // The bytes were copied out above, so the array can go whether or not a value was found.
    value->release();
    return found;
}

bool ProfileStore::writeStored(const lang::String& profile, const std::vector<uint8_t>& bytes)
{
    if (profile.isEmpty() || mostRecentName().isEmpty())
        return false;
    auto* value = new lang::ByteArray(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), value->data());
    const bool stored = m_store->setLargeBinary(recordName(profile), *value);
    value->release();
    return stored;
}

bool ProfileStore::keepUnreadable(const lang::String& profile)
{
    std::vector<uint8_t> bytes;
    // An empty record counts as nothing to keep, so loadOrKeepAside then stores no fresh record,
    // while makeCurrent still does.
    if (!readStored(profile, bytes) || bytes.empty())
        return false;
    auto* value = new lang::ByteArray(int32_t(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), value->data());
    const bool kept = m_store->setLargeBinary(recordName(profile) + ".bad", *value);
    if (kept)
        m_store->reportDamaged(lang::String("progress of ") + profile, recordName(profile) + ".bad");
    else
        std::fprintf(stderr, "profiles: could not keep the unreadable record of %s aside\n", profile.c_str());
    value->release();
    return kept;
}

std::vector<lang::String> ProfileStore::names() const
{
    auto* keys = new lang::StringArray;
    m_store->listSubKeys(*keys);
    std::vector<lang::String> out;
    for (int32_t i = 0; i < keys->length(); ++i) {
        const lang::String* name = keys->get(i);
        if (name && isUsableName(*name))
            out.push_back(*name);
    }
    // The names were copied into the result, so the elements are released first and then the array
    // that holds them.
    keys->releaseElements();
    keys->release();
    return out;
}

void ProfileStore::add(const lang::String& profile) { m_store->setString(profileKey(profile) + "\\", ""); }

void ProfileStore::remove(const lang::String& profile)
{
    m_store->deleteValue(recordName(profile));
    m_store->deleteValue(profileKey(profile));
    // With the most recent name empty, writeStored refuses to save, so the removed profile's
    // record is not written back until setMostRecentName names a profile again.
    if (mostRecentName().equals(profile))
        setMostRecentName("");
}

void ProfileStore::followLastProfile(sprite::User* store)
{
    // A missing value reads as the default name, so it ends at the next test just as a stored
    // "Player" does, and the store keeps its key.
    const lang::String last = store->getString(kLastProfile, kDefaultProfile);
    if (last.equalsIgnoreCase(kDefaultProfile))
        return;
    if (!isUsableName(last)) {
        std::fprintf(stderr, "profiles: LASTPROFILE holds a backslash; the game's own key stays\n");
        return;
    }
    store->open(lang::String("Larder\\") + profileKey(last));
}

} // namespace larder_shared
