#pragma once
// A game played on damaged data: every value of its property files, one at a
// time, replaced by an extreme ("nan", "1e20", "", a node name that is
// nowhere, ...), and the game played a few hundred frames on it, each case in
// a child process of its own, so that a crash, a sanitizer's report or a
// hang ends only that case. The games' play_data_sweep programs (their
// fuzz/ folders) are thin mains over this: they bring the walk into a round
// and the names of the round's buttons.
//
// Its repeat mode (--repeat) looks for data that costs memory or time
// without limit instead: each entry element of the property files (a
// resource entry, a node, a dialog's widget, a round's item, a whole scene,
// section or round) repeated K times in place, each copy under a name of its
// own, the game walked into the round on it and played a few frames, and the
// child's peak memory and time set beside those of the unchanged data. One
// entry of each shape is repeated (entries of one file under the same path
// of element types), preferring one the walk loads; so is each item of the
// data tables of the scripts named among the files. The report, worst first,
// goes to play_data_sweep-reports/ of the current folder.
//
// The game runs on its archive's contents laid out as loose files (the
// archive's folder of items, the manifest without its archive), so that one
// file can be changed without packing the archive again.
#include "testing/MessageBoxRecorder.h"
#include "testing/PlayDriver.h"
#include "testing/PlayWalk.h"
#include "testing/TempHome.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <iostream>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

// One value of a property file: the text of a leaf element
// <Type id="name">value</Type>.
struct DataLeaf {
    std::string file; // relative to the data folder
    std::size_t at = 0; // where the value starts in the file's text
    std::size_t length = 0;
    std::string type;
    std::string id;
    std::string value;
};

// Every leaf of a property file's text, in order.
std::vector<DataLeaf> dataLeaves(const std::string& file, const std::string& text);

// An entry of a property file: an element that data grows by repeating.
// Those are the element a value belongs to (a node, a widget, an item), a
// resource entry (<Image id=".." file=".."/>), a value straight in a list,
// and the elements around them (a scene, a section, a round), but not the
// lists themselves (<Vector id="children">, the file's root and the node
// that holds its templates).
struct DataEntry {
    std::string file;
    std::size_t begin = 0; // the element's text, from its '<' to past its end
    std::size_t end = 0;
    std::string shape; // file and path of element types, the lists by name
    std::string label; // its path of element types and names, for a report
    // Where the names a copy changes lie, relative to begin: the id
    // attribute's value and the value of its <String id="name">.
    std::vector<std::pair<std::size_t, std::size_t>> names;
    bool preferred = false; // it or an element around it is named in the preferred names
    std::string separator = "\n"; // what stands between two copies
};

// Every entry of a property file's text, in order; preferred: names of the
// elements the walk loads (a round, a section, a scene).
std::vector<DataEntry> dataEntries(const std::string& file, const std::string& text,
                                   const std::vector<std::string>& preferred);

// Every item of the data tables of a Lua script's text (a table constructor
// straight inside another that a global or field is given), in order; the
// shape is the file, the global's name and the depth.
std::vector<DataEntry> luaTableItems(const std::string& file, const std::string& text);

// One entry of each shape, the first preferred one where there is one, else
// the first, in the order of the entries.
std::vector<DataEntry> entryShapes(const std::vector<DataEntry>& entries);

// The text with the entry standing count times in place of once, the
// copies before it; copy n > 0 has "_r<n>" after each of its names, so the
// copies are distinct entries that name the same files.
std::string repeatedEntry(const std::string& text, const DataEntry& entry, int count);

// The values each leaf is replaced by.
const std::vector<std::string>& extremeValues();

// After the walk into the round: a few hundred frames of play picked from a
// seed. Every few frames one action: a click at a point, a move, a click on
// one of the named buttons (hint, menu, ...) when shown, a key, the focus
// lost and back (the pause). Then the game closes.
class RandomPlay {
public:
    RandomPlay(std::uint32_t seed, std::vector<std::string> buttons, int frames = 300);
    // True once the game was told to close.
    bool onFrame(PlayDriver& play);

private:
    std::mt19937 m_random;
    std::vector<std::string> m_buttons;
    int m_frames;
    int m_played = 0;
};

// One case's play: App run on that folder in a home of its own, the walk's
// steps into the round, then RandomPlay with those buttons for that many
// frames. Its last line on standard error tells how far it came.
template <class App>
void playCase(const std::filesystem::path& folder, std::uint32_t seed, int frames,
              std::vector<play_walk::WalkStep> steps, std::vector<std::string> buttons)
{
    TempHome home;
    // An error the damaged data causes may be shown in a message box, which
    // no one here would close; it is answered as a player would.
    MessageBoxRecorder messages;
    PlayDriver driver(folder);
    play_walk::Walk walk(std::move(steps));
    RandomPlay random(seed, std::move(buttons), frames);
    driver.setFrameLimit(2500);
    driver.onFrame([&](PlayDriver& play, int frame) {
        if (!walk.done())
            walk.onFrame(play, frame);
        else
            random.onFrame(play);
    });
    driver.run<App>();
    std::cerr << "play_data_sweep: " << (walk.done() ? "played in the round" : "stuck at: " + walk.waitingFor())
              << ", " << driver.frames() << " frames\n";
}

class PlayDataSweep {
public:
    // The play of one case: the game run by a play driver on that program
    // folder, in a home of its own, played that many frames in the round.
    using Play = std::function<void(const std::filesystem::path& programFolder, std::uint32_t seed, int frames)>;

    // runFolder: the game's program folder (manifest, scripts, data.dat);
    // items: the folder data.dat is packed from; files: the property files
    // (relative) whose leaves are swept, in order, and the folders of
    // scripts ("script/": its *.lua, items of the archive or of the program
    // folder) whose data tables are repeated; loaded: the names of the
    // elements the walk loads (its round, their sections and scenes), whose
    // entries the repeat mode prefers.
    PlayDataSweep(std::filesystem::path runFolder, std::filesystem::path items, std::vector<std::string> files,
                  std::vector<std::string> loaded = {});

    // Command line: --list prints the leaves with their numbers; otherwise
    // [--from N] [--to N] [--every K] [--ids a,b,...] [--values i,j,...]
    // [--seconds S] [--seed S] [--logs] sweeps leaves N.. (every
    // K-th, only those of the ids named) with those extremes (by default
    // the leaf type's: "nan", "1e20", "-2147483648", "0", "-1" for a number;
    // "", a long text, a name that is nowhere for a text), one case at a
    // time, each given S seconds
    // before it counts as hung. A case's log is kept (in
    // play_data_sweep-reports/ of the current folder) when it crashed or
    // hung, every case's with --logs. --files a,b,... sweeps those files
    // (relative to the data folder) in place of the game's. Returns the
    // exit status: 1 when any case crashed or hung. Without a display the
    // sweep runs under xvfb-run.
    //
    // --repeat K[,K...] [--list] [--from N] [--to N] [--frames F]
    // [--max-bytes B] [--seconds S]: the repeat mode over the entry shapes
    // N.. (--list prints them with their numbers), each repeated K times
    // (fewer where the copies would add more than B bytes, 1 MB by
    // default), played F frames (30) in the round; the unchanged data is
    // played first as the base. One line per case: the shape, K, the bytes
    // added, peak RSS, CPU and wall seconds, and the growth over the base
    // per byte added; a case whose memory grows by more than 100 bytes per
    // byte added (and 64 MB) or past 1 GB, or whose CPU time grows by more
    // than 10 ms per KB added (and half the base's), or that hangs, is a
    // finding.
    int main(int argc, char** argv, const Play& play);

private:
    // The outcome of one child's play.
    struct Run {
        bool failed = false;
        bool hung = false;
        double peakMb = 0;
        double cpuSeconds = 0;
        double wallSeconds = 0;
    };
    // One case in a child process: play given that seed and frames on
    // folder, its output in log, killed (its stack in the log) after seconds.
    static Run runChild(const Play& play, const std::filesystem::path& folder, const std::filesystem::path& log,
                        std::uint32_t seed, int frames, int seconds);
    // Reads the files named (a folder "x/" names its scripts) and their leaves.
    void load(const std::vector<std::string>& named);
    int repeatMain(const Play& play, const std::filesystem::path& folder, const std::vector<int>& counts, int from,
                   int to, int frames, std::size_t maxBytes, int seconds, bool list);

    std::filesystem::path m_runFolder;
    std::filesystem::path m_items;
    std::vector<std::string> m_loaded;
    std::vector<DataLeaf> m_leaves;
    std::vector<std::string> m_texts; // each file's text, by m_files' order
    std::vector<std::string> m_files;
};

} // namespace testing_support
