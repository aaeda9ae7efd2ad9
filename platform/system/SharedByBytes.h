#pragma once
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace platform {

// One reading of a byte string (a file's bytes, or a key that stands for
// them) shared by every user that asks for the same bytes while any of them
// holds it: a short file naming one large file for thousands of entries
// then costs one reading, not one each. Readings are held weakly: one goes,
// with the helper's copy of its bytes, when its last user lets go, and
// asking again reads anew. A hash of the bytes finds the candidates and a
// full compare decides, so a lookup costs the same among thousands of held
// readings as among a few, and bytes that hash alike stay apart. Usable from
// any thread; a reading may be let go on any thread, and may outlive the
// helper.
template <typename T, typename Hash = std::hash<std::string_view>>
class SharedByBytes {
public:
    SharedByBytes() = default;
    SharedByBytes(const SharedByBytes&) = delete;
    SharedByBytes& operator=(const SharedByBytes&) = delete;

    // The reading of these bytes that a user still holds; else what read()
    // makes of them (a std::shared_ptr<const T>; a null one is returned and
    // not held). read runs outside the helper's lock, so it may ask for
    // other readings; when two threads read the same bytes at once, both get
    // the reading held first.
    template <typename Read>
    std::shared_ptr<const T> get(std::string_view bytes, Read&& read)
    {
        const std::size_t hash = Hash()(bytes);
        if (std::shared_ptr<const T> held = m_held->find(hash, bytes))
            return held;
        std::shared_ptr<const T> made = std::forward<Read>(read)();
        if (!made)
            return nullptr;
        // Returned before made goes: a reading that lost a race is let go
        // outside the lock.
        return Held::add(m_held, hash, bytes, made);
    }

private:
    struct Entry {
        std::string bytes;
        std::weak_ptr<const T> reading;
    };

    struct Held {
        std::mutex lock;
        std::unordered_multimap<std::size_t, Entry> entries;

        std::shared_ptr<const T> find(std::size_t hash, std::string_view bytes)
        {
            std::lock_guard<std::mutex> hold(lock);
            return findLocked(hash, bytes);
        }

        // An entry whose last user let go stays until its release removes
        // it: it is passed over.
        std::shared_ptr<const T> findLocked(std::size_t hash, std::string_view bytes)
        {
            const auto [first, last] = entries.equal_range(hash);
            for (auto it = first; it != last; ++it)
                if (it->second.bytes == bytes)
                    if (std::shared_ptr<const T> reading = it->second.reading.lock())
                        return reading;
            return nullptr;
        }

        // Users get the reading through a pointer of the helper's own whose
        // release removes the entry, then lets the reading go. The pointer
        // is made before the lock is taken, and one not held is let go after
        // it is given back.
        static std::shared_ptr<const T> add(const std::shared_ptr<Held>& held, std::size_t hash,
                                            std::string_view bytes, const std::shared_ptr<const T>& made)
        {
            std::shared_ptr<const T> shared(made.get(), Release{held, hash, nullptr, made});
            std::lock_guard<std::mutex> hold(held->lock);
            if (std::shared_ptr<const T> same = held->findLocked(hash, bytes))
                return same;
            const auto entry = held->entries.emplace(hash, Entry{std::string(bytes), shared});
            std::get_deleter<Release>(shared)->entry = &entry->second;
            return shared;
        }

        void remove(std::size_t hash, const Entry* gone)
        {
            std::lock_guard<std::mutex> hold(lock);
            const auto [first, last] = entries.equal_range(hash);
            for (auto it = first; it != last; ++it)
                if (&it->second == gone) {
                    entries.erase(it);
                    return;
                }
        }
    };

    struct Release {
        std::weak_ptr<Held> held;
        std::size_t hash;
        // Null until the reading is held.
        const Entry* entry;
        std::shared_ptr<const T> reading;

        void operator()(const T*)
        {
            if (const std::shared_ptr<Held> owner = held.lock(); owner && entry)
                owner->remove(hash, entry);
            reading.reset();
        }
    };

    std::shared_ptr<Held> m_held = std::make_shared<Held>();
};

} // namespace platform
