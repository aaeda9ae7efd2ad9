#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/UTF8String.h"

namespace Vantor {

class LuaVar;
class PropertyNode;

// The base of a game's player profile. A game derives its own class,
// registers it with the object factory's shared kind and with the player
// manager (acceptPlayerType), writes its registered type name and its own
// keys in writeProperties after calling the base, and reads them back in
// readProperties.
class AbstractPlayer : public BaseObject {
public:
    ~AbstractPlayer() override = default;

    // Takes "name" when there is a node that has it.
    virtual void readProperties(const PropertyNode* node);
    // Takes the field "name" when it is a string.
    virtual void readLua(const LuaVar& table);
    // Adds "name" as an untyped value.
    virtual void writeProperties(PropertyNode& node) const;
    // Hooks for progress kept in the player's own file: fill the "player"
    // node before it is written, read it after it was read.
    virtual void writeFileData(PropertyNode& node) const;
    virtual void readFileData(const PropertyNode& node);
    // The player stops being the current player.
    virtual void onDeselected();

    const UTF8String& name() const { return m_name; }
    void setName(const UTF8String& name) { m_name = name; }

protected:
    UTF8String m_name;
};

} // namespace Vantor
