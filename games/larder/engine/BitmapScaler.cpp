/*
 * Makes scaled and turned copies of a picture by averaging areas in 16.16 fixed point. Each result
 * pixel is mapped back to a box in the source, and forEachCovered weighs the source pixels under
 * it. Quarter and half turns at scale 1 skip the averaging and copy pixels one to one. The scaler
 * holds a reference to its source and to its latest result, so a returned picture needs a
 * reference of the caller's own to outlast the next one made.
 */
#include "games/larder/engine/BitmapScaler.h"

#include "games/larder/engine/Image.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace larder {

namespace {

constexpr int64_t kOne = 65536;

// Calls visit(column, row, weight) for every pixel the 16.16 box
// [x0, x0 + w) x [y0, y0 + h) touches, weighted by the area it covers: a
// whole pixel weighs 65536. Sums over a whole picture stay far inside 64
// bits.
template <class Visit>
void forEachCovered(int64_t x0, int64_t y0, int64_t w, int64_t h, Visit&& visit)
{
    // An empty box visits nothing, so callers must expect a total weight of 0 before dividing.
    if (w <= 0 || h <= 0)
        return;
    const int64_t x1 = x0 + w, y1 = y0 + h;
    // The box is half open, hence y1 - 1: one ending at exactly 2 * 65536 stops at row 1. The
    // shift rounds down, so a point just above the picture is in row -1.
    for (int64_t row = y0 >> 16; row <= (y1 - 1) >> 16; ++row) {
        const int64_t coverY = std::min(y1, (row + 1) * kOne) - std::max(y0, row * kOne);
        for (int64_t column = x0 >> 16; column <= (x1 - 1) >> 16; ++column) {
            const int64_t coverX = std::min(x1, (column + 1) * kOne) - std::max(x0, column * kOne);
            // Halving both sides makes a whole pixel 32768 * 32768 / 16384 = 65536. One covered
            // half in each direction weighs 16384, a quarter.
            visit(column, row, (coverX / 2) * (coverY / 2) / 16384);
        }
    }
}

int32_t channel(uint32_t pixel, int shift) { return int32_t((pixel >> shift) & 0xFF); }

} // namespace

BitmapScaler::BitmapScaler(Image* image) { setSource(image); }

BitmapScaler::~BitmapScaler()
{
    lang::release(result);
    lang::release(source);
}

bool BitmapScaler::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "BitmapScaler") || Object::isInstanceOf(className);
}

void BitmapScaler::setSource(Image* image)
{
    // Counted before the old source is released, so setting the same picture again keeps it alive.
    // sourcePixels is borrowed and depends on that reference.
    if (image)
        image->addRef();
    lang::release(source);
    source = image;
    sourcePixels = source ? source->pixels() : nullptr;
    // This width is the row stride in pixels of 4 bytes, which can exceed the visible width kept
    // in sourceRect. sourcePixel checks bounds against the one and addresses by the other.
    sourceSize.width = source ? source->bytesPerRow() / 4 : 0;
    sourceSize.height = source ? source->height : 0;
    rowExtra = source ? sourceSize.width - source->width : 0;
    sourceRect = util::RectangleNM(0, 0, source ? source->width : 0, sourceSize.height);
}

uint32_t BitmapScaler::sourcePixel(int32_t column, int32_t row) const
{
    // Outside the picture everything is transparent black, which is what softens turned edges.
    if (column < 0 || row < 0 || column >= sourceRect.width || row >= sourceRect.height)
        return 0;
    return sourcePixels[size_t(row) * size_t(sourceSize.width) + size_t(column)];
}

Image* BitmapScaler::newResult(int32_t width, int32_t height)
{
    // The former result is let go even when the new size is refused and null is returned.
    lang::release(result);
    resultSize = util::Dimension(0, 0);
    if (width <= 0 || height <= 0)
        return nullptr;
    result = new Image(width, height, 1, false);
    if (!result->hasPixels()) {
        lang::release(result);
        return nullptr;
    }
    result->setAlphaFlag(true);
    resultSize = util::Dimension(width, height);
    return result;
}

Image* BitmapScaler::scaleTo(int32_t width, int32_t height)
{
    if (!sourcePixels || !newResult(width, height))
        return nullptr;
    // Source width per result pixel: 100 scaled to 40 gives 2.5, or 163840. Rounding down keeps
    // the last box within the source.
    const int64_t dx = int64_t(sourceRect.width) * kOne / width;
    const int64_t dy = int64_t(sourceRect.height) * kOne / height;
    uint32_t* out = result->pixels();
    for (int32_t i = 0; i < height; ++i) {
        for (int32_t j = 0; j < width; ++j) {
            int64_t total = 0, sums[4] = {0, 0, 0, 0};
            forEachCovered(j * dx, i * dy, dx, dy, [&](int64_t column, int64_t row, int64_t weight) {
                const uint32_t pixel = sourcePixel(int32_t(column), int32_t(row));
                total += weight;
                for (int k = 0; k < 4; ++k)
                    sums[k] += (weight * channel(pixel, 8 * k)) >> 16;
            });
            uint32_t value = 0;
            // Multiplying by 65536 undoes the shift made while summing: a single whole pixel of
            // 200 gives 200 * 65536 / 65536 = 200. Alpha is averaged like the colours here, unlike
            // in transform.
            for (int k = 0; total > 0 && k < 4; ++k)
                value |= uint32_t(std::min<int64_t>(255, sums[k] * kOne / total)) << (8 * k);
            out[size_t(i) * size_t(width) + size_t(j)] = value;
        }
    }
    return result;
}

Image* BitmapScaler::turnExactly(int32_t degrees)
{
    const int32_t w = sourceRect.width, h = sourceRect.height;
    const bool quarter = degrees == 90 || degrees == -270 || degrees == 270 || degrees == -90;
    // A quarter turn swaps the sides, so a picture of 3 by 2 becomes 2 by 3.
    if (!(quarter ? newResult(h, w) : newResult(w, h)))
        return nullptr;
    uint32_t* out = result->pixels();
    const int32_t outWidth = resultSize.width, outHeight = resultSize.height;
    for (int32_t r = 0; r < h; ++r) {
        for (int32_t c = 0; c < w; ++c) {
            // Starts as the half turn; the quarter turns overwrite both values. At 90 degrees the
            // top left pixel of a 3 by 2 picture goes to column 1, row 0, the top right, so the
            // turn is clockwise.
            int32_t column = w - 1 - c, row = h - 1 - r;
            if (degrees == 90 || degrees == -270) {
                column = outWidth - 1 - r;
                row = c;
            } else if (degrees == 270 || degrees == -90) {
                column = r;
                row = outHeight - 1 - c;
            }
            out[size_t(row) * size_t(outWidth) + size_t(column)] = sourcePixel(c, r);
        }
    }
    return result;
}

// The exact turns at scale 1: the rounded degrees, or 0 for none.
int32_t BitmapScaler::exactTurn(double angle, double scale)
{
    if (scale != 1.0)
        return 0;
    // The half is added before the cast cuts the fraction: pi / 2 gives 90.5 and so 90.
    const double degrees = angle * 180.0 / std::numbers::pi + 0.5;
    // Keeps the cast below within 32 bits.
    if (std::abs(degrees) >= 1000.0)
        return 0;
    const int32_t d = int32_t(degrees);
    const bool turn = d == 90 || d == -270 || d == 270 || d == -90 || d == 180 || d == -180;
    return turn ? d : 0;
}

// Gives the size transform will produce, or 0 by 0 when there can be no picture. Unless the turn
// is exact, it leaves the forward matrix in the members, which transform then replaces with the
// inverse.
util::Dimension BitmapScaler::transformSize(double angle, double scale)
{
    // A scale the fixed-point matrix cannot hold makes no picture.
    if (!sourcePixels || !(scale > 0.0) || !(scale * kOne < double(INT32_MAX)) || !std::isfinite(angle))
        return util::Dimension(0, 0);
    const int64_t w = sourceRect.width, h = sourceRect.height;
    if (const int32_t degrees = exactTurn(angle, scale))
        return degrees == 180 || degrees == -180 ? util::Dimension(int32_t(w), int32_t(h))
                                                 : util::Dimension(int32_t(h), int32_t(w));
    m00 = m11 = int32_t(scale * std::cos(angle) * kOne);
    m10 = int32_t(scale * std::sin(angle) * kOne);
    m01 = int32_t(-scale * std::sin(angle) * kOne);
    // The corner (0, 0) stays at the origin, so the limits start at 0 and only the other three
    // corners are mapped.
    int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
    for (const auto& [cx, cy] : {std::pair{int64_t(0), h}, std::pair{w, int64_t(0)}, std::pair{w, h}}) {
        const int64_t px = cx * m00 + cy * m01, py = cx * m10 + cy * m11;
        minX = std::min(minX, px), maxX = std::max(maxX, px);
        minY = std::min(minY, py), maxY = std::max(maxY, py);
    }
    // Counts both end pixels: 100 by 50 at scale 2 and angle 0 gives 201 by 101.
    const int64_t outWidth = (maxX >> 16) - (minX >> 16) + 1, outHeight = (maxY >> 16) - (minY >> 16) + 1;
    if (outWidth > INT32_MAX || outHeight > INT32_MAX)
        return util::Dimension(0, 0);
    return util::Dimension(int32_t(outWidth), int32_t(outHeight));
}

Image* BitmapScaler::transform(double angle, double scale)
{
    const util::Dimension size = transformSize(angle, scale);
    if (size.width <= 0 || size.height <= 0)
        return nullptr;
    // Comes after the size check, which has already refused a source without pixels; turnExactly
    // does not look for itself.
    if (const int32_t degrees = exactTurn(angle, scale))
        return turnExactly(degrees);
    const int64_t w = sourceRect.width, h = sourceRect.height;
    const int64_t outWidth = size.width, outHeight = size.height;
    if (!newResult(size.width, size.height))
        return nullptr;
    // The inverse matrix leads from result to source: at scale 2 and angle 0, m00 is 32768, half a
    // source pixel per step.
    m00 = m11 = int32_t((1.0 / scale) * std::cos(angle) * kOne);
    m10 = int32_t(-(1.0 / scale) * std::sin(angle) * kOne);
    m01 = int32_t((1.0 / scale) * std::sin(angle) * kOne);
    // One result pixel covers a tilted square in the source; this takes its bounding box, as an
    // offset and a size. At 45 degrees and scale 1 the box is 92680 wide, about 1.41 pixels, so
    // neighbouring boxes overlap.
    const int64_t dl = std::min({int64_t(0), int64_t(m00), int64_t(m01), int64_t(m00) + m01});
    const int64_t bw = std::max({int64_t(0), int64_t(m00), int64_t(m01), int64_t(m00) + m01}) - dl;
    const int64_t dt = std::min({int64_t(0), int64_t(m10), int64_t(m11), int64_t(m10) + m11});
    const int64_t bh = std::max({int64_t(0), int64_t(m10), int64_t(m11), int64_t(m10) + m11}) - dt;
    // The result's centre meets the source's centre.
    const int64_t originX = (w / 2) * kOne, originY = (h / 2) * kOne;
    uint32_t* out = result->pixels();
    for (int64_t i = -outHeight / 2, y = 0; y < outHeight; ++i, ++y) {
        for (int64_t j = -outWidth / 2, x = 0; x < outWidth; ++j, ++x) {
            const int64_t sx = dl + j * m00 + i * m01, sy = dt + j * m10 + i * m11;
            int64_t total = 0, alpha = 0, coloured = 0, colour[3] = {0, 0, 0};
            forEachCovered(originX + sx, originY + sy, bw, bh, [&](int64_t column, int64_t row, int64_t weight) {
                // Clamped before narrowing, so a far-off position cannot wrap round into the
                // picture; -1 and INT32_MAX still count as outside.
                const uint32_t pixel = sourcePixel(int32_t(std::clamp<int64_t>(column, -1, INT32_MAX)),
                                                   int32_t(std::clamp<int64_t>(row, -1, INT32_MAX)));
                total += weight;
                alpha += weight * channel(pixel, 24);
                // Only visible pixels give colour, so a soft edge keeps its hue.
                if (channel(pixel, 24) > 0) {
                    coloured += weight;
                    for (int k = 0; k < 3; ++k)
                        colour[k] += weight * channel(pixel, 8 * k);
                }
            });
            uint32_t value = total > 0 ? uint32_t(std::min<int64_t>(255, alpha / total)) << 24 : 0;
            // Colour is divided by the visible weight, alpha by the whole: a box half over opaque
            // red and half outside gets alpha 127 but keeps red at 255.
            for (int k = 0; coloured > 0 && k < 3; ++k)
                value |= uint32_t(std::min<int64_t>(255, colour[k] / coloured)) << (8 * k);
            out[size_t(y) * size_t(outWidth) + size_t(x)] = value;
        }
    }
    return result;
}

// Flips left and right in place, row by row, so everyone holding this image sees the change.
// Returns false for a null image or one without pixels.
bool mirrorImage(Image* image)
{
    uint32_t* pixels = image ? image->pixels() : nullptr;
    if (!pixels)
        return false;
    for (int32_t row = 0; row < image->height; ++row) {
        uint32_t* start = pixels + size_t(row) * size_t(image->width);
        std::reverse(start, start + image->width);
    }
    return true;
}

} // namespace larder
