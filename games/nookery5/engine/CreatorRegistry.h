#pragma once
#include "engine/frame/data/ObjectFactory.h"
#include "games/nookery5/engine/ClassRecord.h"

#include <memory>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

namespace Vantor {

// The types the game creates by name, registered by start-up initialisers
// before main: each name with its creator (a node factory or a shared
// factory) and the class record of what it makes. The application hands
// them to its object factory when it makes it, before the engine's own, so
// every type is known before the first data file is read.
class CreatorRegistry {
public:
    static CreatorRegistry& instance();

    // A name registered again takes the new creator.
    void registerCreator(const std::string& typeName, std::shared_ptr<Factory> factory);
    void registerCreator(const std::string& typeName, std::shared_ptr<SharedFactory> factory);
    // Installs every creator, in registration order.
    void installInto(ObjectFactory& factory) const;
    bool has(const std::string& typeName) const;

private:
    struct Entry {
        std::string typeName;
        std::shared_ptr<Factory> node;
        std::shared_ptr<SharedFactory> shared;
    };
    Entry& entry(const std::string& typeName);

    std::vector<Entry> m_entries;
};

// A start-up initialiser: names the class record, binds it to the C++ type
// and, with a factory, registers the creator.
template <class T>
struct ClassRegistration {
    ClassRegistration(const char* name, std::initializer_list<const char*> bases);
    template <class F>
    ClassRegistration(const char* name, std::initializer_list<const char*> bases, const char* typeName,
                      std::shared_ptr<F> factory)
        : ClassRegistration(name, bases)
    {
        CreatorRegistry::instance().registerCreator(typeName, std::move(factory));
    }
    const ClassRecord* record;
};

} // namespace Vantor

#include "games/nookery5/engine/ClassRecordTable.h"

namespace Vantor {

template <class T>
ClassRegistration<T>::ClassRegistration(const char* name, std::initializer_list<const char*> bases)
    : record(&ClassRecordTable::instance().define(name, bases))
{
    ClassRecordTable::instance().bindType(typeid(T), *record);
}

} // namespace Vantor
