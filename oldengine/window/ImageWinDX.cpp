/*
 * Draws images through Direct3D 9 by cutting the pixels into tiles no larger than the device's
 * texture limit. drawTiles drives the work: it drops textures that are out of date, has
 * createTextures build the missing ones, has fillTiles find which parts of the tiles the source
 * rectangle touches, and submits one quad for each. Images with textures enter a shared register
 * so that all textures can be dropped at once. Textures not dropped immediately wait in a second
 * shared list until flushDeferredTextures runs; each of the two has its own mutex.
 */
#include "oldengine/window/ImageWinDX.h"

#include "oldengine/window/GraphicsIWinDX.h"
#include "oldengine/window/GraphicsWWinDX.h"
#include "platform/d3d9/Device.h"
#include "platform/system/DebugLog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <unordered_set>

namespace window {

using namespace platform::d3d9;

namespace {

// The field order and size must agree with the stride the graphics uses for textured quads, as the
// vertices are handed over as raw memory.
struct TexturedVertex {
    float x, y, z, rhw;
    uint32_t colour;
    float u, v;
};
static_assert(sizeof(TexturedVertex) == GraphicsWWinDX::kTexturedStride);

// Every image that holds textures. A set, since a picture pack may hold
// tens of thousands of small pictures and each registers when first drawn
// and leaves when freed: a list searched each time would take quadratic time.
std::mutex registeredMutex;
// Callers hold registeredMutex while they use the set. It is allocated once and not deleted, so
// images destroyed during program exit can still take themselves out.
std::unordered_set<ImageWinDX*>& registered()
{
    static auto* const images = new std::unordered_set<ImageWinDX*>;
    return *images;
}

std::mutex deferredMutex;
std::vector<std::shared_ptr<Texture>>& deferred()
{
    static auto* const list = new std::vector<std::shared_ptr<Texture>>;
    return *list;
}

struct PointF {
    float x, y;
};

PointF lerp(PointF a, PointF b, float t) { return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t}; }

// Every channel, alpha too, interpolated.
uint32_t lerpColour(uint32_t a, uint32_t b, float t)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const float ca = float((a >> shift) & 0xFF), cb = float((b >> shift) & 0xFF);
        // Rounds to the nearest value: halfway between 0x00 and 0xFF is 127.5, which becomes 0x80.
        // t has to stay within 0 to 1, or a channel would spill into its neighbours.
        out |= uint32_t(std::lround(ca + (cb - ca) * t)) << shift;
    }
    return out;
}

ImageBase* newByName(const lang::String& name) { return new ImageWinDX(name); }

} // namespace

ImageWinDX::ImageWinDX(const lang::String& name) : ImageWin32(name) {}
ImageWinDX::ImageWinDX(const uint8_t* bytes, int32_t length) : ImageWin32(bytes, length) {}
ImageWinDX::ImageWinDX(int32_t w, int32_t h, int32_t fill, bool withDIB) : ImageWin32(w, h, fill, withDIB) {}

ImageWinDX::~ImageWinDX()
{
    // Leaving the register comes first, so that releaseAllTextures cannot reach an image that is
    // being destroyed.
    unregisterTextureImage();
    releaseTextures(false);
}

bool ImageWinDX::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ImageWinDX") || ImageWin32::isInstanceOf(className);
}

void ImageWinDX::installFactory() { ImageBase::setImageFactory(newByName); }

void ImageWinDX::unload()
{
    // The image stays registered; until it is drawn again, releaseAllTextures merely finds nothing
    // to drop in it.
    releaseTextures(false);
    ImageWin32::unload();
}

ImageBase* ImageWinDX::clone()
{
    load();
    auto* copy = new ImageWinDX(width, height, 2, hasDIB());
    copyImage(this, copy);
    return copy;
}

Graphics* ImageWinDX::getGraphics() { return new GraphicsIWinDX(this, nullptr); }

void ImageWinDX::registerTextureImage()
{
    std::lock_guard guard(registeredMutex);
    registered().insert(this);
}

void ImageWinDX::unregisterTextureImage()
{
    std::lock_guard guard(registeredMutex);
    registered().erase(this);
}

bool ImageWinDX::isTextureImageRegistered(ImageWinDX* image)
{
    std::lock_guard guard(registeredMutex);
    return registered().count(image) != 0;
}

// Unless told to act immediately, hands the references to the deferred list, so that this call
// does not destroy a texture. The tile grid is reset along with them, because its counts describe
// the textures just given up.
void ImageWinDX::releaseTextures(bool immediately)
{
    if (!immediately && !m_textures.empty()) {
        std::lock_guard guard(deferredMutex);
        for (auto& texture : m_textures)
            deferred().push_back(std::move(texture));
    }
    m_textures.clear();
    m_columns = m_rows = 0;
    m_tiles.clear();
}

void ImageWinDX::releaseAllTextures(bool immediately)
{
    // registeredMutex is held while releaseTextures may take deferredMutex. Keep that order, and
    // do not call the register methods from releaseTextures: the mutex is not recursive.
    std::lock_guard guard(registeredMutex);
    for (ImageWinDX* image : registered())
        image->releaseTextures(immediately);
    registered().clear();
}

void ImageWinDX::flushDeferredTextures()
{
    // Declared outside the locked block, so the textures are destroyed after the mutex is free
    // again and other threads do not wait for it.
    std::vector<std::shared_ptr<Texture>> dropped;
    {
        std::lock_guard guard(deferredMutex);
        dropped.swap(deferred());
    }
}

void ImageWinDX::adoptTexture(std::shared_ptr<Texture> texture)
{
    releaseTextures(false);
    m_textures.push_back(std::move(texture));
    // The adopted texture counts as a single tile covering the whole image. Clearing dirty below
    // keeps drawTiles from replacing it with one made from the pixels.
    m_columns = m_rows = 1;
    m_tileWidth = width;
    m_tileHeight = height;
    m_tiles.assign(1, TileDX{});
    dirty = false;
    registerTextureImage();
}

// Builds the textures row by row from the current pixels, or returns at once when they are up to
// date. New textures are appended, so the caller must release stale ones first, as drawTiles does.
bool ImageWinDX::createTextures(GraphicsWWinDX* graphics)
{
    if (!pixels)
        return false;
    if (!dirty && !m_textures.empty())
        return true;
    Device* device = graphics->device();
    const int32_t maxWidth = graphics->maxTextureWidth(), maxHeight = graphics->maxTextureHeight();
    if (!device || maxWidth <= 0 || maxHeight <= 0)
        return false;
    // Rounds up so that a remainder gets its own tile: 2500 pixels with a limit of 1024 make 3
    // columns, the last one 452 wide.
    m_columns = int32_t(std::ceil(float(width) / float(maxWidth)));
    m_rows = int32_t(std::ceil(float(height) / float(maxHeight)));
    m_tileWidth = maxWidth;
    m_tileHeight = maxHeight;
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c) {
            const int32_t x0 = c * m_tileWidth, y0 = r * m_tileHeight;
            const int32_t w = std::min(width - x0, m_tileWidth), h = std::min(height - y0, m_tileHeight);
            int32_t tw = w, th = h;
            // The texture may come out with another size than the part it holds. The copy below
            // therefore uses w and h, while drawOne divides by the texture's own size.
            graphics->textureSize(tw, th);
            std::shared_ptr<Texture> texture;
            if (!succeeded(device->createTexture(tw, th, 1, 0, Format::A8R8G8B8, Pool::Managed, texture))) {
                dirty = false;
                platform::debugLog("Failed to create Texture...");
                return false;
            }
            LockedRect locked;
            if (!succeeded(texture->lockRect(0, locked, nullptr, 0))) {
                dirty = false;
                return false;
            }
            // Rows are copied one at a time because the texture's pitch may be larger than w * 4,
            // and the image's rows are width pixels apart.
            for (int32_t row = 0; row < h; ++row)
                std::memcpy(static_cast<uint8_t*>(locked.bits) + size_t(row) * size_t(locked.pitch),
                            pixels + size_t(y0 + row) * size_t(width) + size_t(x0), size_t(w) * 4);
            texture->unlockRect(0);
            m_textures.push_back(std::move(texture));
        }
    m_tiles.assign(size_t(m_columns) * size_t(m_rows), TileDX{});
    registerTextureImage();
    dirty = false;
    return true;
}

void ImageWinDX::fillTiles(const util::RectangleNM& source)
{
    m_tiles.clear();
    for (int32_t r = 0; r < m_rows; ++r)
        for (int32_t c = 0; c < m_columns; ++c) {
            // The tile's own part of the image: a source beyond the image
            // meets no tile.
            util::RectangleNM part(c * m_tileWidth, r * m_tileHeight, std::min(m_tileWidth, width - c * m_tileWidth),
                                   std::min(m_tileHeight, height - r * m_tileHeight));
            part.intersect(source);
            if (part.width <= 0 || part.height <= 0)
                continue;
            // Stored relative to the tile's own corner. With tiles 1024 wide, a source from x 1000
            // to 1100 gives 1000 to 1024 in column 0 and 0 to 76 in column 1.
            m_tiles.push_back({part.x - c * m_tileWidth, part.y - r * m_tileHeight,
                               part.x + part.width - c * m_tileWidth, part.y + part.height - r * m_tileHeight, c, r});
        }
}

// Draws the source part of the image centred on the given point, with the rotation in degrees.
// Flip 1 mirrors left to right, 2 top to bottom, 3 both, each by a negative scale. The four
// colours go clockwise from the top left; without cornerColours the first one serves the whole
// picture.
void ImageWinDX::drawTiles(ImageBase* base, GraphicsWWinDX* graphics, int32_t centreX, int32_t centreY,
                           const util::RectangleNM& source, const uint32_t (&colours)[4], bool cornerColours,
                           double scaleX, double scaleY, double rotation, int32_t flip)
{
    auto* image = dynamic_cast<ImageWinDX*>(base);
    Device* device = graphics->device();
    if (!image || !device)
        return;
    const GraphicsWWinDX::QMMatrixStack::Matrix* top = graphics->matrices().top();
    // The centre passed in is replaced by half the source size, so an unscaled, unrotated 64 x 32
    // source is centred on (32, 16) and starts at the origin before the matrix stack is applied.
    if (graphics->renderingToTexture) {
        centreX = source.width >> 1;
        centreY = source.height >> 1;
    }
    float sx = float(scaleX), sy = float(scaleY);
    const float r = rotation != 0 ? float(rotation) * GraphicsWWinDX::kDegreesToRadians : 0.0f;
    if (flip == 1 || flip == 3)
        sx = -sx;
    if (flip == 2 || flip == 3)
        sy = -sy;
    graphics->applyClip();
    if (image->dirty)
        image->releaseTextures(false); // made again from the new pixels below
    if (!image->createTextures(graphics))
        return;
    image->fillTiles(source);
    // A source rectangle that shows nothing of the image draws nothing.
    if (image->m_tiles.empty())
        return;

    using Stack = GraphicsWWinDX::QMMatrixStack;
    Stack::Matrix local = Stack::identity();
    local[3] = float(centreX);
    local[7] = float(centreY);
    Stack::Matrix s = Stack::identity();
    s[0] = sx;
    s[5] = sy;
    Stack::Matrix rot = Stack::identity();
    rot[0] = std::cos(r);
    rot[1] = -std::sin(r);
    rot[4] = std::sin(r);
    rot[5] = std::cos(r);
    // Translation sits in elements 3 and 7, so points are column vectors and the rightmost matrix
    // acts first: rotate, then scale and flip, then move to the centre, then apply the stack's top
    // matrix. Swapping scale and rotation would change pictures with unequal scales.
    local = Stack::multiply(Stack::multiply(local, s), rot);
    const Stack::Matrix m = top ? Stack::multiply(*top, local) : local;

    const auto quadCorners = [&](int32_t w, int32_t h, PointF(&out)[4]) {
        // The halves are whole numbers, so an odd size keeps its corners on the same half-pixel
        // grid: width 5 runs from -2.5 to 2.5, width 4 from -2.5 to 1.5. The extra -0.5 lines
        // texels up with Direct3D 9's pixel centres.
        const float hw = float(w / 2), hh = float(h / 2);
        const float xs[4] = {-0.5f - hw, float(w) - hw - 0.5f, float(w) - hw - 0.5f, -0.5f - hw};
        const float ys[4] = {-0.5f - hh, -0.5f - hh, float(h) - hh - 0.5f, float(h) - hh - 0.5f};
        for (int i = 0; i < 4; ++i)
            Stack::apply(m, xs[i], ys[i], out[i].x, out[i].y);
    };
    const auto drawOne = [&](const TileDX& tile, const PointF(&corners)[4], const uint32_t(&cols)[4]) {
        // Matches the row-by-row order in which createTextures appends: column 1 of row 2 in a
        // grid of 3 columns is texture 7.
        const size_t index = size_t(tile.column) + size_t(tile.row) * size_t(image->m_columns);
        if (index >= image->m_textures.size())
            return;
        const std::shared_ptr<Texture>& texture = image->m_textures[index];
        const float tw = float(texture->width()), th = float(texture->height());
        // Texture coordinates are fractions of the real texture: a part ending at 76 in a texture
        // 128 wide ends at 0.59375, which leaves any unused margin out.
        const float uL = float(tile.left) / tw, uR = float(tile.right) / tw;
        const float vT = float(tile.top) / th, vB = float(tile.bottom) / th;
        const float us[4] = {uL, uR, uR, uL}, vs[4] = {vT, vT, vB, vB};
        TexturedVertex vertices[4];
        for (int i = 0; i < 4; ++i)
            vertices[i] = {corners[i].x, corners[i].y, 0.0f, 1.0f, cornerColours ? cols[i] : cols[0], us[i], vs[i]};
        graphics->submitQuad(0, vertices, texture);
    };

    // With one tile the quad takes the size of the visible part, already cut to the image, and the
    // corner colours apply to that part directly.
    if (image->m_columns * image->m_rows == 1) {
        const TileDX& tile = image->m_tiles.front();
        PointF corners[4];
        quadCorners(tile.right - tile.left, tile.bottom - tile.top, corners);
        drawOne(tile, corners, colours);
        return;
    }
    // With several tiles only the corners of the whole source are transformed, and each tile's
    // corners are interpolated between them. Neighbours thus meet along the same edge under any
    // rotation or scale.
    PointF whole[4];
    quadCorners(source.width, source.height, whole);
    for (const TileDX& tile : image->m_tiles) {
        // The tile's place within the source as a fraction. For a source at x 1000 and 100 wide,
        // column 0 covers 0 to 0.24 and column 1 covers 0.24 to 1. The width is not 0 here, as an
        // empty source leaves no tiles.
        const float fx0 = float(tile.column * image->m_tileWidth + tile.left - source.x) / float(source.width);
        const float fx1 = float(tile.column * image->m_tileWidth + tile.right - source.x) / float(source.width);
        const float fy0 = float(tile.row * image->m_tileHeight + tile.top - source.y) / float(source.height);
        const float fy1 = float(tile.row * image->m_tileHeight + tile.bottom - source.y) / float(source.height);
        const auto at = [&](float fx, float fy) {
            // Blends along the top edge and the bottom edge first, then between the two; corners 3
            // and 2 are the bottom left and bottom right.
            return lerp(lerp(whole[0], whole[1], fx), lerp(whole[3], whole[2], fx), fy);
        };
        const auto colourAt = [&](float fx, float fy) {
            return lerpColour(lerpColour(colours[0], colours[1], fx), lerpColour(colours[3], colours[2], fx), fy);
        };
        const PointF corners[4] = {at(fx0, fy0), at(fx1, fy0), at(fx1, fy1), at(fx0, fy1)};
        uint32_t cols[4] = {colours[0], colours[0], colours[0], colours[0]};
        // Each tile gets the colours found at its own corners, so the gradient runs on across the
        // picture instead of starting afresh in every tile.
        if (cornerColours) {
            cols[0] = colourAt(fx0, fy0);
            cols[1] = colourAt(fx1, fy0);
            cols[2] = colourAt(fx1, fy1);
            cols[3] = colourAt(fx0, fy1);
        }
        drawOne(tile, corners, cols);
    }
}

} // namespace window
