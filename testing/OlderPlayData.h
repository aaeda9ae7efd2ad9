#pragma once
// What the older games' play-data runs share: the demo archive split into
// fields, the extremes a damaged field becomes, the input that picks a field
// and the moves, the route from the menu to a shop day, and the moves of
// play after it. The games' libFuzzer targets (testing/OlderPlayDataFuzz.h)
// and Larder's sweep program, whose canvas runs its own threads, play
// through these on their own drivers; testing/fuzz/play_data_sweep.py walks
// either field by field.
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "testing/CanvasDriver.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

inline const std::string kPlayDataLong(300, 'x');
// What a damaged field becomes: numbers at the ends of int and its edges, a
// sprite name no manifest defines, an empty field, a long one.
inline const char* const kPlayDataExtremes[] = {"2147483647", "-2147483648", "0",  "-1",
                                                "65536",      "nosuchsprite", "",   kPlayDataLong.c_str()};

// The demo archive's items, and where each field of its text items lies.
class PlayDataArchive {
public:
    struct Field {
        size_t item;
        size_t begin;
        size_t end;
    };

    explicit PlayDataArchive(const std::filesystem::path& path) : m_path(path)
    {
        auto source = lang::openResourceArchive(path.string());
        const auto index = source ? lang::readResourceArchiveIndex(*source) : std::nullopt;
        if (!index)
            return;
        for (const lang::ResourceArchiveEntry& e : index->entries) {
            std::string bytes(e.size, '\0');
            if (!source->readAt(e.offset, bytes.data(), e.size))
                return;
            if (isText(bytes))
                addFields(items.size(), bytes);
            items.emplace_back(e.name, std::move(bytes));
        }
    }

    const std::filesystem::path& path() const { return m_path; }

    std::string text(const Field& f) const { return items[f.item].second.substr(f.begin, f.end - f.begin); }

    // The archive's bytes with the field replaced, in the form its file
    // name asks for.
    std::string changed(const Field& f, const std::string& replacement) const
    {
        std::vector<std::pair<std::string, std::string>> copy = items;
        copy[f.item].second.replace(f.begin, f.end - f.begin, replacement);
        std::string plain = lang::buildResourceArchive(copy);
        return lang::isPackedArchiveName(m_path.filename().string()) ? lang::packResourceArchive(plain) : plain;
    }

    std::vector<std::pair<std::string, std::string>> items;
    std::vector<Field> fields;

private:
    // Pictures and sounds hold bytes below a space other than line ends; a
    // text item may end in the zero its reader stops at.
    static bool isText(const std::string& bytes)
    {
        for (size_t i = 0; i < bytes.size(); ++i) {
            const auto c = static_cast<unsigned char>(bytes[i]);
            if (c < 32 && c != '\n' && c != '\r' && c != '\t' && !(c == 0 && i + 1 == bytes.size()))
                return false;
        }
        return !bytes.empty();
    }
    static bool isMark(char c) { return c == '\0' || std::strchr(" \t\r\n\":,<>=@!;", c) != nullptr; }

    void addFields(size_t item, const std::string& bytes)
    {
        size_t i = 0;
        while (i < bytes.size()) {
            while (i < bytes.size() && isMark(bytes[i]))
                ++i;
            const size_t begin = i;
            while (i < bytes.size() && !isMark(bytes[i]))
                ++i;
            if (i > begin)
                fields.push_back({item, begin, i});
        }
    }

    std::filesystem::path m_path;
};

class PlayDataInput {
public:
    PlayDataInput(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}
    bool empty() const { return m_at >= m_size; }
    uint8_t byte() { return m_at < m_size ? m_data[m_at++] : 0; }
    uint32_t word()
    {
        uint32_t w = 0;
        for (int i = 0; i < 4; ++i)
            w = w << 8 | byte();
        return w;
    }
    std::string bytes(size_t count)
    {
        count = std::min(count, m_size - std::min(m_at, m_size));
        std::string s(reinterpret_cast<const char*>(m_data + m_at), count);
        m_at += count;
        return s;
    }

private:
    const uint8_t* m_data;
    size_t m_size;
    size_t m_at = 0;
};

// The replacement the input asks for, see the header.
inline std::string playDataReplacement(const PlayDataArchive& archive, PlayDataInput& in)
{
    const uint8_t kind = in.byte();
    constexpr size_t kExtremes = std::size(kPlayDataExtremes);
    if (kind < kExtremes)
        return kPlayDataExtremes[kind];
    if (kind < 128)
        return archive.text(archive.fields[in.word() % archive.fields.size()]);
    return in.bytes(in.byte());
}

// For the sweep (testing/fuzz/play_data_sweep.py), when it asks by
// QM_PLAY_DATA_FIELDS: each field's number, item and text, one a line, and
// the program ends.
inline void listPlayDataFieldsWhenAsked(const PlayDataArchive& archive)
{
    if (!std::getenv("QM_PLAY_DATA_FIELDS"))
        return;
    for (size_t i = 0; i < archive.fields.size(); ++i)
        std::printf("%zu\t%s\t%s\n", i, archive.items[archive.fields[i].item].first.c_str(),
                    archive.text(archive.fields[i]).c_str());
    std::exit(0);
}

// A sprite of the route, the clicks it takes (2: a double click) and the
// steps to wait before, for a screen that shows before it takes input.
struct PlayDataClick {
    const char* path;
    int32_t clicks = 1;
    int32_t before = 0;
};

// Each sprite of the route is clicked once it shows, as screens fade and
// slide in over many steps, or after a wait where it stays hidden (the road
// map's stops take clicks unseen).
inline void playDataRoute(CanvasDriver& play, std::span<const PlayDataClick> route)
{
    for (const PlayDataClick& c : route) {
        for (int32_t i = 0; i < 150 && !play.showing(c.path); ++i)
            play.steps(1);
        play.steps(c.before);
        play.click(c.path, 4, c.clicks);
    }
}

// The line a run leaves for the sweep's log: whether the damaged data still
// let the route reach the shop day.
inline void reportPlayDataRoute(const PlayDataArchive& archive, const PlayDataArchive::Field& field,
                                const std::string& replacement, const char* where, int32_t steps)
{
    std::fprintf(stderr, "play data: field %zu as \"%.20s\": %s after %d steps\n", size_t(&field - archive.fields.data()),
                 replacement.c_str(), where, int(steps));
}

// The moves of a run after the route: each is a byte of kind, then its
// operands; they end after the steps given or at the input's end. afterMove
// paints, for a canvas that does not paint on a thread of its own.
inline void playDataMoves(CanvasDriver& play, std::span<const char* const> buttons, PlayDataInput& in, int32_t steps,
                          const std::function<void()>& afterMove = {})
{
    static constexpr int32_t kKeys[] = {13, 27, 32, 8, 'p', 'a', 'Z', 9};
    const int32_t end = play.stepsTaken() + steps;
    while (!in.empty() && play.stepsTaken() < end) {
        const uint8_t kind = in.byte();
        const int32_t x = in.byte() * 800 / 256;
        const int32_t y = in.byte() * 600 / 256;
        switch (kind % 6) {
        case 0:
            play.clickAt(x, y, 2);
            break;
        case 1:
            play.clickAt(x, y, 2, 2);
            break;
        case 2:
            play.moveTo(x, y, 1);
            break;
        case 3:
            play.key(kKeys[x % std::size(kKeys)]);
            break;
        case 4:
            play.steps(1 + y % 24);
            break;
        default:
            if (!buttons.empty())
                play.click(buttons[size_t(x) % buttons.size()], 2);
            break;
        }
        if (afterMove)
            afterMove();
    }
}

} // namespace testing_support
