#pragma once
// A game of the older engine played on its demo data with one field of its
// text data changed, for the games' play-data fuzz targets: the damaged
// number or name must not crash, hang or overflow anywhere it reaches in
// play (a logic step, a paint, a hit test, input, a script, a timer), not
// only in the reader that takes it in.
//
// The input's first four bytes pick a field among all fields of the demo
// archive's text items (manifests, dialog lists, string tables, shop
// tables); a field is a run of characters between spaces, line ends, quotes
// and the marks that join a manifest's words. The fifth byte picks its
// replacement: an extreme from kPlayDataExtremes, another field of the data
// (a name of a sprite of another class, a name of another item), or the
// input's own bytes. The rest is play: the game's route from the menu to a
// shop day, then moves, presses, double clicks, keys and steps at points
// from the input, a paint after each, and the way back through the pause
// menu. A run stays within several hundred logic steps.
#include "oldengine/lang/Exception.h"
#include "oldengine/lang/ResourceArchiveFormat.h"
#include "oldengine/lang/ResourceFile.h"
#include "oldengine/sprite/GameCanvas3.h"
#include "oldengine/sprite/User.h"
#include "platform/system/Folders.h"
#include "testing/OlderGameDriver.h"
#include "testing/SoftwareScreenGraphics.h"
#include "testing/TempHome.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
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

// A sprite of the route, the clicks it takes (2: a double click) and the
// steps to wait before, for a screen that shows before it takes input.
struct PlayDataClick {
    const char* path;
    int32_t clicks = 1;
    int32_t before = 0;
};

// What a game gives the harness: its canvas, the names its data go by, and
// the sprites a player clicks from the menu to a shop day, in order.
struct PlayDataGame {
    const char* archive;      // beside the program, e.g. "Larder4.bin"
    const char* registryName; // the profile store's name
    std::span<const PlayDataClick> route;
    const char* day; // the shop day the route ends in
    std::span<const char* const> back; // from a shop day to the menu
    std::span<const char* const> buttons;
};

// The canvas paints into a software screen, as its window would.
template <class Canvas>
class PaintedCanvas : public Canvas {
public:
    PaintedCanvas() : m_screen(new SoftwareScreenGraphics(800, 600)) {}
    ~PaintedCanvas() override { m_screen->release(); }
    window::Graphics* getGraphics() override
    {
        m_screen->addRef();
        return m_screen;
    }

private:
    SoftwareScreenGraphics* m_screen;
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

// The moves of a run after the route: each is a byte of kind, then its
// operands; they end after the steps given or at the input's end.
inline void playDataMoves(OlderGameDriver& play, sprite::GameCanvas3* canvas, const PlayDataGame& game,
                          PlayDataInput& in, int32_t steps)
{
    static constexpr int32_t kKeys[] = {13, 27, 32, 8, 'p', 'a', 'Z', 9};
    const int32_t end = canvas->frameNumber + steps;
    while (!in.empty() && canvas->frameNumber < end) {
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
            if (!game.buttons.empty())
                play.click(game.buttons[size_t(x) % game.buttons.size()], 2);
            break;
        }
        canvas->paint();
    }
}

// One run: see the header. Loading a damaged archive may fail, as the game
// then reports; the run ends there.
template <class Canvas>
void runOlderPlayData(const uint8_t* data, size_t size, const PlayDataGame& game)
{
    static const PlayDataArchive archive(platform::programFolder() / game.archive);
    if (std::getenv("QM_PLAY_DATA_FIELDS")) {
        // For the sweep (testing/fuzz/play_data_sweep.py): each field's
        // number, item and text, one a line.
        for (size_t i = 0; i < archive.fields.size(); ++i)
            std::printf("%zu\t%s\t%s\n", i, archive.items[archive.fields[i].item].first.c_str(),
                        archive.text(archive.fields[i]).c_str());
        std::exit(0);
    }
    if (archive.fields.empty() || size < 5)
        return;
    PlayDataInput in(data, size);
    const PlayDataArchive::Field& field = archive.fields[in.word() % archive.fields.size()];
    const std::string replacement = playDataReplacement(archive, in);

    TempHome home;
    const std::filesystem::path changed = home.root() / game.archive;
    std::ofstream(changed, std::ios::binary) << archive.changed(field, replacement);
    lang::ResourceFile::open(changed.string().c_str());
    auto* user = new sprite::User;
    user->open(game.registryName);
    auto* canvas = new PaintedCanvas<Canvas>;
    canvas->setup(archive.path().parent_path().string().c_str(), user, "+datfile", -1);
    if (!canvas->load()) {
        std::fprintf(stderr, "play data: field %zu as \"%.20s\": not loaded\n", size_t(&field - archive.fields.data()),
                     replacement.c_str());
    } else {
        // The canvas steps on this thread: its queue takes input as once
        // started, without the threads or the timer of a window.
        canvas->running = true;
        canvas->stopped = false;
        OlderGameDriver play(canvas);
        constexpr int32_t kMoveSteps = 400;
        play.steps(2);
        play.type("Ann");
        play.key(13);
        // The menus fade in and out over a few dozen steps.
        play.steps(100);
        // Each sprite of the route is clicked once it shows, as screens
        // fade and slide in over many steps, or after a wait where it stays
        // hidden (the road map's stops take clicks unseen).
        for (const PlayDataClick& c : game.route) {
            for (int32_t i = 0; i < 150 && !play.showing(c.path); ++i)
                play.steps(1);
            play.steps(c.before);
            play.click(c.path, 4, c.clicks);
        }
        // One line a run, for the sweep's log: whether the damaged data
        // still let the route reach the shop day.
        std::fprintf(stderr, "play data: field %zu as \"%.20s\": %s after %d steps\n", size_t(&field - archive.fields.data()),
                     replacement.c_str(), play.showing(game.day) ? "shop day" : "no shop day", int(canvas->frameNumber));
        playDataMoves(play, canvas, game, in, kMoveSteps);
        for (const char* path : game.back)
            play.click(path, 8, 1);
        canvas->paint();
        canvas->stop();
    }
    canvas->release();
    user->release();
    lang::ResourceFile::releaseGlobal();
}

} // namespace testing_support
