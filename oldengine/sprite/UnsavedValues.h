#pragma once
#include <algorithm>
#include <cctype>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace sprite {

// What the settings store could not save, kept for the rest of the run so
// that the game reads back what it wrote (a value, or its removal) while
// the settings folder is read-only or full: a profile chosen stays chosen,
// its progress stays its progress. A later write that is stored forgets the
// kept one. Names are compared without case, as the registry compares them.
// Any thread.
template <class T>
class UnsavedValues {
public:
    // After a write of the name (a value) or its removal (nothing): kept
    // when it was not stored, forgotten when it was.
    void note(const std::string& name, std::optional<T> value, bool stored)
    {
        std::lock_guard<std::mutex> hold(m_lock);
        if (stored)
            m_kept.erase(folded(name));
        else
            m_kept[folded(name)] = std::move(value);
    }
    // What was not stored under the name: nothing when all was; an empty
    // value when its removal was not.
    std::optional<std::optional<T>> find(const std::string& name) const
    {
        std::lock_guard<std::mutex> hold(m_lock);
        const auto kept = m_kept.find(folded(name));
        if (kept == m_kept.end())
            return std::nullopt;
        return kept->second;
    }

private:
    static std::string folded(std::string name)
    {
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return char(std::tolower(c)); });
        return name;
    }

    mutable std::mutex m_lock;
    std::map<std::string, std::optional<T>> m_kept;
};

} // namespace sprite
