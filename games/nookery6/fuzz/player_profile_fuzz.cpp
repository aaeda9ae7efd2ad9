// Feeds arbitrary bytes to the profile reader, as they come out of a
// player's file, and writes what it read back out.
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "games/nookery6/app/Nookery6Player.h"
#include "games/nookery6/rounds/FindableItem.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vantor::PropertyStore store;
    if (!store.parseBuffer(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    nookery6::Nookery6Player player;
    const Vantor::PropertyNode* node = store.getNodePtr("player");
    player.readProperties(node ? node : &store);
    player.readFileData(store);
    Vantor::PropertyNode out("player", "");
    player.writeProperties(out);
    for (int location = 1; location <= 16; ++location)
        player.findRoundOfGroupItem(location, "x");
    player.hasFoundAllSpecialItems();
    player.isBonusRoundDue();
    // A round's set-up asks, for each of its items, whether the profile
    // keeps it found.
    for (int item = 0; item < 256; ++item)
        player.isUniqueItemFound(1, "item" + std::to_string(item));
    // The round's more-hints button asks this of the saved current location.
    player.countSpecialItemsFound(player.currentContainer, nookery6::FindableItem::kHint);
    return 0;
}
