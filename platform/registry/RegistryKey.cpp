/*
 * Gives callers handles to registry keys and turns each operation on one into a read or an update
 * of the hive's store. A handle holds the hive, the split path and a status, but no pointer into
 * the tree, so the path is looked up again from the top on every call and a key that has since
 * been deleted is noticed. Opening and creating meet in openOrCreate, and both ways of setting
 * values meet in writeValues. An invalid handle answers NotFound or an empty result without
 * touching the store.
 */
#include "platform/registry/RegistryKey.h"

#include "platform/registry/RegistryText.h"
#include "platform/system/Folders.h"

#include <map>
#include <memory>
#include <mutex>

namespace fs = std::filesystem;

namespace platform {
namespace {

// One store per hive file; the folders follow the environment, so a test's
// temporary home gets stores of its own.
RegistryStore& storeOf(RegistryHive hive)
{
    // The mutex guards only the map. Stores are held by pointer and are not erased, so the
    // reference returned stays good after the lock is released; each store then does its own
    // locking.
    static std::mutex mutex;
    static std::map<fs::path, std::unique_ptr<RegistryStore>> stores;
    fs::path file = registryFile(hive);
    std::lock_guard<std::mutex> hold(mutex);
    auto& store = stores[file];
    // The first use of a path fixes whether its store may write, and only the user's hive may.
    if (!store)
        store = std::make_unique<RegistryStore>(file, hive == RegistryHive::CurrentUser);
    return *store;
}

} // namespace

fs::path registryFile(RegistryHive hive)
{
    fs::path folder = hive == RegistryHive::CurrentUser ? userConfigFolder() : systemConfigFolder();
    return folder / "quillmarch" / "registry.txt";
}

RegistryKey::RegistryKey(RegistryHive hive, std::vector<std::string> names, RegistryStatus status)
    : m_hive(hive), m_names(std::move(names)), m_status(status)
{
}

RegistryKey RegistryKey::openOrCreate(RegistryHive hive, std::optional<std::vector<std::string>> names, bool create)
{
    // A key deeper than the file can hold would be written, then refuse to
    // read back, and its depth walked recursively on the way: such a path
    // names no key.
    if (!names || names->size() > kMaxRegistryKeyDepth)
        return RegistryKey(hive, {}, RegistryStatus::InvalidName);
    RegistryStore& store = storeOf(hive);
    bool exists = false;
    // Looking first keeps the opening of an existing key free of writes. It also lets create
    // succeed on the machine's hive when the key is already there; a missing one ends in
    // AccessDenied from update.
    store.read([&](const RegistryNode& root) { exists = root.find(*names) != nullptr; });
    if (exists)
        return RegistryKey(hive, std::move(*names), RegistryStatus::Ok);
    if (!create)
        return RegistryKey(hive, {}, RegistryStatus::NotFound);
    // Another process may have made some of these keys since the read above. That does no harm, as
    // ensureChild returns a key that exists and adds only what is missing.
    RegistryStatus status = store.update([&](RegistryNode& root) {
        RegistryNode* node = &root;
        for (const std::string& name : *names)
            node = &node->ensureChild(name);
        return RegistryStatus::Ok;
    });
    // The names are moved out only now, because the change above still reads them. A handle whose
    // creation failed keeps no names, only the status.
    return RegistryKey(hive, status == RegistryStatus::Ok ? std::move(*names) : std::vector<std::string>{}, status);
}

RegistryKey RegistryKey::open(RegistryHive hive, std::string_view path)
{
    return openOrCreate(hive, splitRegistryPath(path), false);
}

RegistryKey RegistryKey::create(RegistryHive hive, std::string_view path)
{
    return openOrCreate(hive, splitRegistryPath(path), true);
}

std::string RegistryKey::path() const
{
    std::string text;
    for (const std::string& name : m_names) {
        // No name is empty, so an empty text means the first name: {"A", "B"} gives A\B, and the
        // top of the hive gives an empty path.
        if (!text.empty())
            text += '\\';
        text += name;
    }
    return text;
}

std::optional<std::vector<std::string>> RegistryKey::below(std::string_view path) const
{
    auto names = splitRegistryPath(path);
    if (!names)
        return std::nullopt;
    // From key A\B, the path C\D gives {A, B, C, D}, and an empty path gives the key itself. The
    // depth limit is left to openOrCreate, which counts the whole path.
    names->insert(names->begin(), m_names.begin(), m_names.end());
    return names;
}

RegistryKey RegistryKey::subKey(std::string_view path, bool create) const
{
    if (!valid())
        return RegistryKey(m_hive, {}, RegistryStatus::NotFound);
    return openOrCreate(m_hive, below(path), create);
}

RegistryKey RegistryKey::openSubKey(std::string_view path) const { return subKey(path, false); }

RegistryKey RegistryKey::createSubKey(std::string_view path) const { return subKey(path, true); }

RegistryStatus RegistryKey::deleteSubKey(std::string_view path) const
{
    if (!valid())
        return RegistryStatus::NotFound;
    auto names = below(path);
    // Equal sizes mean that the path was empty and names this key itself, which cannot be deleted
    // through its own handle.
    if (!names || names->size() == m_names.size())
        return RegistryStatus::InvalidName;
    return storeOf(m_hive).update([&](RegistryNode& root) {
        std::string last = names->back();
        // With the last name taken off, names is the path of the parent, the node that owns the
        // key to be removed.
        names->pop_back();
        RegistryNode* parent = root.find(*names);
        return parent && parent->removeChild(last) ? RegistryStatus::Ok : RegistryStatus::NotFound;
    });
}

std::optional<RegistryValue> RegistryKey::value(std::string_view name) const
{
    std::optional<RegistryValue> result;
    if (!valid())
        return result;
    // The value is copied out inside the reader, since the node belongs to the store and may be
    // replaced once its lock is released. A missing key and a missing value both give no result.
    storeOf(m_hive).read([&](const RegistryNode& root) {
        if (const RegistryNode* node = root.find(m_names))
            if (const RegistryValue* value = node->value(name))
                result = *value;
    });
    return result;
}

RegistryStatus RegistryKey::setValue(std::string_view name, const RegistryValue& value) const
{
    return setValues({Entry{std::string(name), value}});
}

RegistryStatus RegistryKey::setValues(const std::vector<Entry>& values) const { return writeValues(values, false); }

RegistryStatus RegistryKey::replaceValues(const std::vector<Entry>& values) const { return writeValues(values, true); }

RegistryStatus RegistryKey::writeValues(const std::vector<Entry>& values, bool replaceAll) const
{
    if (!valid())
        return RegistryStatus::NotFound;
    return storeOf(m_hive).update([&](RegistryNode& root) {
        RegistryNode* node = root.find(m_names);
        if (!node)
            return RegistryStatus::NotFound;
        // This clears the working copy that update hands over, so the old values remain if the
        // write fails. With an empty list the key ends up with no values.
        if (replaceAll)
            node->removeValues();
        // Entries are applied in order: when two have the same name apart from case, the later
        // data wins, in the place and spelling of the first.
        for (const Entry& entry : values) {
            const RegistryValue& value = entry.value;
            node->setValue(entry.name, value.type == RegistryType::String ? RegistryValue::string(value.text) : value);
        }
        return RegistryStatus::Ok;
    });
}

RegistryStatus RegistryKey::deleteValue(std::string_view name) const
{
    if (!valid())
        return RegistryStatus::NotFound;
    return storeOf(m_hive).update([&](RegistryNode& root) {
        RegistryNode* node = root.find(m_names);
        // NotFound makes update drop its copy, so deleting a value that isn't there does not
        // rewrite the file.
        return node && node->removeValue(name) ? RegistryStatus::Ok : RegistryStatus::NotFound;
    });
}

std::vector<std::string> RegistryKey::subKeyNames() const
{
    std::vector<std::string> names;
    if (!valid())
        return names;
    storeOf(m_hive).read([&](const RegistryNode& root) {
        if (const RegistryNode* node = root.find(m_names))
            for (const auto& child : node->children())
                names.push_back(child->name());
    });
    return names;
}

std::vector<RegistryKey::Entry> RegistryKey::values() const
{
    std::vector<Entry> entries;
    if (!valid())
        return entries;
    storeOf(m_hive).read([&](const RegistryNode& root) {
        if (const RegistryNode* node = root.find(m_names))
            for (const auto& [name, value] : node->values())
                entries.push_back({name, value});
    });
    return entries;
}

} // namespace platform
