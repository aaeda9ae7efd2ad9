// Feeds arbitrary bytes to the player and best-time readers, as they come
// out of the player list and the high-score file, asks the queries that
// index tables with what was read, and writes the records back out.
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyStore.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/app/Nookery5ScoreEntry.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Vantor::PropertyStore store;
    if (!store.parseBuffer(std::string(reinterpret_cast<const char*>(data), size)))
        return 0;
    const Vantor::PropertyNode* node = store.getNodePtr("player");
    nookery5::Nookery5Player player;
    player.readProperties(node ? node : &store);
    player.isBonusRoundCompleted(player.currentContainer);
    player.isContainerOpened(player.currentContainer);
    for (int location = 0; location <= 13; ++location) {
        player.roundOfGroup(location, player.requestGroups[0][player.currentRound - 1][0]);
        player.wasFound(location % 7, location, player.previousRound);
    }
    Vantor::PropertyNode out("player", "");
    player.writeProperties(out);

    nookery5::Nookery5ScoreEntry entry;
    entry.readProperties(node ? node : &store);
    nookery5::Nookery5ScoreEntry other(Vantor::UTF8String("x"), entry.score());
    entry.compare(other);
    Vantor::PropertyNode written("entry", "");
    entry.writeProperties(written);
    return 0;
}
