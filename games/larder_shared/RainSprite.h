#pragma once
#include "oldengine/lang/Class.h"
#include "oldengine/sprite/AnimateSprite.h"
#include "oldengine/util/Random.h"

#include <cstdint>
#include <vector>

namespace larder_shared {

// How one game's shower looks and ends.
struct RainVariant {
    int32_t pieces;
    // The shower's rectangle.
    int32_t left;
    int32_t top;
    int32_t width;
    int32_t height;
    // A draw of R(100) above typeThree gives type 3; otherwise a draw at or
    // below lowDraw gives lowType, the rest the other of types 1 and 2.
    int32_t lowDraw;
    int32_t lowType;
    // Start delay of a piece's animation: R(maxDelay).
    int32_t maxDelay;
    // Pieces start in the 200-pixel column given to setUp.
    bool inColumn;
    // Pieces repeat in tints by their number.
    bool tinted;
    // A piece that falls out starts again above the top instead of hiding.
    bool endless;
};

// Larder4's shower: 50 pieces over the screen, each falling out for good.
inline constexpr RainVariant kLarder4Rain{50, 0, 0, 800, 600, 35, 2, 13, true, false, false};
// Larder2's: 300 tinted pieces inside a 12-pixel margin, falling for ever.
inline constexpr RainVariant kLarder2Rain{300, 12, 12, 776, 576, 65, 2, 14, false, true, true};

// A sprite of the screen's size that lets small animated pieces (images of
// 14 cells in a row, named base name + type 1-3) fall from above the top
// through the picture, piece i by i mod 3 + 1 pixels a frame, every other
// frame half of them drifting a pixel sideways. It shows no image of its
// own; until setUp runs it holds no piece and updates and draws nothing.
class RainSprite : public sprite::AnimateSprite {
public:
    class RainSpriteClass : public lang::ClassOf<RainSprite> {
    public:
        RainSpriteClass() : ClassOf("RainSprite") {}
    };

    explicit RainSprite(const RainVariant& variant = kLarder4Rain);
    ~RainSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RainSprite"; }
    sprite::SpriteBase* clone() override;
    void draw(window::Graphics* g) override;
    bool update(int32_t frame, util::RectangleNM& dirtyRect, util::Region* screenArea) override;
    const util::RectangleNM& getBounds() override { return SpriteBase::getBounds(); }
    bool isShowing() override { return visible; }

    // Makes the pieces; column (0-3) only where the variant starts them in
    // a column.
    void setUp(const lang::String& baseName, int32_t columnNumber);

    // The class-wide random source of every shower.
    static util::Random& random();

    const RainVariant& variant;
    bool slowFall = false;
    int32_t column = 0;
    int32_t parity = 0;
    std::vector<sprite::AnimateSprite*> pieces;

private:
    void fall(int32_t i, sprite::AnimateSprite* piece);
};

} // namespace larder_shared
