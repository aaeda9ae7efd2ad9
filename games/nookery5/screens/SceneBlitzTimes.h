#pragma once
#include "games/nookery5/screens/SceneNookery5.h"

namespace nookery5 {

// The blitz best times, for now a stand-in: the location it was opened for
// and the one whose new time it marks. It leaves the scene manager when
// hidden.
class SceneBlitzTimes : public SceneNookery5 {
public:
    class _Factory : public Vantor::NodeFactory<SceneBlitzTimes> {};

    void onHide() override;

    // Locations 1-12.
    int selectedLocation = 1;
    int highlightLocation = 0;
    bool highlightNewTime = false;
};

} // namespace nookery5
