/*
 * Collects factories by type name and later hands them to an ObjectFactory. Both registerCreator
 * overloads go through entry, which keeps one slot for each name, in order of first registration.
 */
#include "games/nookery5/engine/CreatorRegistry.h"

#include <algorithm>

namespace Vantor {

CreatorRegistry& CreatorRegistry::instance()
{
    static CreatorRegistry registry;
    return registry;
}

// Returns the slot emptied, so the last registration wins whatever its kind: a name registered
// with a node factory and then with a shared one keeps only the shared one, at its old position.
CreatorRegistry::Entry& CreatorRegistry::entry(const std::string& typeName)
{
    auto found = std::find_if(m_entries.begin(), m_entries.end(),
                              [&](const Entry& entry) { return entry.typeName == typeName; });
    if (found != m_entries.end())
        return *found = Entry{typeName, nullptr, nullptr};
    return m_entries.emplace_back(Entry{typeName, nullptr, nullptr});
}

void CreatorRegistry::registerCreator(const std::string& typeName, std::shared_ptr<Factory> factory)
{
    entry(typeName).node = std::move(factory);
}

void CreatorRegistry::registerCreator(const std::string& typeName, std::shared_ptr<SharedFactory> factory)
{
    entry(typeName).shared = std::move(factory);
}

void CreatorRegistry::installInto(ObjectFactory& factory) const
{
    // The entries are read as const, so the registry keeps its pointers and can fill more than one
    // factory.
    for (const Entry& entry : m_entries) {
        if (entry.node)
            factory.registerFactory(entry.typeName, entry.node);
        if (entry.shared)
            factory.registerSharedFactory(entry.typeName, entry.shared);
    }
}

bool CreatorRegistry::has(const std::string& typeName) const
{
    return std::any_of(m_entries.begin(), m_entries.end(),
                       [&](const Entry& entry) { return entry.typeName == typeName; });
}

} // namespace Vantor
