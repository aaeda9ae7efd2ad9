#pragma once
#include "platform/registry/RegistryValue.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform {

// One key of a registry tree. Sub-keys are kept in name order (without
// case), values in the order they were first set: the order in which both
// are enumerated.
class RegistryNode {
public:
    using Entry = std::pair<std::string, RegistryValue>;

    explicit RegistryNode(std::string name = {}) : m_name(std::move(name)) {}
    RegistryNode(const RegistryNode& other);
    RegistryNode& operator=(const RegistryNode& other);
    RegistryNode(RegistryNode&&) noexcept = default;
    RegistryNode& operator=(RegistryNode&&) noexcept = default;

    const std::string& name() const { return m_name; }

    RegistryNode* child(std::string_view name);
    const RegistryNode* child(std::string_view name) const;
    // The sub-key of that name, made when missing (keeping the name's spelling).
    RegistryNode& ensureChild(std::string_view name);
    bool removeChild(std::string_view name);
    const std::vector<std::unique_ptr<RegistryNode>>& children() const { return m_children; }

    // Follows a path of names from this key; null when a key is missing.
    RegistryNode* find(const std::vector<std::string>& path);
    const RegistryNode* find(const std::vector<std::string>& path) const;

    // Not safe beside another call on the same node: a lookup may build
    // the index of names. A store's tree is used under the store's lock.
    const RegistryValue* value(std::string_view name) const;
    // Replaces the value of that name in place, or appends a new one.
    void setValue(std::string_view name, RegistryValue value);
    // setValue for each entry in turn.
    void setValues(std::vector<Entry> entries);
    bool removeValue(std::string_view name);
    void removeValues();
    const std::vector<Entry>& values() const { return m_values; }

    bool operator==(const RegistryNode& other) const;

private:
    // A key of this many values or more finds a name through an index of
    // the folded names: a file may give a key very many values, and a walk
    // of them for each name read or written would take time in the square
    // of their number. A key of fewer keeps the plain walk, which
    // allocates nothing.
    static constexpr std::size_t kIndexFrom = 32;
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    // The place of the value of that name among m_values, or npos.
    std::size_t placeOf(std::string_view name) const;

    std::string m_name;
    std::vector<std::unique_ptr<RegistryNode>> m_children;
    std::vector<Entry> m_values;
    // Folded name to place, made at the first search of a key of many
    // values; whole exactly when it holds as many names as m_values (the
    // names differ when folded). Added to as values are appended, dropped
    // when one is removed.
    mutable std::unordered_map<std::string, std::size_t> m_index;
};

// Splits a key path at its backslashes. A key name is 1 to 255 bytes
// without control characters; an empty path names the top of the tree.
// Nothing (no value) when some name is not a valid key name.
std::optional<std::vector<std::string>> splitRegistryPath(std::string_view path);

} // namespace platform
