/*
 * Takes the phase layer's picture away tile by tile; other layers are left to the base class.
 * reset lays out the tiles and shuffles their order, stepPhase then ages, moves or reduces them by
 * style, and drawLayer paints those still active. Disappear and fly-away are paced by drawing:
 * stepped lets one batch through and drawLayer clears it. Direction is a set of bits, 1 left, 2
 * up, 4 right, 8 down. Changing the grid or style does not touch tiles already laid out, so a
 * reset must follow.
 */
#include "oldengine/sprite/TransitionMosaic.h"

#include "oldengine/util/Random.h"
#include "oldengine/util/Vector3D.h"
#include "oldengine/window/Graphics.h"

#include <algorithm>
#include <utility>

namespace sprite {

namespace {
TransitionMosaic::TransitionMosaicClass transitionMosaicClass;

// Column and row both even or both odd: the first colour of the board.
bool sameParity(int32_t column, int32_t row) { return (column & 1) == (row & 1); }
} // namespace

TransitionMosaic::TransitionMosaic(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height,
                                   bool capturedFromSprite)
    : TransitionBase(frameCount, x, y, width, height, capturedFromSprite)
{
    direction = 8;
    std::fill(std::begin(order), std::end(order), -1);
}

bool TransitionMosaic::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "TransitionMosaic") || TransitionBase::isInstanceOf(className);
}

void TransitionMosaic::setStyle(int32_t value)
{
    if (value >= disappear && value <= louver)
        style = value;
}

void TransitionMosaic::setRemoval(int32_t value)
{
    if (value == wipe || value == shrink)
        removal = value;
}

void TransitionMosaic::setTilesPerRender(int32_t value)
{
    if (value >= 1 && value <= 8)
        tilesPerRender = value;
}

bool TransitionMosaic::setGrid(int32_t across, int32_t down)
{
    // Dividing the limit instead of multiplying the counts keeps huge values from overflowing, and
    // the tests before it rule out a zero divisor. For 25 across, 540 / 25 gives 21: 25 x 21
    // passes, 25 x 22 is refused.
    if (across < 1 || down < 1 || across > maxTiles || down > maxTiles / across)
        return false;
    gridX = across;
    gridY = down;
    return true;
}

void TransitionMosaic::reset()
{
    TransitionBase::reset();
    prepareTiles();
}

void TransitionMosaic::layoutTiles()
{
    const int32_t layerIndex = std::clamp(phase, 0, 2);
    const util::RectangleNM& r = layers[layerIndex].srcRectStart;
    const util::Point& p = layers[layerIndex].pos;
    // Strips span the picture, so one grid side is forced to 1 and direction keeps one axis, the
    // vertical one winning: direction 9 (left and down) gives gridX 1 and direction 8. The members
    // stay changed after the layout.
    if (style == louver) {
        if (direction & (2 | 8)) {
            gridX = 1;
            direction &= 2 | 8;
        } else {
            gridY = 1;
            direction &= 1 | 4;
        }
    }
    const int32_t tw = r.width / gridX;
    const int32_t th = r.height / gridY;
    util::Random random;
    const util::Vector3D slowest(-10.0f, -8.0f), fastest(10.0f, 8.0f);
    util::Vector3D speed;
    for (int32_t row = 0; row < gridY; ++row)
        for (int32_t column = 0; column < gridX; ++column) {
            const int32_t t = row * gridX + column;
            Tile& tile = tiles[t];
            tile.srcRect.setBounds(util::RectangleNM(column * tw, row * th, tw, th));
            tile.pos.x = p.x + column * tw;
            tile.pos.y = p.y + row * th;
            tile.active = tile.alive = true;
            tile.counter = 0;
            tile.scale = 1.0f;
            tile.vel.x = tile.vel.y = 0;
            switch (style) {
            case explode:
                speed.setRandomBetween(slowest, fastest);
                tile.vel.x = int32_t(speed.x);
                tile.vel.y = int32_t(speed.y);
                tile.duration = frames / 2 + random.nextInt(frames / 2);
                break;
            case flyAway:
                // One whole tile size per frame, left winning over right and up over down. Not yet
                // alive, the tile stands still until releaseBatch reaches it in the shuffled
                // order.
                tile.vel.x = (direction & 1) ? -tw : (direction & 4) ? tw : 0;
                tile.vel.y = (direction & 2) ? -th : (direction & 8) ? th : 0;
                tile.alive = false;
                tile.duration = 7 + random.nextInt(5);
                break;
            // At 24 frames the first colour gets 23 and the second 11, so the second runs out on
            // its 12th step and the first is still there for the second wave.
            case checkerboard: tile.duration = sameParity(column, row) ? frames - 1 : frames / 2 - 1; break;
            default: tile.duration = frames; break;
            }
            order[t] = t;
        }
    std::fill(order + tileCount(), std::end(order), -1);
    released = 0;
}

void TransitionMosaic::prepareTiles()
{
    layoutTiles();
    util::Random random;
    const int32_t n = tileCount();
    for (int32_t pass = 0; pass < 5; ++pass)
        for (int32_t swap = 0; swap < n; ++swap)
            std::swap(order[random.nextInt(n - 1)], order[random.nextInt(n - 1)]);
    if (style == disappear || style == flyAway) {
        // Other styles take their tile durations from frames, so it needs a real count again
        // before a layout in one of them.
        frames = -1;
        phaseDone = false;
    }
}

void TransitionMosaic::stepScale(float& scale, int32_t m)
{
    scale -= 1.0f / float(std::max(m, 1));
    if (scale < 0.0f)
        scale = 0.01f;
}

int32_t TransitionMosaic::releaseBatch(bool makeAlive)
{
    // The last batch may be short: 25 tiles at 4 a batch go as six batches of 4 and one of 1. With
    // none left, released stays put.
    const int32_t count = std::min(tilesPerRender, tileCount() - released);
    for (int32_t i = 0; i < count; ++i) {
        Tile& tile = tiles[order[released + i]];
        if (makeAlive)
            tile.alive = true;
        else
            tile.active = false;
    }
    released += std::max(count, 0);
    return count;
}

void TransitionMosaic::removeStep(Tile& tile, int32_t m)
{
    if (removal == shrink) {
        stepScale(tile.scale, m);
        return;
    }
    // Wiping ignores m and spreads the tile over half of frames: at 24 frames a 160 x 120 tile
    // gets steps of 160 / 12 = 13 and 120 / 12 = 10 pixels.
    const util::RectangleNM& r = layers[std::clamp(phase, 0, 2)].srcRectStart;
    // Below two frames a tile goes in one step rather than dividing by zero.
    const int32_t half = std::max(frames / 2, 1);
    applyStep(tile.srcRect, tile.pos, direction, r.width / gridX / half, r.height / gridY / half, false, 0);
}

void TransitionMosaic::stepBatchStyle()
{
    // Further logic steps before the next draw do nothing, so no batch is released unseen between
    // two paints.
    if (stepped)
        return;
    stepped = true;
    const int32_t n = tileCount();
    if (style == disappear) {
        // The end waits for the step after the last batch: 25 single tiles take 25 steps and the
        // 26th sets phaseDone.
        if (released >= n)
            phaseDone = true;
        else
            releaseBatch(false);
        return;
    }
    if (std::none_of(tiles, tiles + n, [](const Tile& tile) { return tile.active; })) {
        phaseDone = true;
        return;
    }
    releaseBatch(true);
    if (released >= n)
        released = n - 1;
    for (int32_t t = 0; t < n; ++t) {
        Tile& tile = tiles[t];
        if (!tile.active || !tile.alive)
            continue;
        if (++tile.counter > tile.duration) {
            tile.active = tile.alive = false;
            continue;
        }
        tile.pos.x += tile.vel.x;
        tile.pos.y += tile.vel.y;
    }
}

void TransitionMosaic::stepWaves()
{
    // Up to halfway the second colour alone is removed, after it whatever is still active. In a
    // one-column louver the odd rows therefore go first.
    const bool late = frame > frames / 2;
    for (int32_t row = 0; row < gridY; ++row)
        for (int32_t column = 0; column < gridX; ++column) {
            Tile& tile = tiles[row * gridX + column];
            if (!tile.active)
                continue;
            if (++tile.counter > tile.duration)
                tile.active = false;
            else if (late || !sameParity(column, row))
                removeStep(tile, frames / 2);
        }
    // Placed after the loop, so the halfway step still uses the old direction and the second wave,
    // which starts past it, the mirrored one. The member itself changes, not a copy.
    if (frame == frames / 2) {
        direction = mirrorDirection(direction);
        setDelay(5);
    }
}

int32_t TransitionMosaic::stepPhase()
{
    const int32_t n = tileCount();
    switch (style) {
    case disappear:
    case flyAway: stepBatchStyle(); break;
    case disappearEffect:
        for (int32_t t = 0; t < n; ++t) {
            Tile& tile = tiles[t];
            if (!tile.active)
                continue;
            if (++tile.counter > tile.duration)
                tile.active = false;
            else
                removeStep(tile, frames);
        }
        break;
    case explode:
        if (std::none_of(tiles, tiles + n, [](const Tile& tile) { return tile.active; })) {
            phaseDone = true;
            break;
        }
        for (int32_t t = 0; t < n; ++t) {
            Tile& tile = tiles[t];
            if (!tile.active)
                continue;
            if (++tile.counter > tile.duration) {
                tile.active = false;
                continue;
            }
            tile.pos.x += tile.vel.x;
            tile.pos.y += tile.vel.y;
        }
        break;
    default: stepWaves(); break;
    }
    return stepChanged;
}

bool TransitionMosaic::drawLayer(int32_t index, window::Graphics* g)
{
    if (index != phase)
        return TransitionBase::drawLayer(index, g);
    if (layers[index].image) {
        const int32_t n = tileCount();
        for (int32_t t = 0; t < n; ++t) {
            const Tile& tile = tiles[t];
            if (!tile.active || tile.srcRect.width < 1 || tile.srcRect.height < 1)
                continue;
            drawLayerImage(g, index, tile.srcRect, tile.pos, tile.scale, tile.scale);
            if (style == flyAway && tile.alive) {
                // The same g serves later drawing, so its colour is put back after the black
                // outline.
                const uint32_t colour = g->color.argb;
                g->color.argb = 0xFF000000u;
                g->drawRect(tile.pos.x, tile.pos.y, tile.srcRect.width, tile.srcRect.height);
                g->color.argb = colour;
            }
        }
    }
    // The result of the last batch is painted, so the next may go. True is answered even without a
    // picture, which keeps the layer from being drawn another way.
    stepped = false;
    return true;
}

} // namespace sprite
