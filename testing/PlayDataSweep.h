#pragma once
// A game played on damaged data: every value of its property files, one at a
// time, replaced by an extreme ("nan", "1e20", "", a node name that is
// nowhere, ...), and the game played a few hundred frames on it, each case in
// a child process of its own, so that a crash, a sanitizer's report or a
// hang ends only that case. The games' play_data_sweep programs (their
// fuzz/ folders) are thin mains over this: they bring the walk into a round
// and the names of the round's buttons.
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
// steps into the round, then RandomPlay with those buttons. Its last line
// on standard error tells how far it came.
template <class App>
void playCase(const std::filesystem::path& folder, std::uint32_t seed, std::vector<play_walk::WalkStep> steps,
              std::vector<std::string> buttons)
{
    TempHome home;
    // An error the damaged data causes may be shown in a message box, which
    // no one here would close; it is answered as a player would.
    MessageBoxRecorder messages;
    PlayDriver driver(folder);
    play_walk::Walk walk(std::move(steps));
    RandomPlay random(seed, std::move(buttons));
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
    // folder, in a home of its own.
    using Play = std::function<void(const std::filesystem::path& programFolder, std::uint32_t seed)>;

    // runFolder: the game's program folder (manifest, scripts, data.dat);
    // items: the folder data.dat is packed from; files: the property files
    // (relative) whose leaves are swept, in order.
    PlayDataSweep(std::filesystem::path runFolder, std::filesystem::path items, std::vector<std::string> files);

    // Command line: --list prints the leaves with their numbers; otherwise
    // [--from N] [--to N] [--every K] [--ids a,b,...] [--values i,j,...]
    // [--seconds S] [--seed S] [--logs] sweeps leaves N.. (every
    // K-th, only those of the ids named) with those extremes (by default
    // the leaf type's: "nan", "1e20", "-2147483648", "0", "-1" for a number;
    // "", a long text, a name that is nowhere for a text), one case at a
    // time, each given S seconds
    // before it counts as hung. A case's log is kept (in
    // play_data_sweep-reports/ of the current folder) when it crashed or
    // hung, every case's with --logs. Returns the exit status: 1 when any case
    // crashed or hung. Without a display the sweep runs under xvfb-run.
    int main(int argc, char** argv, const Play& play);

private:
    std::filesystem::path m_runFolder;
    std::filesystem::path m_items;
    std::vector<DataLeaf> m_leaves;
    std::vector<std::string> m_texts; // each file's text, by m_files' order
    std::vector<std::string> m_files;
};

} // namespace testing_support
