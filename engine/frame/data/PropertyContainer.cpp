/*
 * Builds a child item, hands it to add() and returns the same shared pointer, so the caller can go
 * on filling the child it has just added.
 */
#include "engine/frame/data/PropertyContainer.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"

namespace Vantor {

std::shared_ptr<PropertyVector> PropertyContainer::addVector(const std::string& name)
{
    auto vector = std::make_shared<PropertyVector>(name);
    add(vector);
    return vector;
}

std::shared_ptr<PropertyNode> PropertyContainer::addNode(const std::string& name, const std::string& typeName)
{
    auto node = std::make_shared<PropertyNode>(name, typeName);
    add(node);
    return node;
}

std::shared_ptr<PropertyValue> PropertyContainer::addValue(std::unique_ptr<PropertyValue> value)
{
    // Ownership moves out of the unique pointer here; value is null from this line on.
    std::shared_ptr<PropertyValue> shared = std::move(value);
    add(shared);
    return shared;
}

} // namespace Vantor
