/*
 * Sorts named data items into one map per basic type and answers text lookups from them. The
 * object factory delivers items through createFromProperty, which files a converted value or a
 * shared node and returns an empty pointer. The free functions reach the same texts through the
 * running application and cope with there being none.
 */
#include "engine/frame/data/BasicProperties.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/data/PropertyValue.h"
// The counted pointer in the factory interface needs the complete node type.

namespace Vantor {

void BasicProperties::registerTypes(const std::shared_ptr<BasicProperties>& basics, ObjectFactory& factory)
{
    for (const char* type : {"Integer", "Double", "Float", "Boolean", "String", "Node", "Vector"})
        factory.registerFactory(type, basics);
}

SmartPtr<RefCountable> BasicProperties::createFromLua(const LuaVar&) { return {}; }

SmartPtr<RefCountable> BasicProperties::createFromProperty(const PropertyPtr& item)
{
    if (!item)
        return {};
    const std::string& type = item->typeName();
    const std::string& name = item->name();
    if (type == "Integer")
        m_integers[name] = propertyToInteger(item.get());
    else if (type == "Double")
        m_doubles[name] = propertyToDouble(item.get());
    else if (type == "Float")
        m_floats[name] = propertyToFloat(item.get());
    else if (type == "Boolean")
        m_booleans[name] = propertyToBoolean(item.get());
    else if (type == "String")
        m_strings[name] = propertyToString(item.get());
    else if (type == "Node") {
        // An item typed "Node" that is not a PropertyNode is dropped, and an entry filed earlier
        // under its name stays.
        if (auto node = std::dynamic_pointer_cast<PropertyNode>(item))
            m_nodes[name] = node;
    } else if (type == "Vector") {
        if (auto vector = std::dynamic_pointer_cast<PropertyVector>(item))
            m_vectors[name] = vector;
    }
    return {};
}

const std::string& BasicProperties::getString(const std::string& key)
{
    if (auto found = m_strings.find(key); found != m_strings.end())
        return found->second;
    // For key "title" on a platform named "X" this looks up "title_X". operator[] inserts an empty
    // string when that is missing too, so the reference returned is bound to a map entry.
    return m_strings[key + "_" + getPlatformName()];
}

bool BasicProperties::hasString(const std::string& key) const { return m_strings.count(key) != 0; }

std::string gameText(const std::string& key)
{
    const std::shared_ptr<BasicProperties> texts = gApplication ? gApplication->basicProperties() : nullptr;
    return texts ? texts->getString(key) : std::string();
}

bool gameTextMissing(const std::string& key)
{
    const std::shared_ptr<BasicProperties> texts = gApplication ? gApplication->basicProperties() : nullptr;
    // A text filed under the exact key counts as present even when empty; the platform's text
    // counts only when it has characters.
    return !texts || (!texts->hasString(key) && texts->getString(key).empty());
}

} // namespace Vantor
