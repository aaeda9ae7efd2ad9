#pragma once
#include "engine/frame/PropertyNode.h"
#include "engine/frame/PropertyStore.h"

#include <memory>
#include <string>
#include <vector>

namespace Vantor {

// What the data manager needs of the object factory: make the object that a
// data item describes (filing it, for the basic property types) and let it go.
class DataItemFactory {
public:
    virtual ~DataItemFactory() = default;
    virtual void createFromItem(const PropertyPtr& item) = 0;
};

// Reads the game's data files once and keeps their named templates:
// blueprints, dialogs, scenes, and setups that complete other nodes. Every
// other top-level item of the files goes to the object factory, which is how
// the basic properties and texts are filled.
class DataManager {
public:
    explicit DataManager(std::weak_ptr<DataItemFactory> factory);
    virtual ~DataManager() = default;

    std::vector<std::string>& files() { return m_files; }
    void setKeepComments(bool on) { m_keepComments = on; }

    // Reads every file and files its templates. A later file's template
    // replaces an earlier one of the same name; setups of earlier loads stay.
    virtual void load();

    // The setup template of that name, null when there is none.
    PropertyNode* findSetup(const std::string& name) const;
    // The templates by name; the factory makes dialogs, scenes and blueprint
    // objects from these nodes.
    const PropertyNode& blueprints() const { return m_blueprints; }
    const PropertyNode& dialogs() const { return m_dialogs; }
    const PropertyNode& scenes() const { return m_scenes; }
    const PropertyNode& setups() const { return m_setups; }

private:
    void passChildren(DataItemFactory* factory, const PropertyStore& store, const std::string& section);
    void takeTemplates(PropertyNode& into, const PropertyStore& store, const std::string& section);

    std::vector<std::string> m_files;
    PropertyNode m_blueprints{"blueprints", "Node"};
    PropertyNode m_dialogs{"dialogs", "Node"};
    PropertyNode m_scenes{"scenes", "Node"};
    PropertyNode m_setups{"setups", "Node"};
    std::vector<PropertyStorePtr> m_stores;
    bool m_keepComments = false;
    std::weak_ptr<DataItemFactory> m_factory;
};

} // namespace Vantor
