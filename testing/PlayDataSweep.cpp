#include "testing/PlayDataSweep.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/scene/GameNode.h"
#include "testing/TempHome.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iostream>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void writeText(const fs::path& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
}

// The last lines of a case's log that tell what went wrong: a sanitizer's
// summary and the first frames of its stack, or the log's tail.
std::string whatWentWrong(const fs::path& log)
{
    std::istringstream lines(readText(log));
    std::string line;
    std::vector<std::string> kept;
    std::vector<std::string> tail;
    bool inReport = false;
    while (std::getline(lines, line)) {
        if (line.find("ERROR: ") != std::string::npos || line.find("runtime error") != std::string::npos)
            inReport = true;
        if (inReport && kept.size() < 14)
            kept.push_back(line);
        tail.push_back(line);
        if (tail.size() > 8)
            tail.erase(tail.begin());
    }
    std::string out;
    for (const std::string& l : kept.empty() ? tail : kept)
        out += "    " + l + "\n";
    return out;
}

// The manifest without its archive: every file is then read loose.
std::string withoutArchive(const std::string& manifest)
{
    static const std::regex archive(R"(<Node><String id="name">filearchive</String>.*?</Node>)");
    return std::regex_replace(manifest, archive, "");
}

std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

std::vector<int> parseList(const std::string& text)
{
    std::vector<int> out;
    for (const std::string& item : splitList(text))
        out.push_back(std::stoi(item));
    return out;
}

// The extremes a leaf of that type meets when none are asked for: numbers
// for a number, for a text the empty, the long and a name that is nowhere.
std::vector<int> valuesFor(const std::string& type)
{
    if (type == "Integer" || type == "Float" || type == "Double")
        return {0, 3, 6, 7, 8};
    return {9, 10, 11};
}

} // namespace

std::vector<DataLeaf> dataLeaves(const std::string& file, const std::string& text)
{
    static const std::regex leaf(R"re(<(\w+)\s+id="([^"]*)"\s*>([^<]*)</(\w+)>)re");
    std::vector<DataLeaf> leaves;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), leaf); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        if (m[1] != m[4])
            continue;
        leaves.push_back({file, static_cast<std::size_t>(m.position(3)), static_cast<std::size_t>(m.length(3)), m[1],
                          m[2], m[3]});
    }
    return leaves;
}

const std::vector<std::string>& extremeValues()
{
    static const std::vector<std::string> values{
        "nan", "inf", "-inf", "1e20", "-1e20", "2147483647", "-2147483648", "0", "-1", "",
        std::string(5000, 'W'), "NO_SUCH_NODE",
    };
    return values;
}

RandomPlay::RandomPlay(std::uint32_t seed, std::vector<std::string> buttons, int frames)
    : m_random(seed), m_buttons(std::move(buttons)), m_frames(frames)
{
}

bool RandomPlay::onFrame(PlayDriver& play)
{
    if (m_played >= m_frames)
        return true;
    if (++m_played == m_frames) {
        Vantor::gApplication->setRunning(false);
        return true;
    }
    if (m_played % 3 != 0)
        return false;
    std::uniform_real_distribution<float> x(0.0f, 800.0f);
    std::uniform_real_distribution<float> y(0.0f, 600.0f);
    static const int keys[] = {0x1B, 0x0D, 0x20, 0x70, 0x50, 0x09, 0x25, 0x27};
    switch (m_random() % 10) {
    case 0: case 1: case 2: case 3: play.clickAt(x(m_random), y(m_random)); break;
    case 4: play.moveMouse(x(m_random), y(m_random)); break;
    case 5: case 6:
        if (!m_buttons.empty()) {
            const std::string& name = m_buttons[m_random() % m_buttons.size()];
            Vantor::GameNode* node = play.findNode(name);
            if (!node || !node->isVisible())
                break;
            const Vantor::BoundsRect bounds = node->worldBounds(false);
            const float centreX = bounds.isEmpty() ? node->worldX() : (bounds.left + bounds.right) / 2;
            const float centreY = bounds.isEmpty() ? node->worldY() : (bounds.top + bounds.bottom) / 2;
            // A player clicks only what is on the screen: a button that the
            // data put far off it (or at no place, "nan") is not clicked.
            if (centreX >= 0.0f && centreX < 800.0f && centreY >= 0.0f && centreY < 600.0f)
                play.clickAt(centreX, centreY);
        }
        break;
    case 7: play.pressKey(keys[m_random() % (sizeof keys / sizeof keys[0])]); break;
    case 8:
        play.setFocus(false);
        play.setFocus(true);
        break;
    default: play.drag(x(m_random), y(m_random), x(m_random), y(m_random)); break;
    }
    return false;
}

PlayDataSweep::PlayDataSweep(fs::path runFolder, fs::path items, std::vector<std::string> files)
    : m_runFolder(std::move(runFolder)), m_items(std::move(items)), m_files(std::move(files))
{
    for (const std::string& file : m_files) {
        m_texts.push_back(readText(m_items / file));
        std::vector<DataLeaf> leaves = dataLeaves(file, m_texts.back());
        m_leaves.insert(m_leaves.end(), leaves.begin(), leaves.end());
    }
}

int PlayDataSweep::main(int argc, char** argv, const Play& play)
{
    int from = 0;
    int to = static_cast<int>(m_leaves.size());
    int every = 1;
    int seconds = 120;
    std::uint32_t seed = 1;
    bool list = false;
    bool keepLogs = false;
    std::vector<int> values;
    std::vector<std::string> ids;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--list") {
            list = true;
            continue;
        }
        if (arg == "--logs") {
            keepLogs = true;
            continue;
        }
        if (i + 1 >= argc)
            break;
        const char* next = argv[++i];
        if (arg == "--from") from = std::atoi(next);
        else if (arg == "--to") to = std::min(to, std::atoi(next));
        else if (arg == "--every") every = std::max(1, std::atoi(next));
        else if (arg == "--seconds") seconds = std::max(1, std::atoi(next));
        else if (arg == "--seed") seed = static_cast<std::uint32_t>(std::strtoul(next, nullptr, 10));
        else if (arg == "--values") values = parseList(next);
        else if (arg == "--ids") ids = splitList(next);
    }
    if (list) {
        for (std::size_t i = 0; i < m_leaves.size(); ++i)
            std::cout << i << " " << m_leaves[i].file << " " << m_leaves[i].type << " " << m_leaves[i].id << " = "
                      << m_leaves[i].value.substr(0, 60) << "\n";
        return 0;
    }

    // The sanitizers read their options when the program starts, and the
    // game needs a display: start again under both when either is missing.
    if (!std::getenv("QM_PLAY_DATA_SWEEP")) {
        setenv("QM_PLAY_DATA_SWEEP", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0", 0);
        setenv("LSAN_OPTIONS", "suppressions=" QM_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
        setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::vector<char*> args;
        std::string xvfb = "xvfb-run", auto_ = "-a";
        if (!std::getenv("DISPLAY")) {
            args.push_back(xvfb.data());
            args.push_back(auto_.data());
        }
        std::string selfCopy = self;
        args.push_back(selfCopy.data());
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        args.push_back(nullptr);
        execvp(args[0], args.data());
        std::perror("play_data_sweep: exec");
        return 2;
    }

    // The cases' folder: a copy of the archive's items and of the program
    // folder's loose data (its folders but the build's own). Copies, not
    // links: the game refuses a data path that resolves outside its folder.
    // One case at a time: two game windows on one display take each
    // other's events (a window minimised stops its frames for good), so
    // sweeps side by side are separate programs, each with its own server.
    TempFolder work;
    const fs::path& folder = work.path();
    fs::copy(m_items, folder, fs::copy_options::recursive);
    for (const fs::directory_entry& entry : fs::directory_iterator(m_runFolder))
        if (entry.is_directory() && entry.path().filename() != "CMakeFiles")
            fs::copy(entry.path(), folder / entry.path().filename(),
                     fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    writeText(folder / "properties/application.xml", withoutArchive(readText(m_runFolder / "properties/application.xml")));
    const fs::path reports = fs::current_path() / "play_data_sweep-reports";
    const fs::path log = folder / "case.log";

    int cases = 0, faults = 0;
    const auto runCase = [&](std::size_t leafIndex, int value) {
        const DataLeaf& leaf = m_leaves[leafIndex];
        const std::size_t file = static_cast<std::size_t>(
            std::find(m_files.begin(), m_files.end(), leaf.file) - m_files.begin());
        std::string text = m_texts[file];
        text.replace(leaf.at, leaf.length, extremeValues()[static_cast<std::size_t>(value)]);
        writeText(folder / leaf.file, text);
        const std::uint32_t caseSeed = seed * 2654435761u ^ static_cast<std::uint32_t>(leafIndex * 31 + value);
        std::cout.flush();
        const pid_t pid = fork();
        if (pid == 0) {
            const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            dup2(fd, 1);
            dup2(fd, 2);
            close(fd);
            play(folder, caseSeed);
            std::exit(0);
        }
        const auto started = std::chrono::steady_clock::now();
        int status = 0;
        bool hung = false;
        while (waitpid(pid, &status, WNOHANG) != pid) {
            if (std::chrono::steady_clock::now() - started > std::chrono::seconds(seconds)) {
                // Where it hangs, for the report, when a debugger is there.
                if (fs::exists("/usr/bin/gdb")) {
                    const std::string command = "gdb -p " + std::to_string(pid)
                        + " -batch -ex 'thread apply all bt 20' >> '" + log.string() + "' 2>&1";
                    if (std::system(command.c_str()) != 0)
                        std::cerr << "play_data_sweep: no stack of the hung case\n";
                }
                kill(pid, SIGKILL);
                waitpid(pid, &status, 0);
                hung = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        const bool failed = hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
        ++cases;
        const std::string name = "leaf" + std::to_string(leafIndex) + "-value" + std::to_string(value) + ".log";
        if (failed || keepLogs) {
            fs::create_directories(reports);
            fs::copy_file(log, reports / name, fs::copy_options::overwrite_existing);
        }
        if (failed) {
            ++faults;
            std::cout << (hung ? "HUNG " : "CRASH ") << "leaf " << leafIndex << " " << leaf.file << " " << leaf.type
                      << " " << leaf.id << " '" << leaf.value.substr(0, 40) << "' -> '"
                      << extremeValues()[static_cast<std::size_t>(value)].substr(0, 40) << "' (" << name << ")\n"
                      << whatWentWrong(log) << std::flush;
        } else {
            // How far the play came: the play's own last line.
            const std::string played = readText(log);
            const std::size_t at = played.rfind("play_data_sweep: ");
            std::cout << "ok leaf " << leafIndex << " value " << value << ": "
                      << (at == std::string::npos ? std::string("(no end line)")
                                                  : played.substr(at + 17, played.find('\n', at) - at - 17))
                      << "\n" << std::flush;
        }
        // The file back as it was.
        writeText(folder / leaf.file, m_texts[file]);
    };

    const auto began = std::chrono::steady_clock::now();
    for (int i = std::max(0, from); i < to; i += every) {
        const DataLeaf& leaf = m_leaves[static_cast<std::size_t>(i)];
        if (!ids.empty() && std::find(ids.begin(), ids.end(), leaf.id) == ids.end())
            continue;
        for (int value : values.empty() ? valuesFor(leaf.type) : values)
            if (value >= 0 && value < static_cast<int>(extremeValues().size()))
                runCase(static_cast<std::size_t>(i), value);
    }
    const auto took = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - began);
    std::cout << "play_data_sweep: " << cases << " cases, " << faults << " crashed or hung, " << took.count()
              << " s\n";
    return faults ? 1 : 0;
}

} // namespace testing_support
