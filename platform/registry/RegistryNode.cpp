/*
 * Holds the registry tree in memory and splits key paths into the names used to walk it. Sub-keys
 * sit in a sorted vector that is searched by halves, while values keep the order of their setting
 * and, from 32 on, are found through a lazily built index. Each method that changes the values
 * must keep that index in step or clear it, because placeOf judges it by its size alone. Copies
 * are deep, which lets a store change a copy and drop it on failure.
 */
#include "platform/registry/RegistryNode.h"

#include <algorithm>

namespace platform {

// Each child is copied through this same constructor, down to the leaves. The index is left empty,
// and the copy builds its own at the first search that needs it.
RegistryNode::RegistryNode(const RegistryNode& other) : m_name(other.m_name), m_values(other.m_values)
{
    m_children.reserve(other.m_children.size());
    for (const auto& child : other.m_children)
        m_children.push_back(std::make_unique<RegistryNode>(*child));
}

RegistryNode& RegistryNode::operator=(const RegistryNode& other)
{
    if (this != &other) {
        // The full copy is made before anything is replaced, so a failed allocation leaves this
        // node as it was, and other may even be a node below this one.
        RegistryNode copy(other);
        std::swap(m_name, copy.m_name);
        std::swap(m_children, copy.m_children);
        std::swap(m_values, copy.m_values);
        // The old index could happen to have as many names as the new values and would then pass
        // for whole, giving wrong places.
        m_index.clear();
    }
    return *this;
}

RegistryNode* RegistryNode::child(std::string_view name)
{
    return const_cast<RegistryNode*>(std::as_const(*this).child(name));
}

const RegistryNode* RegistryNode::child(std::string_view name) const
{
    auto it = std::lower_bound(m_children.begin(), m_children.end(), name, [](const auto& node, std::string_view key) {
        return registryNameLess(node->m_name, key);
    });
    // The search gives the first name not less than the one sought, which may be another: among
    // Audio and Video, "input" stops at Video and must answer null.
    if (it != m_children.end() && sameRegistryName((*it)->m_name, name))
        return it->get();
    return nullptr;
}

RegistryNode& RegistryNode::ensureChild(std::string_view name)
{
    auto it = std::lower_bound(m_children.begin(), m_children.end(), name, [](const auto& node, std::string_view key) {
        return registryNameLess(node->m_name, key);
    });
    if (it != m_children.end() && sameRegistryName((*it)->m_name, name))
        return **it;
    // Inserting at the place found keeps the order that the searches rely on. Only pointers shift,
    // so references to sibling nodes stay good.
    return **m_children.insert(it, std::make_unique<RegistryNode>(std::string(name)));
}

bool RegistryNode::removeChild(std::string_view name)
{
    auto it = std::find_if(m_children.begin(), m_children.end(),
                           [&](const auto& node) { return sameRegistryName(node->m_name, name); });
    if (it == m_children.end())
        return false;
    m_children.erase(it);
    return true;
}

RegistryNode* RegistryNode::find(const std::vector<std::string>& path)
{
    return const_cast<RegistryNode*>(std::as_const(*this).find(path));
}

const RegistryNode* RegistryNode::find(const std::vector<std::string>& path) const
{
    // An empty path skips the loop and gives this node itself.
    const RegistryNode* node = this;
    for (const std::string& name : path) {
        node = node->child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

std::size_t RegistryNode::placeOf(std::string_view name) const
{
    if (m_values.size() < kIndexFrom) {
        for (std::size_t i = 0; i < m_values.size(); ++i)
            if (sameRegistryName(m_values[i].first, name))
                return i;
        return npos;
    }
    // A differing size means the index was cleared or not yet made. With 32 values the first
    // search enters all 32.
    if (m_index.size() != m_values.size()) {
        m_index.clear();
        m_index.reserve(m_values.size());
        for (std::size_t i = 0; i < m_values.size(); ++i)
            m_index.emplace(foldedRegistryName(m_values[i].first), i);
    }
    const auto found = m_index.find(foldedRegistryName(name));
    return found == m_index.end() ? npos : found->second;
}

const RegistryValue* RegistryNode::value(std::string_view name) const
{
    const std::size_t place = placeOf(name);
    return place == npos ? nullptr : &m_values[place].second;
}

void RegistryNode::setValue(std::string_view name, RegistryValue value)
{
    const std::size_t place = placeOf(name);
    if (place != npos) {
        // Only the data changes; the name keeps its first spelling and its place.
        m_values[place].second = std::move(value);
        return;
    }
    // This comes before the value is appended, while the size is still the new value's place: with
    // 32 values indexed, the new one gets place 32.
    if (!m_index.empty() && m_index.size() == m_values.size())
        m_index.emplace(foldedRegistryName(name), m_values.size());
    m_values.emplace_back(std::string(name), std::move(value));
}

void RegistryNode::setValues(std::vector<Entry> entries)
{
    for (Entry& entry : entries)
        setValue(entry.first, std::move(entry.second));
}

bool RegistryNode::removeValue(std::string_view name)
{
    const std::size_t place = placeOf(name);
    if (place == npos)
        return false;
    m_values.erase(m_values.begin() + static_cast<std::ptrdiff_t>(place));
    // Every later value has moved down by one, so the places in the index no longer hold.
    m_index.clear();
    return true;
}

void RegistryNode::removeValues()
{
    m_values.clear();
    m_index.clear();
}

bool RegistryNode::operator==(const RegistryNode& other) const
{
    // Names are compared here with their case, unlike in lookups, and the order of values counts.
    // The index plays no part.
    return m_name == other.m_name && m_values == other.m_values
        && std::equal(m_children.begin(), m_children.end(), other.m_children.begin(), other.m_children.end(),
                      [](const auto& a, const auto& b) { return *a == *b; });
}

std::optional<std::vector<std::string>> splitRegistryPath(std::string_view path)
{
    std::vector<std::string> names;
    if (path.empty())
        return names;
    for (;;) {
        std::size_t cut = path.find('\\');
        std::string_view name = path.substr(0, cut);
        bool control = std::any_of(name.begin(), name.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7f; });
        // A leading, trailing or doubled backslash leaves an empty name and so refuses the path:
        // "A\" gives A, then an empty rest.
        if (name.empty() || name.size() > 255 || control)
            return std::nullopt;
        names.emplace_back(name);
        if (cut == std::string_view::npos)
            return names;
        path.remove_prefix(cut + 1);
    }
}

} // namespace platform
