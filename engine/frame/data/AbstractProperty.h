#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/ToStringable.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace Vantor {

class DataManager;

// The item classes of a property tree.
enum class PropertyKind : int32_t { Comment = 1, Value = 2, Vector = 3, Node = 4 };

// One item of a property tree. Items are held by shared pointers and may be
// held by several parents at once (templates share their children with the
// nodes they complete); an item never points back to a parent.
class AbstractProperty : public BaseObject, public ToStringable {
public:
    AbstractProperty(PropertyKind kind, std::string typeName, std::string name);

    PropertyKind kind() const { return m_kind; }
    // The element name in a file ("Integer", "Vector", "Sprite"); empty for
    // untyped values and comments.
    const std::string& typeName() const { return m_typeName; }
    // Objects that write themselves into a node name their own type, so
    // that the node re-creates them through the factory when read back.
    void setTypeName(std::string typeName) { m_typeName = std::move(typeName); }
    // The key a parent node files the item under; empty for vector elements.
    const std::string& name() const { return m_name; }

    // A deep copy.
    virtual std::shared_ptr<AbstractProperty> clone() const = 0;
    // Takes over the other item's identity and content; children are shared,
    // not copied.
    virtual void copyFrom(const std::shared_ptr<AbstractProperty>& other);
    // Completes nodes below this item from the setups named by their "setup"
    // children.
    virtual void applySetup(const DataManager& setups) = 0;

protected:
    // One item's step of an applySetup walk. Setups share their children
    // with the nodes they complete, so a walk can meet an item again through
    // another parent: only the first meeting walks it (a setup is taken
    // once, and a second walk would find nothing more to do), which keeps
    // setups that nest shared parts from multiplying the walk. The outermost
    // step holds the walk's record of items met.
    class SetupWalkStep {
    public:
        explicit SetupWalkStep(const AbstractProperty& item);
        ~SetupWalkStep();
        SetupWalkStep(const SetupWalkStep&) = delete;
        SetupWalkStep& operator=(const SetupWalkStep&) = delete;
        bool first() const { return m_first; }
        // Levels between the item where the walk began and this one.
        int depth() const { return m_depth; }
        // Each node that names a setup looks at every part of it, and the
        // loop check walks the items below each part it takes: many nodes
        // naming one large setup would cost the product of the two. A walk
        // looks at no more than kMaxWork parts in all; spend() counts them
        // and answers false once the walk has gone past the bound.
        static constexpr std::size_t kMaxWork = 1000000;
        bool spend(std::size_t parts) const;
        // True only the first time it is asked in a walk, so that the parts
        // left out past the bound are logged once.
        bool firstCut() const;

    private:
        bool m_outermost = false;
        bool m_first = false;
        int m_depth = 0;
    };

    PropertyKind m_kind;
    std::string m_typeName;
    std::string m_name;
};

using PropertyPtr = std::shared_ptr<AbstractProperty>;

} // namespace Vantor
