#pragma once
#include <cstdint>
#include <istream>
#include <string>
#include <vector>

namespace larderart {

// One findable item of a round: a row of a location's table.
struct RoundItem {
    std::string node;
    // The item's findable type ("normal", "multiple", "hint" ...).
    std::string kind;
    // 1-4 for items that customers ask for, 0 for the others.
    int difficulty = 0;
    // Text keys; empty when the table gives "-".
    std::string nameKey;
    std::string pluralKey;
    std::string shape;
    std::uint32_t colour = 0;
    // The centre of the item in the scene.
    int x = 0;
    int y = 0;
    // The image resource, unique over every location and never a node name.
    std::string image;
    // What the picture carries: the item's number among its alike items,
    // or the mark of its tool.
    std::string label;

    // Items of the kinds that customers ask for form groups by name.
    bool isWanted() const { return kind == "normal" || kind == "multiple"; }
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
class RoundTable {
public:
    // The play field: items lie between the top bar and the bottom bar.
    static constexpr int kFieldTop = 32;
    static constexpr int kFieldBottom = 528;
    static constexpr int kFieldWidth = 800;

    // Throws std::runtime_error "where:line: reason".
    static RoundTable read(std::istream& in, int location, const std::string& where);

    int location() const { return m_location; }
    const std::vector<RoundItem>& items() const { return m_items; }

private:
    void add(RoundItem item, const std::string& where);

    int m_location = 0;
    std::vector<RoundItem> m_items;
};

} // namespace larderart
