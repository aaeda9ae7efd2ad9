/*
 * Turns the collected round tables into three XML texts: scene templates, resource sections and
 * the item groups' texts. Tables are gathered first through add; scenes, resources and texts then
 * only read m_rounds and write it in the order of adding, so a table added later is absent from an
 * earlier result. A scene's items and the resource section meet through shared strings: both take
 * the section's name from sectionOf and the picture's from RoundItem::image. The picture paths are
 * static functions so that the code writing the pictures can use the same ones.
 */
#include "tools/larderart/RoundTemplates.h"
#include "tools/larderart/ItemShapes.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <sstream>
#include <stdexcept>

namespace larderart {

namespace {

constexpr const char* kItemsMark = "@ITEMS@";

// The bonus games' sections are named apart from the rounds'.
std::string sectionOf(const std::string& key, TableForm form)
{
    // Scenes and resources must both take the name from here, as the items refer to their section
    // by it: "1_Harbour" gives "scenegame_1_Harbour", or "scenegamebonus_1_Harbour" for a bonus
    // table.
    return (form == TableForm::Bonus ? "scenegamebonus_" : "scenegame_") + key;
}

std::string escaped(const std::string& text)
{
    std::string out;
    // Going through the source once, character by character, keeps the ampersand that starts a
    // written entity from being escaped again.
    for (char c : text)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : std::string(1, c);
    return out;
}

void replaceAll(std::string& text, const std::string& from, const std::string& to)
{
    // The search goes on behind the inserted text, so a replacement that contains the searched
    // text cannot loop.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// The item as a component of the round template; the table's centre
// becomes the picture's top left corner.
std::string componentOf(const RoundItem& item, TableForm form, const std::string& section, const std::string& indent)
{
    const Shape size = sizeOf(item);
    std::ostringstream out;
    // Half the size is taken off the centre, rounded down: a picture 75 wide with its centre at x
    // 100 starts at 100 - 37 = 63.
    out << indent << "<FindableItem><String id=\"name\">" << item.node << "</String><String id=\"image\">" << item.image
        << "</String><String id=\"section\">" << section << "</String><Integer id=\"x\">" << item.x - size.width / 2
        << "</Integer><Integer id=\"y\">" << item.y - size.height / 2 << "</Integer><String id=\"findableItemType\">"
        << item.kind << "</String>";
    if (form != TableForm::Named) {
        // The round finds names and difficulties in the groups' texts.
        if (item.group >= 0)
            out << "<Integer id=\"groupIDnum\">" << item.group << "</Integer>";
        out << "</FindableItem>\n";
        return out.str();
    }
    // A difficulty of 0 or an empty key means the table gave none, and the element is left out
    // instead of being written as 0 or as empty text.
    if (item.difficulty > 0)
        out << "<Integer id=\"difficulty\">" << item.difficulty << "</Integer>";
    if (!item.nameKey.empty())
        out << "<String id=\"nameID\">" << item.nameKey << "</String>";
    if (!item.pluralKey.empty())
        out << "<String id=\"pluralID\">" << item.pluralKey << "</String>";
    out << "</FindableItem>\n";
    return out.str();
}

} // namespace

// Items of a group share one file, such as "rounds/5/group_3.png"; an item without a group is
// named after its node.
std::string RoundTemplates::picturePath(int location, const RoundItem& item)
{
    // The engine looks files up by lower-case names.
    std::string file = item.group >= 0 ? "group_" + std::to_string(item.group) : item.node;
    // tolower is undefined for negative values, so each character passes through unsigned char
    // first.
    std::transform(file.begin(), file.end(), file.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return "rounds/" + std::to_string(location) + "/" + file + ".png";
}

std::string RoundTemplates::backgroundPath(int location) { return "rounds/" + std::to_string(location) + "/back.jpg"; }

void RoundTemplates::add(const RoundTable& table, const std::string& key)
{
    // The location names the picture folder and the key names the section, so neither may repeat.
    // The check comes before the push, and a refused table leaves the list as it was.
    for (const Round& round : m_rounds)
        if (round.table.location() == table.location() || round.key == key)
            throw std::runtime_error("location " + key + " has two tables");
    m_rounds.push_back({key, table});
}

namespace {

// The skeleton around its "@ITEMS@" line.
struct Skeleton {
    std::string before;
    std::string indent;
    std::string after;
};

Skeleton split(const std::string& skeleton)
{
    const size_t mark = skeleton.find(kItemsMark);
    if (mark == std::string::npos || skeleton.find(kItemsMark, mark + 1) != std::string::npos)
        throw std::runtime_error("the round skeleton needs one line \"@ITEMS@\"");
    // With the mark on the first line rfind gives npos, and adding 1 wraps it to 0, the start of
    // the text.
    const size_t lineStart = skeleton.rfind('\n', mark) + 1;
    const size_t lineEnd = skeleton.find('\n', mark);
    // What stands before the mark on its line becomes the indent of every item; what follows it on
    // that line is dropped.
    return {skeleton.substr(0, lineStart), skeleton.substr(lineStart, mark - lineStart),
            lineEnd == std::string::npos ? std::string() : skeleton.substr(lineEnd + 1)};
}

} // namespace

std::string RoundTemplates::scenes(const std::string& skeleton, const std::string& bonusSkeleton) const
{
    // The plain skeleton is split even when every table is a bonus one, so it needs its mark in
    // that case too.
    const Skeleton round = split(skeleton);
    std::optional<Skeleton> bonus;
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        << "<!-- The rounds' templates, made by larderart from the locations' tables. -->\n"
        << "<root>\n  <Node id=\"scenes\">\n";
    for (const Round& each : m_rounds) {
        const TableForm form = each.table.form();
        if (form == TableForm::Bonus && !bonus) {
            if (bonusSkeleton.empty())
                throw std::runtime_error("location " + each.key + " is a bonus game: a bonus skeleton is needed");
            // Split once, at the first bonus table, and kept for the later ones; without bonus
            // tables the bonus skeleton is not looked at.
            bonus = split(bonusSkeleton);
        }
        const Skeleton& parts = form == TableForm::Bonus ? *bonus : round;
        const std::string section = sectionOf(each.key, form);
        std::string items;
        for (const RoundItem& item : each.table.items())
            items += componentOf(item, form, section, parts.indent);
        std::string text = parts.before + items + parts.after;
        // The placeholders are replaced after the items are joined in, so they work before,
        // between and after them, as often as they occur.
        replaceAll(text, "@KEY@", each.key);
        // "1_Harbour" gives "Harbour"; a key without "_" is used whole, as npos + 1 is 0.
        replaceAll(text, "@NAME@", each.key.substr(each.key.find('_') + 1));
        replaceAll(text, "@SECTION@", section);
        out << text;
    }
    out << "  </Node>\n</root>\n";
    return out.str();
}

std::string RoundTemplates::resources() const
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        << "<!-- Each location's round section, made by larderart from the locations' tables. -->\n"
        << "<Properties>\n  <Vector id=\"Sections\">\n";
    for (const Round& round : m_rounds) {
        const int location = round.table.location();
        out << "    <Section><String id=\"name\" value=\"" << sectionOf(round.key, round.table.form()) << "\"/>\n"
            << "      <Image id=\"ROUND_BACK\" file=\"" << backgroundPath(location) << "\"/>\n";
        // Items of a group carry the same image, which must be listed once; the first item
        // supplies the path, and the others would give the same one.
        std::set<std::string> listed;
        for (const RoundItem& item : round.table.items())
            if (listed.insert(item.image).second)
                out << "      <Image id=\"" << item.image << "\" file=\"" << picturePath(location, item) << "\"/>\n";
        out << "    </Section>\n";
    }
    out << "  </Vector>\n</Properties>\n";
    return out.str();
}

std::string RoundTemplates::texts() const
{
    std::ostringstream out;
    out << "<?xml version=\"1.0\" encoding=\"utf-8\" ?>\n"
        << "<!-- The item groups' texts, made by larderart from the locations' tables. -->\n"
        << "<root>\n  <Node id=\"properties\">\n";
    // The map gives the groups in rising order, and a table without texts adds no lines. Group 3
    // of location 5 becomes "ITEMNAME_5_3".
    for (const Round& round : m_rounds)
        for (const auto& [group, text] : round.table.groupTexts())
            out << "    <String id=\"ITEMNAME_" << round.table.location() << "_" << group << "\">" << escaped(text)
                << "</String>\n";
    out << "  </Node>\n</root>\n";
    return out.str();
}

} // namespace larderart
