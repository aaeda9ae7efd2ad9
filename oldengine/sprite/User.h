#pragma once
#include "oldengine/lang/Array.h"
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/sprite/UnsavedValues.h"
#include "oldengine/util/Hashtable.h"
#include "platform/registry/RegistryKey.h"
#include "platform/system/SaveFailureNotice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace util {
class Vector;
}

namespace sprite {

class SaveFailureListener;
class ScoreObject;

// The older games' one persistent store: the registry key
// "Software\Quillmarch\" + the game's registry name under the current user,
// with typed values, byte arrays of any size split into 4096-byte parts, the
// credits counter and named score lists of ten entries.
//
// A value name holding backslashes names a value in a sub-key: the text
// after the last backslash is the value's name, the text before it the path
// of the sub-key (a profile's key, say), made when missing. Key names that
// come from players go through keyName first, so that a name cannot reach
// another profile's key or spell a path of its own.
//
// Reads answer the caller's default when a value is missing or unreadable;
// writes answer whether they were stored. A write that fails is logged, and
// the first failure of the run is told to the player through the game's
// listener (not while the game is closing: no box may hold up its exit);
// every later write tries again, the key included. What a write or a removal
// could not store is kept for the run (UnsavedValues) and read back in its
// place; beyond that the store keeps nothing but the score lists and the
// credits between calls.
class User : public lang::Object {
public:
    // Parts of large values.
    static constexpr int32_t kPartSize = 4096;
    // Longest string value read, terminating zero included.
    static constexpr int32_t kLongestString = 1023;
    // Longest value getInt reads, terminating zero included.
    static constexpr int32_t kLongestNumberText = 20;
    // Entries kept per score list.
    static constexpr int32_t kListLength = 10;
    // The credits a new or reset counter starts from.
    static constexpr int32_t kStartingCredits = 500000;

    User();
    ~User() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "User"; }

    // Opens (or creates) the game's key, then reads the credits, the score
    // lists and the default font face.
    virtual void open(const lang::String& registryName);
    // Where failed writes and damaged data are told (not owned; null:
    // logged only).
    void setSaveFailureListener(SaveFailureListener* listener) { m_saveFailures = listener; }
    // Tells that saved data (what) was found damaged and is kept under
    // another name; open() tells what the settings' own reading found.
    void reportDamaged(const lang::String& what, const lang::String& keptAs);
    virtual int32_t getInt(const lang::String& name, int32_t defaultValue);
    virtual bool setInt(const lang::String& name, int32_t value);
    virtual lang::String getString(const lang::String& name, const lang::String& defaultValue);
    virtual bool setString(const lang::String& name, const lang::String& text);
    // Deletes the value, or else the sub-key of that name with all below it.
    virtual bool deleteValue(const lang::String& name);
    virtual bool setBinary(const lang::String& name, const lang::ByteArray& bytes);
    // Writes the parts "name\0", "name\1", ... in one atomic write that
    // also drops the parts of an earlier, longer value; an empty array
    // leaves no parts.
    virtual bool setLargeBinary(const lang::String& name, const lang::ByteArray& bytes);
    // False, and the array untouched, when the value is missing.
    virtual bool getBinary(const lang::String& name, lang::ByteArray& bytes);
    // Joins parts 0, 1, ... until one is missing; false, and the array
    // untouched, when part 0 is missing.
    virtual bool getLargeBinary(const lang::String& name, lang::ByteArray& bytes);
    // The names of the key's direct sub-keys, as strings the caller releases
    // (releaseElements).
    virtual void listSubKeys(lang::StringArray& names);
    virtual void loadScores();
    // Put before every score value name; a backslash is appended when
    // missing, so the scores live in that sub-key.
    virtual void setPrefix(const lang::String& text);
    // Inserts the entry by descending score and writes every list; answers
    // its index, or -1 when the list is full of scores at least as high.
    virtual int32_t addScore(const lang::String& player, const lang::String& list, int32_t level, int32_t score,
                             int32_t setting);
    virtual int32_t addScore(const lang::String& player, int32_t level, int32_t score, int32_t setting);
    virtual lang::String getScoreName(const lang::String& list, int32_t index);
    virtual lang::String getScoreName(int32_t index);
    virtual int32_t getScoreLevel(const lang::String& list, int32_t index);
    virtual int32_t getScoreLevel(int32_t index);
    virtual int32_t getScore(const lang::String& list, int32_t index);
    virtual int32_t getScore(int32_t index);
    virtual void removeScoreList(const lang::String& list);
    virtual void clearScores();
    virtual int32_t getScoreSetting(const lang::String& list, int32_t index);
    virtual int32_t getCreditsValue() { return credits; }
    // A counter at 0 starts again from the starting credits.
    virtual int32_t getCredits();
    virtual int32_t addCredits(int32_t n) { return credits += n; }
    virtual int32_t subtractCredits(int32_t n) { return credits -= n; }
    virtual int32_t resetCredits() { return credits = kStartingCredits; }

    // The text made safe as one key name: "\", "%", control characters and
    // the dots of a name made only of dots become %XX escapes, so that a
    // player's name always stands for one key of its own.
    static lang::String keyName(const lang::String& text);

    int32_t scoreCount = 0;
    int32_t credits = 0;
    lang::String prefix;

private:
    // The key and value name a value name stands for.
    struct Place {
        platform::RegistryKey key;
        std::string valueName;
    };
    std::optional<Place> place(const lang::String& name, bool create);
    // The game's key, made again when it could not be made before.
    bool haveKey();
    // Logs a failed write of name and tells the player the first time;
    // answers ok.
    bool saved(bool ok, const lang::String& name);
    void tellDamaged(const std::string& message);
    std::optional<platform::RegistryValue> read(const lang::String& name);
    bool write(const lang::String& name, const platform::RegistryValue& value);
    util::Vector* scoreList(const lang::String& list);
    ScoreObject* scoreAt(const lang::String& list, int32_t index);
    void writeScores();
    void deleteScoreValues();

    platform::RegistryKey m_key;
    std::string m_keyPath;
    util::Hashtable m_scoreLists;
    SaveFailureListener* m_saveFailures = nullptr;
    platform::SaveFailureNotice m_notice;
    UnsavedValues<platform::RegistryValue> m_unsaved;
    UnsavedValues<std::vector<uint8_t>> m_unsavedLarge;
};

} // namespace sprite
