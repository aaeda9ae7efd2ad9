#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor {

class GameNode;
class ObjectFactory;

// Reads the game's data files once and keeps their named templates:
// blueprints, dialogs, scenes, and setups that complete other nodes. Every
// other top-level item of the files goes to the object factory, which is how
// the basic properties and texts are filled.
class DataManager {
public:
    explicit DataManager(std::weak_ptr<ObjectFactory> factory);
    virtual ~DataManager() = default;

    std::vector<std::string>& files() { return m_files; }
    void setKeepComments(bool on) { m_keepComments = on; }

    // Reads every file and files its templates. A later file's template
    // replaces an earlier one of the same name; setups of earlier loads stay.
    virtual void load();

    // The setup template of that name, null when there is none.
    PropertyNode* findSetup(const std::string& name) const;
    // A new object made by the object factory from the template of that
    // name (the template itself, not a copy); empty when there is none.
    template <class Node = GameNode>
    SmartPtr<Node> createDialog(const std::string& name) const
    {
        return createFrom(m_dialogs, name).template cast<Node>();
    }
    template <class Node = GameNode>
    SmartPtr<Node> createScene(const std::string& name) const
    {
        return createFrom(m_scenes, name).template cast<Node>();
    }
    template <class Node = GameNode>
    SmartPtr<Node> createBlueprint(const std::string& name) const
    {
        return createFrom(m_blueprints, name).template cast<Node>();
    }
    // The object of the named template among templates, as the factory made it.
    SmartPtr<RefCountable> createFrom(const PropertyNode& templates, const std::string& name) const;

    // The templates by name.
    const PropertyNode& blueprints() const { return m_blueprints; }
    const PropertyNode& dialogs() const { return m_dialogs; }
    const PropertyNode& scenes() const { return m_scenes; }
    const PropertyNode& setups() const { return m_setups; }

private:
    void passChildren(ObjectFactory* factory, const PropertyStore& store, const std::string& section);
    void takeTemplates(PropertyNode& into, const PropertyStore& store, const std::string& section);

    std::vector<std::string> m_files;
    PropertyNode m_blueprints{"blueprints", "Node"};
    PropertyNode m_dialogs{"dialogs", "Node"};
    PropertyNode m_scenes{"scenes", "Node"};
    PropertyNode m_setups{"setups", "Node"};
    std::vector<PropertyStorePtr> m_stores;
    bool m_keepComments = false;
    std::weak_ptr<ObjectFactory> m_factory;
};

} // namespace Vantor
