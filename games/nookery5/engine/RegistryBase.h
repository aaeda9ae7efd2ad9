#pragma once
#include "platform/registry/RegistryKey.h"

#include <string>

namespace Vantor {

// One value of the user's registry named by a path: "/" and "\" both
// separate keys, one trailing separator is dropped, and the last part names
// the value (a path without a separator is a value of the top key).
class RegistryBase {
public:
    explicit RegistryBase(std::string path);
    virtual ~RegistryBase() = default;

    const std::string& keyPath() const { return m_keyPath; }
    const std::string& valueName() const { return m_valueName; }
    bool written() const { return m_written; }

    // The value as it is stored.
    virtual platform::RegistryValue value() const = 0;
    // Creates the key when missing and sets the value; a key that cannot be
    // made leaves the value unwritten, silently.
    bool write();

private:
    std::string m_keyPath;
    std::string m_valueName;
    bool m_written = false;
};

} // namespace Vantor
