#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/data/PropertyContainer.h"

#include <memory>
#include <string>

namespace Vantor {

class PropertyNode;
class PropertyValue;

// An ordered list of items; its elements have no names of their own.
class PropertyVector : public PropertyContainer {
public:
    explicit PropertyVector(std::string name);

    std::size_t size() const { return m_elements.size(); }
    const VtVector<PropertyPtr>& elements() const { return m_elements; }
    // The element at index; empty when out of range.
    PropertyPtr get(long index) const;
    // The element as a node; empty when out of range or not a node.
    std::shared_ptr<PropertyNode> getNode(long index) const;

    std::shared_ptr<AbstractProperty> clone() const override;
    void copyFrom(const std::shared_ptr<AbstractProperty>& other) override;
    void applySetup(const DataManager& setups) override;

    PropertyPtr add(PropertyPtr item) override;
    // An unnamed "Boolean" value, "true" or "false".
    virtual std::shared_ptr<PropertyValue> addBoolean(bool flag);
    virtual void clear();

private:
    VtVector<PropertyPtr> m_elements;
};

using PropertyVectorPtr = std::shared_ptr<PropertyVector>;

} // namespace Vantor
