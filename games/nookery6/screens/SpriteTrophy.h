#pragma once
#include "games/nookery_shared/TrophySprite.h"

namespace nookery6 {

// One trophy of the trophy room. An earned trophy stands on the plate of
// the location where it was won: it draws the plate's base, its own
// picture and the location's picture over one another. It tells the room
// when the pointer enters or leaves it and asks the room to zoom it when
// it is clicked at full alpha; it grows to a spot near the middle of the
// screen in front of the room's backdrop and shrinks back home.
class SpriteTrophy : public nookery_shared::TrophySprite {
public:
    class _Factory : public Vantor::NodeFactory<SpriteTrophy> {};

    // Trophy 17 stands without a plate.
    static constexpr int kPlainTrophy = 17;

    void update(int) override {}
    void draw(Vantor::Graphics& graphics) override;
    // Never consumed.
    bool onMouseMove(const Vantor::MouseMessageData& at) override;
    bool onLeftDown(const Vantor::MouseMessageData& at) override;

    // Builds the plate and the pictures of trophy i won at location n (-1:
    // none) and sets the shelf scale.
    void setup(int i, int location, float scale);
    // Grows to (x, y) from the middle of the screen in front of the
    // backdrop, or shrinks home behind it (x, y unused).
    void setGrown(bool grow, Vantor::GameNode* backdrop, float x, float y, float shelfScale);

    Vantor::Sprite* baseSprite() const { return m_baseSprite.get(); }
    Vantor::Sprite* trophySprite() const { return m_trophySprite.get(); }
    Vantor::Sprite* locationSprite() const { return m_locationSprite.get(); }

    float homeRotation = 0.0f;
    int index = -1;
    float homeX = 0.0f;
    float homeY = 0.0f;
    bool pointerInside = false;
    bool grown = false;

private:
    // A picture of the section (any section when empty) as the trophy's
    // last child, centred on the trophy's origin.
    Vantor::SmartPtr<Vantor::Sprite> makePart(const std::string& section, const std::string& image, bool visible);

    Vantor::SmartPtr<Vantor::Sprite> m_baseSprite;
    Vantor::SmartPtr<Vantor::Sprite> m_trophySprite;
    Vantor::SmartPtr<Vantor::Sprite> m_locationSprite;
};

} // namespace nookery6
