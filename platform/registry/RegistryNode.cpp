#include "platform/registry/RegistryNode.h"

#include <algorithm>
#include <unordered_map>

namespace platform {

RegistryNode::RegistryNode(const RegistryNode& other) : m_name(other.m_name), m_values(other.m_values)
{
    m_children.reserve(other.m_children.size());
    for (const auto& child : other.m_children)
        m_children.push_back(std::make_unique<RegistryNode>(*child));
}

RegistryNode& RegistryNode::operator=(const RegistryNode& other)
{
    if (this != &other) {
        RegistryNode copy(other);
        std::swap(m_name, copy.m_name);
        std::swap(m_children, copy.m_children);
        std::swap(m_values, copy.m_values);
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
    const RegistryNode* node = this;
    for (const std::string& name : path) {
        node = node->child(name);
        if (!node)
            return nullptr;
    }
    return node;
}

const RegistryValue* RegistryNode::value(std::string_view name) const
{
    for (const auto& [valueName, value] : m_values)
        if (sameRegistryName(valueName, name))
            return &value;
    return nullptr;
}

void RegistryNode::setValue(std::string_view name, RegistryValue value)
{
    for (auto& entry : m_values) {
        if (sameRegistryName(entry.first, name)) {
            entry.second = std::move(value);
            return;
        }
    }
    m_values.emplace_back(std::string(name), std::move(value));
}

void RegistryNode::setValues(std::vector<Entry> entries)
{
    // Each name's first place among the values.
    std::unordered_map<std::string, std::size_t> places;
    places.reserve(m_values.size() + entries.size());
    for (std::size_t i = 0; i < m_values.size(); ++i)
        places.emplace(foldedRegistryName(m_values[i].first), i);
    for (Entry& entry : entries) {
        auto [place, isNew] = places.emplace(foldedRegistryName(entry.first), m_values.size());
        if (isNew)
            m_values.push_back(std::move(entry));
        else
            m_values[place->second].second = std::move(entry.second);
    }
}

bool RegistryNode::removeValue(std::string_view name)
{
    auto it = std::find_if(m_values.begin(), m_values.end(),
                           [&](const Entry& entry) { return sameRegistryName(entry.first, name); });
    if (it == m_values.end())
        return false;
    m_values.erase(it);
    return true;
}

bool RegistryNode::operator==(const RegistryNode& other) const
{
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
        if (name.empty() || name.size() > 255 || control)
            return std::nullopt;
        names.emplace_back(name);
        if (cut == std::string_view::npos)
            return names;
        path.remove_prefix(cut + 1);
    }
}

} // namespace platform
