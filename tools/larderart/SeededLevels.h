#pragma once
#include <string>
#include <vector>

namespace larderart {

// A shop table (the format of the "shop" command) drawn from a seed:
// sixteen goods of the word list, each in a random shape and colour, on the
// cells of a six by four grid; one good has five copies and two have two.
std::string seededShopTable(unsigned seed);

// A bonus level's item lines and texts from a seed. Kinds: "build" and
// "move" (items 0-9, each an outline "item_K" and a piece
// "item_K_piece" placed elsewhere), "find" (items 1-10) and "collect"
// (items 0-9, each with a hidden preview "item_K_preview").
struct BonusItem {
    int number;
    std::string text;
    std::string shape;
    unsigned colour;
    int x;
    int y;
    // The piece's or the preview's centre (build, move, collect).
    int otherX;
    int otherY;
};
std::vector<BonusItem> seededBonusItems(const std::string& kind, unsigned seed);

} // namespace larderart
