/*
 * Emits rings of particles and draws each live one as a small cluster of points with varying
 * alpha. The pattern and colour kind pick a table entry; configure hands its count and the colour
 * to the base class, emitAll fills the particles from it, and drawParticles turns them into
 * points. Both loops stop at particleCount, so that count has to be set before a ring is emitted.
 * The random generator and the twinkle table are shared by all radial sprites, so constructing
 * one, a clone included, changes the twinkle of the others.
 */
#include "oldengine/sprite/RadialSpritePSX.h"

#include "oldengine/lang/ObjectLock.h"
#include "oldengine/window/GraphicsParticle.h"

#include <array>
#include <cmath>

namespace sprite {

namespace {

constexpr double pi = 3.14159265358979;
constexpr int32_t directionCount = 30;

// A particle after the first of its direction: its life and the factors of
// the first one's velocity.
struct Follower {
    int32_t life;
    double factorX, factorY;
};

struct Pattern {
    int32_t count;
    // Particles per direction: the first and count / 30 - 1 followers.
    int32_t perDirection;
    int32_t life;
    int16_t ageStep;
    int32_t flags;
    std::array<Follower, 5> followers;
};

constexpr Follower same(int32_t life, double factor) { return {life, factor, factor}; }

// Patterns 1 (colour kind 5), 1, 2 ... 8.
// clang-format off
constexpr Pattern patterns[] = {
    {120, 4, 64, 2, 1, {{{62, 49 / 20.0, 49 / 50.0}, {60, 48 / 60.0, 487 / 60.0}, {58, 47 / 50.0, 46 / 50.0}}}},
    {180, 6, 64, 2, 1, {{same(64, 18 / 20.0), same(48, 17 / 20.0), same(48, 15 / 20.0), same(32, 13 / 20.0),
                         {32, 12 / 20.0, 11 / 20.0}}}},
    {180, 6, 60, 2, 1, {{same(45, 18 / 20.0), same(40, 17 / 20.0), same(35, 15 / 20.0), same(30, 13 / 20.0),
                         same(25, 11 / 20.0)}}},
    {180, 6, 30, 3, 5, {{same(80, 18 / 20.0), same(70, 17 / 20.0), same(60, 15 / 20.0), same(50, 13 / 20.0),
                         same(40, 11 / 20.0)}}},
    {180, 6, 80, 2, 1, {{{78, 39 / 20.0, 39 / 50.0}, same(70, 46 / 50.0), same(60, 42 / 50.0), same(50, 38 / 50.0),
                         same(40, 34 / 50.0)}}},
    {90, 3, 24, 1, 1, {{same(16, 17 / 20.0), same(8, 14 / 20.0)}}},
    {90, 3, 5, 1, 1, {{same(3, 17 / 20.0), same(1, 14 / 20.0)}}},
    {150, 5, 25, 2, 1, {{{50, 18 / 20.0, 18 / 50.0}, same(40, 17 / 20.0), same(30, 15 / 20.0), same(20, 13 / 20.0)}}},
    {60, 2, 25, 2, 1, {{same(50, 18 / 20.0)}}},
};
// clang-format on

const Pattern* patternOf(int32_t pattern, int32_t colourKind)
{
    // Entry 0 is the variant of pattern 1 for colour kind 5, so the patterns otherwise sit at
    // their own number: pattern 3 is patterns[3]. A number outside 1 to 8 gives null, which the
    // callers have to check.
    if (pattern < 1 || pattern > 8)
        return nullptr;
    if (pattern == 1 && colourKind == 5)
        return &patterns[0];
    return &patterns[pattern];
}

// The twinkle: how far each of a cluster's points is dimmed (0-2 halvings),
// read in a moving window.
constexpr int32_t sparkleCount = 53;
std::array<uint8_t, sparkleCount> sparkleShift{};

// The brightness of a cluster's 8 x 8 points: full along its middle row and
// column, none in the corner.
struct ClusterTable {
    int32_t values[8][8];
    constexpr ClusterTable() : values()
    {
        constexpr int32_t a[8] = {0, 1, 2, 3, 4, 3, 2, 1};
        for (int32_t r = 0; r < 8; ++r)
            for (int32_t c = 0; c < 8; ++c) {
                // The squared weights of row and column are scaled so that a weight of 4 alone
                // reaches 255, then added and capped. Weights 2 and 3 give 63 + 143 = 206; weights
                // 3 and 3 give 286, held at 255.
                const int32_t v = a[r] * a[r] * 255 / 16 + a[c] * a[c] * 255 / 16;
                values[r][c] = v < 255 ? v : 255;
            }
    }
};
constexpr ClusterTable clusterIntensity;

} // namespace

util::Random& RadialSpritePSX::sharedRandom()
{
    static util::Random generator;
    return generator;
}

int32_t RadialSpritePSX::particlesOf(int32_t newPattern, int32_t newColourKind)
{
    const Pattern* p = patternOf(newPattern, newColourKind);
    return p ? p->count : 0;
}

uint32_t RadialSpritePSX::colourOfKind(int32_t kind)
{
    switch (kind) {
    case 0: return 0xFF0000F0u;
    case 1: return 0xFFF00000u;
    case 2: return 0xFF00F000u;
    case 4:
    case 5: return 0xFFF0F000u;
    default: return 0xFFF0F0F0u;
    }
}

RadialSpritePSX::RadialSpritePSX(int32_t newPattern, int32_t newColourKind)
    : pattern(newPattern), colourKind(newColourKind)
{
    for (uint8_t& shift : sparkleShift)
        shift = uint8_t(sharedRandom().nextInt(2));
    configure();
}

void RadialSpritePSX::configure()
{
    // An unknown pattern sets a count of 0 here, and emitAll then returns before it touches a
    // particle.
    setParticleCount(particlesOf(pattern, colourKind));
    const uint32_t colour = colourOfKind(colourKind);
    setColours(1, colour, colour);
}

bool RadialSpritePSX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "RadialSpritePSX") || ParticleSpritePSX::isInstanceOf(className);
}

void RadialSpritePSX::setPattern(int32_t newPattern, int32_t newColourKind)
{
    // Held until the restart is done, so that another thread taking the same lock cannot meet the
    // new pattern with the old particle count.
    lang::ObjectLock hold(this, true);
    pattern = newPattern;
    colourKind = newColourKind;
    configure();
    restart();
}

void RadialSpritePSX::emitAll()
{
    const Pattern* p = patternOf(pattern, colourKind);
    if (!p)
        return;
    util::Random& shared = sharedRandom();
    // One speed serves the whole ring, except in pattern 3, which replaces this value for each
    // direction inside the loop.
    double speed = pattern == 1 ? (colourKind == 5 ? 5 : 20)
        : pattern == 2          ? 11 + shared.nextInt(2)
        : pattern == 8          ? 3 + shared.nextInt(2)
                                : 7;
    int32_t next = 0;
    for (int32_t direction = 0; direction < directionCount && next < particleCount; ++direction) {
        // Directions lie 12 degrees apart. Direction 5 is at 60 degrees, which at speed 7 gives a
        // velocity of about (3.5, 6.06).
        const double angle = direction * 2 * pi / directionCount;
        if (pattern == 3)
            speed = 11 + shared.nextInt(4);
        Particle& first = particles[next];
        first.x = float(centerX);
        first.y = float(centerY);
        first.z = 0.0f;
        first.vel.x = float(speed * std::cos(angle));
        first.vel.y = float(speed * std::sin(angle));
        first.vel.z = 0.0f;
        if (pattern == 3)
            first.vel.y -= 2.0f;
        first.drag.x = first.drag.y = first.drag.z = 0.0f;
        first.accel.x = first.accel.z = 0.0f;
        first.accel.y = pattern == 3 ? 0.6f : 0.0f;
        first.age = 0;
        first.alive = true;
        first.colour = colourA;
        first.life = p->life;
        first.ageStep = p->ageStep;
        first.flags = p->flags;
        first.fadeFrames = 0;
        ++next;
        for (int32_t i = 0; i + 1 < p->perDirection && next < particleCount; ++i) {
            Particle& follower = particles[next++];
            // Copying the whole first particle would also replace the image of this slot, so that
            // is saved and put back. The first must be complete by now: the followers take over
            // its position, colour and acceleration, and their factors scale its final velocity,
            // including the 2 that pattern 3 subtracts.
            window::ImageBase* image = follower.image;
            follower = first;
            follower.image = image;
            follower.life = p->followers[size_t(i)].life;
            follower.vel.x *= float(p->followers[size_t(i)].factorX);
            follower.vel.y *= float(p->followers[size_t(i)].factorY);
        }
    }
}

void RadialSpritePSX::drawParticles(window::GraphicsParticle* points)
{
    const util::RectangleNM& area = getBounds();
    int32_t s = sharedRandom().nextInt(52);
    for (int32_t i = 0; particles && i < particleCount; ++i) {
        const Particle& p = particles[i];
        if (!p.alive || p.x - 4 < float(area.x) || p.y - 4 < float(area.y) || p.x > float(area.width - 4)
            || p.y > float(area.height - 4))
            continue;
        const int32_t framesLeft = p.life - p.age;
        for (int32_t dy = -4; dy < 4; ++dy) {
            // A row of the cluster reads eight shifts in succession, so s may be at most 45 before
            // it. Values from 45 to 52 wrap to 0 to 7; the index otherwise runs on from row to row
            // and from particle to particle.
            if (s >= 45)
                s = (s + 8) % sparkleCount;
            for (int32_t dx = -4; dx < 4; ++dx) {
                int32_t e = clusterIntensity.values[dy + 4][dx + 4] >> sparkleShift[size_t(s++)];
                // The brightness falls in proportion to the frames left: 200 with 32 frames left
                // becomes 100. A particle with a shorter life is dim from the start: with the life
                // of 5 in pattern 6 no point exceeds 255 * 5 / 64 = 19.
                if (framesLeft < 64)
                    e = e * framesLeft >> 6;
                if (e < 1)
                    continue;
                // The brightness replaces the alpha of the particle's colour; red, green and blue
                // stay as they are.
                const uint32_t colour =
                    e >= 255 ? p.colour | 0xFF000000u : (p.colour & 0x00FFFFFFu) | uint32_t(e) << 24;
                points->addBatched(p.x + float(dx), p.y + float(dy), colour, particleSize, p.image);
            }
        }
    }
}

SpriteBase* RadialSpritePSX::clone()
{
    auto* copy = new RadialSpritePSX(3, 3);
    copy->pattern = pattern;
    copy->colourKind = colourKind;
    copyStateTo(copy);
    return copy;
}

} // namespace sprite
