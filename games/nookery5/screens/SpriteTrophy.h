#pragma once
#include "engine/frame/input/iInputListener.h"
#include "engine/media/image/iHitMask.h"
#include "engine/scene/Sprite.h"

#include <array>

namespace nookery5 {

// One trophy place of the trophy room, named "Trophy_" and its index
// 0..11. It tells the room when the cursor enters or leaves it, asks the
// room to zoom it when an earned trophy (alpha exactly 1) is clicked, and
// grows to the middle of the screen in front of the room's dark cover or
// shrinks back to its place. A name that gives no index in 0..11 is logged
// and the place stays inert.
class SpriteTrophy : public Vantor::Sprite, public Vantor::iInputListener, public Vantor::iHitMask {
public:
    class _Factory : public Vantor::NodeFactory<SpriteTrophy> {};

    static constexpr int kTrophies = 12;
    // The zoomed trophy's x scale and skew, by index, so that each trophy's
    // picture looks right when grown.
    static const std::array<float, kTrophies> TROPHY_ZOOM_SCALE_X;
    static const std::array<float, kTrophies> TROPHY_ZOOM_SKEW_X;

    void readProperties(const Vantor::PropertyNode* node) override;
    void readLua(const Vantor::LuaVar& table) override;
    void writeLua(Vantor::LuaVar& table) const override;
    void reset() override;
    // The findable items' hit test: the picture's quad, then its hit mask
    // when it has a threshold.
    bool isInside(const Vantor::Point_t<float>& world) const override;
    bool isInputListener() const override { return true; }
    std::shared_ptr<Vantor::ImageFrame> maskSourceFrame() const override;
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
