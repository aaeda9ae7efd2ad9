#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/frame/data/PropertyContainer.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace Vantor {

class PropertyValue;
class PropertyVector;

// A typed node: children found by exact, case-sensitive name (at most one per
// name) and kept in insertion order, which is the order they are written and
// walked in.
class PropertyNode : public PropertyContainer {
public:
    PropertyNode(std::string name, std::string typeName);

    bool hasProperty(const std::string& name) const;
    // The child of that name of any class; empty when there is none.
    PropertyPtr getProperty(const std::string& name) const;
    // The same as a plain pointer, valid while the tree holds the child.
    AbstractProperty* getPropertyPtr(const std::string& name) const;
    // The child as that class; empty when missing or of another class.
    std::shared_ptr<PropertyValue> getValue(const std::string& name) const;
    std::shared_ptr<PropertyNode> getNode(const std::string& name) const;
    std::shared_ptr<PropertyVector> getVector(const std::string& name) const;
    PropertyNode* getNodePtr(const std::string& name) const;
    // False when missing or empty; true unless the text is exactly "false".
    bool getBoolean(const std::string& name) const;
    // The text of the named value; empty when there is none.
    std::string getText(const std::string& name) const;
    // Index of the first of words (ended by a null entry) equal to the
    // child's text; fallback when the child is missing or matches none.
    int getEnum(const std::string& name, const char* const* words, int fallback) const;

    // Every child in insertion order, including a "setup" item that
    // applySetup has hidden from lookups.
    const VtVector<PropertyPtr>& order() const { return m_order; }
    // The children that lookups see, in insertion order.
    VtVector<PropertyPtr> visibleChildren() const;

    std::shared_ptr<AbstractProperty> clone() const override;
    void copyFrom(const std::shared_ptr<AbstractProperty>& other) override;
    // Fills in what this node lacks from the setup its "setup" child names,
    // then does the same for every child. A setup that does not exist stops
    // the completion of this node and everything below it. Setups that name
    // one another in a chain would make the tree as deep as the chain is
    // long, and every walk down a tree (its release among them) goes through
    // it on the stack: a part of a setup is not taken where it would lie
    // deeper than kMaxSetupDepth levels below the walk's start (logged).
    static constexpr int kMaxSetupDepth = 512;
    void applySetup(const DataManager& setups) override;

    // Replaces a child of the same name; the key moves to the end of the order.
    PropertyPtr add(PropertyPtr child) override;
    // The same as add() of each item in turn (null items skipped), in one
    // pass over the order: readers of files add a child per element, and
    // add() of a key already present searches and shifts the whole order,
    // so a file that names its keys again would take time in the square of
    // its length.
    void addAll(const VtVector<PropertyPtr>& items);
    // A value "true" or "false", typeName "Boolean" unless untyped.
    virtual std::shared_ptr<PropertyValue> setBoolean(const std::string& name, bool flag, bool untyped = false);
    virtual void remove(const std::string& name);
    virtual void clear();

protected:
    std::unordered_map<std::string, PropertyPtr> m_children;
    VtVector<PropertyPtr> m_order;
};

using PropertyNodePtr = std::shared_ptr<PropertyNode>;

} // namespace Vantor
