/*
 * Draws images and filled rectangles into a block of pixels in memory. A draw cuts its area to the
 * clip rectangle and the current target, then blends pixel by pixel. Images go through the top
 * matrix of a stack, while fills use only the inherited translation, so the transform methods keep
 * both up to date. Saved states and matrices are pushed and popped together. Between
 * beginRenderToTexture and endRenderToTexture the target is the texture block instead of the
 * screen.
 */
#include "testing/SoftwareScreenGraphics.h"

#include "oldengine/window/ImageBase.h"

#include <algorithm>
#include <cmath>

namespace testing_support {
namespace {

int32_t channel(uint32_t argb, int shift) { return int32_t(argb >> shift & 0xFF); }

} // namespace

// The result applies inner first and this matrix second. A move by 10 followed by then() with a
// scale of 2 takes x = 3 to 6 and then to 16, so a later call on the graphics acts in the
// coordinates set up by the earlier ones.
SoftwareScreenGraphics::Affine SoftwareScreenGraphics::Affine::then(const Affine& inner) const
{
    return {a * inner.a + b * inner.c, a * inner.b + b * inner.d,     c * inner.a + d * inner.c,
            c * inner.b + d * inner.d, a * inner.e + b * inner.f + e, c * inner.e + d * inner.f + f};
}

// The stack starts with one identity matrix, which popState never removes, so top() is valid at
// any time.
SoftwareScreenGraphics::SoftwareScreenGraphics(int32_t width, int32_t height, uint32_t background) : m_matrices(1)
{
    m_screen.width = width;
    m_screen.height = height;
    m_screen.pixels.assign(size_t(width) * size_t(height), background);
    clip.setBounds(util::RectangleNM(0, 0, width, height));
}

void SoftwareScreenGraphics::fill(uint32_t colour)
{
    std::fill(m_screen.pixels.begin(), m_screen.pixels.end(), colour);
}

void SoftwareScreenGraphics::pushState()
{
    savedStates = saveState(savedStates);
    m_matrices.push_back(top());
    // create and beginRenderToTexture hand out this same object, so it is counted once more for
    // the caller.
    addRef();
}

void SoftwareScreenGraphics::popState()
{
    GraphicsDataStorage* saved = savedStates;
    // Without a saved state nothing is popped, which keeps the bottom matrix in place when dispose
    // is called too often.
    if (!saved)
        return;
    restoreState(saved);
    savedStates = saved->previous;
    delete saved;
    m_matrices.pop_back();
}

window::Graphics* SoftwareScreenGraphics::create()
{
    pushState();
    return this;
}

void SoftwareScreenGraphics::dispose() { popState(); }

window::Graphics* SoftwareScreenGraphics::beginRenderToTexture(int32_t& width, int32_t& height)
{
    // There is only one texture block, so renderings cannot nest. A null result leaves the state
    // untouched.
    if (renderingToTexture || width <= 0 || height <= 0)
        return nullptr;
    pushState();
    m_texture.width = width;
    m_texture.height = height;
    // The texture starts fully transparent, and what is not drawn on stays so in the image.
    m_texture.pixels.assign(size_t(width) * size_t(height), 0);
    renderingToTexture = true;
    return this;
}

void SoftwareScreenGraphics::endRenderToTexture(window::ImageBase* image, int32_t width, int32_t height)
{
    // The state is given back before the image is looked at, so an image without pixels still ends
    // the rendering.
    popState();
    renderingToTexture = false;
    uint32_t* pixels = image ? image->getData() : nullptr;
    if (!pixels)
        return;
    // Only the part common to the request, the image and the texture is copied. Rows of the image
    // are stepped by its own row length, which can differ from its width.
    const int32_t w = std::min({width, image->width, m_texture.width});
    const int32_t h = std::min({height, image->height, m_texture.height});
    const size_t rowLength = size_t(image->bytesPerRow() / 4);
    for (int32_t row = 0; row < h; ++row)
        std::copy_n(m_texture.pixels.begin() + ptrdiff_t(size_t(row) * size_t(m_texture.width)), w,
                    pixels + size_t(row) * rowLength);
    image->hasAlpha = true;
    image->dirty = true;
}

void SoftwareScreenGraphics::translate(int32_t dx, int32_t dy)
{
    // The base class is told too, because fillRect reads its translateX and translateY and not the
    // matrix.
    Graphics::translate(dx, dy);
    if (dx != 0 || dy != 0)
        top() = top().then({1, 0, 0, 1, double(dx), double(dy)});
}

bool SoftwareScreenGraphics::scale(double sx, double sy)
{
    Graphics::scale(sx, sy);
    if (sx != 1.0 || sy != 1.0)
        top() = top().then({sx, 0, 0, sy, 0, 0});
    return true;
}

bool SoftwareScreenGraphics::rotate(double degrees)
{
    if (degrees != 0.0) {
        const double r = degrees * 0.017453292;
        // 90 degrees takes (1, 0) to (0, 1), which is clockwise with rows counted downwards.
        top() = top().then({std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0});
    }
    return true;
}

bool SoftwareScreenGraphics::flip(int32_t bits)
{
    // Bit 1 mirrors left to right and bit 2 top to bottom; 3 does both. Going through scale keeps
    // the base class informed.
    if (bits != 0)
        scale((bits & 1) ? -1.0 : 1.0, (bits & 2) ? -1.0 : 1.0);
    return true;
}

// When clip and target do not overlap, right or bottom ends up at or before left or top, and the
// callers' loops run zero times.
void SoftwareScreenGraphics::clipBox(int32_t& left, int32_t& top, int32_t& right, int32_t& bottom)
{
    const Surface& surface = target();
    left = std::max(clip.x, 0);
    top = std::max(clip.y, 0);
    right = std::min(clip.x + clip.width, surface.width);
    bottom = std::min(clip.y + clip.height, surface.height);
}

void SoftwareScreenGraphics::blend(uint32_t& dest, uint32_t colour, int32_t alpha)
{
    if (alpha >= 255) {
        dest = 0xFF000000u | (colour & 0x00FFFFFFu);
        return;
    }
    const int32_t keep = 255 - alpha;
    // An opaque surface stays opaque: alpha 128 over 255 gives 128 + 255 * 127 / 255 = 255.
    uint32_t out = uint32_t(alpha + channel(dest, 24) * keep / 255) << 24;
    // Adding 127 rounds to the nearest value. Colour 200 at alpha 128 over 100 gives (25600 +
    // 12700 + 127) / 255 = 150.
    for (int shift = 0; shift <= 16; shift += 8)
        out |= uint32_t((channel(colour, shift) * alpha + channel(dest, shift) * keep + 127) / 255) << shift;
    dest = out;
}

bool SoftwareScreenGraphics::drawImage(window::ImageBase* image, int32_t centreX, int32_t centreY,
                                       const util::RectangleNM& source, double sx, double sy, double rotation,
                                       int32_t flipBits)
{
    const uint32_t* texels = image ? image->getData() : nullptr;
    if (!texels)
        return false;
    const int32_t w = source.width, h = source.height;
    if (w <= 0 || h <= 0)
        return true;
    // In a texture the given centre is ignored: the source rectangle starts at the origin, before
    // the top matrix is applied.
    if (renderingToTexture) {
        centreX = w >> 1;
        centreY = h >> 1;
    }
    if (flipBits & 1)
        sx = -sx;
    if (flipBits & 2)
        sy = -sy;
    const double r = rotation != 0.0 ? rotation * 0.017453292 : 0.0;
    // Read from the last step to the first: the quad is turned about its centre, scaled or
    // mirrored, then moved to its place.
    const Affine local = Affine{1, 0, 0, 1, double(centreX), double(centreY)}
                             .then({sx, 0, 0, sy, 0, 0})
                             .then({std::cos(r), -std::sin(r), std::sin(r), std::cos(r), 0, 0});
    const Affine quad = top().then(local);
    const double det = quad.a * quad.d - quad.b * quad.c;
    // A scale of zero flattens the quad, which then covers nothing and has no inverse to divide
    // by.
    if (det == 0.0)
        return true;

    // The quad's corners, for the rows and columns it can reach.
    const double x0 = -0.5 - (w / 2), x1 = w - (w / 2) - 0.5, y0 = -0.5 - (h / 2), y1 = h - (h / 2) - 0.5;
    double minX = 1e30, maxX = -1e30, minY = 1e30, maxY = -1e30;
    for (const auto& [lx, ly] : {std::pair{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}) {
        const double px = quad.a * lx + quad.b * ly + quad.e, py = quad.c * lx + quad.d * ly + quad.f;
        minX = std::min(minX, px);
        maxX = std::max(maxX, px);
        minY = std::min(minY, py);
        maxY = std::max(maxY, py);
    }
    int32_t left, top, right, bottom;
    clipBox(left, top, right, bottom);
    // The bounds are rounded outwards, so they may take in pixels beside the quad; the u and v
    // test below rejects those.
    left = std::max(left, int32_t(std::floor(minX)));
    top = std::max(top, int32_t(std::floor(minY)));
    right = std::min(right, int32_t(std::ceil(maxX)) + 1);
    bottom = std::min(bottom, int32_t(std::ceil(maxY)) + 1);

    const uint32_t balance = getBalanceColor();
    // A balance alpha of 128 or more gives full opacity, and 64 gives 128.
    const int32_t quadAlpha = std::min(2 * channel(balance, 24), 255);
    const int32_t balanceRed = channel(balance, 16), balanceGreen = channel(balance, 8),
                  balanceBlue = channel(balance, 0);
    // Pixel centre -> texel: the inverse of the quad's matrix, moved so
    // that texel (0, 0) covers [0, 1).
    const double ia = quad.d / det, ib = -quad.b / det, ic = -quad.c / det, id = quad.a / det;
    // With width 4, centre 10 and no transform this is -7.5: pixel 8 gives u = 0.5, texel 0, and
    // pixel 11 gives 3.5, texel 3.
    const double ie = -(ia * quad.e + ib * quad.f) + 0.5 + (w / 2);
    const double iF = -(ic * quad.e + id * quad.f) + 0.5 + (h / 2);
    const size_t rowLength = size_t(image->bytesPerRow() / 4);
    Surface& surface = target();
    auto shade = [&](uint32_t& dest, uint32_t texel) {
        const int32_t alpha = channel(texel, 24) * quadAlpha / 255;
        if (alpha == 0)
            return;
        // A balance of 128 leaves a channel as it is. 200 with a balance of 192 would be 300 and
        // is held at 255, so it cannot spill into the next channel.
        const uint32_t colour = uint32_t(std::min(255, channel(texel, 16) * balanceRed >> 7)) << 16
            | uint32_t(std::min(255, channel(texel, 8) * balanceGreen >> 7)) << 8
            | uint32_t(std::min(255, channel(texel, 0) * balanceBlue >> 7));
        blend(dest, colour, alpha);
    };
    // Unscaled, unturned and on whole pixels: texels map to pixels one to
    // one, without the per-pixel inverse.
    if (quad.a == 1 && quad.d == 1 && quad.b == 0 && quad.c == 0 && quad.e == std::floor(quad.e)
        && quad.f == std::floor(quad.f)) {
        const int32_t originX = int32_t(quad.e) - (w / 2), originY = int32_t(quad.f) - (h / 2);
        // Parts of the source rectangle outside the image are cut off here, as this path has no
        // check per texel. With source.x = 6, w = 4 and an image 8 wide, two columns remain.
        left = std::max(left, originX + std::max(0, -source.x));
        top = std::max(top, originY + std::max(0, -source.y));
        right = std::min(right, originX + std::min(w, image->width - source.x));
        bottom = std::min(bottom, originY + std::min(h, image->height - source.y));
        for (int32_t py = top; py < bottom; ++py) {
            uint32_t* row = surface.pixels.data() + size_t(py) * size_t(surface.width);
            const uint32_t* texelRow = texels + size_t(source.y + py - originY) * rowLength;
            for (int32_t px = left; px < right; ++px)
                shade(row[px], texelRow[source.x + px - originX]);
        }
        return true;
    }
    for (int32_t py = top; py < bottom; ++py) {
        uint32_t* row = surface.pixels.data() + size_t(py) * size_t(surface.width);
        for (int32_t px = left; px < right; ++px) {
            const double u = ia * px + ib * py + ie, v = ic * px + id * py + iF;
            // Tested before the conversion to integers, which rounds towards zero and would turn
            // -0.5 into texel 0.
            if (u < 0 || v < 0 || u >= w || v >= h)
                continue;
            const int32_t tx = source.x + int32_t(u), ty = source.y + int32_t(v);
            if (tx < 0 || ty < 0 || tx >= image->width || ty >= image->height)
                continue;
            shade(row[px], texels[size_t(ty) * rowLength + size_t(tx)]);
        }
    }
    return true;
}

bool SoftwareScreenGraphics::drawImage(window::ImageBase* image, int32_t x, int32_t y)
{
    if (!image || !image->getData())
        return false;
    // Half the size is added here and taken off again with the same rounding in the full version,
    // so odd sizes also start exactly at x, y.
    return drawImage(image, x + (image->width >> 1), y + (image->height >> 1),
                     util::RectangleNM(0, 0, image->width, image->height), 1.0, 1.0, 0.0, 0);
}

void SoftwareScreenGraphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    fillRect(x, y, width, height, color.argb);
}

void SoftwareScreenGraphics::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    int32_t left, top, right, bottom;
    clipBox(left, top, right, bottom);
    // A width or height of zero or less leaves an empty range, and nothing is drawn.
    left = std::max(left, x + translateX);
    top = std::max(top, y + translateY);
    right = std::min(right, x + width + translateX);
    bottom = std::min(bottom, y + height + translateY);
    Surface& surface = target();
    for (int32_t py = top; py < bottom; ++py)
        for (int32_t px = left; px < right; ++px)
            blend(surface.pixels[size_t(py) * size_t(surface.width) + size_t(px)], colour, channel(colour, 24));
}

} // namespace testing_support
