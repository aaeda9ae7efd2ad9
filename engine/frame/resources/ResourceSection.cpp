/*
 * Builds a named group of resources from a property node or a Lua table and tracks how far its
 * loading has come. Both readers pass what the object factory makes through addMade to
 * addResource, which keeps an ordered list and an index from name to position. The loader's
 * progress is read from the resources' own load flags, so a section stores no state of its own for
 * it. Separately, the section sums the decoded bytes it was granted, until forgetBytes hands the
 * sum back.
 */
#include "engine/frame/resources/ResourceSection.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"

namespace Vantor {

void ResourceSection::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    m_name = node->getText("name");
    if (engineVariant() == EngineVariant::Nookery5)
        m_autoLoad = node->getBoolean("auto");
    else
        m_onDemand = node->getBoolean("ondemand");
    auto objects = applicationObjectFactory();
    for (const PropertyPtr& child : node->visibleChildren()) {
        if (child->kind() != PropertyKind::Node)
            continue;
        // Without a factory each entry arrives as null, which addMade logs and skips.
        addMade(child->name(), objects ? objects->createShared(child) : nullptr);
    }
}

void ResourceSection::readLua(const LuaVar& table)
{
    table.readField("name", m_name);
    if (engineVariant() == EngineVariant::Nookery5)
        table.readField("auto", m_autoLoad);
    else
        table.readField("ondemand", m_onDemand);
    LuaVar items = table.field("items").get();
    if (!items.isTable())
        return;
    auto objects = applicationObjectFactory();
    for (const auto& entry : items) {
        std::string id;
        if (!entry.value().isTable() || !entry.value().readField("id", id)) {
            log("ResourceSection %s: an item without \"id\" is skipped\n", m_name.c_str());
            continue;
        }
        addMade(id, objects ? objects->createSharedFromLua(entry.value()) : nullptr);
    }
}

// The cast gives null both for a null object and for one of another class. A "Section" inside a
// section is such a case, since ResourceSection doesn't derive from ResourceObject.
void ResourceSection::addMade(const std::string& name, const std::shared_ptr<BaseObject>& made)
{
    // An entry without a resource would stall the sums and the loader.
    if (auto resource = std::dynamic_pointer_cast<ResourceObject>(made))
        addResource(name, std::move(resource));
    else
        log("ResourceSection %s: \"%s\" is not a resource and is skipped\n", m_name.c_str(), name.c_str());
}

void ResourceSection::addResource(const std::string& name, ResourcePtr resource)
{
    if (!resource)
        return;
    auto found = m_index.find(name);
    if (found != m_index.end()) {
        // Replacing in place keeps the load order and leaves the positions in m_index valid.
        m_resources[found->second].second = std::move(resource);
        return;
    }
    // The size before the append is the new entry's position, so this must come before
    // emplace_back. Entries are never removed, so positions stay valid.
    m_index.emplace(name, m_resources.size());
    m_resources.emplace_back(name, std::move(resource));
}

bool ResourceSection::hasResource(const std::string& name) const { return m_index.count(name) != 0; }

ResourcePtr ResourceSection::resource(const std::string& name) const
{
    auto found = m_index.find(name);
    return found == m_index.end() ? nullptr : m_resources[found->second].second;
}

int ResourceSection::getTotalSize() const
{
    int total = 0;
    for (const auto& entry : m_resources)
        total += entry.second->size();
    return total;
}

int ResourceSection::getLoadedSize() const
{
    int total = 0;
    for (const auto& entry : m_resources) {
        // A resource that failed counts too once it is marked loaded, so progress can reach the
        // total despite errors.
        if (entry.second->isLoaded())
            total += entry.second->size();
    }
    return total;
}

bool ResourceSection::isLoaded() const { return m_onDemand || !firstUnloaded(); }

ResourcePtr ResourceSection::firstUnloaded() const
{
    const std::size_t count = m_resources.size();
    const std::size_t from = m_searchFrom.load(std::memory_order_relaxed);
    for (std::size_t step = 0; step < count; ++step) {
        // Wraps round the end: with 5 resources and a start of 3 the order is 3, 4, 0, 1, 2. An
        // empty section never enters the loop, so there is no division by zero.
        const std::size_t at = (from + step) % count;
        if (!m_resources[at].second->isLoaded()) {
            m_searchFrom.store(at, std::memory_order_relaxed);
            return m_resources[at].second;
        }
    }
    return nullptr;
}

void ResourceSection::prepareLoad(ResourceManager* manager)
{
    for (const auto& entry : m_resources)
        entry.second->addLoaders(manager);
}

bool ResourceSection::takeBytes(std::int64_t bytes, std::int64_t room, std::int64_t budget, const std::string& file)
{
    // An exact fit is accepted: with 300 left, 300 bytes are taken and 301 refused. A refusal adds
    // nothing, so a smaller resource may still fit later.
    if (bytes <= room) {
        m_bytesTaken += bytes;
        return true;
    }
    if (!m_bytesRefused)
        log("ResourceSection %s: decoding \"%s\" would pass the %lld bytes the sections may decode; it and any "
            "other such resource are not loaded\n",
            m_name.c_str(), file.c_str(), static_cast<long long>(budget));
    m_bytesRefused = true;
    return false;
}

std::int64_t ResourceSection::forgetBytes()
{
    // Saved before the reset because the caller needs the old sum; clearing the refusal flag lets
    // the next refusal be logged again.
    const std::int64_t taken = m_bytesTaken;
    m_bytesTaken = 0;
    m_bytesRefused = false;
    return taken;
}

} // namespace Vantor
