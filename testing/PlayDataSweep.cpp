/*
 * Plays the game over and over in child processes, with one piece of its data changed for a run,
 * and reports the changes under which it crashes, hangs or costs too much. load() reads the data
 * files and finds their leaves. main() copies the data to a temporary folder, writes one extreme
 * value into a leaf, plays, and puts the file back; with --repeat, repeatMain() multiplies entries
 * instead and compares memory and CPU time with a base. Leaves and entries are offsets into
 * m_texts, which runs parallel to m_files, so those texts must stay as they were scanned.
 */
#include "testing/PlayDataSweep.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/scene/GameNode.h"
#include "testing/TempHome.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <iomanip>
#include <iostream>
#include <map>
#include <regex>
#include <signal.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace testing_support {

namespace {

// Binary mode keeps the bytes as they are, so offsets found in the text are offsets in the file
// too. A file that cannot be opened reads as an empty string.
std::string readText(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream's destructor flushes and closes the file before the function returns, so a child
// forked afterwards finds the whole text on disk.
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
        // The flag is set before the line is stored, so the line that opens the report is itself
        // the first of the 14 kept.
        if (line.find("ERROR: ") != std::string::npos || line.find("runtime error") != std::string::npos)
            inReport = true;
        if (inReport && kept.size() < 14)
            kept.push_back(line);
        // The tail is gathered alongside the report, since it is not known until the log ends
        // whether a report will come. It is used when no line was kept.
        tail.push_back(line);
        if (tail.size() > 8)
            tail.erase(tail.begin());
    }
    std::string out;
    for (const std::string& l : kept.empty() ? tail : kept)
        out += "    " + l + "\n";
    return out;
}

// How far a case's play came: the play's own last line in its log.
std::string lastPlayLine(const fs::path& log)
{
    const std::string played = readText(log);
    // The last match counts, as the play may have printed the prefix earlier. 17 is the prefix's
    // length; a last line without a line break gives a huge count, which substr cuts at the end of
    // the text.
    const std::size_t at = played.rfind("play_data_sweep: ");
    return at == std::string::npos ? std::string("(no end line)")
                                   : played.substr(at + 17, played.find('\n', at) - at - 17);
}

// The manifest without its archive: every file is then read loose.
std::string withoutArchive(const std::string& manifest)
{
    // The node has to stand on one line, because '.' matches no line break here. The lazy .*?
    // stops at the first </Node>, so the nodes that follow stay.
    static const std::regex archive(R"(<Node><String id="name">filearchive</String>.*?</Node>)");
    return std::regex_replace(manifest, archive, "");
}

// An empty text gives an empty list. "a,,b" gives an empty item in the middle, while a comma at
// the very end adds none.
std::vector<std::string> splitList(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        out.push_back(item);
    return out;
}

// std::stoi throws for an item that does not start with a number, so a mistyped list ends in an
// exception instead of a run with other values.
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
    // The results are places in extremeValues(): for numbers "nan", "1e20", "-2147483648", "0" and
    // "-1". A type not named here, Boolean among them, gets the three texts.
    if (type == "Integer" || type == "Float" || type == "Double")
        return {0, 3, 6, 7, 8};
    return {9, 10, 11};
}

// The value types of property files: their elements are values, not entries.
bool isValueType(const std::string& tag)
{
    return tag == "String" || tag == "Integer" || tag == "Float" || tag == "Double" || tag == "Boolean";
}

// An element of a property file's text as the entry scan sees it.
struct ScannedElement {
    // The element is text[begin, end). The end is first set behind the start tag and moves behind
    // the closing tag when that is met.
    std::size_t begin = 0;
    std::size_t end = 0;
    std::string tag;
    // An index into the scanned list, or -1 for an element with nothing open around it. An index
    // holds when the list grows and moves; a pointer would not.
    int parent = -1;
    int depth = 0;
    // Offset and length within the whole text; npos as the offset means there is none.
    std::pair<std::size_t, std::size_t> id{std::string::npos, 0}; // the id attribute's value
    std::pair<std::size_t, std::size_t> name{std::string::npos, 0}; // its <String id="name">'s value
};

// The value of attribute `attribute` in the start tag text[begin, end), as
// a place in the text.
std::pair<std::size_t, std::size_t> attributeIn(const std::string& text, std::size_t begin, std::size_t end,
                                                const std::string& attribute)
{
    // The leading space keeps "id" from matching the end of a longer attribute name, such as the
    // one in valid="1".
    const std::string key = " " + attribute + "=\"";
    const std::size_t at = text.find(key, begin);
    // The search runs on through the rest of the text, so a hit behind the start tag belongs to a
    // later element and counts as none.
    if (at == std::string::npos || at >= end)
        return {std::string::npos, 0};
    const std::size_t value = at + key.size();
    const std::size_t close = text.find('"', value);
    // The place leaves out the quotes: in <A id="hp"> starting at 0, the key is found at 2, the
    // value starts at 7 and the quote closes at 9, which gives {7, 2}.
    return close == std::string::npos || close >= end ? std::pair{std::string::npos, std::size_t{0}}
                                                      : std::pair{value, close - value};
}

// Every element of the text with its parent, comments and declarations
// skipped. Property files are written plainly: no '>' inside a value.
std::vector<ScannedElement> scanElements(const std::string& text)
{
    std::vector<ScannedElement> elements;
    // The stack of elements not yet closed, innermost last. Its size is the depth of the next
    // element and its top is that element's parent.
    std::vector<int> open;
    std::size_t at = 0;
    while ((at = text.find('<', at)) != std::string::npos) {
        if (text.compare(at, 4, "<!--") == 0) {
            const std::size_t close = text.find("-->", at);
            // A comment that is not closed takes the rest of the text; the next find then starts
            // at the end and stops the loop.
            at = close == std::string::npos ? text.size() : close + 3;
            continue;
        }
        const std::size_t close = text.find('>', at);
        if (close == std::string::npos)
            break;
        if (text[at + 1] == '?' || text[at + 1] == '!') {
            at = close + 1;
            continue;
        }
        if (text[at + 1] == '/') {
            // A closing tag ends the innermost open element without a look at its name, and a
            // surplus one is passed over. Nesting is therefore right only for well-formed text.
            if (!open.empty()) {
                elements[static_cast<std::size_t>(open.back())].end = close + 1;
                open.pop_back();
            }
            at = close + 1;
            continue;
        }
        ScannedElement element;
        element.begin = at;
        std::size_t tagEnd = at + 1;
        while (tagEnd < close && (std::isalnum(static_cast<unsigned char>(text[tagEnd])) || text[tagEnd] == '_'))
            ++tagEnd;
        element.tag = text.substr(at + 1, tagEnd - at - 1);
        element.parent = open.empty() ? -1 : open.back();
        element.depth = static_cast<int>(open.size());
        element.id = attributeIn(text, at, close, "id");
        // An element closed in its own tag keeps this end and is not put on the stack, as no
        // closing tag will come to take it off.
        const bool selfClosing = text[close - 1] == '/';
        element.end = close + 1;
        // A name value: the parent's name, as an attribute or as the text.
        if (element.tag == "String" && element.parent >= 0 && element.id.first != std::string::npos
            && text.compare(element.id.first, element.id.second, "name") == 0) {
            std::pair<std::size_t, std::size_t> value = attributeIn(text, at, close, "value");
            // The text form runs from behind the start tag to the next '<'. In <Node
            // id="n"><String id="name">door</String></Node> the inner tag closes at 30 and the
            // next '<' is at 35, so the node's name is {31, 4}, "door".
            if (!selfClosing)
                value = {close + 1, text.find('<', close) - close - 1};
            if (value.first != std::string::npos)
                elements[static_cast<std::size_t>(element.parent)].name = value;
        }
        elements.push_back(element);
        // The index is taken after push_back, so it is the place of the element just added.
        if (!selfClosing)
            open.push_back(static_cast<int>(elements.size()) - 1);
        at = close + 1;
    }
    return elements;
}

// A list of entries rather than an entry: the root, the node right below
// it that holds a file's templates, and a vector.
bool isList(const ScannedElement& element)
{
    // Depth decides for a Node: right below the root it is a list, deeper down it is an entry.
    // dataEntries() skips lists but looks at what they hold.
    return element.depth == 0 || element.tag == "Vector" || (element.depth == 1 && element.tag == "Node");
}

std::string valueAt(const std::string& text, std::pair<std::size_t, std::size_t> place)
{
    return place.first == std::string::npos ? std::string() : text.substr(place.first, place.second);
}

} // namespace

// Entries may lie inside one another: an entry within an entry is returned as well, with its own
// range and shape. The offsets are valid just for the text passed in.
std::vector<DataEntry> dataEntries(const std::string& file, const std::string& text,
                                   const std::vector<std::string>& preferred)
{
    const std::vector<ScannedElement> elements = scanElements(text);
    std::vector<DataEntry> entries;
    for (const ScannedElement& element : elements) {
        if (isList(element))
            continue;
        // A value inside an entry is part of that entry, while a value straight in a list is an
        // item of its own. The parent index is valid here: an element without a parent has depth
        // 0, so it is a list and was skipped above.
        if (isValueType(element.tag) && !isList(elements[static_cast<std::size_t>(element.parent)]))
            continue;
        DataEntry entry;
        entry.file = file;
        entry.begin = element.begin;
        entry.end = element.end;
        // The places are made relative to the entry's start, because repeatedEntry() edits a
        // cut-out copy of the entry and not the whole text.
        for (const auto& place : {element.id, element.name})
            if (place.first != std::string::npos)
                entry.names.emplace_back(place.first - element.begin, place.second);
        // The path from the root: the lists by their names, the entries by
        // their types (the shape) and names (the label).
        std::string shape, label;
        // Climbs from the element to the root and puts each step in front. For a Sprite "x" in the
        // Node "templates" below Root in a.xml, the shape is a.xml:Root/Node#templates/Sprite and
        // the label a.xml:Root/Node[templates]/Sprite[x]. Sprites with other names in that list
        // share the shape.
        for (const ScannedElement* e = &element; e; e = e->parent < 0 ? nullptr : &elements[static_cast<std::size_t>(e->parent)]) {
            const std::string id = valueAt(text, e->id);
            const std::string name = valueAt(text, e->name);
            const bool list = isList(*e);
            shape = e->tag + (list && !id.empty() ? "#" + id : "") + (shape.empty() ? "" : "/" + shape);
            const std::string named = !name.empty() ? name : id;
            label = e->tag + (named.empty() ? "" : "[" + named + "]") + (label.empty() ? "" : "/" + label);
            // The test runs at each step of the climb, so an entry also counts as preferred when
            // an entry around it is named in the list. A list's own name does not count.
            for (const std::string& loaded : preferred)
                if (!list && (loaded == id || loaded == name))
                    entry.preferred = true;
        }
        entry.shape = file + ":" + shape;
        entry.label = file + ":" + label;
        entries.push_back(std::move(entry));
    }
    return entries;
}

// One pass over the characters with a stack of open braces; strings and comments are skipped so
// that braces inside them do not count. In T = {{1},{2}} the tables at 5 and 9 become items, both
// of shape T/{}, and the outer one does not. An inner table closes first, so it comes before the
// one around it.
std::vector<DataEntry> luaTableItems(const std::string& file, const std::string& text)
{
    // The open tables: where each began, and its global's name (or the
    // enclosing table's) for the shape.
    struct Open {
        std::size_t at;
        std::string path;
    };
    std::vector<Open> open;
    std::vector<DataEntry> items;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '-' && text.compare(at, 2, "--") == 0) {
            // The scan is left on the line break or on the first ']' and the loop's own step moves
            // on from there. The long form is tested first, since it starts with the same two
            // dashes.
            const std::size_t end = text.compare(at, 4, "--[[") == 0 ? text.find("]]", at) : text.find('\n', at);
            at = end == std::string::npos ? text.size() : end;
        } else if (c == '"' || c == '\'') {
            // A backslash adds one more step, so an escaped quote does not end the string.
            for (++at; at < text.size() && text[at] != c; ++at)
                at += text[at] == '\\';
        } else if (c == '[' && text.compare(at, 2, "[[") == 0) {
            const std::size_t end = text.find("]]", at);
            at = end == std::string::npos ? text.size() : end + 1;
        } else if (c == '{') {
            std::string path;
            if (open.empty()) {
                // The global or field the table is given to: the word before '='.
                std::size_t back = text.rfind('=', at);
                const std::size_t line = text.rfind('\n', at);
                // The '=' must stand on the brace's own line; otherwise the path stays empty, and
                // with it the tables inside are left out further down.
                if (back != std::string::npos && (line == std::string::npos || back > line)) {
                    std::size_t wordEnd = back;
                    while (wordEnd > 0 && text[wordEnd - 1] == ' ')
                        --wordEnd;
                    std::size_t word = wordEnd;
                    while (word > 0 && (std::isalnum(static_cast<unsigned char>(text[word - 1])) || text[word - 1] == '_'
                                        || text[word - 1] == '.'))
                        --word;
                    path = text.substr(word, wordEnd - word);
                }
            } else {
                // A field's name inside a table is not read: tables at the same depth under one
                // global share a shape.
                path = open.back().path + "/{}";
            }
            open.push_back({at, path});
        } else if (c == '}' && !open.empty()) {
            const Open table = open.back();
            open.pop_back();
            // An item of a data table: a table straight inside another.
            if (!open.empty() && !open.front().path.empty()) {
                DataEntry item;
                item.file = file;
                // The range takes in both braces, so a copy of it is a complete table.
                item.begin = table.at;
                item.end = at + 1;
                item.shape = file + ":" + table.path;
                item.label = file + ":" + table.path + " " + text.substr(table.at, std::min<std::size_t>(40, at + 1 - table.at));
                std::replace(item.label.begin(), item.label.end(), '\n', ' ');
                // A copy goes in front of the item, so the comma after it is what keeps the
                // table's list valid.
                item.separator = ",\n";
                items.push_back(std::move(item));
            }
        }
    }
    return items;
}

// Keeps one entry per shape, in the order in which the shapes first appear. These positions are
// the numbers that --list prints and that --from and --to take in a repeat run.
std::vector<DataEntry> entryShapes(const std::vector<DataEntry>& entries)
{
    std::vector<DataEntry> shapes;
    std::map<std::string, std::size_t> byShape;
    for (const DataEntry& entry : entries) {
        const auto found = byShape.find(entry.shape);
        if (found == byShape.end()) {
            byShape.emplace(entry.shape, shapes.size());
            shapes.push_back(entry);
        } else if (entry.preferred && !shapes[found->second].preferred) {
            // A preferred entry takes the earlier one's place instead of a new one, so the
            // numbering does not shift. Later preferred entries of the shape change nothing.
            shapes[found->second] = entry;
        }
    }
    return shapes;
}

// The count includes the entry itself: 3 adds two copies and 1 leaves the text as it is. An entry
// named "door" then follows "door_r1" and "door_r2", so that its copies do not share its name.
std::string repeatedEntry(const std::string& text, const DataEntry& entry, int count)
{
    const std::string original = text.substr(entry.begin, entry.end - entry.begin);
    // The names from the last, so that each place still holds after the
    // ones behind it grew.
    std::vector<std::pair<std::size_t, std::size_t>> names = entry.names;
    // Sorting through reverse iterators puts the highest offset first.
    std::sort(names.rbegin(), names.rend());
    std::string copies;
    for (int n = 1; n < count; ++n) {
        std::string copy = original;
        for (const auto& [at, length] : names)
            copy.insert(at + length, "_r" + std::to_string(n));
        // Each copy on a line of its own, as an entry is written.
        copies += copy + entry.separator;
    }
    // The copies before the entry: where a list's order is the drawing
    // order, the entry stays on top, so the walk's clicks still reach it.
    std::string out = text;
    out.insert(entry.begin, copies);
    return out;
}

std::vector<DataLeaf> dataLeaves(const std::string& file, const std::string& text)
{
    // The raw string needs its own delimiter because the pattern contains )" itself. A leaf is an
    // element whose one attribute is its id and whose content holds no further tag; the content
    // may be empty.
    static const std::regex leaf(R"re(<(\w+)\s+id="([^"]*)"\s*>([^<]*)</(\w+)>)re");
    std::vector<DataLeaf> leaves;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), leaf); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        // The pattern accepts whatever closing name follows, so a mismatched pair is dropped here.
        if (m[1] != m[4])
            continue;
        // Positions count from the start of the text, also for later matches. Group 3 is the
        // content alone, so replacing that range leaves the tags in place.
        leaves.push_back({file, static_cast<std::size_t>(m.position(3)), static_cast<std::size_t>(m.length(3)), m[1],
                          m[2], m[3]});
    }
    return leaves;
}

const std::vector<std::string>& extremeValues()
{
    // The places in this list are used as numbers by valuesFor(), by --values, in the names of the
    // logs and in the seeds of the cases. A new value belongs at the end; elsewhere it would shift
    // the others.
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

// Counts frames and sends input on some of them. Returns true from the last frame on, and false
// while the play goes on.
bool RandomPlay::onFrame(PlayDriver& play)
{
    if (m_played >= m_frames)
        return true;
    // The last frame stops the application and sends no input.
    if (++m_played == m_frames) {
        Vantor::gApplication->setRunning(false);
        return true;
    }
    // Two frames of three pass without input. Of the counts below a limit of 30, nine act: 3, 6
    // and so on to 27.
    if (m_played % 3 != 0)
        return false;
    std::uniform_real_distribution<float> x(0.0f, 800.0f);
    std::uniform_real_distribution<float> y(0.0f, 600.0f);
    static const int keys[] = {0x1B, 0x0D, 0x20, 0x70, 0x50, 0x09, 0x25, 0x27};
    // The cases are weights out of ten: four for a click anywhere, two for a named button, and one
    // each for a move, a key, a change of focus and a drag.
    switch (m_random() % 10) {
    case 0: case 1: case 2: case 3: play.clickAt(x(m_random), y(m_random)); break;
    case 4: play.moveMouse(x(m_random), y(m_random)); break;
    case 5: case 6:
        // Without this test an empty list would make the remainder below a division by zero.
        if (!m_buttons.empty()) {
            const std::string& name = m_buttons[m_random() % m_buttons.size()];
            Vantor::GameNode* node = play.findNode(name);
            // A button that is absent or hidden uses up the turn: nothing else is sent in its
            // place.
            if (!node || !node->isVisible())
                break;
            const Vantor::BoundsRect bounds = node->worldBounds(false);
            // A node with empty bounds has no middle, so its own position is taken.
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
        // The focus comes back in the same turn, so the play does not go on without it.
        play.setFocus(false);
        play.setFocus(true);
        break;
    default: play.drag(x(m_random), y(m_random), x(m_random), y(m_random)); break;
    }
    return false;
}

PlayDataSweep::PlayDataSweep(fs::path runFolder, fs::path items, std::vector<std::string> files,
                             std::vector<std::string> loaded)
    : m_runFolder(std::move(runFolder)), m_items(std::move(items)), m_loaded(std::move(loaded))
{
    // Comes after the initialisers because load() looks files up in both folders.
    load(files);
}

// Replaces what an earlier call loaded; --files calls it a second time. Leaf numbers are positions
// over the files in the order named, so they hold for one list of files.
void PlayDataSweep::load(const std::vector<std::string>& named)
{
    m_files.clear();
    m_texts.clear();
    m_leaves.clear();
    // A folder named (ending in '/') stands for its scripts, which are
    // items of the archive or loose files of the program folder.
    for (const std::string& name : named) {
        if (name.empty() || name.back() != '/') {
            m_files.push_back(name);
            continue;
        }
        // The archive's items are looked at first, then the program folder. The iterator below
        // throws when the folder is in neither.
        const fs::path folder = fs::exists(m_items / name) ? m_items / name : m_runFolder / name;
        std::vector<std::string> scripts;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder))
            if (entry.path().extension() == ".lua")
                scripts.push_back(name + entry.path().filename().string());
        // A directory is listed in no fixed order; sorting keeps the leaf and shape numbers the
        // same from run to run.
        std::sort(scripts.begin(), scripts.end());
        m_files.insert(m_files.end(), scripts.begin(), scripts.end());
    }
    for (const std::string& file : m_files) {
        // A file that cannot be read still gets an entry here, an empty text, so that m_texts and
        // m_files keep the same indexes.
        m_texts.push_back(readText(fs::exists(m_items / file) ? m_items / file : m_runFolder / file));
        std::vector<DataLeaf> leaves = dataLeaves(file, m_texts.back());
        m_leaves.insert(m_leaves.end(), leaves.begin(), leaves.end());
    }
}

// Plays in a forked child, so that a crash or a hang ends the child and not the sweep. The parent
// polls until the child ends or its time is up.
PlayDataSweep::Run PlayDataSweep::runChild(const Play& play, const fs::path& folder, const fs::path& log,
                                           std::uint32_t seed, int frames, int seconds)
{
    // Text still buffered at the fork would be in the child's copy of the buffer too, and would
    // turn up in its log.
    std::cout.flush();
    const auto started = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        // Truncated for each run: the log holds the latest play alone, so it has to be read or
        // copied before the next one.
        const int fd = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fd, 1);
        dup2(fd, 2);
        close(fd);
        play(folder, seed, frames);
        // Leaves through the exit handlers, where LeakSanitizer does its check in a build that has
        // it; a leak found there can still turn the status into a failure.
        std::exit(0);
    }
    Run run;
    int status = 0;
    struct rusage usage {};
    // With WNOHANG the call returns 0 while the child runs, and its pid once it has ended, with
    // its status and usage filled in.
    while (wait4(pid, &status, WNOHANG, &usage) != pid) {
        if (std::chrono::steady_clock::now() - started > std::chrono::seconds(seconds)) {
            // Where it hangs, for the report, when a debugger is there.
            if (fs::exists("/usr/bin/gdb")) {
                // The debugger needs a live process, so this comes before the kill. It appends,
                // which keeps what the play has already written.
                const std::string command = "gdb -p " + std::to_string(pid)
                    + " -batch -ex 'thread apply all bt 20' >> '" + log.string() + "' 2>&1";
                if (std::system(command.c_str()) != 0)
                    std::cerr << "play_data_sweep: no stack of the hung case\n";
            }
            kill(pid, SIGKILL);
            // Waits without WNOHANG this time: it collects the killed child, so that no zombie
            // stays, and fills in its usage.
            wait4(pid, &status, 0, &usage);
            run.hung = true;
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    run.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    // A child ended by a signal has no exit code, so WIFEXITED is tested before the code is read.
    run.failed = run.hung || !WIFEXITED(status) || WEXITSTATUS(status) != 0;
    // Linux gives ru_maxrss in kilobytes.
    run.peakMb = static_cast<double>(usage.ru_maxrss) / 1024.0;
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    return run;
}

// Returns 0 when no case failed, 1 when one crashed or hung, and 2 when the restart did not work.
// A repeat run returns what repeatMain() does.
int PlayDataSweep::main(int argc, char** argv, const Play& play)
{
    int from = 0;
    // -1 stands for "up to the last one", as the number of leaves or shapes is not settled before
    // the options are read.
    int to = -1;
    int every = 1;
    int seconds = 120;
    // -1 leaves the choice to the mode: 300 frames for a changed leaf, 30 for a repeated entry.
    int frames = -1;
    std::size_t maxBytes = 1 << 20;
    std::uint32_t seed = 1;
    bool list = false;
    bool keepLogs = false;
    std::vector<int> values;
    std::vector<int> repeat;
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
        // An option at the very end without its value is dropped. From here on, an argument is
        // taken together with the one after it, even when its name is unknown.
        if (i + 1 >= argc)
            break;
        const char* next = argv[++i];
        if (arg == "--from") from = std::atoi(next);
        else if (arg == "--to") to = std::atoi(next);
        else if (arg == "--every") every = std::max(1, std::atoi(next));
        else if (arg == "--seconds") seconds = std::max(1, std::atoi(next));
        else if (arg == "--seed") seed = static_cast<std::uint32_t>(std::strtoul(next, nullptr, 10));
        else if (arg == "--values") values = parseList(next);
        else if (arg == "--ids") ids = splitList(next);
        else if (arg == "--repeat") repeat = parseList(next);
        else if (arg == "--frames") frames = std::max(1, std::atoi(next));
        else if (arg == "--max-bytes") maxBytes = std::strtoul(next, nullptr, 10);
        else if (arg == "--files") load(splitList(next));
    }
    // Listing leaves needs no display and no copies, so it is done before both. With --repeat the
    // list is of shapes, which repeatMain() works out.
    if (list && repeat.empty()) {
        for (std::size_t i = 0; i < m_leaves.size(); ++i)
            std::cout << i << " " << m_leaves[i].file << " " << m_leaves[i].type << " " << m_leaves[i].id << " = "
                      << m_leaves[i].value.substr(0, 60) << "\n";
        return 0;
    }

    // The sanitizers read their options when the program starts, and the
    // game needs a display: start again under both when either is missing.
    if (!list && !std::getenv("QM_PLAY_DATA_SWEEP")) {
        // Marks the restarted program, which inherits it and so does not restart again.
        setenv("QM_PLAY_DATA_SWEEP", "1", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        // The last argument 0 keeps a value the caller has already set, here and in the two lines
        // below.
        setenv("ASAN_OPTIONS", "detect_leaks=1:abort_on_error=1:intercept_tls_get_addr=0", 0);
        setenv("LSAN_OPTIONS", "suppressions=" QM_LSAN_SUPPRESSIONS ":print_suppressions=0", 0);
        setenv("UBSAN_OPTIONS", "print_stacktrace=1:halt_on_error=1", 0);
        const std::string self = fs::read_symlink("/proc/self/exe").string();
        std::vector<char*> args;
        // Held in strings because execvp wants pointers to writable characters; they have to live
        // until the call.
        std::string xvfb = "xvfb-run", auto_ = "-a";
        // Without a display the command becomes xvfb-run -a, the program and its arguments; with
        // one it is just the program and its arguments.
        if (!std::getenv("DISPLAY")) {
            args.push_back(xvfb.data());
            args.push_back(auto_.data());
        }
        std::string selfCopy = self;
        args.push_back(selfCopy.data());
        for (int i = 1; i < argc; ++i)
            args.push_back(argv[i]);
        // execvp finds the end of the list by this null pointer.
        args.push_back(nullptr);
        // Returns only when it fails, so the lines below are the error path.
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
    if (!list) {
        fs::copy(m_items, folder, fs::copy_options::recursive);
        for (const fs::directory_entry& entry : fs::directory_iterator(m_runFolder))
            if (entry.is_directory() && entry.path().filename() != "CMakeFiles")
                fs::copy(entry.path(), folder / entry.path().filename(),
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        // Has to follow the copying, which would otherwise put the unchanged manifest back over
        // this one.
        writeText(folder / "properties/application.xml",
                  withoutArchive(readText(m_runFolder / "properties/application.xml")));
    }
    if (!repeat.empty())
        return repeatMain(play, folder, repeat, from, to, frames < 0 ? 30 : frames, maxBytes, seconds, list);
    to = to < 0 ? static_cast<int>(m_leaves.size()) : std::min(to, static_cast<int>(m_leaves.size()));
    // In the working folder, so that the reports outlive the temporary one.
    const fs::path reports = fs::current_path() / "play_data_sweep-reports";
    const fs::path log = folder / "case.log";

    int cases = 0, faults = 0;
    const auto runCase = [&](std::size_t leafIndex, int value) {
        const DataLeaf& leaf = m_leaves[leafIndex];
        // The leaf knows its file by name; the position in m_files is also that of the unchanged
        // text.
        const std::size_t file = static_cast<std::size_t>(
            std::find(m_files.begin(), m_files.end(), leaf.file) - m_files.begin());
        std::string text = m_texts[file];
        // The change is made in a copy. The leaf's offset is one in the unchanged text, so a
        // second change on top of a first could land in the wrong place.
        text.replace(leaf.at, leaf.length, extremeValues()[static_cast<std::size_t>(value)]);
        writeText(folder / leaf.file, text);
        // Depends on --seed, the leaf and the value, but not on what ran before, so a case can be
        // played again alone: leaf 40 with --from 40 --to 41. Values stay below 31, so leafIndex *
        // 31 + value differs from case to case: leaf 2 with value 7 gives 69.
        const std::uint32_t caseSeed = seed * 2654435761u ^ static_cast<std::uint32_t>(leafIndex * 31 + value);
        const Run run = runChild(play, folder, log, caseSeed, frames < 0 ? 300 : frames, seconds);
        ++cases;
        const std::string name = "leaf" + std::to_string(leafIndex) + "-value" + std::to_string(value) + ".log";
        // The log is copied now because the next case writes over it.
        if (run.failed || keepLogs) {
            fs::create_directories(reports);
            fs::copy_file(log, reports / name, fs::copy_options::overwrite_existing);
        }
        if (run.failed) {
            ++faults;
            std::cout << (run.hung ? "HUNG " : "CRASH ") << "leaf " << leafIndex << " " << leaf.file << " "
                      << leaf.type << " " << leaf.id << " '" << leaf.value.substr(0, 40) << "' -> '"
                      << extremeValues()[static_cast<std::size_t>(value)].substr(0, 40) << "' (" << name << ")\n"
                      << whatWentWrong(log) << std::flush;
        } else {
            std::cout << "ok leaf " << leafIndex << " value " << value << ": " << lastPlayLine(log) << "\n"
                      << std::flush;
        }
        // The file back as it was.
        writeText(folder / leaf.file, m_texts[file]);
    };

    const auto began = std::chrono::steady_clock::now();
    // The end is exclusive. Four programs with --every 4 and --from 0, 1, 2 and 3 share the leaves
    // among them without overlap.
    for (int i = std::max(0, from); i < to; i += every) {
        const DataLeaf& leaf = m_leaves[static_cast<std::size_t>(i)];
        // The filter works on top of the step: a leaf that the step passes over is not played even
        // when its id is asked for.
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

// Measures what an entry costs when it is there many times. It returns 0 even with findings; those
// are in the printed lines and the report.
int PlayDataSweep::repeatMain(const Play& play, const fs::path& folder, const std::vector<int>& counts, int from,
                              int to, int frames, std::size_t maxBytes, int seconds, bool list)
{
    std::vector<DataEntry> entries;
    for (std::size_t f = 0; f < m_files.size(); ++f) {
        // The extension chooses the scanner: tables for Lua, elements for the rest.
        std::vector<DataEntry> some = fs::path(m_files[f]).extension() == ".lua"
            ? luaTableItems(m_files[f], m_texts[f])
            : dataEntries(m_files[f], m_texts[f], m_loaded);
        entries.insert(entries.end(), some.begin(), some.end());
    }
    const std::vector<DataEntry> shapes = entryShapes(entries);
    if (list) {
        for (std::size_t i = 0; i < shapes.size(); ++i)
            std::cout << i << " " << shapes[i].label << " (" << shapes[i].end - shapes[i].begin << " B"
                      << (shapes[i].preferred ? ", loaded" : "") << ")\n";
        std::cout << shapes.size() << " shapes of " << entries.size() << " entries\n";
        return 0;
    }
    // Here the range counts shapes, not leaves.
    to = to < 0 ? static_cast<int>(shapes.size()) : std::min(to, static_cast<int>(shapes.size()));
    from = std::max(0, from);
    const fs::path reports = fs::current_path() / "play_data_sweep-reports";
    fs::create_directories(reports);
    const fs::path log = folder / "case.log";

    // Several runs of the unchanged data: the base is the highest peak and
    // the least time, so that the noise of a busy machine is not a finding.
    Run base;
    for (int i = 0; i < 2; ++i) {
        // Seed 1, as in the runs measured below, so the same random input is played and a
        // difference points to the data.
        const Run run = runChild(play, folder, log, 1, frames, seconds);
        base.peakMb = std::max(base.peakMb, run.peakMb);
        base.cpuSeconds = i == 0 ? run.cpuSeconds : std::min(base.cpuSeconds, run.cpuSeconds);
        base.wallSeconds = i == 0 ? run.wallSeconds : std::min(base.wallSeconds, run.wallSeconds);
        base.failed = base.failed || run.failed;
    }
    std::cout << "base: " << base.peakMb << " MB, " << base.cpuSeconds << " s CPU, " << base.wallSeconds
              << " s; " << lastPlayLine(log) << "\n" << std::flush;
    if (base.failed)
        std::cout << whatWentWrong(log);

    struct Line {
        double severity;
        std::string text;
    };
    std::vector<Line> lines;
    for (int i = from; i < to; ++i) {
        const DataEntry& entry = shapes[static_cast<std::size_t>(i)];
        const std::size_t file = static_cast<std::size_t>(
            std::find(m_files.begin(), m_files.end(), entry.file) - m_files.begin());
        // One more than the entry's own bytes, so the division below cannot be by zero.
        const std::size_t size = entry.end - entry.begin + 1;
        int lastCount = 1;
        for (int asked : counts) {
            // As many copies as keep the added text within the bytes allowed.
            const int count = static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(std::max(asked, 1)),
                                                                     maxBytes / size + 1));
            // Counts have to rise: one that is not above the last is skipped. With 1048576 bytes
            // allowed and a size of 1024 the limit is 1025, so 10, 2000, 5000 plays 10 and 1025,
            // and the third falls away as a repeat. A count of 1 is skipped too, so some text is
            // added in each run.
            if (count <= lastCount)
                continue;
            lastCount = count;
            const std::string text = repeatedEntry(m_texts[file], entry, count);
            writeText(folder / entry.file, text);
            const Run run = runChild(play, folder, log, 1, frames, seconds);
            writeText(folder / entry.file, m_texts[file]);
            // The divisor of both rates below; it is above zero because at least one copy went in.
            const double added = static_cast<double>(text.size() - m_texts[file].size());
            // Bytes of memory for each byte of data: 100 MB more for 512 KB added is 200.
            const double memoryPerByte = (run.peakMb - base.peakMb) * 1048576.0 / added;
            // Milliseconds for each kilobyte: 6 s more for 512 KB added is about 11.7.
            const double msPerKb = (run.cpuSeconds - base.cpuSeconds) * 1000.0 / (added / 1024.0);
            // The rate alone would flag a small addition by chance, so the growth must also pass
            // 64 MB. A peak above 1024 MB counts whatever the rate.
            const bool memory = (memoryPerByte > 100 && run.peakMb - base.peakMb > 64) || run.peakMb > 1024;
            // Much longer than the base, not the noise of a busy machine.
            const bool time = (msPerKb > 10 && run.cpuSeconds > 1.5 * base.cpuSeconds) || run.hung;
            std::ostringstream line;
            line << std::fixed << std::setprecision(1) << (memory || time ? "FINDING" : "ok") << (memory ? " memory" : "")
                 << (time ? (run.hung ? " hung" : " time") : "") << (run.failed && !run.hung ? " crashed" : "")
                 << " shape " << i << " " << entry.label << " K=" << count << " +" << added / 1024.0 << " KB: "
                 << run.peakMb << " MB (" << std::setprecision(2) << run.peakMb / base.peakMb << "x, "
                 << std::setprecision(1) << memoryPerByte << " B/B), " << run.cpuSeconds << " s CPU ("
                 << std::setprecision(2) << run.cpuSeconds / base.cpuSeconds << "x, " << std::setprecision(1)
                 << msPerKb << " ms/KB), " << run.wallSeconds << " s wall; " << lastPlayLine(log);
            std::cout << line.str() << "\n" << std::flush;
            if (run.failed) {
                std::cout << whatWentWrong(log) << std::flush;
                fs::copy_file(log, reports / ("repeat-shape" + std::to_string(i) + "-k" + std::to_string(count) + ".log"),
                              fs::copy_options::overwrite_existing);
            }
            // Each rate is divided by its limit so that the two compare: 200 B/B gives 2 and 11.7
            // ms/KB gives 1.17, so 2 counts. The large addend puts findings ahead of the other
            // lines.
            lines.push_back({std::max(memoryPerByte / 100, msPerKb / 10) + (memory || time ? 1e9 : 0), line.str()});
        }
    }
    // Worst first; lines of equal severity keep the order in which they were played.
    std::stable_sort(lines.begin(), lines.end(), [](const Line& a, const Line& b) { return a.severity > b.severity; });
    // The range is in the name, so programs that share the shapes between them do not write over
    // each other's report.
    const fs::path report = reports / ("repeat-" + std::to_string(from) + "-" + std::to_string(to) + ".txt");
    std::ofstream out(report);
    out << std::fixed << std::setprecision(1) << "base: " << base.peakMb << " MB, " << base.cpuSeconds
        << " s CPU, " << base.wallSeconds << " s wall\n";
    for (const Line& line : lines)
        out << line.text << "\n";
    std::cout << "play_data_sweep: " << lines.size() << " cases, report in " << report.string() << "\n";
    return 0;
}

} // namespace testing_support
