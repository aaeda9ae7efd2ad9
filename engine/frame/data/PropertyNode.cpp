/*
 * Keeps a node's children twice, in a map for lookup by name and in a list for their order, and
 * fills in missing children from a named setup. add(), addAll(), remove() and clear() change both
 * together, while applySetup() takes "setup" out of the map only, so the order can hold an item
 * that lookups miss. The typed getters build on getProperty() and getPropertyPtr() and treat a
 * missing child like one of the wrong class. clone() copies the children, but copyFrom() and
 * applySetup() share them, so one item can hang under several nodes.
 */
#include "engine/frame/data/PropertyNode.h"

#include "engine/frame/core/Log.h"
#include "engine/frame/data/DataManager.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Vantor {
namespace {

// Gives the whole order of a node, with a hidden "setup" in it, so the walk below counts every
// item held and not just those lookups see. Null means the item is no container. The list belongs
// to the item and must not change while the pointer is in use.
const VtVector<PropertyPtr>* itemsBelow(const AbstractProperty* item)
{
    if (auto node = dynamic_cast<const PropertyNode*>(item))
        return &node->order();
    if (auto vector = dynamic_cast<const PropertyVector*>(item))
        return &vector->elements();
    return nullptr;
}

// The levels below item (0 for an item without children), or nothing when
// target is item or lies anywhere below it. Setups share parts, so an item
// may be met through several parents: each is measured once. looked is set
// to the number of items looked at.
std::optional<int> levelsBelowUnlessHolding(const AbstractProperty& item, const AbstractProperty* target,
                                            std::size_t& looked)
{
    // One item on the path from the start to where the walk stands: next is the child to visit
    // next, levels the deepest result so far. Keeping the path here instead of recursing means a
    // deep tree does not use up the call stack.
    struct Open {
        const AbstractProperty* item;
        std::size_t next;
        int levels;
    };
    looked = 1;
    if (&item == target)
        return std::nullopt;
    if (const VtVector<PropertyPtr>* below = itemsBelow(&item); !below || below->empty())
        return 0;
    // Marks an item whose children are still being walked. Meeting it again means the path has
    // come back to itself; such an item is neither pushed nor measured again, so a loop cannot
    // keep the walk going.
    constexpr int kOpen = -1;
    std::unordered_map<const AbstractProperty*, int> measured{{&item, kOpen}};
    std::vector<Open> open{{&item, 0, 0}};
    while (!open.empty()) {
        Open& at = open.back();
        const VtVector<PropertyPtr>* below = itemsBelow(at.item);
        if (below && at.next < below->size()) {
            // next moves on before the child is opened, so the walk resumes at the following
            // child. After the push_back below, at may point to moved memory and must not be used
            // again in this round.
            const AbstractProperty* child = (*below)[at.next++].get();
            if (child == target)
                return std::nullopt;
            // Counts each link followed, so a shared child adds one for every parent it is met
            // through, though its own children are walked once.
            ++looked;
            auto [found, fresh] = measured.try_emplace(child, kOpen);
            if (fresh)
                open.push_back({child, 0, 0});
            else if (found->second != kOpen)
                at.levels = std::max(at.levels, found->second + 1);
            continue;
        }
        // The result is copied out before pop_back() ends the life of at. For A holding B holding
        // C, C gives 0, B gets 1 and A gets 2.
        const int levels = at.levels;
        measured[at.item] = levels;
        open.pop_back();
        if (!open.empty())
            open.back().levels = std::max(open.back().levels, levels + 1);
    }
    return measured[&item];
}

} // namespace

PropertyNode::PropertyNode(std::string name, std::string typeName)
    : PropertyContainer(PropertyKind::Node, std::move(typeName), std::move(name))
{
}

bool PropertyNode::hasProperty(const std::string& name) const { return m_children.count(name) != 0; }

PropertyPtr PropertyNode::getProperty(const std::string& name) const
{
    auto found = m_children.find(name);
    return found == m_children.end() ? nullptr : found->second;
}

AbstractProperty* PropertyNode::getPropertyPtr(const std::string& name) const
{
    auto found = m_children.find(name);
    return found == m_children.end() ? nullptr : found->second.get();
}

std::shared_ptr<PropertyValue> PropertyNode::getValue(const std::string& name) const
{
    return std::dynamic_pointer_cast<PropertyValue>(getProperty(name));
}

std::shared_ptr<PropertyNode> PropertyNode::getNode(const std::string& name) const
{
    return std::dynamic_pointer_cast<PropertyNode>(getProperty(name));
}

std::shared_ptr<PropertyVector> PropertyNode::getVector(const std::string& name) const
{
    return std::dynamic_pointer_cast<PropertyVector>(getProperty(name));
}

PropertyNode* PropertyNode::getNodePtr(const std::string& name) const
{
    return dynamic_cast<PropertyNode*>(getPropertyPtr(name));
}

bool PropertyNode::getBoolean(const std::string& name) const { return propertyToBoolean(getPropertyPtr(name)); }

std::string PropertyNode::getText(const std::string& name) const { return propertyToString(getPropertyPtr(name)); }

// A child that is a node or vector gives the fallback too, since getValue() returns empty for it.
// With the words "off", "on" and the closing null, the text "on" gives 1.
int PropertyNode::getEnum(const std::string& name, const char* const* words, int fallback) const
{
    auto value = getValue(name);
    if (!value || !words)
        return fallback;
    for (int i = 0; words[i]; ++i)
        if (value->text() == words[i])
            return i;
    return fallback;
}

VtVector<PropertyPtr> PropertyNode::visibleChildren() const
{
    VtVector<PropertyPtr> visible;
    for (const PropertyPtr& child : m_order) {
        auto found = m_children.find(child->name());
        // Comparing the item and not just its name matters when a new "setup" is added after the
        // old one was hidden: both are in the order, but the map holds only the new one.
        if (found != m_children.end() && found->second == child)
            visible.push_back(child);
    }
    return visible;
}

std::shared_ptr<AbstractProperty> PropertyNode::clone() const
{
    auto copy = std::make_shared<PropertyNode>(m_name, m_typeName);
    // Adding through add() enters each copy in the map as well, so a "setup" hidden in this node
    // can be found again in the clone.
    for (const PropertyPtr& child : m_order)
        copy->add(child->clone());
    return copy;
}

void PropertyNode::copyFrom(const std::shared_ptr<AbstractProperty>& other)
{
    AbstractProperty::copyFrom(other);
    // The children themselves are shared with the other node, so a change inside one shows in
    // both. An item that is not a node leaves the children here as they were.
    if (auto node = std::dynamic_pointer_cast<PropertyNode>(other); node && node.get() != this) {
        m_children = node->m_children;
        m_order = node->m_order;
    }
}

void PropertyNode::applySetup(const DataManager& setups)
{
    const SetupWalkStep step(*this);
    if (!step.first())
        return;
    if (auto found = m_children.find("setup"); found != m_children.end()) {
        std::string setupName = propertyToString(found->second.get());
        // The item stays in the order so that a node written back keeps its
        // "setup"; only lookups stop seeing it.
        m_children.erase(found);
        if (!setupName.empty()) {
            const PropertyNode* setup = setups.findSetup(setupName);
            if (!setup)
                return;
            // The size of the setup is charged before its parts are listed; when that is refused,
            // the list stays empty and no part is taken.
            bool within = step.spend(setup->order().size());
            const VtVector<PropertyPtr> parts = within ? setup->visibleChildren() : VtVector<PropertyPtr>();
            for (const PropertyPtr& child : parts) {
                // A setup's own "setup" names its source, not something for
                // the node to take.
                if (child->name() == "setup" || hasProperty(child->name()))
                    continue;
                // Taking a part of the setup that holds this node would make
                // the tree a loop; taking one that lies too deep would make
                // a tree that the walks down it cannot go through.
                std::size_t looked = 0;
                // The part lands one level below this node, with its own levels under it. At depth
                // 510, a part with 1 level reaches 512 and is taken, while one with 2 reaches 513
                // and is left out.
                const std::optional<int> levels = levelsBelowUnlessHolding(*child, this, looked);
                if (!(within = step.spend(looked)))
                    break;
                if (!levels)
                    log("The setup '%s' holds the node '%s' that uses it; its '%s' is left out.\n", setupName.c_str(),
                        m_name.c_str(), child->name().c_str());
                else if (step.depth() + 1 + *levels > kMaxSetupDepth)
                    log("The setup '%s' would make the node '%s' deeper than %d levels; its '%s' is left out.\n",
                        setupName.c_str(), m_name.c_str(), kMaxSetupDepth, child->name().c_str());
                else
                    add(child);
            }
            if (!within && step.firstCut())
                log("The setups of this data would have more than %zu parts looked at; from the node '%s' on, "
                    "parts of setups are left out.\n",
                    SetupWalkStep::kMaxWork, m_name.c_str());
        }
    }
    // Runs after the parts are taken, so these complete their own "setup" too, and still runs when
    // the work limit cut the parts short.
    for (const PropertyPtr& child : visibleChildren())
        child->applySetup(setups);
}

PropertyPtr PropertyNode::add(PropertyPtr child)
{
    if (!child)
        return nullptr;
    // Removing first keeps one child per name. The parameter holds its own share, so adding an
    // item that is already here does not release it.
    remove(child->name());
    m_children[child->name()] = child;
    m_order.push_back(child);
    return child;
}

void PropertyNode::addAll(const VtVector<PropertyPtr>& items)
{
    // Of the items of one name only the last stays, at the end of the order.
    std::unordered_map<std::string, std::size_t> last;
    // For a node holding a and b, the items a1, c, a2 leave the order b, c, a2, just as three
    // calls of add() would.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i])
            last[items[i]->name()] = i;
    // The children they replace leave the order, each at its first entry as
    // in remove().
    std::unordered_set<const AbstractProperty*> replaced;
    for (const auto& [name, index] : last)
        if (auto found = m_children.find(name); found != m_children.end())
            replaced.insert(found->second.get());
    if (!replaced.empty()) {
        VtVector<PropertyPtr> kept;
        for (const PropertyPtr& child : m_order)
            if (replaced.erase(child.get()) == 0)
                kept.push_back(child);
        m_order = std::move(kept);
    }
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i] && last[items[i]->name()] == i) {
            m_children[items[i]->name()] = items[i];
            m_order.push_back(items[i]);
        }
    }
}

std::shared_ptr<PropertyValue> PropertyNode::setBoolean(const std::string& name, bool flag, bool untyped)
{
    auto value = PropertyValue::typed(name, untyped ? "" : "Boolean", flag ? "true" : "false");
    add(value);
    return value;
}

void PropertyNode::remove(const std::string& name)
{
    auto found = m_children.find(name);
    if (found == m_children.end())
        return;
    // The order is searched while the map entry still exists, because erasing it first would leave
    // found->second invalid.
    m_order.removeValue(found->second);
    m_children.erase(found);
}

void PropertyNode::clear()
{
    m_children.clear();
    m_order.clear();
}

} // namespace Vantor
