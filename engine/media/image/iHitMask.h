#pragma once
#include "engine/frame/core/Point.h"

#include <memory>

namespace Vantor {

class ImageFrame;
class LuaVar;
class Mask;
class PropertyNode;

// The mix-in of clickable nodes: a click inside the node's rectangle counts
// only where the node's mask has a set bit. A node without a mask but with
// a threshold builds one from its image's first frame on the first test.
class iHitMask {
public:
    enum Result : int { kHit = 0, kMiss = 1, kNoTest = 2 };

    virtual ~iHitMask() = default;

    // "hitmask" names a mask resource of "section"; "hitmaskthreshold".
    virtual void readProperties(const PropertyNode* node);
    // "hitmask|hitMask" (an engine object clears the mask) with "section";
    // "hitmaskthreshold|hitmaskThreshold|hitMaskThreshold".
    virtual void readLua(const LuaVar& table);
    virtual void reset();
    virtual void writeLua(LuaVar& table) const;
    virtual int hitTest(Point_t<float> local);
    virtual bool isHit(Point_t<float> local) { return hitTest(local) == kHit; }
    // The frame a mask is built from when the node has none.
    virtual std::shared_ptr<ImageFrame> maskSourceFrame() const = 0;

    void setMask(std::shared_ptr<Mask> mask) { m_mask = std::move(mask); }
    const std::shared_ptr<Mask>& mask() const { return m_mask; }
    float hitMaskThreshold() const { return m_threshold; }
    void setHitMaskThreshold(float threshold) { m_threshold = threshold; }

private:
    std::shared_ptr<Mask> m_mask;
    float m_threshold = -1.0f;
};

} // namespace Vantor
