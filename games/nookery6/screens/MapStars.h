#pragma once
#include <vector>

namespace Vantor {
class Sprite;
}

namespace nookery6 {

// The medal of a score on a star: 9 or less hides it, 10-12 bronze, 13-14
// silver, 15 gold; a higher score leaves it as it is.
void SetStarColor(Vantor::Sprite* star, int score);

// The trip star's score: when the list holds at least as many scores as
// the trip has locations, the smallest of 10 ... 15 that occurs in it;
// otherwise, or when none occurs, 0.
int tripStarScore(int trip, const std::vector<int>& scores);

// Trip button kinds: 0 a trip up to the highest one other than the current
// one, 1 the current trip, 2 locked, 3 the trip after the highest one,
// open because the current trip's bonus round is done.
enum TripKind { kTripOpen = 0, kTripCurrent = 1, kTripLocked = 2, kTripNext = 3 };
int tripButtonKind(int trip, int currentTrip, int highestTrip, bool currentBonusDone);

} // namespace nookery6
