#include "engine/frame/data/AbstractProperty.h"

#include <unordered_set>

namespace Vantor {

void AbstractProperty::releaseParts(std::vector<std::shared_ptr<AbstractProperty>> parts) noexcept
{
    static thread_local std::vector<std::shared_ptr<AbstractProperty>>* outermost = nullptr;
    if (outermost) {
        outermost->insert(outermost->end(), std::make_move_iterator(parts.begin()),
                          std::make_move_iterator(parts.end()));
        return;
    }
    outermost = &parts;
    while (!parts.empty()) {
        std::shared_ptr<AbstractProperty> last = std::move(parts.back());
        parts.pop_back();
        last.reset(); // may add the parts of the item it ends
    }
    outermost = nullptr;
}

void AbstractProperty::applySetup(const DataManager& setups)
{
    // The items still to walk, the next one last: the parts of an item go in
    // reversed, so items are met in the order of a walk that goes down each
    // part before the next. Each is held here while it waits.
    std::unordered_set<const AbstractProperty*> met{this};
    std::vector<std::shared_ptr<AbstractProperty>> open;
    auto walkBelow = [&open](const AbstractProperty& item) {
        std::vector<std::shared_ptr<AbstractProperty>> parts = item.setupWalkParts();
        open.insert(open.end(), parts.rbegin(), parts.rend());
    };
    if (takeSetup(setups))
        walkBelow(*this);
    while (!open.empty()) {
        const std::shared_ptr<AbstractProperty> item = std::move(open.back());
        open.pop_back();
        if (met.insert(item.get()).second && item->takeSetup(setups))
            walkBelow(*item);
    }
}

AbstractProperty::AbstractProperty(PropertyKind kind, std::string typeName, std::string name)
    : m_kind(kind), m_typeName(std::move(typeName)), m_name(std::move(name))
{
}

void AbstractProperty::copyFrom(const std::shared_ptr<AbstractProperty>& other)
{
    if (!other || other.get() == this)
        return;
    m_kind = other->m_kind;
    m_typeName = other->m_typeName;
    m_name = other->m_name;
}

} // namespace Vantor
