#pragma once
#include "games/larder/engine/AnimateSprite.h"
#include "oldengine/lang/Class.h"

#include <vector>

namespace util {
class Random;
}

namespace larder {

// The confetti shower: 300 small animated pieces (images of 14 cells in a
// row, named base name + type 1-3) in tints by their number fall through
// a rectangle 12 pixels inside the screen and start again above its top,
// every other frame half of them drifting a pixel sideways. Painted
// additively. It shows no image of its own; until setUp runs it holds no
// piece and updates, paints and frees nothing.
class RainSprite : public AnimateSprite {
public:
    class RainSpriteClass : public lang::ClassOf<RainSprite> {
    public:
        RainSpriteClass() : ClassOf("RainSprite") {}
    };

    static constexpr int32_t kPieces = 300;
    static constexpr int32_t kRestartY = -62;

    ~RainSprite() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "RainSprite"; }
    void paint(Graphics* g) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    Sprite* clone() override;

    // Makes the pieces once; slow: piece i falls i mod 3 + 1 pixels a frame,
    // otherwise 5 to 25.
    void setUp(const lang::String& baseName, int32_t slow);

    // The program-wide generator of the showers.
    static util::Random& random();

    int32_t slowFall = 0;
    int32_t parity = 0;
    std::vector<AnimateSprite*> pieces;
};

} // namespace larder
