#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <span>
#include <type_traits>
#include <utility>
#include <vector>

namespace larder_shared {

// The stored form of a game's progress record: its integer fields (or tables
// of them) one after another, little-endian, no padding, in an order the
// game lists once as a table of fields. Encoding and decoding walk that one
// table, so the two cannot drift apart.
//
//     constexpr std::array kFields = {Codec::field<&Record::hints>(), ...};
template <class Record>
class RecordCodec {
public:
    // One stored field: the member's elements, their width and how many of
    // them are stored. An ignored field is written but skipped when read.
    struct Field {
        const void* (*place)(const Record&);
        size_t width;
        size_t count;
        bool ignoredOnRead;

        constexpr size_t bytes() const { return width * count; }
    };

    // The member's elements, or its first Limit of them.
    template <auto Member, size_t Limit = 0, bool Ignored = false>
    static constexpr Field field()
    {
        using M = std::remove_cvref_t<decltype(std::declval<const Record&>().*Member)>;
        using E = std::remove_all_extents_t<M>;
        static_assert(std::is_integral_v<E>);
        return Field{[](const Record& r) -> const void* { return &(r.*Member); }, sizeof(E),
                     Limit ? Limit : sizeof(M) / sizeof(E), Ignored};
    }

    static constexpr size_t storedSize(std::span<const Field> fields)
    {
        size_t total = 0;
        for (const Field& f : fields)
            total += f.bytes();
        return total;
    }

    static std::vector<uint8_t> encode(const Record& record, std::span<const Field> fields)
    {
        std::vector<uint8_t> out;
        out.reserve(storedSize(fields));
        for (const Field& f : fields) {
            const auto* element = static_cast<const uint8_t*>(f.place(record));
            for (size_t n = 0; n < f.count; ++n, element += f.width) {
                uint64_t value = 0;
                std::memcpy(&value, element, f.width); // the host is little-endian, as the stored form
                for (size_t i = 0; i < f.width; ++i)
                    out.push_back(uint8_t(value >> (8 * i)));
            }
        }
        return out;
    }

    // How the decoder treats the one element the end of the bytes cuts.
    enum class CutElement { keep, takeLeadingBytes };

    // Reads the fields the bytes hold; every element behind the end keeps
    // its value. The element the end cuts keeps it too, or takes the bytes
    // that are there as its low bytes.
    static void decode(Record& record, const uint8_t* bytes, size_t length, std::span<const Field> fields,
                       CutElement cut = CutElement::keep)
    {
        size_t at = 0;
        for (const Field& f : fields) {
            auto* element = static_cast<uint8_t*>(const_cast<void*>(f.place(record)));
            for (size_t n = 0; n < f.count; ++n, element += f.width, at += f.width) {
                if (f.ignoredOnRead)
                    continue;
                if (at + f.width > length) {
                    if (cut == CutElement::takeLeadingBytes && at < length)
                        std::memcpy(element, bytes + at, length - at); // the host is little-endian
                    continue;
                }
                const uint64_t value = load(bytes + at, f.width);
                std::memcpy(element, &value, f.width);
            }
        }
    }

    // A little-endian value of width bytes.
    static uint64_t load(const uint8_t* at, size_t width)
    {
        uint64_t value = 0;
        for (size_t i = 0; i < width; ++i)
            value |= uint64_t(at[i]) << (8 * i);
        return value;
    }
};

// A stored calendar position outside its range takes the initial value;
// the game's name and the field's go to the log.
inline void keepInRange(int16_t& value, int16_t lowest, int16_t highest, int16_t initial, const char* game,
                        const char* name)
{
    if (value >= lowest && value <= highest)
        return;
    std::fprintf(stderr, "%s: stored %s %d is out of range; %d taken\n", game, name, value, initial);
    value = initial;
}

} // namespace larder_shared
