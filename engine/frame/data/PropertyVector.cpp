/*
 * Keeps an ordered list of items reached by index, where names play no part and may repeat. Items
 * come in through add(), and clone() and applySetup() pass their work on to each element.
 */
#include "engine/frame/data/PropertyVector.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"

namespace Vantor {

PropertyVector::PropertyVector(std::string name) : PropertyContainer(PropertyKind::Vector, "Vector", std::move(name)) {}

PropertyPtr PropertyVector::get(long index) const
{
    // With three elements, 0 to 2 return an item, while -1 and 3 return null; getNode() relies on
    // this for its own range check.
    if (index < 0 || static_cast<std::size_t>(index) >= m_elements.size())
        return nullptr;
    return m_elements[static_cast<std::size_t>(index)];
}

std::shared_ptr<PropertyNode> PropertyVector::getNode(long index) const
{
    return std::dynamic_pointer_cast<PropertyNode>(get(index));
}

std::shared_ptr<AbstractProperty> PropertyVector::clone() const
{
    auto copy = std::make_shared<PropertyVector>(m_name);
    for (const PropertyPtr& element : m_elements)
        copy->add(element->clone());
    return copy;
}

void PropertyVector::copyFrom(const std::shared_ptr<AbstractProperty>& other)
{
    AbstractProperty::copyFrom(other);
    // Shares the elements with the other vector, where clone() makes new ones.
    if (auto vector = std::dynamic_pointer_cast<PropertyVector>(other); vector && vector.get() != this)
        m_elements = vector->m_elements;
}

void PropertyVector::applySetup(const DataManager& setups)
{
    const SetupWalkStep step(*this);
    if (!step.first())
        return;
    for (const PropertyPtr& element : m_elements)
        element->applySetup(setups);
}

PropertyPtr PropertyVector::add(PropertyPtr item)
{
    // Null is refused here because clone() and applySetup() call through each element without a
    // test.
    if (!item)
        return nullptr;
    m_elements.push_back(item);
    return item;
}

std::shared_ptr<PropertyValue> PropertyVector::addBoolean(bool flag)
{
    auto value = PropertyValue::typed("", "Boolean", flag ? "true" : "false");
    add(value);
    return value;
}

void PropertyVector::clear() { m_elements.clear(); }

} // namespace Vantor
