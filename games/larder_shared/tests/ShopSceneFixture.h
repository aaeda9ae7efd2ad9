#pragma once
// Fixture pieces both games' shop tests build their small scenes from: the
// parts of the day's dialog every shop has, item lines, archive texts and
// the five item pictures.
#include "testing/ArchiveFixture.h"
#include "testing/ImageFiles.h"

#include <cstdint>
#include <string>
#include <vector>

namespace larder_shared_test {

// The day's bar, clock, stars, menu button and shades.
inline const char* const kShopSceneParts = R"(
  noGoCursor Sprite "dot.png" 0 0
  pauseScreen Sprite "dot.png" 0 0
  blackdrop Sprite "dot.png" 0 0
  lowtime Sprite "dot.png" 0 0
  numtimeleft NumberSprite 10 4
  star1 Sprite "dot.png" 400 3
  star2 Sprite "dot.png" 420 3
  star3 Sprite "dot.png" 440 3
  star4 Sprite "dot.png" 460 3
  star5 Sprite "dot.png" 480 3
  star6 Sprite "dot.png" 500 3
  star7 Sprite "dot.png" 520 3
  star8 Sprite "dot.png" 540 3
  star9 Sprite "dot.png" 560 3
  star10 Sprite "dot.png" 580 3
  star11 Sprite "dot.png" 600 3
  star12 Sprite "dot.png" 620 3
  star13 Sprite "dot.png" 640 3
  star14 Sprite "dot.png" 660 3
  star15 Sprite "dot.png" 680 3
  bronzeStar1 AnimateSprite "dot.png" 0 0 1 1 -1
  silverStar1 AnimateSprite "dot.png" 0 0 1 1 -1
  goldStar1 AnimateSprite "dot.png" 0 0 1 1 -1
  buttonmenu RectButtonSprite 0 0 1 1 1
)";

// An archive text item: the bytes and their terminator.
inline std::string archiveText(const std::string& value) { return value + '\0'; }

// Item sprite n of item number k: a 40 x 40 picture at (x, y).
inline std::string item(int32_t n, int32_t k, const char* picture, int32_t x, int32_t y)
{
    return "  item_" + std::to_string(n) + " ShopItemSprite \"" + picture + "\" " + std::to_string(x) + " "
        + std::to_string(y) + " 128 0 0 " + std::to_string(k) + "\n";
}

// "dot.png" and the item pictures "p0.png" to "p4.png", each of its own
// colour.
inline void addScenePictures(lang_test::ArchiveFixture::Items& items)
{
    items.emplace_back("dot.png", testing_support::makePng(20, 20, std::vector<uint32_t>(400, 0xFFF0C020u)));
    const uint32_t colours[] = {0xFFD03030u, 0xFF30D030u, 0xFF3030D0u, 0xFFD0D030u, 0xFF30D0D0u};
    for (int32_t i = 0; i < 5; ++i)
        items.emplace_back("p" + std::to_string(i) + ".png",
                           testing_support::makePng(40, 40, std::vector<uint32_t>(1600, colours[i])));
}

} // namespace larder_shared_test
