#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace Vantor {
class GameNode;
} // namespace Vantor

namespace nookery_shared {

// The nodes of a subtree named prefix + n ("PAGE_1", "item_12"), n written
// in decimal without sign or leading zero, gathered in one walk. A template
// of many numbered nodes then costs one pass over the tree, where a search
// per number walked the tree again for each (thousands of pages froze a
// dialog for seconds, growing with the square of their number).
class NumberedNodes {
public:
    NumberedNodes(const Vantor::GameNode& root, const std::string& prefix);

    // The node `root.child(prefix + n, true)` finds at this moment: the
    // first of that name in the search order whose path below the root
    // holds no obsolete node; null when there is none.
    Vantor::GameNode* find(int64_t n) const;
    // The numbers below `end` that name a node, in increasing order.
    std::vector<int64_t> numbersBelow(int64_t end) const;

private:
    bool isReachable(const Vantor::GameNode& node) const;

    const Vantor::GameNode& m_root;
    // Every node of each number, in the search order.
    std::map<int64_t, std::vector<Vantor::GameNode*>> m_nodes;
};

} // namespace nookery_shared
