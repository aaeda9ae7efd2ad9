#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/util/Dimension.h"
#include "oldengine/util/RectangleNM.h"

#include <cstdint>

namespace larder {

class Image;

// Resamples one source picture: a box filter to any size, or a turn and
// scale by area sampling, with exact pixel moves for quarter and half turns
// at scale 1. Each result replaces the previous one; the scaler owns it, so
// a caller that keeps a result adds its own reference.
class BitmapScaler : public lang::Object {
public:
    explicit BitmapScaler(Image* image);
    ~BitmapScaler() override;
    BitmapScaler(const BitmapScaler&) = delete;
    BitmapScaler& operator=(const BitmapScaler&) = delete;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "BitmapScaler"; }

    void setSource(Image* image);
    // The whole source box-filtered to width x height; null without source
    // pixels or for a size no image can have.
    Image* scaleTo(int32_t width, int32_t height);
    // The source turned by angle (radians, positive is clockwise on screen)
    // and scaled; null without source pixels, for a scale that is not above
    // 0, or for a size no image can have.
    Image* transform(double angle, double scale);
    // The size of the picture transform would make, without making it;
    // 0 x 0 where it would make none.
    util::Dimension transformSize(double angle, double scale);

    const util::Dimension& getSourceSize() const { return sourceSize; }

private:
    // A zeroed result of that size with its alpha flag set; null when the
    // size cannot be an image.
    Image* newResult(int32_t width, int32_t height);
    // The exact quarter or half turn of those degrees (one exactTurn gives).
    Image* turnExactly(int32_t degrees);
    // The degrees of a turn turnExactly makes at this scale, else 0.
    static int32_t exactTurn(double angle, double scale);
    uint32_t sourcePixel(int32_t column, int32_t row) const;

    uint32_t* sourcePixels = nullptr;
    Image* source = nullptr;
    util::Dimension sourceSize;
    int32_t rowExtra = 0;
    Image* result = nullptr;
    util::Dimension resultSize;
    util::RectangleNM sourceRect;
    // 16.16 fixed point: (x, y) maps to (x m00 + y m01, x m10 + y m11).
    int32_t m00 = 0, m01 = 0, m10 = 0, m11 = 0;
};

// Reverses the pixels of every row in place (a left-right mirror); false
// for a null image or one without pixels.
bool mirrorImage(Image* image);

} // namespace larder
