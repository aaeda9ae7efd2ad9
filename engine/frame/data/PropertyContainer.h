#pragma once
#include "engine/frame/data/AbstractProperty.h"

#include <memory>
#include <string>

namespace Vantor {

class PropertyNode;
class PropertyValue;
class PropertyVector;

// An item that holds others, a node or a vector. Each kind of item is made
// and added in one place, through the holder's own add().
class PropertyContainer : public AbstractProperty {
public:
    using AbstractProperty::AbstractProperty;

    virtual PropertyPtr add(PropertyPtr item) = 0;
    virtual std::shared_ptr<PropertyVector> addVector(const std::string& name);
    virtual std::shared_ptr<PropertyNode> addNode(const std::string& name, const std::string& typeName);
    virtual std::shared_ptr<PropertyValue> addValue(std::unique_ptr<PropertyValue> value);
};

} // namespace Vantor
