#pragma once
#include "games/nookery6/screens/SceneNookery6.h"

namespace nookery6 {

// The blitz best times. Until it is built it behaves as its base, and
// keeps what a round tells it of a new best time.
class SceneBlitzTimes : public SceneNookery6 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};

    // Set by a blitz round that left with a new best time at that location.
    bool newBestTime = false;
    int newBestLocation = 0;
};

} // namespace nookery6
