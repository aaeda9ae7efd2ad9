#include "games/nookery_shared/NumberedNodes.h"

#include "engine/scene/GameNode.h"

namespace nookery_shared {

namespace {

// The n of prefix + n as such names are written; -1 for any other name.
int64_t numberOf(const std::string& name, const std::string& prefix)
{
    constexpr std::size_t kMostDigits = 10;
    if (name.size() <= prefix.size() || name.size() > prefix.size() + kMostDigits
        || name.compare(0, prefix.size(), prefix) != 0)
        return -1;
    const std::string digits = name.substr(prefix.size());
    if (digits.find_first_not_of("0123456789") != std::string::npos || (digits.size() > 1 && digits[0] == '0'))
        return -1;
    return std::stoll(digits);
}

} // namespace

NumberedNodes::NumberedNodes(const Vantor::GameNode& root, const std::string& prefix) : m_root(root)
{
    // Pre-order, as the by-name search goes; the tree's depth is bounded by
    // the engine, and the walk keeps no stack of its own.
    Vantor::GameNode* node = root.firstChild();
    while (node) {
        const int64_t n = numberOf(node->name(), prefix);
        if (n >= 0)
            m_nodes[n].push_back(node);
        if (node->firstChild()) {
            node = node->firstChild();
            continue;
        }
        while (node && node != &root && !node->nextSibling())
            node = node->parent();
        node = node && node != &root ? node->nextSibling() : nullptr;
    }
}

bool NumberedNodes::isReachable(const Vantor::GameNode& node) const
{
    for (const Vantor::GameNode* at = &node; at && at != &m_root; at = at->parent())
        if (at->isObsolete())
            return false;
    return true;
}

Vantor::GameNode* NumberedNodes::find(int64_t n) const
{
    const auto found = m_nodes.find(n);
    if (found == m_nodes.end())
        return nullptr;
    for (Vantor::GameNode* node : found->second)
        if (isReachable(*node))
            return node;
    return nullptr;
}

std::vector<int64_t> NumberedNodes::numbersBelow(int64_t end) const
{
    std::vector<int64_t> numbers;
    for (auto it = m_nodes.begin(); it != m_nodes.end() && it->first < end; ++it)
        numbers.push_back(it->first);
    return numbers;
}

} // namespace nookery_shared
