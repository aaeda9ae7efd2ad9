#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/util/RectangleNM.h"
#include "platform/gdi/Region.h"

#include <memory>

namespace util {

// A set of rectangles kept as a region of the drawing layer (the clip and
// dirty areas of drawing). A region without handle is empty.
class Region : public lang::Object {
public:
    Region() = default;
    // Takes the region over.
    explicit Region(platform::gdi::Region region);

    // An empty region becomes the rectangle, otherwise the union.
    virtual void add(int32_t x, int32_t y, int32_t width, int32_t height);
    virtual void add(const RectangleNM& rect);
    virtual void translate(int32_t dx, int32_t dy);
    virtual void clear();
    // False for a rectangle without area or an empty region.
    virtual bool intersects(const RectangleNM& rect) const;
    // The handle, null when empty.
    virtual const platform::gdi::Region* getHandle() const { return m_handle.get(); }

    // Nothing when empty; a rectangle without area clears the region.
    void intersect(int32_t x, int32_t y, int32_t width, int32_t height);
    bool isEmpty() const { return m_handle == nullptr; }
    // The union with another region, which stays unchanged.
    void add(const Region& other);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Region"; }

private:
    std::unique_ptr<platform::gdi::Region> m_handle;
};

} // namespace util
