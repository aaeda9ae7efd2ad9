#pragma once
#include "oldengine/lang/Object.h"

#include <cstdint>

namespace window {

class ImageBase;

// A renderer of point sprites that a graphics makes for the particle
// sprites: points are sent in batches, each opened by begin with its point
// size and texture and closed by flush. The renderer streams the points
// through a ring that holds at most ringSize of them.
class GraphicsParticle : public lang::Object {
public:
    static constexpr int32_t ringSize = 1000;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "GraphicsParticle"; }

    // Opens a batch of up to count points of the size, with the texture
    // (null: plain coloured points).
    virtual void begin(int32_t count, float size, ImageBase* image) = 0;
    // One point at the screen position in the packed 0xAARRGGBB colour.
    virtual void addParticle(float x, float y, uint32_t colour) = 0;
    // Draws what the batch holds and closes it.
    virtual void flush() = 0;
    virtual void releaseBuffers() {}
    // Whether the graphics that made it still draws through it; one that
    // has gone (its window's graphics made anew) leaves it drawing nothing.
    virtual bool isAttached() const { return true; }

    // Adds a point to the open batch, first closing it when the size or the
    // texture differs and opening a new one when none is open. A batch that
    // reaches the capacity (at most the ring) is drawn at once, so a paint
    // may send any number of points.
    void addBatched(float x, float y, uint32_t colour, float size, ImageBase* image);
    // Closes the open batch, if any.
    void finishBatch();

    // Points in a batch; the particle sprite sets it to its particle count.
    int32_t capacity = 200;
    float pointSize = 0.0f;
    ImageBase* texture = nullptr;
    bool batchOpen = false;

private:
    int32_t m_batchLimit = 0;
    int32_t m_batchCount = 0;
};

} // namespace window
