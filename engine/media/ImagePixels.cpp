// The pixel operations of image frames.
#include "engine/media/ImageFrame.h"

#include <cmath>

namespace Vantor {

namespace {

constexpr std::uint32_t kAlphaMask = 0xFF000000u;
constexpr std::uint32_t kColourMask = 0x00FFFFFFu;

// Holds one lock on an image data for the length of an operation.
class PixelLock {
public:
    PixelLock(ImageData* data, bool readOnly) : m_data(data), m_locked(data && data->lock(readOnly)) {}
    ~PixelLock()
    {
        if (m_locked)
            m_data->unlock();
    }
    PixelLock(const PixelLock&) = delete;
    PixelLock& operator=(const PixelLock&) = delete;
    explicit operator bool() const { return m_locked; }

private:
    ImageData* m_data;
    bool m_locked;
};

// A destination locked for writing and a source for reading (or writing);
// the source is not asked when the destination fails.
class PairLock {
public:
    PairLock(const ImageFrame& destination, const ImageFrame& source, bool sourceReadOnly)
        : m_target(destination.imageData().get(), false),
          m_from(m_target ? source.imageData().get() : nullptr, sourceReadOnly)
    {
    }
    explicit operator bool() const { return m_target && m_from; }

private:
    PixelLock m_target;
    PixelLock m_from;
};

std::uint32_t channelMask(int channels)
{
    std::uint32_t mask = 0;
    if (channels & ImageFrame::kAlpha)
        mask |= 0xFF000000u;
    if (channels & ImageFrame::kRed)
        mask |= 0x00FF0000u;
    if (channels & ImageFrame::kGreen)
        mask |= 0x0000FF00u;
    if (channels & ImageFrame::kBlue)
        mask |= 0x000000FFu;
    return mask;
}

int floorDiv256(int value) { return value >= 0 ? value / 256 : -((-value + 255) / 256); }

// Each colour channel moves from d towards s by weight / 256; alpha stays.
std::uint32_t blendColour(std::uint32_t d, std::uint32_t s, int weight)
{
    std::uint32_t result = d & kAlphaMask;
    for (int shift = 0; shift <= 16; shift += 8) {
        const int dc = static_cast<int>((d >> shift) & 0xFFu);
        const int sc = static_cast<int>((s >> shift) & 0xFFu);
        result |= static_cast<std::uint32_t>(dc + floorDiv256((sc - dc) * weight)) << shift;
    }
    return result;
}

int alphaOf(std::uint32_t pixel) { return static_cast<int>(pixel >> 24); }

} // namespace

bool ImageFrame::copyPixels(const ImageFrame& destination, const ImageFrame& source, int channels, int width,
                            int height)
{
    PairLock locks(destination, source, true);
    if (!locks)
        return false;
    const std::uint32_t mask = channelMask(channels);
    for (int y = 0; y < height; ++y) {
        std::uint32_t* d = destination.pixelAddress(0, y);
        const std::uint32_t* s = source.pixelAddress(0, y);
        for (int x = 0; x < width; ++x)
            d[x] = (d[x] & ~mask) | (s[x] & mask);
    }
    return true;
}

bool ImageFrame::raiseAlpha(const ImageFrame& source, const ImageFrame& destination, int width, int height, int x,
                            int y)
{
    PairLock locks(destination, source, true);
    if (!locks)
        return false;
    for (int row = 0; row < height; ++row) {
        std::uint32_t* d = destination.pixelAddress(x, y + row);
        const std::uint32_t* s = source.pixelAddress(0, row);
        for (int col = 0; col < width; ++col) {
            if ((d[col] & kAlphaMask) < (s[col] & kAlphaMask))
                d[col] = (d[col] & kColourMask) | (s[col] & kAlphaMask);
        }
    }
    return true;
}

bool ImageFrame::clearChannels(int width, const ImageFrame& frame, int height, int channels)
{
    PixelLock lock(frame.m_data.get(), false);
    if (!lock)
        return false;
    const std::uint32_t opaque = (channels & kAlpha) ? kAlphaMask : 0u;
    const std::uint32_t cleared = channelMask(channels & (kRed | kGreen | kBlue));
    for (int y = 0; y < height; ++y) {
        std::uint32_t* p = frame.pixelAddress(0, y);
        for (int x = 0; x < width; ++x)
            p[x] = (p[x] & ~cleared) | opaque;
    }
    return true;
}

bool ImageFrame::fillPixels(const ImageFrame& frame, int x, int y, int width, int height, std::uint32_t colour)
{
    PixelLock lock(frame.m_data.get(), false);
    if (!lock)
        return false;
    for (int row = 0; row < height; ++row) {
        std::uint32_t* p = frame.pixelAddress(x, y + row);
        for (int col = 0; col < width; ++col)
            p[col] = colour;
    }
    return true;
}

bool ImageFrame::blendPixels(const ImageFrame& source, int width, int height, const ImageFrame& destination, int x,
                             int y, float factor)
{
    if (factor == 0.0f)
        return true;
    PairLock locks(destination, source, false);
    if (!locks)
        return false;
    const int pairScale = static_cast<int>(std::lround(factor * 255.0f));
    const int singleScale = static_cast<int>(std::lround(factor * 256.0f));
    for (int row = 0; row < height; ++row) {
        std::uint32_t* d = destination.pixelAddress(x, y + row);
        const std::uint32_t* s = source.pixelAddress(0, row);
        int col = 0;
        for (; col + 1 < width; col += 2) {
            const int w0 = alphaOf(s[col]) * pairScale / 256;
            const int w1 = alphaOf(s[col + 1]) * pairScale / 256;
            if (w0 == 0 && w1 == 0)
                continue;
            if (w0 == 254 && w1 == 254) {
                d[col] = (d[col] & kAlphaMask) | (s[col] & kColourMask);
                d[col + 1] = (d[col + 1] & kAlphaMask) | (s[col + 1] & kColourMask);
                continue;
            }
            d[col] = blendColour(d[col], s[col], w0);
            d[col + 1] = blendColour(d[col + 1], s[col + 1], w1);
        }
        if (col < width) {
            const int w = alphaOf(s[col]) * singleScale / 256;
            if (w != 0)
                d[col] = blendColour(d[col], s[col], w);
        }
    }
    return true;
}

void ImageFrame::extendEdges(ImageData& data, int x, int y, int width, int height)
{
    // A frame at the texture's edge has no ring on that side.
    auto put = [&data](int px, int py, std::uint32_t value) {
        if (px >= 0 && py >= 0 && px < data.textureWidth() && py < data.textureHeight())
            *data.pixelAddress(px, py) = value;
    };
    for (int i = 0; i < width; ++i) {
        put(x + i, y - 1, *data.pixelAddress(x + i, y));
        put(x + i, y + height, *data.pixelAddress(x + i, y + height - 1));
    }
    for (int j = 0; j < height; ++j) {
        put(x - 1, y + j, *data.pixelAddress(x, y + j));
        put(x + width, y + j, *data.pixelAddress(x + width - 1, y + j));
    }
}

bool ImageFrame::extendEdges(const ImageFrame& frame)
{
    PixelLock lock(frame.m_data.get(), false);
    if (!lock)
        return false;
    extendEdges(*frame.m_data, frame.m_x, frame.m_y, frame.m_width, frame.m_height);
    return true;
}

void ImageFrame::fillTransparentColors(ImageData& data, int x, int y, int w, int h)
{
    if (w <= 2 && h <= 2)
        return;
    struct Step {
        int dx, dy;
    };
    constexpr Step left{-1, 0}, right{1, 0}, above{0, -1}, below{0, 1};
    // Neighbours outside the frame (a frame one pixel wide or high) are not tried.
    auto fill = [&](int px, int py, std::initializer_list<Step> order) {
        std::uint32_t* pixel = data.pixelAddress(x + px, y + py);
        if (*pixel >= 0x01000000u)
            return;
        for (const Step& step : order) {
            const int nx = px + step.dx, ny = py + step.dy;
            if (nx < 0 || ny < 0 || nx >= w || ny >= h)
                continue;
            const std::uint32_t neighbour = *data.pixelAddress(x + nx, y + ny);
            if (neighbour >= 0x01000000u) {
                *pixel = (*pixel & kAlphaMask) | (neighbour & kColourMask);
                return;
            }
        }
    };
    fill(0, 0, {right, below});
    fill(w - 1, 0, {left, below});
    fill(w - 1, h - 1, {left, above});
    fill(0, h - 1, {right, above});
    if (w > 2) {
        for (int i = 1; i < w - 1; ++i) {
            fill(i, 0, {left, right, below});
            fill(i, h - 1, {left, right, above});
        }
    }
    if (h > 2) {
        for (int j = 1; j < h - 1; ++j) {
            fill(0, j, {above, right, below});
            fill(w - 1, j, {above, left, below});
        }
    }
    if (w > 2 && h > 2) {
        for (int j = 1; j < h - 1; ++j) {
            for (int i = 1; i < w - 1; ++i)
                fill(i, j, {left, right, above, below});
        }
    }
}

bool ImageFrame::fillTransparentColors(const ImageFrame& frame)
{
    PixelLock lock(frame.m_data.get(), false);
    if (!lock)
        return false;
    fillTransparentColors(*frame.m_data, frame.m_x, frame.m_y, frame.m_width, frame.m_height);
    return true;
}

} // namespace Vantor
