// Feeds arbitrary bytes, as the game's texts give the attic its keepsake ids
// and a layout its slot buttons' commands, to the readers by position, and
// checks that what comes out may index the player's tables as the attic
// does; the score query indexes them itself.
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/attic/AtticProgress.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    using nookery5::KeepsakeRef;
    const std::string text(reinterpret_cast<const char*>(data), size);

    if (const std::optional<KeepsakeRef> id = nookery5::readKeepsakeId(text)) {
        if (id->code != text.substr(0, 3) || id->location < 0 || id->location > 16 || id->round < -1 || id->round > 9
            || id->slot != 0)
            std::abort();
    }
    if (const std::optional<KeepsakeRef> slot = nookery5::readSlotCommand(text)) {
        if (slot->code != text.substr(9, 3) || slot->location < 1
            || slot->location > nookery5::Nookery5Player::kLocations || slot->round < 1
            || slot->round > nookery5::Nookery5Player::kRounds || slot->slot < 1 || slot->slot > 4)
            std::abort();
    }

    nookery5::Nookery5Player player;
    const int score = nookery5::keepsakeScore(player, text);
    if (score != -1 && score != 0)
        std::abort();

    // A container whose ids come from the texts, as the attic reads them.
    nookery5::KeepsakeIds ids;
    ids[0].fill(text);
    player.currentContainer = 1;
    nookery5::countEarnedTotal(player, ids);
    nookery5::progressState(player, ids);
    return 0;
}
