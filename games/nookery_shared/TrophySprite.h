#pragma once
#include "games/nookery_shared/MaskedSprite.h"

namespace nookery_shared {

// Where a zoom takes a trophy and how it is drawn there.
struct TrophyPose {
    float x;
    float y;
    float scaleX;
    float scaleY;
    float skewX;
};

// What differs between the games' trophy zooms (each game fills its own
// row).
struct TrophyZoomRow {
    // The Vantor::Easing style of the move, the scale and the slant.
    int easing;
    // Whether the zoom slants the trophy as well (the pose's skewX).
    bool slants;
};

// A trophy of a trophy room: clicked on the solid pixels of its picture,
// it grows in front of the room's backdrop and shrinks back behind it.
class TrophySprite : public MaskedSprite {
public:
    static constexpr int kZoomMs = 300;

protected:
    // Stops what animates the trophy and grows it in front of the backdrop
    // to `to`, whose place is counted from the middle of the screen. False
    // when there is no scene to animate it.
    bool growTo(Vantor::GameNode* backdrop, const TrophyPose& to, const TrophyZoomRow& row);
    // Shrinks it back to `home` and then puts it behind the backdrop.
    bool shrinkTo(Vantor::GameNode* backdrop, const TrophyPose& home, const TrophyZoomRow& row);

private:
    bool zoom(bool grow, Vantor::GameNode* backdrop, const TrophyPose& to, const TrophyZoomRow& row);
};

} // namespace nookery_shared
