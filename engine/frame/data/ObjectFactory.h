#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/data/AbstractProperty.h"

#include <map>
#include <memory>
#include <string>
#include <type_traits>

namespace Vantor {

class GameNode;
class LuaVar;
class PropertyNode;

// Creates one type of counted scene node. Each node class nests its own as
// _Factory. The nodes are the scene graph's classes, a layer above this
// one, so factories hand them on as counted objects.
class Factory {
public:
    virtual ~Factory() = default;
    virtual SmartPtr<RefCountable> createFromLua(const LuaVar& table) = 0;
    virtual SmartPtr<RefCountable> createFromProperty(const PropertyPtr& property) = 0;
};

// Creates one type of shared-pointer object (resources, painters, players).
class SharedFactory {
public:
    virtual ~SharedFactory() = default;
    virtual std::shared_ptr<BaseObject> createFromLua(const LuaVar& table) = 0;
    virtual std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) = 0;
};

// The property as a node for readProperties; null when it is not one.
const PropertyNode* asPropertyNode(const PropertyPtr& property);

// The usual node factory: a default-constructed T that reads its data.
template <class T>
class NodeFactory : public Factory {
public:
    SmartPtr<RefCountable> createFromLua(const LuaVar& table) override
    {
        SmartPtr<T> node(new T());
        node->readLua(table);
        return node;
    }
    SmartPtr<RefCountable> createFromProperty(const PropertyPtr& property) override
    {
        SmartPtr<T> node(new T());
        node->readProperties(asPropertyNode(property));
        return node;
    }
};

// The factory that the node class T nests, for registering T by name. The
// class must nest its own: one it only inherited from its base would make
// base objects under T's name.
template <class T>
std::shared_ptr<Factory> nodeFactory()
{
    static_assert(std::is_base_of_v<NodeFactory<T>, typename T::_Factory>, "the class nests no _Factory of its own");
    return std::make_shared<typename T::_Factory>();
}

// Every node, dialog, resource, player and score entry is created by type
// name. Names are exact (case matters); the two kinds have separate maps, so
// one name may stand in both.
class ObjectFactory : public BaseObject {
public:
    // A name registered again is bound to the new factory.
    void registerFactory(const std::string& typeName, std::shared_ptr<Factory> factory);
    void registerSharedFactory(const std::string& typeName, std::shared_ptr<SharedFactory> factory);

    // The type is the property's type name (its element name). The node is
    // empty when the object made is not a Node; callers above the scene
    // graph take the default, GameNode.
    template <class Node = GameNode>
    SmartPtr<Node> create(const PropertyPtr& property)
    {
        return createObject(property).template cast<Node>();
    }
    // Objects made by one outermost createObject (or within one OneMaking),
    // its property's own and all made inside it, at most: setups and blueprints share parts, so a small
    // file can describe a tree of billions of nodes. Past the count nothing
    // more is made, and the first refusal of each making is logged.
    static constexpr int kMaxMade = 100000;
    // Makings nested inside one another, at most: each object makes its
    // children inside its own making, on the stack, and blueprints that
    // each end in the next one (and setups that chain) nest deeper than any
    // file does. A tree of game nodes holds no more than 256 levels anyway.
    static constexpr int kMaxNesting = 512;
    // While one lives, every createObject on this thread belongs to one
    // making and counts against the one kMaxMade: a load that hands the
    // factory many items, each of which may make kMaxMade objects through
    // shared setups, makes no more than that in all.
    class OneMaking {
    public:
        OneMaking();
        ~OneMaking();
        OneMaking(const OneMaking&) = delete;
        OneMaking& operator=(const OneMaking&) = delete;
    };
    SmartPtr<RefCountable> createObject(const PropertyPtr& property);
    std::shared_ptr<BaseObject> createShared(const PropertyPtr& property);
    // The type is the table's string "class", else "Sprite".
    template <class Node = GameNode>
    SmartPtr<Node> createFromLua(const LuaVar& table)
    {
        return createObjectFromLua(table).template cast<Node>();
    }
    SmartPtr<RefCountable> createObjectFromLua(const LuaVar& table);
    // The type is the table's string "class"; without one the result is
    // empty and nothing is reported.
    std::shared_ptr<BaseObject> createSharedFromLua(const LuaVar& table);

private:
    // The factory bound to typeName; else a warning naming where() and null.
    template <class F, class Where>
    F* find(const std::map<std::string, std::shared_ptr<F>>& map, const std::string& typeName,
            const Where& where) const;

    std::map<std::string, std::shared_ptr<Factory>> m_factories;
    std::map<std::string, std::shared_ptr<SharedFactory>> m_sharedFactories;
};

} // namespace Vantor
