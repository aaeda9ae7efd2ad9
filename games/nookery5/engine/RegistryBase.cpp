/*
 * Splits a path into key and value name once, at construction, and writes the value a derived
 * class supplies.
 */
#include "games/nookery5/engine/RegistryBase.h"

#include <algorithm>

namespace Vantor {

RegistryBase::RegistryBase(std::string path)
{
    std::replace(path.begin(), path.end(), '/', '\\');
    if (!path.empty() && path.back() == '\\')
        path.pop_back();
    // "a/b/c/" has become "a\b\c" by now, giving key "a\b" and value name "c".
    const std::size_t last = path.rfind('\\');
    if (last == std::string::npos) {
        m_valueName = path;
        return;
    }
    m_keyPath = path.substr(0, last);
    m_valueName = path.substr(last + 1);
}

bool RegistryBase::write()
{
    platform::RegistryKey key = platform::RegistryKey::create(platform::RegistryHive::CurrentUser, m_keyPath);
    m_written = key && key.setValue(m_valueName, value()) == platform::RegistryStatus::Ok;
    return m_written;
}

} // namespace Vantor
