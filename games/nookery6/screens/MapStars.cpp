/*
 * Works out how the map shows progress: the frame of a star from a score, one score for a whole
 * trip, and the state of a trip's button.
 */
#include "games/nookery6/screens/MapStars.h"

#include "engine/scene/Sprite.h"
#include "games/nookery6/app/TripData.h"
#include "games/nookery_shared/MedalBands.h"

#include <algorithm>

namespace nookery6 {

// Leaves the star as it is when the score earns no medal; a medal with a negative frame hides it.
void SetStarColor(Vantor::Sprite* star, int score)
{
    const std::optional<nookery_shared::Medal> medal = nookery_shared::medalForScore(score);
    const nookery_shared::MedalFrames* frames = nookery_shared::medalFramesOf(Vantor::EngineVariant::Nookery6);
    if (!star || !medal || !frames)
        return;
    const int frame = frames->frameOf(*medal);
    if (frame < 0) {
        star->setVisible(false);
        return;
    }
    star->setFrame(frame);
}

int tripStarScore(int trip, const std::vector<int>& scores)
{
    if (static_cast<int>(scores.size()) < countTripLocations(trip))
        return 0;
    // Searching upwards returns the lowest score from 10 to 15: 12, 14 and 11 give 11.
    for (int score = 10; score <= 15; ++score)
        if (std::find(scores.begin(), scores.end(), score) != scores.end())
            return score;
    return 0;
}

// The order of the tests matters, as the current trip also passes the second one. With 2 as the
// highest trip, trip 3 is next once the bonus is done, and trip 4 stays locked.
int tripButtonKind(int trip, int currentTrip, int highestTrip, bool currentBonusDone)
{
    if (trip == currentTrip)
        return kTripCurrent;
    if (trip <= highestTrip)
        return kTripOpen;
    if (trip == highestTrip + 1 && currentBonusDone)
        return kTripNext;
    return kTripLocked;
}

} // namespace nookery6
