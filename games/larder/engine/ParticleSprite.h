#pragma once
#include "games/larder/engine/Sprite.h"

#include <array>
#include <cstdint>

namespace util {
class Random;
}

namespace larder {

// Up to 200 glowing points moved in 16.16 fixed point once per logic frame
// and painted as 8 x 8 soft crosses blended straight into the pixels of an
// image graphics. A caller starts a burst, shows the sprite and places it
// at the burst's origin; the sprite hides itself once the last point died.
// Made by game code only: there is no class record.
class ParticleSprite : public Sprite {
public:
    static constexpr int32_t kMaxParticles = 200;
    static constexpr int32_t kTwinkles = 53;
    static constexpr int32_t kCrossShape = 3;
    enum Burst { ring = 2, fountain = 3, smallRing = 8 };
    enum ColourKind { white = 3, yellow = 4 };
    enum Flags : int16_t { damping = 1, acceleration = 4 };

    struct Particle {
        int16_t life = 0;
        int16_t decay = 0;
        int16_t flags = 0;
        uint32_t colour = 0;
        int32_t x = 0, y = 0;
        int32_t vx = 0, vy = 0;
        int32_t ax = 0, ay = 0;
        bool alive = false;
    };

    // Rebuilds the shared twinkle table and mask.
    ParticleSprite();

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "ParticleSprite"; }

    void paint(Graphics* g) override;
    bool update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region) override;
    util::RectangleNM& getBounds() override;
    // A sprite of the same state without particles.
    Sprite* clone() override;

    // Replaces the particles by a burst of that type (ring, fountain or
    // small ring; another type makes none) and takes its first step. The
    // visibility stays as it is.
    void burst(int32_t type, int32_t colourKind);
    // Steps every live point; true when one was alive before its step.
    bool updateAll();

    int32_t getCount() const { return count; }
    const Particle& particle(int32_t index) const { return particles[size_t(index)]; }
    // The process-wide generator the bursts and paints draw from.
    static util::Random& random();
    // The intensity of the cross at column, row (0-7).
    static int32_t maskAt(int32_t column, int32_t row);
    // One channel byte d blended toward c by intensity o (0 < o < 255).
    static uint8_t blendChannel(int32_t d, int32_t c, int32_t o);

private:
    struct NoTables {};
    explicit ParticleSprite(NoTables);
    static void buildTables();

    int32_t left = 1, top = 1, right = 1, bottom = 1;
    int32_t count = 0;
    int32_t shape = kCrossShape;
    std::array<Particle, kMaxParticles> particles{};
};

} // namespace larder
