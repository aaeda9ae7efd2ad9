#pragma once
#include "games/nookery_shared/TrophySprite.h"

#include <array>

namespace nookery5 {

// One trophy place of the trophy room, named "Trophy_" and its index
// 0..11. It tells the room when the cursor enters or leaves it, asks the
// room to zoom it when an earned trophy (alpha exactly 1) is clicked, and
// grows to the middle of the screen in front of the room's dark cover or
// shrinks back to its place. A name that gives no index in 0..11 is logged
// and the place stays inert.
class SpriteTrophy : public nookery_shared::TrophySprite {
public:
    class _Factory : public Vantor::NodeFactory<SpriteTrophy> {};

    static constexpr int kTrophies = 12;
    // The zoomed trophy's x scale and skew, by index, so that each trophy's
    // picture looks right when grown.
    static const std::array<float, kTrophies> TROPHY_ZOOM_SCALE_X;
    static const std::array<float, kTrophies> TROPHY_ZOOM_SKEW_X;

    void readProperties(const Vantor::PropertyNode* node) override;
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // Grows in front of the cover (true) or shrinks back behind it (false).
    void setZoomed(bool grow, Vantor::GameNode* cover);

    // The index from the name; -1 when it gives none in 0..11.
    static int indexFromName(const std::string& name);

    int index = -1;
    bool hovered = false;
    bool zoomed = false;
    float homeX = 0.0f;
    float homeY = 0.0f;
};

} // namespace nookery5
