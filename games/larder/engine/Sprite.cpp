/*
 * Holds the state shared by the sprites: position, size, image, optional clip and exclude
 * rectangles, and colour settings. Changes that need repainting call invalidate(), usually before
 * and after, so that the old and the new area both gather in dirtyRect. Once a frame update()
 * hands that area to the caller and clears it, and copies visible into showing, the flag that
 * paint() obeys. The image, rectangles and helper are reference counted and released by the
 * destructor.
 */
#include "games/larder/engine/Sprite.h"

#include "games/larder/engine/FancyHelper.h"
#include "games/larder/engine/Graphics.h"
#include "oldengine/lang/ObjectLock.h"

#include <algorithm>

namespace larder {

Sprite::SpriteClass spriteClass;

Sprite::~Sprite()
{
    lang::release(image);
    lang::release(clipRect);
    lang::release(excludeRect);
    lang::release(colorHelper);
}

bool Sprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Sprite") || SpriteBase::isInstanceOf(className);
}

// With two images the second becomes the mask of the first. The mask goes onto a clone, so the
// caller's image stays unchanged, and the local reference is dropped once setImage() has taken its
// own.
bool Sprite::init(ImageArray& images, lang::IntArray& numbers)
{
    if (images.length() >= 2 && images.get(0)) {
        Image* copy = images.get(0)->clone();
        copy->applyMask(images.get(1));
        setImage(copy);
        copy->release();
    } else if (images.length() == 1) {
        setImage(images.get(0));
    }
    if (numbers.length() >= 2)
        setPosition(numbers[0], numbers[1]);
    return true;
}

// Made on first use; until then drawThroughHelper() takes its plain path.
FancyHelper* Sprite::helper()
{
    if (!colorHelper)
        colorHelper = new FancyHelper();
    return colorHelper;
}

// Lends this sprite's colour settings to the graphics' helper for one draw. The reset afterwards
// keeps them from colouring whatever is drawn next.
void Sprite::drawThroughHelper(Graphics* g, int32_t px, int32_t py)
{
    FancyHelper* target = colorHelper ? g->getFancyHelper() : nullptr;
    if (!target) {
        g->drawImage(image, px, py);
        return;
    }
    target->copy(*colorHelper);
    g->drawImage(image, px, py);
    target->reset();
}

void Sprite::paint(Graphics* g)
{
    if (!image || !showing)
        return;
    if (!clipRect && !excludeRect) {
        drawThroughHelper(g, x, y);
        return;
    }
    // Clips on a derived graphics, so the caller's own clip is not narrowed for later sprites.
    Graphics* sub = g->create();
    if (clipRect)
        sub->clipRect(clipRect->x, clipRect->y, clipRect->width, clipRect->height);
    if (excludeRect)
        sub->excludeClipRect(excludeRect->x, excludeRect->y, excludeRect->width, excludeRect->height);
    drawThroughHelper(sub, x, y);
    sub->dispose();
    sub->release();
}

void Sprite::drawOutline(Graphics* g, uint32_t colour)
{
    if (!showing)
        return;
    Graphics* sub = g->create();
    if (clipRect)
        sub->clipRect(clipRect->x, clipRect->y, clipRect->width, clipRect->height);
    if (excludeRect)
        sub->excludeClipRect(excludeRect->x, excludeRect->y, excludeRect->width, excludeRect->height);
    sub->setColor(Color(colour));
    const util::RectangleNM b = getBounds();
    // The last column and row inside the bounds: x 10 and width 5 give 14.
    const int32_t right = b.x + b.width - 1, bottom = b.y + b.height - 1;
    sub->drawLine(b.x, b.y, right, b.y);
    sub->drawLine(right, b.y, right, bottom);
    sub->drawLine(right, bottom, b.x, bottom);
    sub->drawLine(b.x, bottom, b.x, b.y);
    sub->dispose();
    sub->release();
}

// A change of visible reaches paint() only through this call. The result tells whether anything
// was marked since the last update, even if the marked rectangle turns out empty.
bool Sprite::update(int32_t, util::RectangleNM& dirtyOut, util::Region& region)
{
    showing = visible;
    lang::ObjectLock guard(&dirtyRect, true);
    const bool wasDirty = dirty;
    if (dirty) {
        dirty = false;
        region.add(dirtyRect);
        if (dirtyRect.width > 0 && dirtyRect.height > 0) {
            // An empty dirtyOut is replaced instead of joined, so its meaningless position does
            // not stretch the result.
            if (dirtyOut.width > 0 && dirtyOut.height > 0)
                dirtyOut.add(dirtyRect);
            else
                dirtyOut.setBounds(dirtyRect);
        }
        dirtyRect.setBounds(util::RectangleNM());
    }
    return wasDirty;
}

void Sprite::setPosition(int32_t px, int32_t py)
{
    px = util::keptOnPlane(px);
    py = util::keptOnPlane(py);
    if (px == x && py == y)
        return;
    invalidate();
    x = px;
    y = py;
    invalidate();
}

// Marks nothing dirty, neither the old place nor the new one.
void Sprite::setPositionQuiet(int32_t px, int32_t py)
{
    x = util::keptOnPlane(px);
    y = util::keptOnPlane(py);
}

void Sprite::movePosition(int32_t dx, int32_t dy)
{
    if (dx == 0 && dy == 0)
        return;
    invalidate();
    // Summed in 64 bits, so a large step cannot overflow before keptOnPlane() narrows it.
    x = util::keptOnPlane(int64_t(x) + dx);
    y = util::keptOnPlane(int64_t(y) + dy);
    invalidate();
}

// Since invalidate() ignores an invisible sprite, just one of the two calls takes effect: the
// first when hiding, the second when showing.
void Sprite::setVisible(bool isVisibleNow)
{
    if (isVisibleNow == visible)
        return;
    invalidate();
    visible = isVisibleNow;
    invalidate();
}

// Returns a reference to a member that the next call overwrites; copy it to keep it. A width or
// height of -1 gives an empty rectangle at the position, and a clip rectangle cuts the result
// down.
util::RectangleNM& Sprite::getBounds()
{
    if (getWidth() == -1 || getHeight() == -1) {
        bounds = util::RectangleNM(getX(), getY(), 0, 0);
        return bounds;
    }
    bounds = util::RectangleNM(getX(), getY(), getWidth(), getHeight());
    if (clipRect)
        bounds.intersect(*clipRect);
    return bounds;
}

void Sprite::setUserWord(int32_t word)
{
    invalidate();
    userWord = word;
    invalidate();
}

// The colour settings and the user word are not carried over. Position and size are set before
// setClipRect(), which marks the area of a visible copy and would otherwise use the wrong place.
void Sprite::copyInto(Sprite* copy)
{
    copy->showing = showing;
    copy->visible = visible;
    copy->width = width;
    copy->height = height;
    // The new reference is taken before the old one is dropped, which matters if both sprites
    // already share the image.
    if (image)
        image->addRef();
    lang::release(copy->image);
    copy->image = image;
    copy->x = x;
    copy->y = y;
    copy->setClipRect(clipRect);
    copy->setExcludeRect(excludeRect);
}

Sprite* Sprite::clone()
{
    auto* copy = new Sprite();
    copyInto(copy);
    return copy;
}

// Copies the values into a rectangle of the sprite's own, so the caller keeps its argument. Null
// removes the clipping.
void Sprite::setClipRect(const util::RectangleNM* rect)
{
    invalidate();
    if (!rect) {
        lang::release(clipRect);
    } else {
        if (!clipRect)
            clipRect = new util::RectangleNM();
        clipRect->setBounds(*rect);
    }
    invalidate();
}

// Hands out the live rectangle with a reference added for the caller to release, or null when
// there is no clipping.
util::RectangleNM* Sprite::getClipRect()
{
    if (clipRect)
        clipRect->addRef();
    return clipRect;
}

// Unlike setClipRect() this marks nothing dirty, and getBounds() takes no account of the excluded
// part.
void Sprite::setExcludeRect(const util::RectangleNM* rect)
{
    if (!rect) {
        lang::release(excludeRect);
        return;
    }
    if (!excludeRect)
        excludeRect = new util::RectangleNM();
    excludeRect->setBounds(*rect);
}

// Adding the reference first lets the current picture be set again without being destroyed. Null
// removes the image but leaves width and height as they were.
void Sprite::setImage(Image* picture)
{
    invalidate();
    if (picture) {
        picture->addRef();
        width = picture->width;
        height = picture->height;
    }
    lang::release(image);
    image = picture;
    invalidate();
}

// Scans inwards from the named side along the point's column ('T', 'B') or row ('L', 'R') and
// moves only the coordinate across that side. With the sprite at y 100 and the first matching
// pixel in row 7, 'T' sets py to 107. When it returns false, both coordinates are unchanged.
bool Sprite::findOpaqueEdge(int32_t& px, int32_t& py, char side, int32_t minAlpha)
{
    const uint32_t* pixels = image ? image->pixels() : nullptr;
    if (!pixels)
        return false;
    const int32_t lx = px - getX(), ly = py - getY();
    const int32_t w = image->width, h = image->height;
    // Only the low byte counts: 256 becomes 0, which every pixel meets.
    const uint32_t threshold = uint32_t(minAlpha) & 0xFF;
    auto opaqueAt = [&](int32_t col, int32_t row) {
        return (pixels[size_t(row) * size_t(w) + size_t(col)] >> 24) >= threshold;
    };
    // A point outside the image has no column or row to scan.
    if ((side == 'T' || side == 'B') && (lx < 0 || lx >= w))
        return false;
    if ((side == 'L' || side == 'R') && (ly < 0 || ly >= h))
        return false;
    switch (side) {
    case 'T':
        for (int32_t row = 0; row < h; ++row)
            if (opaqueAt(lx, row)) {
                py = getY() + row;
                return true;
            }
        return false;
    case 'B':
        for (int32_t row = h - 1; row >= 0; --row)
            if (opaqueAt(lx, row)) {
                py = getY() + row;
                return true;
            }
        return false;
    case 'L':
        for (int32_t col = 0; col < w; ++col)
            if (opaqueAt(col, ly)) {
                px = getX() + col;
                return true;
            }
        return false;
    case 'R':
        for (int32_t col = w - 1; col >= 0; --col)
            if (opaqueAt(col, ly)) {
                px = getX() + col;
                return true;
            }
        return false;
    default: return false;
    }
}

// Any alpha above 0 is a hit. Without an image the plain hittest() decides; an image without
// pixels is never hit.
bool Sprite::hittestPixel(int32_t px, int32_t py)
{
    if (!image)
        return hittest(px, py);
    const uint32_t* pixels = image->pixels();
    const int32_t lx = px - getX(), ly = py - getY();
    if (!pixels || lx < 0 || ly < 0 || lx >= image->width || ly >= image->height)
        return false;
    return (pixels[size_t(ly) * size_t(image->width) + size_t(lx)] >> 24) != 0;
}

void Sprite::setColorBalance(int32_t alpha, int32_t red, int32_t green, int32_t blue)
{
    if (helper()->set(alpha, red, green, blue))
        invalidate();
}

// Stores the shadow settings without marking the sprite dirty, so they show at its next repaint.
bool Sprite::setHelperExtras(int32_t a, int32_t b, bool flag)
{
    FancyHelper* h = helper();
    h->shadow = flag;
    h->shadowDx = a;
    h->shadowDy = b;
    return true;
}

// Creates the helper if there is none yet.
int32_t Sprite::getAlpha() { return helper()->alpha; }

void Sprite::unloadImage()
{
    if (image)
        image->unload();
}

void Sprite::reloadImage()
{
    if (image)
        image->load();
}

// Locks the same object as update(), so an area added from another thread is not lost while the
// frame's area is being handed over.
void Sprite::addDirtyRect(const util::RectangleNM& rect)
{
    lang::ObjectLock guard(&dirtyRect, true);
    if (dirtyRect.width == 0)
        dirtyRect.setBounds(rect);
    else
        dirtyRect.add(rect);
    dirty = true;
}

void Sprite::invalidate()
{
    if (!visible)
        return;
    // Skips areas wholly left of or above the origin: x -30 with width 20 ends at -10. The sums
    // are 64-bit because bounds may hold unrestricted numbers.
    const util::RectangleNM b = getBounds();
    if (b.width > 0 && int64_t(b.x) + b.width >= 0 && int64_t(b.y) + b.height >= 0)
        addDirtyRect(b);
}

// Kept on the plane: a hot area answers its manifest numbers as they stand.
int32_t spriteCentreX(Sprite* sprite) { return util::keptOnPlane(int64_t(sprite->getX()) + sprite->getWidth() / 2); }

// The half height is a whole number: y 10 and height 5 give 12.
int32_t spriteCentreY(Sprite* sprite) { return util::keptOnPlane(int64_t(sprite->getY()) + sprite->getHeight() / 2); }

} // namespace larder
