#include "engine/frame/data/ObjectFactory.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/core/SystemText.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaTablePath.h"
#include "engine/frame/lua/LuaVar.h"

#include <optional>
#include <utility>

namespace Vantor {
namespace {

// The table's "class" when it is a string (an empty one included).
std::optional<std::string> classOf(const LuaVar& table)
{
    LuaVar type = table.field("class").get();
    if (!type.isString())
        return std::nullopt;
    return type.toStdString();
}

// Where an unknown name was met, for the message; built only on failure, as
// a table's dump can be long.
auto propertyPlace(const PropertyPtr& property)
{
    return [&property] { return property->name() + " (Check: " + property->typeName() + ")"; };
}

auto luaPlace(const LuaVar& table)
{
    return [&table] { return "Lua " + table.toDebugString(); };
}

} // namespace

const PropertyNode* asPropertyNode(const PropertyPtr& property)
{
    return dynamic_cast<const PropertyNode*>(property.get());
}

void ObjectFactory::registerFactory(const std::string& typeName, std::shared_ptr<Factory> factory)
{
    m_factories[typeName] = std::move(factory);
}

void ObjectFactory::registerSharedFactory(const std::string& typeName, std::shared_ptr<SharedFactory> factory)
{
    m_sharedFactories[typeName] = std::move(factory);
}

template <class F, class Where>
F* ObjectFactory::find(const std::map<std::string, std::shared_ptr<F>>& map, const std::string& typeName,
                       const Where& where) const
{
    auto found = map.find(typeName);
    if (found != map.end() && found->second)
        return found->second.get();
    showMessageBox("Type not found: " + typeName + " in " + where() + "\n", "");
    return nullptr;
}

namespace {

// The makings in progress on this thread, and what the outermost one has
// made so far.
thread_local int depth = 0;
thread_local int made = 0;
thread_local bool told = false;
thread_local bool toldDeep = false;

// An outermost making starts counting afresh.
void countWhenOutermost()
{
    if (depth == 0) {
        made = 0;
        told = false;
        toldDeep = false;
    }
}

} // namespace

ObjectFactory::OneMaking::OneMaking()
{
    countWhenOutermost();
    ++depth;
}

ObjectFactory::OneMaking::~OneMaking() { --depth; }

SmartPtr<RefCountable> ObjectFactory::createObject(const PropertyPtr& property)
{
    if (!property)
        return {};
    countWhenOutermost();
    if (made >= kMaxMade) {
        if (!std::exchange(told, true))
            log("Warning: making %s would make more than %d objects; the rest are not made\n", property->name().c_str(),
                kMaxMade);
        return {};
    }
    if (depth >= kMaxNesting) {
        if (!std::exchange(toldDeep, true))
            log("Warning: %s lies inside more than %d objects being made; it is not made\n", property->name().c_str(),
                kMaxNesting);
        return {};
    }
    ++made;
    Factory* factory = find(m_factories, property->typeName(), propertyPlace(property));
    if (!factory)
        return {};
    struct Nested {
        Nested() { ++depth; }
        ~Nested() { --depth; }
    } nested;
    return factory->createFromProperty(property);
}

std::shared_ptr<BaseObject> ObjectFactory::createShared(const PropertyPtr& property)
{
    if (!property)
        return {};
    if (SharedFactory* factory = find(m_sharedFactories, property->typeName(), propertyPlace(property)))
        return factory->createFromProperty(property);
    return {};
}

SmartPtr<RefCountable> ObjectFactory::createObjectFromLua(const LuaVar& table)
{
    // An object is not made of a table that is being made into one further
    // out (a child that lists itself, or its parent, among its children).
    const LuaTablePath step(table);
    if (!step.entered())
        return {};
    const std::string typeName = classOf(table).value_or("Sprite");
    if (Factory* factory = find(m_factories, typeName, luaPlace(table)))
        return factory->createFromLua(table);
    return {};
}

std::shared_ptr<BaseObject> ObjectFactory::createSharedFromLua(const LuaVar& table)
{
    const LuaTablePath step(table);
    if (!step.entered())
        return {};
    const std::optional<std::string> typeName = classOf(table);
    if (!typeName)
        return {};
    if (SharedFactory* factory = find(m_sharedFactories, *typeName, luaPlace(table)))
        return factory->createFromLua(table);
    return {};
}

} // namespace Vantor
