#pragma once
#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace larderart {

// The two forms of a location's table: Nookery6's items named by text keys,
// or Nookery5's items numbered by kind and joined in groups whose texts the
// table carries.
enum class TableForm { Named, Grouped };

// One findable item of a round: a row of a location's table.
struct RoundItem {
    std::string node;
    // The item's findable type ("normal", "multiple", "hint" ...).
    std::string kind;
    // 1-4 for items that customers ask for, 0 for the others.
    int difficulty = 0;
    // The group of an item that customers ask for in the grouped form; -1
    // otherwise.
    int group = -1;
    // Text keys; empty when the table gives "-".
    std::string nameKey;
    std::string pluralKey;
    std::string shape;
    std::uint32_t colour = 0;
    // The centre of the item in the scene.
    int x = 0;
    int y = 0;
    // The image resource, unique over every location and never a node name;
    // in the grouped form one for all the items of a group.
    std::string image;
    // What the picture carries: the word of its name key ("ITEM_TEA_CUP":
    // "tea cup") and its number among its alike items, or its tool's mark.
    std::string label;

    // Items of the kinds that customers ask for form groups by name.
    bool isWanted() const { return group >= 0 || kind == "normal" || kind == "multiple"; }
};

// The findable items of one location's round, read from its table: one item
// a line, tab-separated: node, kind, difficulty, name key, plural key,
// shape, colour (AARRGGBB, opaque), x, y (the centre); "-" for no
// difficulty or key; "#" starts a comment. A table that a round could not
// play is refused with the line and the reason: a wanted item without a
// name or a difficulty of 1-4, an unknown kind or shape, a see-through
// colour, an item reaching outside the play field (between the two tool
// bars) or over another item, a node named twice, alike items (one name)
// that differ in shape, colour, plural or difficulty.
//
// The grouped form has one item a line: node, kind (0-8; 2 for an item that
// customers ask for), group (its number for kind 2, else "-"), shape,
// colour, x, y; and a line "text", group, "name!plural@difficulty" per
// group. Every group needs a text with a name and a difficulty of 1-4,
// every text a group; each group has a shape and colour of its own, shared
// by its items, whose pictures carry the group's name; a table of fewer
// than kMinimumGroups groups is refused, a round could not fill its
// customers from it.
class RoundTable {
public:
    // The play field: items lie between the top bar and the bottom bar.
    static constexpr int kFieldTop = 32;
    static constexpr int kFieldBottom = 528;
    static constexpr int kFieldWidth = 800;
    static constexpr int kMinimumGroups = 15;

    // Throws std::runtime_error "where:line: reason".
    static RoundTable read(std::istream& in, int location, const std::string& where, TableForm form = TableForm::Named);

    int location() const { return m_location; }
    TableForm form() const { return m_form; }
    const std::vector<RoundItem>& items() const { return m_items; }
    // The grouped form's texts by group.
    const std::map<int, std::string>& groupTexts() const { return m_groupTexts; }

private:
    void add(RoundItem item, const std::string& where);
    void addGroupText(const std::vector<std::string>& fields);
    // The grouped form's checks over the whole table, and the items' names
    // and difficulties from their groups' texts.
    void joinGroups(const std::string& where);

    int m_location = 0;
    TableForm m_form = TableForm::Named;
    std::vector<RoundItem> m_items;
    std::map<int, std::string> m_groupTexts;
};

} // namespace larderart
