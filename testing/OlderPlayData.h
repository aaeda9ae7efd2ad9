#pragma once
// What the older games' play-data runs share: the demo archive split into
// fields and entries, the extremes a damaged field becomes (or the entry it
// belongs to repeated), the input that picks a field and the moves, the
// route from the menu to a shop day, and the moves of play after it. The
// games' libFuzzer targets (testing/OlderPlayDataFuzz.h) and Larder's sweep
// program, whose canvas runs its own threads, play through these on their
// own drivers; testing/fuzz/play_data_sweep.py walks either field by field,
// or entry by entry with --repeat.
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

// A change of the archive the input asks for: the bytes of a text item
// between begin and end replaced.
struct PlayDataChange {
    size_t item = 0;
    size_t begin = 0;
    size_t end = 0;
    std::string replacement;
    size_t repeats = 0; // how many times an entry stands now, 0 for a field replaced
    size_t field = 0;   // the field the input picked
};

// The demo archive's items, where each field of its text items lies, and
// the entries (lines) the fields belong to.
class PlayDataArchive {
public:
    static constexpr size_t kNoEntry = size_t(-1);
    struct Field {
        size_t item;
        size_t begin;
        size_t end;
        size_t entry = kNoEntry; // none on a comment or a section's mark
    };
    // One line of a text item that defines something: a sprite of a
    // manifest, a sound, a row of numbers, a string. Its name (the sprite's,
    // the string's key) lies at its start, nameEnd past it; begin == nameEnd
    // where it has none. Its shape tells entries of one kind apart: the
    // item's name without its digits (every shop's table alike), the
    // section, and the sprite's class or else the kinds of its fields.
    struct Entry {
        size_t item;
        size_t begin;
        size_t end; // before the line's end
        size_t nameEnd;
        std::string shape;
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
            items.emplace_back(e.name, std::move(bytes));
            if (isText(items.back().second))
                addFields(items.size() - 1);
        }
    }

    const std::filesystem::path& path() const { return m_path; }

    std::string text(const Field& f) const { return items[f.item].second.substr(f.begin, f.end - f.begin); }

    std::string text(const Entry& e) const { return items[e.item].second.substr(e.begin, e.end - e.begin); }

    // The change that puts the replacement in the field's place.
    PlayDataChange replacing(const Field& f, std::string replacement) const
    {
        return {f.item, f.begin, f.end, std::move(replacement), 0, 0};
    }

    // The change that makes the field's entry stand the given times in its
    // place: the copies go before it, each under its name with "_r" and its
    // number, so that they are distinct entries naming the same pictures,
    // sounds and fonts. A field of no entry stays as it is.
    PlayDataChange repeating(const Field& f, size_t times) const
    {
        if (f.entry == kNoEntry)
            return {f.item, f.begin, f.begin, "", 1, 0};
        const Entry& e = entries[f.entry];
        const std::string line = text(e);
        const size_t name = e.nameEnd - e.begin;
        std::string copies;
        for (size_t k = 1; k < times; ++k)
            copies += line.substr(0, name) + (name ? "_r" + std::to_string(k) : "") + line.substr(name) + "\n";
        return {e.item, e.begin, e.begin, std::move(copies), std::max<size_t>(times, 1), 0};
    }

    // The archive's bytes with the change made, in the form its file name
    // asks for.
    std::string changed(const PlayDataChange& c) const
    {
        std::vector<std::pair<std::string, std::string>> copy = items;
        copy[c.item].second.replace(c.begin, c.end - c.begin, c.replacement);
        std::string plain = lang::buildResourceArchive(copy);
        return lang::isPackedArchiveName(m_path.filename().string()) ? lang::packResourceArchive(plain) : plain;
    }

    std::vector<std::pair<std::string, std::string>> items;
    std::vector<Field> fields;
    std::vector<Entry> entries;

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

    static bool isNumber(const std::string& s)
    {
        return !s.empty() && s.find_first_not_of("-0123456789", s[0] == '-' ? 1 : 0) == std::string::npos;
    }

    // The fields line by line; a line that is no comment (';', '#') nor a
    // section's mark ('<') and has a field is an entry.
    void addFields(size_t item)
    {
        const std::string& bytes = items[item].second;
        std::string itemKind;
        for (char c : items[item].first)
            if (c < '0' || c > '9')
                itemKind += c;
        std::string section;
        for (size_t line = 0; line < bytes.size();) {
            size_t lineEnd = bytes.find('\n', line);
            if (lineEnd == std::string::npos)
                lineEnd = bytes.size();
            const size_t first = bytes.find_first_not_of(" \t\r", line);
            const char lead = first < lineEnd ? bytes[first] : '\n';
            if (lead == '<') {
                const size_t close = bytes.find('>', first);
                if (close < lineEnd)
                    section = bytes.substr(first + 1, close - first - 1);
            }
            const bool entry = lead != '<' && lead != ';' && lead != '#';
            std::string shape;
            size_t nameEnd = line;
            const size_t firstField = fields.size();
            for (size_t i = line; i < lineEnd;) {
                while (i < lineEnd && isMark(bytes[i]))
                    ++i;
                const size_t begin = i;
                while (i < lineEnd && !isMark(bytes[i]))
                    ++i;
                if (i == begin)
                    continue;
                const std::string word = bytes.substr(begin, i - begin);
                const size_t at = fields.size() - firstField;
                fields.push_back({item, begin, i, entry ? entries.size() : kNoEntry});
                if (section == "sprites" && at == 0)
                    nameEnd = i;
                else if (at == 0 && i < lineEnd && bytes[i] == '=')
                    nameEnd = i, shape = "=";
                if (section == "sprites" && at == 1)
                    shape = word;
                else if (section != "sprites" && shape != "=" && (shape.empty() || shape.back() != (isNumber(word) ? 'N' : 'W')))
                    shape += isNumber(word) ? 'N' : 'W';
            }
            if (entry && fields.size() > firstField)
                entries.push_back({item, line, lineEnd, nameEnd, itemKind + "|" + section + "|" + shape});
            line = lineEnd + 1;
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

// The kind of change that repeats the field's entry: the times it then
// stands follow as a word, at most kPlayDataMostRepeats (a copy of a
// manifest line a million times is tens of megabytes of data already).
inline constexpr uint8_t kPlayDataRepeat = 127;
inline constexpr uint32_t kPlayDataMostRepeats = 1u << 20;

// The change the input asks for, see OlderPlayDataFuzz.h: a field, then what
// it becomes, or the times its entry stands.
inline PlayDataChange playDataChange(const PlayDataArchive& archive, PlayDataInput& in)
{
    const size_t field = in.word() % archive.fields.size();
    const PlayDataArchive::Field& f = archive.fields[field];
    const uint8_t kind = in.byte();
    PlayDataChange change;
    constexpr size_t kExtremes = std::size(kPlayDataExtremes);
    if (kind == kPlayDataRepeat)
        change = archive.repeating(f, std::min(in.word(), kPlayDataMostRepeats));
    else if (kind < kExtremes)
        change = archive.replacing(f, kPlayDataExtremes[kind]);
    else if (kind < 128)
        change = archive.replacing(f, archive.text(archive.fields[in.word() % archive.fields.size()]));
    else
        change = archive.replacing(f, in.bytes(in.byte()));
    change.field = field;
    return change;
}

// For the sweep (testing/fuzz/play_data_sweep.py), when it asks by
// QM_PLAY_DATA_FIELDS: each field's number, item and text, one a line, then
// for a field of an entry the entry's shape and its text; and the program
// ends.
inline void listPlayDataFieldsWhenAsked(const PlayDataArchive& archive)
{
    if (!std::getenv("QM_PLAY_DATA_FIELDS"))
        return;
    for (size_t i = 0; i < archive.fields.size(); ++i) {
        const PlayDataArchive::Field& f = archive.fields[i];
        std::printf("%zu\t%s\t%s", i, archive.items[f.item].first.c_str(), archive.text(f).c_str());
        if (f.entry != PlayDataArchive::kNoEntry)
            std::printf("\t%s\t%s", archive.entries[f.entry].shape.c_str(), archive.text(archive.entries[f.entry]).c_str());
        std::printf("\n");
    }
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
inline void reportPlayDataRoute(const PlayDataChange& change, const char* where, int32_t steps)
{
    if (change.repeats)
        std::fprintf(stderr, "play data: entry of field %zu %zu times (%zu bytes added): %s after %d steps\n",
                     change.field, change.repeats, change.replacement.size(), where, int(steps));
    else
        std::fprintf(stderr, "play data: field %zu as \"%.20s\": %s after %d steps\n", change.field,
                     change.replacement.c_str(), where, int(steps));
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
