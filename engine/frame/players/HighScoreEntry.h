#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/UTF8String.h"
#include "engine/frame/data/PropertyNode.h"

#include <cstdint>
#include <memory>

namespace Vantor {

class LuaVar;
class URL;

// One score. A local entry carries the installation's uid and a place of -1;
// an entry from the score server carries the server's user id and the place
// the server gave it. Games derive their own entry class, register it with
// the object factory and name that type in writeProperties, so that the
// tables re-create it when they are read.
//
// The name is kept as the player typed it (or as the server sent it): it is
// plain text, and whoever shows it through mark-up escapes it there.
class HighScoreEntry : public BaseObject {
public:
    static constexpr const char* kTypeName = "HighScoreEntry";

    HighScoreEntry(int32_t uid = 0, const UTF8String& name = {}, int32_t score = 0, bool prefilled = false);
    ~HighScoreEntry() override = default;

    // The online form ("uid", "name", "score") when the node has "uid", else
    // the local form ("playername", "scorevalue", "isprefilledscore").
    // Nothing happens without a node.
    virtual void readProperties(const PropertyNode* node);
    // The same two forms from a Lua table: the online one when "uid" is a
    // number. Fields of the wrong kind are left as they are.
    virtual void readLua(const LuaVar& table);
    // The local form, typed "HighScoreEntry"; uid and place are not written.
    virtual void writeProperties(PropertyNode& node) const;
    virtual int32_t score() const { return m_score; }
    // "name", "uid" and "s" of a submission.
    virtual void addToRequest(URL& url) const;
    // This score minus the other; 0 or more ranks this entry first.
    virtual int32_t compareScore(int32_t other) const;
    // By score for local entries, by server place for online ones; 0 or more
    // ranks this entry first.
    virtual int32_t compare(const HighScoreEntry& other) const;

    const UTF8String& name() const { return m_name; }
    void setName(const UTF8String& name) { m_name = name; }
    void setScore(int32_t score) { m_score = score; }
    bool isPrefilled() const { return m_prefilled; }
    int32_t uid() const { return m_uid; }
    int32_t place() const { return m_place; }
    void setPlace(int32_t place) { m_place = place; }

protected:
    UTF8String m_name;
    int32_t m_score;
    bool m_prefilled;
    int32_t m_uid;
    int32_t m_place = -1;
};

using HighScoreEntryPtr = std::shared_ptr<HighScoreEntry>;

} // namespace Vantor
