/*
 * Draws shop tables and bonus items from a seed, using fixed lists of goods and shapes. Each
 * public function starts its own generator and passes it by reference to the helpers, so every
 * draw depends on those before it. Adding, dropping or reordering a draw therefore changes what
 * existing seeds give. Positions follow fixed grids; for a shop the cells are shuffled too.
 */
#include "tools/larderart/SeededLevels.h"

#include <algorithm>
#include <random>
#include <sstream>
#include <vector>

namespace larderart {

namespace {

// Goods a shop sells: "singular!plural@category".
const char* const kGoods[] = {
    "apple!apples@1",
    "banana!bananas@1",
    "biscuit!biscuits@2",
    "bucket!buckets@3",
    "button!buttons@4",
    "candle!candles@2",
    "carrot!carrots@1",
    "coffee@2",
    "comb!combs@3",
    "cup!cups@2",
    "doll!dolls@4",
    "egg!eggs@1",
    "fan!fans@4",
    "flour@1",
    "glove!gloves@3",
    "grapes@1",
    "hammer!hammers@3",
    "hat!hats@3",
    "honey@2",
    "jam!jars of jam@2",
    "kettle!kettles@3",
    "kite!kites@4",
    "lamp!lamps@3",
    "lemon!lemons@1",
    "map!maps@4",
    "mug!mugs@2",
    "nail!nails@4",
    "onion!onions@1",
    "pear!pears@1",
    "pencil!pencils@4",
    "pepper@2",
    "plate!plates@3",
    "radio!radios@4",
    "rope@3",
    "salt@1",
    "soap!bars of soap@2",
    "sock!socks@3",
    "spoon!spoons@2",
    "tea@1",
    "whistle!whistles@4",
};
// The shape draws below run from 0 to 5 and must follow the length of this list; each name must
// also be a key of itemShapes, where the drawing code looks it up.
const char* const kShapes[] = {"box", "oval", "wide", "tall", "round", "plus"};

unsigned colourFrom(std::mt19937& random)
{
    // The range keeps every channel away from black and full brightness; the alpha is always FF.
    std::uniform_int_distribution<unsigned> channel(40, 230);
    return 0xFF000000u | channel(random) << 16 | channel(random) << 8 | channel(random);
}

std::vector<int> drawGoods(std::mt19937& random, size_t count)
{
    std::vector<int> order(std::size(kGoods));
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    // Shuffling all the indices and keeping the first ones draws goods without repeats. The count
    // must not exceed the list's length, as resize would then pad with index 0.
    std::shuffle(order.begin(), order.end(), random);
    order.resize(count);
    return order;
}

} // namespace

std::string seededShopTable(unsigned seed)
{
    std::mt19937 random(seed);
    // The cells' centres: six columns, four shelves.
    std::vector<std::pair<int, int>> cells;
    // Centres run from 80 to 730 across and from 80 to 440 down, each row 32 above a shelf drawn
    // by writeScene.
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 6; ++column)
            cells.emplace_back(80 + 130 * column, 80 + 120 * row);
    std::shuffle(cells.begin(), cells.end(), random);
    const std::vector<int> goods = drawGoods(random, 16);
    std::uniform_int_distribution<int> shape(0, 5);
    std::ostringstream table;
    size_t cell = 0;
    for (size_t k = 0; k < goods.size(); ++k) {
        // 5 + 2 + 2 + 13 single goods take 22 of the 24 cells, so two stay empty.
        const int copies = k == 0 ? 5 : k == 1 || k == 2 ? 2 : 1;
        // The stream must return to decimal after the colour, or a centre at 80 would be written
        // as 50.
        table << k + 1 << '\t' << kGoods[goods[k]] << '\t' << kShapes[shape(random)] << '\t' << std::hex
              << colourFrom(random) << std::dec;
        for (int c = 0; c < copies && cell < cells.size(); ++c, ++cell)
            table << '\t' << cells[cell].first << ' ' << cells[cell].second;
        table << '\n';
    }
    return table.str();
}

std::vector<BonusItem> seededBonusItems(const std::string& kind, unsigned seed)
{
    std::mt19937 random(seed);
    const std::vector<int> goods = drawGoods(random, 10);
    std::uniform_int_distribution<int> shape(0, 5);
    // Only "find" counts from 1; its items are 1 to 10.
    const int first = kind == "find" ? 1 : 0;
    std::vector<BonusItem> items;
    for (int i = 0; i < 10; ++i) {
        BonusItem item;
        item.number = first + i;
        item.text = kGoods[goods[size_t(i)]];
        item.shape = kShapes[shape(random)];
        item.colour = colourFrom(random);
        // Places on two rows in the left part; pieces and previews on the
        // right and lower part of the scene.
        item.x = 70 + 90 * (i % 5);
        item.y = 130 + 150 * (i / 5);
        // Two columns, with every other row moved 20 to the right: item 3 gets 520 + 120 + 20 =
        // 660 and, below, 80 + 90 = 170.
        item.otherX = 520 + 120 * (i % 2) + 20 * (i / 2 % 2);
        item.otherY = 80 + 90 * (i / 2);
        // These kinds have no pieces to make room for, so the items spread wider, and all previews
        // share the middle of the 800 by 600 scene.
        if (kind == "find" || kind == "collect") {
            item.x = 80 + 130 * (i % 5);
            item.y = 110 + 180 * (i / 5);
            item.otherX = 400;
            item.otherY = 300;
        }
        items.push_back(item);
    }
    return items;
}

} // namespace larderart
