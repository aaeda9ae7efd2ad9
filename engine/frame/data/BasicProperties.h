#pragma once
#include "engine/frame/data/AbstractProperty.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyVector.h"

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor {

// The game's global named values: the texts shown to the player, numbers,
// switches, and named nodes and vectors of data. Filled from the data files'
// items of the seven basic types while the data manager loads. Entries never
// move, so callers may keep the references the entry functions return.
// It is the object factory's factory for the seven basic type names: making
// an object of one of those types files it here and makes nothing.
class BasicProperties : public Factory {
public:
    // Registers the instance with the object factory under the seven names.
    static void registerTypes(const std::shared_ptr<BasicProperties>& basics, ObjectFactory& factory);

    SmartPtr<RefCountable> createFromLua(const LuaVar& table) override;
    // Files the item by its type name ("Integer", "Double", "Float",
    // "Boolean", "String", "Node", "Vector") under its name, converting
    // values once; a later item of the same name replaces the earlier one.
    // Items of other types are not filed.
    SmartPtr<RefCountable> createFromProperty(const PropertyPtr& item) override;

    // The text for key; a missing key is tried once more with "_" and the
    // platform name appended. The entry is created empty when neither exists.
    const std::string& getString(const std::string& key);
    // Exactly key, without the platform retry.
    bool hasString(const std::string& key) const;

    // The entry for key, created as 0 (false, empty) when missing.
    int32_t& integerEntry(const std::string& key) { return m_integers[key]; }
    double& doubleEntry(const std::string& key) { return m_doubles[key]; }
    float& floatEntry(const std::string& key) { return m_floats[key]; }
    bool& booleanEntry(const std::string& key) { return m_booleans[key]; }
    PropertyNodePtr& nodeEntry(const std::string& key) { return m_nodes[key]; }
    PropertyVectorPtr& vectorEntry(const std::string& key) { return m_vectors[key]; }

private:
    std::unordered_map<std::string, int32_t> m_integers;
    std::unordered_map<std::string, double> m_doubles;
    std::unordered_map<std::string, float> m_floats;
    std::unordered_map<std::string, bool> m_booleans;
    std::unordered_map<std::string, std::string> m_strings;
    std::unordered_map<std::string, PropertyNodePtr> m_nodes;
    std::unordered_map<std::string, PropertyVectorPtr> m_vectors;
};

// The running game's text for a key (BasicProperties::getString); empty
// when the game has no text table.
std::string gameText(const std::string& key);
// True when the game has no text for key (gameText gives nothing for it).
bool gameTextMissing(const std::string& key);

} // namespace Vantor
