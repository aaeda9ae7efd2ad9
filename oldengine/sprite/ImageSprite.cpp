#include "oldengine/sprite/ImageSprite.h"

#include "oldengine/lang/Array.h"
#include "oldengine/window/Graphics.h"
#include "oldengine/window/ImageArray.h"
#include "oldengine/window/ImageBase.h"

#include <typeinfo>

namespace sprite {

namespace {
ImageSprite::ImageSpriteClass imageSpriteClass;
} // namespace

ImageSprite::ImageSprite() : SpriteBase(0, 0) { anchor = anchorLeft | anchorTop; }

ImageSprite::~ImageSprite() { lang::release(image); }

bool ImageSprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ImageSprite") || SpriteBase::isInstanceOf(className);
}

void ImageSprite::setImage(window::ImageBase* newImage)
{
    if (newImage == image)
        return;
    const int32_t ax = x(), ay = y();
    if (newImage)
        newImage->addRef();
    lang::release(image);
    image = newImage;
    sourceRect.setBounds(image ? util::RectangleNM(0, 0, image->width, image->height) : util::RectangleNM());
    sizeChanged(ax, ay);
}

void ImageSprite::setSourceRect(const util::RectangleNM& rect)
{
    if (sourceRect.equals(&rect))
        return;
    const int32_t ax = x(), ay = y();
    sourceRect.setBounds(rect);
    sizeChanged(ax, ay);
}

bool ImageSprite::hittestPixel(int32_t px, int32_t py, int32_t threshold)
{
    if (!image || rectangularHit)
        return hittest(px, py);
    int32_t dx = px - centerX, dy = py - centerY;
    // Undoes rotation and scale, and the mirroring once: a flipped sprite
    // is hit where its mirrored pixels are drawn.
    screenToLocal(dx, dy);
    const int32_t ix = dx + sourceRect.x + sourceRect.width / 2;
    const int32_t iy = dy + sourceRect.y + sourceRect.height / 2;
    if (!sourceRect.contains(ix, iy))
        return false;
    // A source rectangle may reach past the image: nothing to hit there.
    const uint32_t* pixels = image->getData();
    if (!pixels || ix < 0 || iy < 0 || ix >= image->width || iy >= image->height)
        return false;
    const uint32_t pixel = pixels[size_t(iy) * size_t(image->bytesPerRow() / 4) + size_t(ix)];
    return int32_t(pixel >> 24) >= threshold;
}

bool ImageSprite::findOpaqueEdge(int32_t& px, int32_t& py, char side, int32_t threshold)
{
    if (!image)
        return false;
    const int32_t l = left(), r = right(), t = top(), b = bottom();
    switch (side) {
    case 'L':
        for (int32_t i = l; i < r; ++i)
            if (hittestPixel(i, py, threshold))
                return px = i, true;
        return false;
    case 'R':
        for (int32_t i = r - 1; i >= l; --i)
            if (hittestPixel(i, py, threshold))
                return px = i, true;
        return false;
    case 'T':
        for (int32_t i = t; i < b; ++i)
            if (hittestPixel(px, i, threshold))
                return py = i, true;
        return false;
    case 'B':
        for (int32_t i = b - 1; i >= t; --i)
            if (hittestPixel(px, i, threshold))
                return py = i, true;
        return false;
    default: return false;
    }
}

void ImageSprite::unloadImage()
{
    if (image && !image->name.isEmpty())
        image->unload();
}

void ImageSprite::reloadImage()
{
    if (image)
        image->load();
}

void ImageSprite::paint(window::Graphics* g)
{
    g->colorBalance.argb = colorBalance.argb;
    g->drawImage(image, centerX, centerY, sourceRect, scaleX, scaleY, rotation, int32_t(flip));
}

bool ImageSprite::paintsOnlyItsImage() const { return typeid(*this) == typeid(ImageSprite); }

bool ImageSprite::boundsOfDrawing(util::RectangleNM& area)
{
    if (!paintsOnlyItsImage() || isInTransition())
        return false;
    // The bounds truncate the scaled and turned corners: a pixel beyond
    // them may still be drawn. A picture drawn as it is lands on them.
    const int32_t margin = drawnAsItIs() ? 0 : 2;
    const util::RectangleNM& b = getBounds();
    area.setBounds(util::RectangleNM(b.x - margin, b.y - margin, b.width + 2 * margin, b.height + 2 * margin));
    return true;
}

bool ImageSprite::drawnAsItIs() const
{
    return scaleX == 1.0 && scaleY == 1.0 && rotation == 0.0 && flip == flipNone;
}

bool ImageSprite::opaqueArea(util::RectangleNM& area)
{
    // Drawn at full alpha (a balance of 128 or more doubles to 255), unturned,
    // with nothing of a transition over it, and from inside the picture: a
    // source reaching past it leaves part of the bounds undrawn.
    if (!paintsOnlyItsImage() || !isShowing() || isInTransition() || !image || !image->isOpaque() || rotation != 0.0
        || alphaBalance() < 128 || sourceRect.x < 0 || sourceRect.y < 0
        || sourceRect.x + sourceRect.width > image->width || sourceRect.y + sourceRect.height > image->height)
        return false;
    // Filtering mixes what lies outside the picture into pixels within half
    // a scaled pixel of its edges, and the bounds are whole pixels; drawn as
    // it is, each pixel takes one texel whole, edges included.
    const bool asItIs = drawnAsItIs();
    const int32_t insetX = asItIs ? 0 : int32_t(0.5 * scaleX) + 1, insetY = asItIs ? 0 : int32_t(0.5 * scaleY) + 1;
    const util::RectangleNM& b = getBounds();
    area.setBounds(util::RectangleNM(b.x + insetX, b.y + insetY, b.width - 2 * insetX, b.height - 2 * insetY));
    return area.width > 0 && area.height > 0;
}

void ImageSprite::copyStateTo(ImageSprite* other)
{
    SpriteBase::copyStateTo(other);
    if (image)
        image->addRef();
    lang::release(other->image);
    other->image = image;
    other->sourceRect.setBounds(sourceRect);
    other->rectangularHit = rectangularHit;
}

SpriteBase* ImageSprite::clone()
{
    auto* copy = new ImageSprite;
    copyStateTo(copy);
    return copy;
}

window::ImageBase* ImageSprite::imageFromManifest(window::ImageArray* images)
{
    const int32_t count = images ? images->length() : 0;
    window::ImageBase* picture = count > 0 ? images->get(0) : nullptr;
    window::ImageBase* mask = count > 1 ? images->get(1) : nullptr;
    if (!picture)
        return nullptr;
    if (!mask) {
        picture->addRef();
        return picture;
    }
    if (!window::ImageBase::isEagerLoading())
        return window::ImageBase::newImageByName(picture->name + "|" + mask->name);
    window::ImageBase* copy = picture->clone();
    copy->setMask(mask);
    return copy;
}

void ImageSprite::initImage(window::ImageArray* images)
{
    window::ImageBase* picture = imageFromManifest(images);
    setImage(picture);
    lang::release(picture);
}

bool ImageSprite::init(window::ImageArray* images, lang::IntArray* numbers)
{
    initImage(images);
    if (numbers && numbers->length() >= 2)
        setPosition((*numbers)[0], (*numbers)[1]);
    return true;
}

} // namespace sprite
