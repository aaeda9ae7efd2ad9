#pragma once
#include "oldengine/util/Hashtable.h"

#include <memory>
#include <vector>

namespace larder_shared {

// The values of the table that are a T, in the table's own enumeration
// order: the order in which the shops walk their item tables, which
// decides, for one, which items a first day holds back.
template <class T>
std::vector<T*> hashtableElements(util::Hashtable& table)
{
    std::vector<T*> out;
    std::unique_ptr<util::Hashtable::HTEnum, void (*)(util::Hashtable::HTEnum*)> all(
        table.elements(), [](util::Hashtable::HTEnum* e) { e->release(); });
    while (all->hasMoreElements())
        if (auto* value = dynamic_cast<T*>(all->nextElement()))
            out.push_back(value);
    return out;
}

} // namespace larder_shared
