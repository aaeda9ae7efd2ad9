#pragma once
#include "oldengine/sprite/TransitionBase.h"

namespace sprite {

// Cuts the picture into a grid of tiles and removes them: one batch at a
// time in random order, each tile wiping or shrinking itself, flying apart,
// sliding out outlined, or in two waves as a checkerboard or as strips.
// All tiles live inside the object; nothing is allocated per frame.
class TransitionMosaic : public TransitionBase {
public:
    class TransitionMosaicClass : public lang::ClassOf<TransitionMosaic> {
    public:
        TransitionMosaicClass() : ClassOf("TransitionMosaic") {}
    };

    enum Style { disappear = 0, disappearEffect = 1, explode = 2, flyAway = 3, checkerboard = 4, louver = 5 };
    enum Removal { wipe = 0, shrink = 1 };
    static constexpr int32_t maxTiles = 540;

    struct Tile {
        util::RectangleNM srcRect;
        util::Point pos;
        util::Point vel;
        bool active = false;
        int32_t counter = 0;
        int32_t duration = 0;
        float scale = 1.0f;
        bool alive = false;
    };

    // Full screen, 24 frames.
    TransitionMosaic() : TransitionMosaic(24, 0, 0, 800, 600, false) {}
    // Down, style disappear by wiping, a 5 x 5 grid, one tile per batch.
    TransitionMosaic(int32_t frameCount, int32_t x, int32_t y, int32_t width, int32_t height, bool capturedFromSprite);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "TransitionMosaic"; }

    int32_t stepPhase() override;
    // Then lays out and shuffles the tiles.
    void reset() override;
    bool drawLayer(int32_t index, window::Graphics* g) override;
    bool isLayerVisible(int32_t index) override { return index >= phase; }

    // Values outside their ranges (styles 0-5, removal 0-1, 1-8 tiles per
    // batch) are ignored.
    void setStyle(int32_t value);
    void setRemoval(int32_t value);
    void setTilesPerRender(int32_t value);
    // Refuses (false, nothing changed) a grid below 1 x 1 or of more than
    // maxTiles tiles.
    bool setGrid(int32_t across, int32_t down);

    // The tiles of the phase layer's picture, in order, not yet shuffled.
    void layoutTiles();
    // Lays out, shuffles the order, and lets the batch styles end only
    // through phaseDone.
    void prepareTiles();

    int32_t style = disappear;
    int32_t removal = wipe;
    int32_t gridX = 5;
    int32_t gridY = 5;
    Tile tiles[maxTiles];
    int32_t tilesPerRender = 1;
    int32_t released = 0;
    // A batch style stepped since the last draw.
    bool stepped = false;
    int32_t order[maxTiles];

private:
    int32_t tileCount() const { return gridX * gridY; }
    // Scale lost per frame over m frames; below 0 the tile stays at 0.01.
    static void stepScale(float& scale, int32_t m);
    // Clears active on (or, for fly-away, sets alive on) the next batch of
    // the order; answers how many were released.
    int32_t releaseBatch(bool makeAlive);
    // A tile's wipe or shrink of one frame over m frames of shrinking.
    void removeStep(Tile& tile, int32_t m);
    void stepBatchStyle();
    void stepWaves();
};

} // namespace sprite
