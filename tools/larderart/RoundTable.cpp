/*
 * Reads the tab-separated table of a round's items and refuses it at the first broken rule.
 * RoundTable::read cleans each line, hands its fields to the row parser of the table's form, and
 * passes the resulting item to add or addBonusRow, which check it against the rows already kept.
 * Lines of group texts are collected in m_groupTexts. Once all lines are in, joinGroups or
 * joinPairs matches texts with items, fills in labels and checks the rules that need the whole
 * table. Errors reach the caller as std::runtime_error, with the line number when a single row is
 * at fault.
 */
#include "tools/larderart/RoundTable.h"
#include "tools/larderart/ItemShapes.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <sstream>
#include <stdexcept>

namespace larderart {

namespace {

// The findable item types that a round knows.
constexpr std::array<const char*, 15> kKinds = {"pocket",      "ambient", "normal",  "multiple",        "hint",
                                                "thermometer", "pointer", "spinner", "animator",        "camera",
                                                "suitcase",    "stamp",   "junk",    "proximitysensor", "cellphone"};

// The mark a tool's picture carries.
const std::map<std::string, std::string>& toolMarks()
{
    // Kinds without an entry, such as "normal" or "junk", get no mark. The hyphen in
    // "thermo-meter" is a place where fitLabel can break the line.
    static const std::map<std::string, std::string> marks{
        {"hint", "?"},        {"thermometer", "thermo-meter"}, {"camera", "camera"},
        {"suitcase", "suitcase"}, {"stamp", "stamp"},           {"pointer", "!"},
        {"spinner", "!"},     {"animator", "!"},               {"cellphone", "phone"},
        {"proximitysensor", "!"}};
    return marks;
}

// A letter first, then letters, digits and underscores. With upperOnly the letters must be
// capitals: "TEA_CUP2" passes, "Tea" and "2CUP" do not.
bool isName(const std::string& text, bool upperOnly)
{
    if (text.empty() || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    return std::all_of(text.begin(), text.end(), [upperOnly](char c) {
        // The character functions need a value that is not negative, which a plain char outside
        // ASCII may be.
        const auto u = static_cast<unsigned char>(c);
        return c == '_' || std::isdigit(u) || (upperOnly ? std::isupper(u) : std::isalpha(u)) != 0;
    });
}

// The word a name key stands for, as the item's picture shows it:
// "ITEM_TEA_CUP" is "tea cup".
std::string wordOf(const std::string& key)
{
    // rfind with position 0 tests only the start of the key, so "ITEM_" further in stays part of
    // the word.
    std::string word = key.rfind("ITEM_", 0) == 0 ? key.substr(5) : key;
    for (char& c : word)
        c = c == '_' ? ' ' : char(std::tolower(static_cast<unsigned char>(c)));
    return word;
}

// An optional minus and digits, at most 7 characters together. The limit keeps std::stoi from
// overflowing: the range is -999999 to 9999999. A lone "-", a "+" or a space is refused.
bool isInteger(const std::string& text)
{
    const size_t start = !text.empty() && text[0] == '-' ? 1 : 0;
    return text.size() > start && text.size() < 8 && std::all_of(text.begin() + long(start), text.end(), [](char c) {
               return std::isdigit(static_cast<unsigned char>(c));
           });
}

// Only tabs separate, so a field may hold spaces, and two tabs in a row give an empty field. read
// passes no empty line, so there is at least one field and its use of fields[0] holds.
std::vector<std::string> fieldsOf(const std::string& line)
{
    std::vector<std::string> out;
    std::istringstream in(line);
    std::string field;
    while (std::getline(in, field, '\t'))
        out.push_back(field);
    return out;
}

// right and bottom are the first column and row outside the item.
struct Bounds {
    int left, top, right, bottom;
};

Bounds boundsOf(const RoundItem& item)
{
    const Shape size = sizeOf(item);
    // The item's x and y are its centre. A box of 56 x 44 at (100, 200) spans 72 to 128 and 178 to
    // 222. Right and bottom are counted from left and top, so an odd size loses no pixel to the
    // halving.
    const int left = item.x - size.width / 2, top = item.y - size.height / 2;
    return {left, top, left + size.width, top + size.height};
}

// Strict comparisons let items touch: one ending at 128 and one starting at 128 do not overlap.
// The rectangles count, not the painted shapes, so two round items can clash at their empty
// corners.
bool overlap(const Bounds& a, const Bounds& b)
{
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

// The grouped form's kinds that carry a mark: hint, thermometer, camera,
// explodable, collectable.
const std::map<std::string, std::string>& numberedToolMarks()
{
    static const std::map<std::string, std::string> marks{
        {"3", "?"}, {"4", "thermo-meter"}, {"6", "camera"}, {"7", "!"}, {"8", "*"}};
    return marks;
}

std::uint32_t opaqueColourOf(const std::string& colour)
{
    // The length and digits are checked first because std::stoul alone would also take a sign, a
    // "0x" or trailing characters. Eight hex digits fit 32 bits exactly.
    if (colour.size() != 8 || !std::all_of(colour.begin(), colour.end(), [](char c) {
            return std::isxdigit(static_cast<unsigned char>(c)) != 0;
        }))
        throw std::runtime_error("colour AARRGGBB expected");
    const auto value = std::uint32_t(std::stoul(colour, nullptr, 16));
    if (value >> 24 != 0xFF)
        throw std::runtime_error("an item's colour must be opaque");
    return value;
}

// Checks only that the numbers are whole; whether the place lies in the field is decided later, by
// add or addBonusRow, when the size is known.
void readCentre(RoundItem& item, const std::string& x, const std::string& y)
{
    if (!isInteger(x) || !isInteger(y))
        throw std::runtime_error("whole numbers x and y expected");
    item.x = std::stoi(x);
    item.y = std::stoi(y);
}

// Shape, colour and the centre from the fields from `first` on.
void readPlace(RoundItem& item, const std::vector<std::string>& f, size_t first)
{
    // Uses four fields from first on, so the caller must have checked the field count. An unknown
    // shape has to be refused here because sizeOf looks the name up with at().
    item.shape = f[first];
    if (!itemShapes().count(item.shape))
        throw std::runtime_error("unknown shape \"" + item.shape + "\"");
    item.colour = opaqueColourOf(f[first + 1]);
    readCentre(item, f[first + 2], f[first + 3]);
}

// A group number: a whole number from 0.
int groupNumberOf(const std::string& text)
{
    // An empty text fails isInteger first, so text[0] exists when it is read. "07" and "7" are the
    // same group.
    if (!isInteger(text) || text[0] == '-')
        throw std::runtime_error("group number expected, found \"" + text + "\"");
    return std::stoi(text);
}

// The grouped form's row as an item; throws the reason.
RoundItem groupedItemOf(const std::vector<std::string>& f, int location)
{
    if (f.size() != 7)
        throw std::runtime_error("7 fields expected, found " + std::to_string(f.size()));
    // The fields are node, kind, group, shape, colour, x and y.
    RoundItem item;
    item.node = f[0];
    if (!isName(item.node, false))
        throw std::runtime_error("bad node name \"" + item.node + "\"");
    item.kind = f[1];
    if (item.kind.size() != 1 || item.kind[0] < '0' || item.kind[0] > '8')
        throw std::runtime_error("kind 0-8 expected, found \"" + item.kind + "\"");
    if (item.kind == "2") {
        // Group 5 of location 3 gets the name key "ITEMNAME_3_5". The label of such an item is set
        // later by joinGroups, from the group's text line.
        item.group = groupNumberOf(f[2]);
        item.nameKey = "ITEMNAME_" + std::to_string(location) + "_" + std::to_string(item.group);
    } else if (f[2] != "-") {
        throw std::runtime_error("only items of kind 2 have a group");
    }
    readPlace(item, f, 3);
    // The request bubbles match a group's items by their picture: one for
    // the whole group.
    item.image =
        "PIC_" + std::to_string(location) + "_" + (item.group >= 0 ? "group_" + std::to_string(item.group) : item.node);
    if (const auto mark = numberedToolMarks().find(item.kind); mark != numberedToolMarks().end())
        item.label = mark->second;
    return item;
}

// The row's fields as an item; throws the reason.
RoundItem itemOf(const std::vector<std::string>& f, int location)
{
    if (f.size() != 9)
        throw std::runtime_error("9 fields expected, found " + std::to_string(f.size()));
    // The fields are node, kind, difficulty, name key, plural key, shape, colour, x and y; "-"
    // leaves the difficulty or a key unset.
    RoundItem item;
    item.node = f[0];
    if (!isName(item.node, false))
        throw std::runtime_error("bad node name \"" + item.node + "\"");
    item.kind = f[1];
    if (std::find_if(kKinds.begin(), kKinds.end(), [&](const char* kind) { return item.kind == kind; }) == kKinds.end())
        throw std::runtime_error("unknown kind \"" + item.kind + "\"");
    if (f[2] != "-") {
        if (f[2].size() != 1 || f[2][0] < '1' || f[2][0] > '4')
            throw std::runtime_error("difficulty 1-4 or \"-\" expected");
        item.difficulty = f[2][0] - '0';
    }
    // Each pair points at a field and at the member it fills, so that both keys go through the
    // same check.
    for (auto [field, key] : {std::pair{&f[3], &item.nameKey}, std::pair{&f[4], &item.pluralKey}}) {
        if (*field == "-")
            continue;
        if (!isName(*field, true))
            throw std::runtime_error("bad text key \"" + *field + "\"");
        *key = *field;
    }
    // Has to wait until difficulty and keys are read; a difficulty of 0 means that none was given.
    // add relies on the name, both to find alike items and to build the label.
    if (item.isWanted() && (item.nameKey.empty() || item.difficulty == 0))
        throw std::runtime_error("a " + item.kind + " item needs a name and a difficulty");
    readPlace(item, f, 5);
    item.image = "PIC_" + std::to_string(location) + "_" + item.node;
    // For a wanted item, add replaces this label with the item's word and number.
    if (const auto mark = toolMarks().find(item.kind); mark != toolMarks().end())
        item.label = mark->second;
    return item;
}

constexpr std::array<const char*, 4> kGames = {"BUILD", "MATCH", "COMBINE", "MOVE"};

// The number after the prefix of a node name ("item_" 12 is 12); -1 when
// the name is not the prefix and a number.
int numberAfter(const std::string& node, const std::string& prefix)
{
    if (node.rfind(prefix, 0) != 0)
        return -1;
    const std::string digits = node.substr(prefix.size());
    // Four digits at most, so std::stoi cannot overflow. "item_" alone or "item_x" gives -1, while
    // "item_01" gives 1 just as "item_1" does.
    if (digits.empty() || digits.size() > 4 || !std::all_of(digits.begin(), digits.end(), [](char c) {
            return std::isdigit(static_cast<unsigned char>(c));
        }))
        return -1;
    return std::stoi(digits);
}

// The bonus form's row as an item or a pocket; throws the reason.
RoundItem bonusRowOf(const std::vector<std::string>& f, int location)
{
    RoundItem item;
    item.node = f[0];
    // The node's name decides the row's layout, so it is read before the fields are counted. An
    // item has node, game, group, shape, colour, x and y; a pocket has node, game, role, width,
    // height, colour, x and y.
    const bool pocket = numberAfter(item.node, "pocket_") >= 0;
    if (!pocket && numberAfter(item.node, "item_") < 0)
        throw std::runtime_error("node item_N or pocket_N expected, found \"" + item.node + "\"");
    if (f.size() != (pocket ? 8u : 7u))
        throw std::runtime_error(std::to_string(pocket ? 8 : 7) + " fields expected, found "
                                 + std::to_string(f.size()));
    item.game = f[1];
    if (std::find(kGames.begin(), kGames.end(), item.game) == kGames.end())
        throw std::runtime_error("game BUILD, MATCH, COMBINE or MOVE expected, found \"" + item.game + "\"");
    // For location 4 and BUILD, the item of group 7 gets the picture "PIC_4_BUILD_group_7" and a
    // pocket gets, say, "PIC_4_BUILD final image", with spaces.
    const std::string prefix = "PIC_" + std::to_string(location) + "_" + item.game;
    if (!pocket) {
        item.kind = "2";
        item.group = groupNumberOf(f[2]);
        item.nameKey = "ITEMNAME_" + std::to_string(location) + "_" + std::to_string(item.group);
        readPlace(item, f, 3);
        item.image = prefix + "_group_" + std::to_string(item.group);
        return item;
    }
    // The game finds its pockets by these words in their pictures' names.
    static const std::map<std::string, std::string> roles{
        {"screen", "screen"}, {"finalimage", "final image"}, {"prize", "prize"}};
    const auto role = roles.find(f[2]);
    if (role == roles.end())
        throw std::runtime_error("role screen, finalimage or prize expected, found \"" + f[2] + "\"");
    item.kind = "5";
    item.role = role->second;
    // The isInteger tests come first, so std::stoi runs only on text it can convert.
    if (!isInteger(f[3]) || !isInteger(f[4]) || std::stoi(f[3]) < 1 || std::stoi(f[4]) < 1
        || std::stoi(f[3]) > RoundTable::kFieldWidth || std::stoi(f[4]) > RoundTable::kBonusFieldBottom)
        throw std::runtime_error("a pocket's width and height lie within the screen");
    // A pocket has no shape; sizeOf takes its size from these two members instead.
    item.width = std::stoi(f[3]);
    item.height = std::stoi(f[4]);
    item.colour = opaqueColourOf(f[5]);
    readCentre(item, f[6], f[7]);
    item.image = prefix + " " + item.role;
    item.label = item.game + " " + item.role;
    return item;
}

} // namespace

Shape sizeOf(const RoundItem& item)
{
    // at() throws for a name outside the table, so an item that is not a pocket must have a shape
    // that readPlace accepted.
    return item.isPocket() ? Shape{item.width, item.height} : itemShapes().at(item.shape);
}

RoundTable RoundTable::read(std::istream& in, int location, const std::string& where, TableForm form)
{
    RoundTable table;
    table.m_location = location;
    table.m_form = form;
    std::string line;
    // Blank and comment lines count too, so the number in a message is the line's real place in
    // the file.
    for (int number = 1; std::getline(in, line); ++number) {
        // A "#" starts a comment wherever it stands, so no field or text can contain one.
        if (const size_t hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        // Removes the "\r" of Windows line ends as well as trailing tabs. An empty last field
        // disappears with them and shows up as a wrong field count.
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t'))
            line.pop_back();
        if (line.empty())
            continue;
        const std::string here = where + ":" + std::to_string(number);
        try {
            const std::vector<std::string> fields = fieldsOf(line);
            if (form == TableForm::Named)
                table.add(itemOf(fields, location), here);
            else if (form == TableForm::Bonus && fields[0] == "text")
                table.addBonusText(fields);
            else if (form == TableForm::Bonus)
                table.addBonusRow(bonusRowOf(fields, location), here);
            else if (fields[0] == "text")
                table.addGroupText(fields);
            else
                table.add(groupedItemOf(fields, location), here);
        } catch (const std::invalid_argument&) {
            // This exception and std::out_of_range derive from std::logic_error, so the
            // std::runtime_error handler below would let them through without a position.
            throw std::runtime_error(here + ": bad number");
        } catch (const std::out_of_range&) {
            throw std::runtime_error(here + ": number out of range");
        } catch (const std::runtime_error& error) {
            const std::string text = error.what();
            // add and addBonusRow put the position in their messages themselves, the parsers do
            // not; the test keeps it from appearing twice.
            throw std::runtime_error(text.rfind(here, 0) == 0 ? text : here + ": " + text);
        }
    }
    if (table.m_items.empty())
        throw std::runtime_error(where + ": no items");
    // Only now are all lines known: a text line may stand before or after the items of its group.
    // The named form has no text lines and nothing to join.
    if (form == TableForm::Grouped)
        table.joinGroups(where);
    else if (form == TableForm::Bonus)
        table.joinPairs(where);
    return table;
}

void RoundTable::addGroupText(const std::vector<std::string>& fields)
{
    if (fields.size() != 3)
        throw std::runtime_error("a text line needs a group and its text");
    const int group = groupNumberOf(fields[1]);
    const std::string& text = fields[2];
    // In "cup!cups@2" the name ends at 3, and the "@" at 8 must be followed by exactly one digit,
    // the last character. The plural may be left out, as in "cup@2", but the name may not be
    // empty.
    const size_t at = text.rfind('@');
    const size_t nameEnd = text.find_first_of("!@");
    if (nameEnd == 0 || at == std::string::npos || at + 2 != text.size() || text[at + 1] < '1' || text[at + 1] > '4')
        throw std::runtime_error("text \"name!plural@difficulty\" with a difficulty of 1-4 expected");
    // emplace keeps the text already there and reports false, which is how a second text for a
    // group is noticed.
    if (!m_groupTexts.emplace(group, text).second)
        throw std::runtime_error("group " + fields[1] + " has two texts");
}

void RoundTable::joinGroups(const std::string& where)
{
    // The pointers lead into m_items, so no item may be added while this map is in use.
    std::map<int, const RoundItem*> firstOfGroup;
    for (RoundItem& item : m_items) {
        if (item.group < 0)
            continue;
        const auto text = m_groupTexts.find(item.group);
        if (text == m_groupTexts.end())
            throw std::runtime_error(where + ": group " + std::to_string(item.group) + " has no text");
        // addGroupText has made sure that the last character is a digit from 1 to 4. For
        // "cup!cups@2" the difficulty is 2 and the label "cup".
        item.difficulty = text->second.back() - '0';
        item.label = text->second.substr(0, text->second.find_first_of("!@"));
        firstOfGroup.emplace(item.group, &item);
    }
    // The opposite check to the one above: a text whose group has no item is refused too.
    for (const auto& [group, text] : m_groupTexts)
        if (!firstOfGroup.count(group))
            throw std::runtime_error(where + ": the text of group " + std::to_string(group) + " has no item");
    // The request bubbles tell groups apart by their pictures.
    for (auto a = firstOfGroup.begin(); a != firstOfGroup.end(); ++a)
        for (auto b = std::next(a); b != firstOfGroup.end(); ++b)
            if (a->second->shape == b->second->shape && a->second->colour == b->second->colour)
                throw std::runtime_error(where + ": groups " + std::to_string(a->first) + " and "
                                         + std::to_string(b->first) + " look alike");
    if (firstOfGroup.size() < size_t(kMinimumGroups))
        throw std::runtime_error(where + ": " + std::to_string(firstOfGroup.size()) + " groups, at least "
                                 + std::to_string(kMinimumGroups) + " needed");
}

void RoundTable::add(RoundItem item, const std::string& where)
{
    const Bounds bounds = boundsOf(item);
    // right and bottom lie just outside the item, so they may equal the field's limits.
    if (bounds.left < 0 || bounds.right > kFieldWidth || bounds.top < kFieldTop || bounds.bottom > kFieldBottom)
        throw std::runtime_error(where + ": " + item.node + " reaches outside the play field");
    // Counts the earlier wanted items with the same name key. Node names and overlaps are checked
    // against all earlier items, the rest only among the alike ones.
    int alike = 0;
    for (const RoundItem& other : m_items) {
        if (other.node == item.node)
            throw std::runtime_error(where + ": node " + item.node + " is named twice");
        if (overlap(bounds, boundsOf(other)))
            throw std::runtime_error(where + ": " + item.node + " lies over " + other.node);
        if (!item.isWanted() || !other.isWanted() || other.nameKey != item.nameKey)
            continue;
        if (other.shape != item.shape || other.colour != item.colour || other.pluralKey != item.pluralKey
            || other.difficulty != item.difficulty)
            throw std::runtime_error(where + ": " + item.node + " differs from its alike item " + other.node);
        ++alike;
    }
    // With two tea cups already in the table, the third is labelled "tea cup 3".
    if (item.isWanted())
        item.label = wordOf(item.nameKey) + " " + std::to_string(alike + 1);
    // Stored only after all checks, so a refused row leaves the table as it was. Each pair of
    // items is compared once, when the later one arrives.
    m_items.push_back(std::move(item));
}

void RoundTable::addBonusRow(RoundItem item, const std::string& where)
{
    const Bounds bounds = boundsOf(item);
    // Pockets may start at the very top of the screen, items only from kBonusFieldTop.
    if (bounds.left < 0 || bounds.right > kFieldWidth || bounds.top < (item.isPocket() ? 0 : kBonusFieldTop)
        || bounds.bottom > kBonusFieldBottom)
        throw std::runtime_error(where + ": " + item.node + " reaches outside the play field");
    for (const RoundItem& other : m_items) {
        if (other.node == item.node)
            throw std::runtime_error(where + ": node " + item.node + " is named twice");
        // Only two items of the same game must keep apart. Items of different games may share a
        // place, and pockets may lie over anything.
        if (!item.isPocket() && !other.isPocket() && other.game == item.game && overlap(bounds, boundsOf(other)))
            throw std::runtime_error(where + ": " + item.node + " lies over " + other.node);
    }
    m_items.push_back(std::move(item));
}

void RoundTable::addBonusText(const std::vector<std::string>& fields)
{
    if (fields.size() != 3)
        throw std::runtime_error("a text line needs a group and its text");
    const int group = groupNumberOf(fields[1]);
    const std::string& text = fields[2];
    // "tea cup a" ends in " a" and leaves "tea cup" as the pair's key. Requiring more than two
    // characters makes sure that the key is not empty.
    const std::string half = text.size() > 2 ? text.substr(text.size() - 2) : std::string();
    if ((half != " a" && half != " b") || text.find_first_of("!@") != std::string::npos)
        throw std::runtime_error("a name ending in \" a\" or \" b\", without \"!\" or \"@\", expected");
    if (!m_groupTexts.emplace(group, text).second)
        throw std::runtime_error("group " + fields[1] + " has two texts");
}

void RoundTable::joinPairs(const std::string& where)
{
    // Throws on each call, so the code after a refusal can rely on the condition, as the use of
    // text->second below does.
    auto refuse = [&](const std::string& reason) { throw std::runtime_error(where + ": " + reason); };
    // Numbered from 0 without a gap, each group one item.
    std::vector<int> itemNumbers, pocketNumbers;
    std::map<int, const RoundItem*> itemOfGroup;
    for (RoundItem& item : m_items) {
        if (item.isPocket()) {
            pocketNumbers.push_back(numberAfter(item.node, "pocket_"));
            continue;
        }
        itemNumbers.push_back(numberAfter(item.node, "item_"));
        const auto text = m_groupTexts.find(item.group);
        if (text == m_groupTexts.end())
            refuse("group " + std::to_string(item.group) + " has no text");
        // emplace fails when the group is already there; in this form a group is a single item.
        if (!itemOfGroup.emplace(item.group, &item).second)
            refuse("group " + std::to_string(item.group) + " has two items");
        item.label = text->second;
    }
    for (const auto& [group, text] : m_groupTexts)
        if (!itemOfGroup.count(group))
            refuse("the text of group " + std::to_string(group) + " has no item");
    for (auto* numbers : {&itemNumbers, &pocketNumbers}) {
        std::sort(numbers->begin(), numbers->end());
        // After sorting, place i must hold number i: 0, 1, 3 is refused with item_2 missing. Two
        // names with the same number, such as item_1 and item_01, break the sequence as well.
        for (size_t i = 0; i < numbers->size(); ++i)
            if ((*numbers)[i] != int(i))
                refuse(std::string(numbers == &itemNumbers ? "item_" : "pocket_") + std::to_string(i)
                       + " is missing: the game stops there");
    }

    // Each game's pairs: a first and a second half by key.
    struct Pair {
        // Both members count how many halves were found, so that a missing half and a repeated one
        // are noticed alike.
        int first = 0;
        int second = 0;
    };
    std::map<std::string, std::map<std::string, Pair>> pairsOfGame;
    for (const auto& [group, item] : itemOfGroup) {
        const std::string& name = m_groupTexts.at(group);
        // The last two characters are cut off, which brings "tea cup a" and "tea cup b" together
        // under "tea cup". Keys are kept per game, so two games may use the same one.
        Pair& pair = pairsOfGame[item->game][name.substr(0, name.size() - 2)];
        ++(name.back() == 'a' ? pair.first : pair.second);
    }
    for (const auto& [game, pairs] : pairsOfGame) {
        for (const auto& [key, pair] : pairs) {
            if (pair.first != 1 || pair.second != 1)
                refuse(game + " \"" + key + "\" needs one first and one second half");
            for (const auto& [other, unused] : pairs) {
                (void)unused;
                // A key inside another is refused, for instance "cup" and "tea cup" in one game.
                // As the outer loop visits each key in turn, both directions are covered.
                if (other != key && other.find(key) != std::string::npos)
                    refuse(game + " \"" + key + "\" lies inside \"" + other + "\": they would join");
            }
        }
        if (game == "COMBINE") {
            if (pairs.size() > size_t(kCombineRows))
                refuse("COMBINE has " + std::to_string(pairs.size()) + " pairs, its board "
                       + std::to_string(kCombineRows) + " rows");
            // A half finds its row by the row's name inside its own.
            for (const auto& [key, pair] : pairs) {
                (void)pair;
                std::string row = key;
                // Eight is the length of "COMBINE " with its space. The search starts again from
                // the front after each removal, so a match that forms when the two sides close up
                // is removed too.
                for (size_t at = row.find("COMBINE "); at != std::string::npos; at = row.find("COMBINE "))
                    row.erase(at, 8);
                // An empty text is found inside any string, so such a row would match all the
                // halves.
                if (row.empty())
                    refuse("COMBINE \"" + key + "\" has no name for its row");
                for (const auto& [other, unused] : pairs) {
                    (void)unused;
                    // Stricter than the key check above, since the row can be shorter than its
                    // key: "COMBINE tea" does not lie inside "green tea", but its row "tea" does.
                    if (other != key && other.find(row) != std::string::npos)
                        refuse("COMBINE row \"" + row + "\" lies inside \"" + other + "\"");
                }
            }
        }
    }

    // The pockets each game needs, once.
    std::map<std::string, std::map<std::string, int>> pocketsOfGame;
    for (const RoundItem& item : m_items)
        if (item.isPocket())
            ++pocketsOfGame[item.game][item.role];
    // Has to run before the loop below, whose lookups with [] add entries to pocketsOfGame.
    for (const auto& [game, roles] : pocketsOfGame)
        if (!pairsOfGame.count(game))
            refuse(game + " has pockets and no pairs");
    for (const auto& [game, pairs] : pairsOfGame) {
        (void)pairs;
        // MATCH and MOVE need a prize only. A role without a pocket reads as 0 through [], so the
        // comparison with 1 refuses a missing pocket as well as a doubled one.
        std::vector<std::string> needed = {"prize"};
        if (game == "BUILD")
            needed = {"prize", "screen", "final image"};
        else if (game == "COMBINE")
            needed = {"prize", "screen"};
        for (const std::string& role : needed)
            if (pocketsOfGame[game][role] != 1)
                refuse(game + " needs one " + role);
    }
}

} // namespace larderart
