/*
 * Works out the attic's state from the round scores. An id is split by position into location and
 * round, the pair is range-checked, and the score found decides whether the keepsake is earned.
 * The counts add up those answers, and the progress state combines them with the container's
 * opened and bonus flags.
 */
#include "games/nookery5/attic/AtticProgress.h"

#include "engine/frame/core/Log.h"
#include "games/nookery5/app/Nookery5Player.h"
#include "games/nookery5/rounds/LocationCodes.h"

namespace nookery5 {

namespace {

// The -1 for a missing or non-digit character fails every later range check, so callers need no
// separate test.
int digitAt(const std::string& text, std::size_t at)
{
    return at < text.size() && text[at] >= '0' && text[at] <= '9' ? text[at] - '0' : -1;
}

} // namespace

// Must hold before a reference indexes the score table, since both numbers are used there less one
// and unchecked.
bool isStoryRound(const KeepsakeRef& ref)
{
    return ref.location >= 1 && ref.location <= kStoryLocations && ref.round >= 1
        && ref.round <= Nookery5Player::kRounds;
}

// Checks only the shape: an id ending in "_7" still yields a reference, with round 7, so a result
// does not prove a valid round.
std::optional<KeepsakeRef> readKeepsakeId(const std::string& id)
{
    if (id.size() != 5 || id[3] != '_')
        return std::nullopt;
    KeepsakeRef ref;
    ref.code = id.substr(0, 3);
    ref.location = locationIndex(ref.code) + 1;
    ref.round = digitAt(id, 4);
    return ref;
}

std::optional<KeepsakeRef> readSlotCommand(const std::string& command)
{
    static const std::string prefix = "KEEPSAKE_";
    std::optional<KeepsakeRef> ref;
    // In "KEEPSAKE_ABC_3_2" the prefix fills 0-8, the id "ABC_3" is cut from 9-13, and the slot 2
    // stands at 15.
    if (command.size() == 16 && command.starts_with(prefix) && command[12] == '_' && command[14] == '_') {
        ref = readKeepsakeId(command.substr(9, 5));
        if (ref)
            ref->slot = digitAt(command, 15);
    }
    if (!ref || !isStoryRound(*ref) || ref->slot < 1 || ref->slot > 4) {
        Vantor::log("attic: slot command \"%s\" names no keepsake slot; ignored", command.c_str());
        return std::nullopt;
    }
    return ref;
}

int keepsakeScore(const Nookery5Player& player, const std::string& id)
{
    const std::optional<KeepsakeRef> ref = readKeepsakeId(id);
    if (!ref || !isStoryRound(*ref))
        return -1;
    return player.roundScores[static_cast<std::size_t>(ref->location - 1)][static_cast<std::size_t>(ref->round - 1)];
}

// The -1 of an id without a story round lies below 10, so such an id counts as not earned.
bool isKeepsakeEarned(const Nookery5Player& player, const std::string& id) { return keepsakeScore(player, id) >= 10; }

int countEarnedIn(const Nookery5Player& player, const KeepsakeIds& ids, int container)
{
    if (container < 1 || container > 15)
        return 0;
    int earned = 0;
    for (int k = 0; k < 4; ++k)
        earned += isKeepsakeEarned(player, ids[static_cast<std::size_t>(container - 1)][static_cast<std::size_t>(k)]);
    return earned;
}

int countEarnedTotal(const Nookery5Player& player, const KeepsakeIds& ids)
{
    int earned = 0;
    // Walks all five entries of a container; a bonus game's id scores -1 and adds nothing.
    for (int c = 0; c < 15; ++c)
        for (const std::string& id : ids[static_cast<std::size_t>(c)])
            earned += isKeepsakeEarned(player, id);
    return earned;
}

int starFrame(int score, int shown)
{
    if (score == 15)
        return 2;
    if (score >= 13)
        return 1;
    return score >= 10 ? 0 : shown;
}

int progressState(const Nookery5Player& player, const KeepsakeIds& ids)
{
    const int c = player.currentContainer;
    if (c >= 16)
        return 5;
    const int earned = countEarnedIn(player, ids, c);
    // The opened flag matters only while nothing is earned: a closed container with three earned
    // still gives 2.
    if (earned == 0)
        return player.isContainerOpened(c) ? 2 : 4;
    if (earned < 4)
        return 2;
    return player.isBonusRoundCompleted(c) ? -1 : 7;
}

} // namespace nookery5
