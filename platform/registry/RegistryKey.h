#pragma once
#include "platform/registry/RegistryStore.h"
#include "platform/registry/RegistryValue.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The two hives: the user's own, kept in the user's config folder, and the
// machine's, read from the system config folder when it is there and never
// written.
enum class RegistryHive { CurrentUser, LocalMachine };

// The file that holds a hive ("quillmarch/registry.txt" below the folder).
std::filesystem::path registryFile(RegistryHive hive);

// An open key, standing for a path in a hive. Every operation reads or
// writes the hive's file (see RegistryStore); a key deleted through another
// handle answers NotFound from then on. Names of keys and values are
// compared without ASCII case and keep the spelling they were made with.
class RegistryKey {
public:
    struct Entry {
        std::string name;
        RegistryValue value;
    };

    RegistryKey() = default;

    // The key at path (names separated by backslashes; empty for the top).
    // An invalid key when it does not exist; status() tells why. A path of
    // more than kMaxRegistryKeyDepth names, here or below a key, is an
    // invalid name.
    static RegistryKey open(RegistryHive hive, std::string_view path);
    // Opens the key, making it and every missing key above it first.
    static RegistryKey create(RegistryHive hive, std::string_view path);

    bool valid() const { return m_status == RegistryStatus::Ok; }
    explicit operator bool() const { return valid(); }
    // How the open or create that made this key went.
    RegistryStatus status() const { return m_status; }
    RegistryHive hive() const { return m_hive; }
    std::string path() const;

    RegistryKey openSubKey(std::string_view path) const;
    RegistryKey createSubKey(std::string_view path) const;
    // Deletes the sub-key with everything below it.
    RegistryStatus deleteSubKey(std::string_view path) const;

    std::optional<RegistryValue> value(std::string_view name) const;
    RegistryStatus setValue(std::string_view name, const RegistryValue& value) const;
    // Sets every value in one replacement of the hive's file: a reader, or a
    // program killed meanwhile, sees all of them or none.
    RegistryStatus setValues(const std::vector<Entry>& values) const;
    // The key's values become exactly these, in one replacement of the
    // hive's file: values not named are deleted with the same write.
    RegistryStatus replaceValues(const std::vector<Entry>& values) const;
    RegistryStatus deleteValue(std::string_view name) const;

    // Direct sub-keys in name order without case.
    std::vector<std::string> subKeyNames() const;
    // Values in the order they were first set.
    std::vector<Entry> values() const;

private:
    RegistryKey(RegistryHive hive, std::vector<std::string> names, RegistryStatus status);
    static RegistryKey openOrCreate(RegistryHive hive, std::optional<std::vector<std::string>> names, bool create);
    RegistryKey subKey(std::string_view path, bool create) const;
    RegistryStatus writeValues(const std::vector<Entry>& values, bool replaceAll) const;
    std::optional<std::vector<std::string>> below(std::string_view path) const;

    RegistryHive m_hive = RegistryHive::CurrentUser;
    std::vector<std::string> m_names;
    RegistryStatus m_status = RegistryStatus::NotFound;
};

} // namespace platform
