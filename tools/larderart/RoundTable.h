#pragma once
#include "tools/larderart/ItemShapes.h"

#include <cstdint>
#include <istream>
#include <map>
#include <string>
#include <vector>

namespace larderart {

// The forms of a location's table: Nookery6's items named by text keys,
// Nookery5's items numbered by kind and joined in groups whose texts the
// table carries, or Nookery5's bonus games: pairs of halves and pockets.
enum class TableForm { Named, Grouped, Bonus };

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
    // The bonus form: the game the item or pocket belongs to (BUILD, MATCH,
    // COMBINE, MOVE) and a pocket's role ("screen", "final image",
    // "prize") and size; an item's size is its shape's.
    std::string game;
    std::string role;
    int width = 0;
    int height = 0;
    // The image resource, unique over every location and never a node name;
    // in the grouped form one for all the items of a group.
    std::string image;
    // What the picture carries: the word of its name key ("ITEM_TEA_CUP":
    // "tea cup") and its number among its alike items, or its tool's mark.
    std::string label;

    // Items of the kinds that customers ask for form groups by name.
    bool isWanted() const { return group >= 0 || kind == "normal" || kind == "multiple"; }
    bool isPocket() const { return !role.empty(); }
};

// The size of the item's picture: its shape's, or a pocket's own.
Shape sizeOf(const RoundItem& item);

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
//
// The bonus form has an item a line: node "item_" + n, game (BUILD, MATCH,
// COMBINE, MOVE), group, shape, colour, x, y; a pocket a line: node
// "pocket_" + n, game, role (screen, finalimage, prize), width, height,
// colour, x, y; and a line "text", group, name per group, the name ending
// in " a" (a pair's first half) or " b" (its second), without "!" or "@".
// Items and pockets are numbered from 0 without a gap (the game stops at
// the first number missing); each group has one item; every half has its
// partner of the same game and no pair's key (the name without " a" or
// " b") lies inside another pair's name of that game (the game would join
// them); items of one game lie apart in the play field (the games never
// show together; pockets lie under the items); every game has its prize,
// BUILD its screen and final image, COMBINE its screen and at most
// kCombineRows pairs.
class RoundTable {
public:
    // The play field: items lie between the top bar and the bottom bar.
    static constexpr int kFieldTop = 32;
    static constexpr int kFieldBottom = 528;
    static constexpr int kFieldWidth = 800;
    static constexpr int kMinimumGroups = 15;
    // The bonus games have no panel at the bottom and a higher bar.
    static constexpr int kBonusFieldTop = 38;
    static constexpr int kBonusFieldBottom = 600;
    static constexpr int kCombineRows = 5;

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
    void addBonusText(const std::vector<std::string>& fields);
    void addBonusRow(RoundItem item, const std::string& where);
    // The bonus form's checks over the whole table.
    void joinPairs(const std::string& where);
    // The grouped form's checks over the whole table, and the items' names
    // and difficulties from their groups' texts.
    void joinGroups(const std::string& where);

    int m_location = 0;
    TableForm m_form = TableForm::Named;
    std::vector<RoundItem> m_items;
    std::map<int, std::string> m_groupTexts;
};

} // namespace larderart
