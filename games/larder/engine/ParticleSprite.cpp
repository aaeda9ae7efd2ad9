/*
 * Runs bursts of fading points from launch to hiding. A burst fills the particle array with 30
 * directions, a lead point and its trail copies for each, and takes the first step; from then on
 * update() steps the points once a frame while the sprite is visible, and paint() blends the live
 * ones into the surface. Stepping also refreshes the extents that getBounds() turns into the area
 * to repaint. The twinkle table, the mask and the random generator are shared by all sprites of
 * the class, while particle positions are relative to the sprite's own x and y.
 */
#include "games/larder/engine/ParticleSprite.h"

#include "games/larder/engine/GraphicsI.h"
#include "oldengine/util/Random.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>

namespace larder {

namespace {

std::array<uint8_t, ParticleSprite::kTwinkles> twinkle{};
std::array<int32_t, 64> crossMask{};

// One lead point of a direction and its trail copies (life, speed n/20).
struct Trail {
    int16_t life;
    int32_t factor;
};

// Every step takes decay from life, so a ring's lead point (60, 2) lasts 30 steps and its first
// trail copy (45, 2) lasts 23. With 30 directions, five trail copies make 180 particles; a sixth
// would make 210 and overrun kMaxParticles.
struct BurstShape {
    int16_t life, decay, flags;
    int32_t ay;
    std::array<Trail, 5> trail;
    int32_t trails;
};

const BurstShape* shapeOf(int32_t type)
{
    using P = ParticleSprite;
    static const BurstShape ring{60, 2, P::damping, 0, {{{45, 18}, {40, 17}, {35, 15}, {30, 13}, {25, 11}}}, 5};
    // 39321 is about 0.6 pixel per step in 16.16, added to the downward speed each step.
    static const BurstShape fountain{
        30, 3, P::damping | P::acceleration, 39321, {{{80, 18}, {70, 17}, {60, 15}, {50, 13}, {40, 11}}}, 5};
    static const BurstShape smallRing{25, 2, P::damping, 0, {{{50, 18}}}, 1};
    switch (type) {
    case P::ring: return &ring;
    case P::fountain: return &fountain;
    case P::smallRing: return &smallRing;
    default: return nullptr;
    }
}

} // namespace

// Made on first use and kept until the process ends.
util::Random& ParticleSprite::random()
{
    static auto* generator = new util::Random();
    return *generator;
}

// Each twinkle entry is a right shift that paint() applies to the mask. The mask is the capped sum
// of two squared ramps: row 4 and column 4 are 255 throughout, the corner at 0, 0 is 0, and row 2,
// column 2 gives 63 + 63 = 126.
void ParticleSprite::buildTables()
{
    for (auto& value : twinkle)
        value = uint8_t(random().nextInt(2));
    for (int32_t row = 0; row < 8; ++row) {
        for (int32_t column = 0; column < 8; ++column) {
            const int32_t dy = 4 - std::abs(row - 4), dx = 4 - std::abs(column - 4);
            crossMask[size_t(row * 8 + column)] = std::min(255, dy * dy * 255 / 16 + dx * dx * 255 / 16);
        }
    }
}

int32_t ParticleSprite::maskAt(int32_t column, int32_t row) { return crossMask[size_t(row * 8 + column)]; }

// Halving o first keeps the weight in 128ths: d 0, c 255 and o 128 give 255 * 64 >> 7 = 127.
uint8_t ParticleSprite::blendChannel(int32_t d, int32_t c, int32_t o)
{
    return uint8_t(std::clamp(d + (((c - d) * (o >> 1)) >> 7), 0, 255));
}

ParticleSprite::ParticleSprite() : ParticleSprite(NoTables{}) { buildTables(); }

ParticleSprite::ParticleSprite(NoTables)
{
    width = 1;
    height = 1;
}

bool ParticleSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ParticleSprite") || Sprite::isInstanceOf(className);
}

// Goes through the NoTables constructor, so that cloning leaves the shared tables as they are.
Sprite* ParticleSprite::clone()
{
    auto* copy = new ParticleSprite(NoTables{});
    copyInto(copy);
    return copy;
}

// The extents already reach 5 pixels past the outermost points; 2 more are added here. A cross
// covers 4 pixels before its point and 3 after it, so it stays inside.
util::RectangleNM& ParticleSprite::getBounds()
{
    bounds = util::RectangleNM(x + left - 2, y + top - 2, right - left + 4, bottom - top + 4);
    return bounds;
}

void ParticleSprite::burst(int32_t type, int32_t colourKind)
{
    // Marks the area of the old particles while the extents still describe them.
    if (visible)
        invalidate();
    const BurstShape* form = shapeOf(type);
    if (!form)
        return;
    const uint32_t colour = colourKind == yellow ? 0xFFFFFF00u : 0xFFFFFFFFu;
    shape = kCrossShape;
    // The rings draw one speed per burst, the fountain one per direction.
    int32_t speed = type == ring ? 11 + random().nextInt(2) : 3 + random().nextInt(2);
    int32_t slot = 0;
    double angle = 0.0;
    for (int32_t direction = 0; direction < 30; ++direction, angle += 2.0 * std::numbers::pi * (1.0 / 30.0)) {
        if (type == fountain)
            speed = 11 + random().nextInt(4);
        Particle lead;
        lead.life = form->life;
        lead.decay = form->decay;
        lead.flags = form->flags;
        lead.colour = colour;
        // Velocities are 16.16: speed 11 at angle 0 gives 720896, which is 11 pixels a step.
        lead.vx = int32_t(std::cos(angle) * speed * 65536);
        lead.vy = type == fountain ? int32_t((std::sin(angle) * speed - 2) * 65536)
                                   : int32_t(std::sin(angle) * speed * 65536);
        lead.ay = form->ay;
        lead.alive = true;
        particles[size_t(slot++)] = lead;
        for (int32_t t = 0; t < form->trails; ++t) {
            Particle copy = lead;
            copy.life = form->trail[size_t(t)].life;
            copy.vx = lead.vx * form->trail[size_t(t)].factor / 20;
            copy.vy = lead.vy * form->trail[size_t(t)].factor / 20;
            particles[size_t(slot++)] = copy;
        }
    }
    count = slot;
    updateAll();
}

// Points move by their old velocity first; damping and acceleration then shape the next step. A
// point that dies in this step still counts for the result and the extents, so false comes one
// step after the last death.
bool ParticleSprite::updateAll()
{
    bool anyAlive = false;
    int32_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (int32_t i = 0; i < count; ++i) {
        Particle& p = particles[size_t(i)];
        if (!p.alive)
            continue;
        p.x += p.vx;
        p.y += p.vy;
        if (p.flags & damping) {
            p.vx = int32_t(p.vx * 0.95);
            p.vy = int32_t(p.vy * 0.95);
        }
        if (p.flags & acceleration) {
            p.vy += p.ay;
            p.vx += p.ax;
        }
        p.life = int16_t(p.life - p.decay);
        if (p.life <= 0)
            p.alive = false;
        const int32_t px = p.x >> 16, py = p.y >> 16;
        if (!anyAlive) {
            minX = maxX = px;
            minY = maxY = py;
        }
        anyAlive = true;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    if (!anyAlive) {
        // With no point left the extents shrink to a single spot by the origin.
        left = top = right = bottom = 1;
        return false;
    }
    left = minX - 5;
    right = maxX + 5;
    top = minY - 5;
    bottom = maxY + 5;
    return true;
}

// The old area is marked before the step and the new one after it, so vacated pixels are repainted
// too. The base update comes last because it hands over the marked area and lets paint() see a
// change of visibility in the same frame.
bool ParticleSprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    if (visible) {
        invalidate();
        if (updateAll())
            invalidate();
        else
            setVisible(false);
    }
    return Sprite::update(frameNumber, dirtyOut, region);
}

void ParticleSprite::paint(Graphics* g)
{
    if (!showing || count == 0 || !g || !g->isInstanceOf("GraphicsI"))
        return;
    Image* surface = static_cast<GraphicsI*>(g)->getImage();
    uint32_t* pixels = surface ? surface->pixels() : nullptr;
    if (!pixels)
        return;
    const int32_t rowLength = surface->bytesPerRow() / 4;
    const util::RectangleNM clip = g->getClipBounds();
    // A cross ends 3 pixels after its point, so the last point that fits lies 4 below the width or
    // the clip's end.
    int32_t maxX = surface->width - 4, maxY = surface->height - 4;
    maxX = std::min(maxX, clip.x + clip.width - 4);
    maxY = std::min(maxY, clip.y + clip.height - 4);
    const int32_t minX = std::max(clip.x, 0), minY = std::max(clip.y, 0);
    int32_t ox = 0, oy = 0;
    g->getTranslation(ox, oy);
    ox += x;
    oy += y;
    int32_t t = random().nextInt(kTwinkles - 1);
    for (int32_t i = 0; i < count; ++i) {
        const Particle& p = particles[size_t(i)];
        if (!p.alive)
            continue;
        const int32_t px = (p.x >> 16) + ox, py = (p.y >> 16) + oy;
        // Whole points only: one test instead of one per pixel.
        if (px - 4 < minX || py - 4 < minY || px > maxX || py > maxY)
            continue;
        const uint8_t c[4] = {uint8_t(p.colour), uint8_t(p.colour >> 8), uint8_t(p.colour >> 16), 0xFF};
        for (int32_t row = 0; row < 8; ++row) {
            // Wraps before a row rather than inside it: t 50 becomes 5, and the eight reads that
            // follow stay within the table.
            if (t + 8 >= kTwinkles)
                t = t + 8 - kTwinkles;
            uint32_t* line = pixels + size_t(py - 4 + row) * size_t(rowLength) + size_t(px - 4);
            for (int32_t column = 0; column < 8; ++column) {
                int32_t o = crossMask[size_t(row * 8 + column)] >> twinkle[size_t(t)];
                ++t;
                // Points fade over their last 64 units of life: intensity 255 at life 58 becomes
                // 231.
                if (p.life < 64)
                    o = (o * p.life) >> 6;
                if (o >= 255) {
                    line[column] = p.colour | 0xFF000000u;
                } else if (o > 0) {
                    const uint32_t d = line[column];
                    uint32_t out = 0;
                    for (int k = 0; k < 4; ++k)
                        out |= uint32_t(blendChannel(int32_t((d >> (8 * k)) & 0xFF), c[k], o)) << (8 * k);
                    line[column] = out;
                }
            }
        }
    }
}

} // namespace larder
