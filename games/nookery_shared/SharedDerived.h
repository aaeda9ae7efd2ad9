#pragma once
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace nookery_shared {

// Pictures derived from a source picture (a shadow, a hit mask) that every
// node of the same source and measures may share: a round can hold
// thousands of items of one picture, and a derived copy of a large picture
// for each would exhaust the memory. Entries hold weak references only: an
// entry serves while its value lives and every source it was made from is
// still the object its key names (an address used again by another object
// does not match). Main thread only.
template <class Value>
class SharedDerived {
public:
    using Sources = std::vector<std::shared_ptr<const void>>;

    std::shared_ptr<Value> find(const Sources& sources, const std::vector<double>& measures) const
    {
        const auto found = m_entries.find(keyOf(sources, measures));
        if (found == m_entries.end())
            return nullptr;
        for (std::size_t i = 0; i < sources.size(); ++i)
            if (found->second.sources[i].lock() != sources[i])
                return nullptr;
        return found->second.value.lock();
    }

    void keep(const Sources& sources, const std::vector<double>& measures, const std::shared_ptr<Value>& value)
    {
        std::erase_if(m_entries, [](const auto& entry) { return entry.second.value.expired(); });
        m_entries[keyOf(sources, measures)] = Entry{{sources.begin(), sources.end()}, value};
    }

private:
    using Key = std::pair<std::vector<const void*>, std::vector<double>>;
    struct Entry {
        std::vector<std::weak_ptr<const void>> sources;
        std::weak_ptr<Value> value;
    };

    static Key keyOf(const Sources& sources, const std::vector<double>& measures)
    {
        Key key{{}, measures};
        for (const auto& source : sources)
            key.first.push_back(source.get());
        return key;
    }

    std::map<Key, Entry> m_entries;
};

} // namespace nookery_shared
