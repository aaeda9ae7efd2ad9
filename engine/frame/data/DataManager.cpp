/*
 * Loads the data files in passes over all stores, then makes objects from the templates it kept.
 * Each pass finishes for every file before the next begins, because later passes rely on what
 * earlier ones filed. The factory is held weakly: once it is gone, templates are still filed but
 * no objects are made.
 */
#include "engine/frame/data/DataManager.h"

#include "engine/frame/data/ObjectFactory.h"

#include <array>
#include <string_view>

namespace Vantor {
namespace {

// Top-level items that the load steps handle themselves; they are read only
// as nodes, and an item of such a name that is not a node is skipped.
constexpr std::array<std::string_view, 5> kSections = {"setups", "blueprints", "dialogs", "scenes", "properties"};

bool isSectionName(const std::string& name)
{
    for (std::string_view section : kSections)
        if (name == section)
            return true;
    return false;
}

} // namespace

DataManager::DataManager(std::weak_ptr<ObjectFactory> factory) : m_factory(std::move(factory)) {}

void DataManager::load()
{
    std::shared_ptr<ObjectFactory> factory = m_factory.lock();
    // m_setups is not emptied with the others, so findSetup still finds setups of earlier loads.
    m_stores.clear();
    m_blueprints.clear();
    m_dialogs.clear();
    m_scenes.clear();

    for (const std::string& file : m_files) {
        auto store = std::make_shared<PropertyStore>(file);
        store->setCondenseWhiteSpace(false);
        store->setKeepComments(m_keepComments);
        store->load();
        m_stores.push_back(store);
    }
    // Items completed from setups that share parts can each make the
    // factory's whole count of objects: the load is one making.
    const ObjectFactory::OneMaking making;
    for (const PropertyStorePtr& store : m_stores) {
        for (const PropertyPtr& item : store->visibleChildren()) {
            if (!factory || item->kind() == PropertyKind::Comment)
                continue;
            bool section = isSectionName(item->name());
            // A "properties" node goes to the factory whole here; its children follow one by one
            // after the setups have been applied.
            if (!section || (item->name() == "properties" && item->kind() == PropertyKind::Node))
                factory->createObject(item);
        }
    }
    // Setups of all files are filed before any is applied, so a node in the first file can name a
    // setup from the last.
    for (const PropertyStorePtr& store : m_stores) {
        passChildren(factory.get(), *store, "setups");
        takeTemplates(m_setups, *store, "setups");
    }
    for (const PropertyStorePtr& store : m_stores)
        store->applySetup(*this);
    // These passes come after applySetup, so that the properties and templates they hand on are
    // already completed from their setups.
    for (const PropertyStorePtr& store : m_stores)
        passChildren(factory.get(), *store, "properties");
    for (const PropertyStorePtr& store : m_stores) {
        takeTemplates(m_blueprints, *store, "blueprints");
        takeTemplates(m_dialogs, *store, "dialogs");
        takeTemplates(m_scenes, *store, "scenes");
    }
    m_stores.clear();
}

PropertyNode* DataManager::findSetup(const std::string& name) const { return m_setups.getNodePtr(name); }

SmartPtr<RefCountable> DataManager::createFrom(const PropertyNode& templates, const std::string& name) const
{
    std::shared_ptr<ObjectFactory> factory = m_factory.lock();
    PropertyNodePtr found = templates.getNode(name);
    // A factory that is gone and an unknown name give the same empty result.
    if (!factory || !found)
        return {};
    return factory->createObject(found);
}

void DataManager::passChildren(ObjectFactory* factory, const PropertyStore& store, const std::string& section)
{
    PropertyNode* node = store.getNodePtr(section);
    if (!factory || !node)
        return;
    for (const PropertyPtr& child : node->visibleChildren())
        if (child->kind() != PropertyKind::Comment)
            factory->createObject(child);
}

void DataManager::takeTemplates(PropertyNode& into, const PropertyStore& store, const std::string& section)
{
    PropertyNode* node = store.getNodePtr(section);
    if (!node)
        return;
    // Comments are left out, and the rest is added in file order with one addAll call per store.
    VtVector<PropertyPtr> templates;
    for (const PropertyPtr& child : node->visibleChildren())
        if (child->kind() != PropertyKind::Comment)
            templates.push_back(child);
    into.addAll(templates);
}

} // namespace Vantor
