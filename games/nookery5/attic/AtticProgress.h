#pragma once
#include <array>
#include <optional>
#include <string>

namespace nookery5 {

class Nookery5Player;

// The keepsake ids of the fifteen containers with keepsakes: entry k - 1 of
// container c - 1 is the text of c + "_" + k, entries 1-4 the keepsakes, 5
// the container's bonus game. Container 16 holds none.
using KeepsakeIds = std::array<std::array<std::string, 5>, 16>;

// A keepsake id (a location code, "_" and a round digit), or the code and
// round of a slot command ("KEEPSAKE_" + id + "_" + slot digit), read by
// position.
struct KeepsakeRef {
    std::string code;
    // The location's number 1-16; 0 for a code that is none of the sixteen.
    int location = 0;
    int round = 0;
    // The slot 1-4 of a slot command; 0 for an id.
    int slot = 0;
};

// Code at characters 0-2, the round digit at 4; nothing for a text of
// another length or shape.
std::optional<KeepsakeRef> readKeepsakeId(const std::string& id);
// "KEEPSAKE_" + code + "_" + round digit + "_" + slot digit: code at 9-11,
// round at 13, slot at 15. Nothing (logged) unless the code is a hidden-object
// location, the round 1-5 and the slot 1-4.
std::optional<KeepsakeRef> readSlotCommand(const std::string& command);

// A round 1-5 of one of the twelve hidden-object locations: the rounds
// that have scores, stars and keepsakes.
bool isStoryRound(const KeepsakeRef& ref);

// The player's score of the id's round; -1 for an id that is no round of a
// hidden-object location (a bonus game's, a damaged one).
int keepsakeScore(const Nookery5Player& player, const std::string& id);
// Earned: a hidden-object round scored 10 or more.
bool isKeepsakeEarned(const Nookery5Player& player, const std::string& id);
// Of entries 1-4 of the container (1-15); 0 for any other container.
int countEarnedIn(const Nookery5Player& player, const KeepsakeIds& ids, int container);
// Of every entry of containers 1-15.
int countEarnedTotal(const Nookery5Player& player, const KeepsakeIds& ids);

// The completion star's frame for a round score: 2 a perfect 15, 1 from
// 13, 0 from 10; below 10 the frame shown stays.
int starFrame(int score, int shown);

// The attic's progress state (the player's atticState) by the current
// container: 5 all done; 4 closed and nothing earned; 2 open, or some
// earned; 7 all four earned and the bonus game due; -1 all four earned
// and the bonus game done (the attic moves to the next container).
int progressState(const Nookery5Player& player, const KeepsakeIds& ids);

} // namespace nookery5
