/*
 * Shows a source picture at a changing size and angle while its centre stays put. The source is
 * kept apart from the shown picture: setImageGrid replaces both, showPicture only what is drawn.
 * startZoom records the steps and sets the first size; update then advances one frame, has the
 * scaler make a picture and hands it to showResult. The inherited x and y hold the top-left
 * corner, so the zoom steps read the centre before they change width or height and place the
 * sprite again afterwards.
 */
#include "games/larder/engine/MagnifySprite.h"

#include "games/larder/engine/BitmapScaler.h"
#include "oldengine/util/RectangleNM.h"
#include "oldengine/window/ImageBase.h"
#include "platform/system/DebugLog.h"

#include <numbers>

namespace larder {

MagnifySprite::MagnifySpriteClass magnifySpriteClass;

namespace {

// The corner of a side centred on a place, taken wide and kept on the plane:
// a manifest or a caller may place the centre at either end of int.
int32_t cornerOf(int32_t centre, int32_t side) { return util::keptOnPlane(int64_t(centre) - side / 2); }

} // namespace

MagnifySprite::~MagnifySprite()
{
    lang::release(scaler);
    lang::release(source);
}

bool MagnifySprite::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "MagnifySprite") || AnimateSprite::isInstanceOf(className);
}

bool MagnifySprite::init(ImageArray& images, lang::IntArray& numbers)
{
    if (numbers.length() < kEntryNumbers) {
        platform::debugLog("MagnifySprite: an entry needs seven numbers, \"" + std::string(name.c_str()) + "\" has "
                           + std::to_string(numbers.length()));
        return false;
    }
    setImage(images.length() > 0 ? images.get(0) : nullptr);
    setColorBalance(numbers[5], 128, 128, 128);
    const bool answer = AnimateSprite::init(images, numbers);
    const double scale = numbers[4] * 0.01;
    const double angle = numbers[6] != 0 ? numbers[6] * 2.0 * std::numbers::pi / 360.0 : 0.0;
    // With both at 0 this block is skipped and the source stays shown at its own size.
    if ((angle != 0.0 || scale != 0.0) && source) {
        // Eager loading is a shared setting: it is turned on just for this load, because the
        // scaler needs the pixels now, and then put back as it was.
        const bool eager = window::ImageBase::isEagerLoading();
        window::ImageBase::setEagerLoading(true);
        source->load();
        window::ImageBase::setEagerLoading(eager);
        auto* once = new BitmapScaler(source);
        const util::Dimension size = once->transformSize(angle, scale);
        // Recorded before the allowance is checked, so a refused picture still reports its size.
        // The product is taken in 64 bits: 60000 by 60000 would not fit an int32.
        entryPixels = int64_t(size.width) * size.height;
        if (Image* picture = entryPixels <= pictureAllowance ? once->transform(angle, scale) : nullptr) {
            showPicture(picture);
        } else {
            // A scale of 0, a source without pixels or a picture past the
            // allowance leaves nothing to show.
            setVisible(false);
        }
        once->release();
    }
    // Placed last because the corner depends on the final size: a centre of 100 with a width of 40
    // puts the corner at 80.
    setPosition(numbers[0], numbers[1]);
    return answer;
}

void MagnifySprite::setImageGrid(Image* picture, int32_t, int32_t)
{
    // Taken before the releases, as the picture may be the current source, whose last reference
    // could otherwise go.
    if (picture)
        picture->addRef();
    // The scaler was made for the old source; update makes a new one when it needs it.
    lang::release(scaler);
    lang::release(source);
    source = picture;
    sourceWidth = source ? source->width : 0;
    sourceHeight = source ? source->height : 0;
    showPicture(picture);
}

void MagnifySprite::showPicture(Image* picture)
{
    // Not through setImage, which would take the picture as the source.
    Sprite::setImage(picture);
    setGrid(1, 1);
}

void MagnifySprite::setPosition(int32_t cx, int32_t cy)
{
    AnimateSprite::setPosition(cornerOf(cx, width), cornerOf(cy, height));
}

void MagnifySprite::setPositionQuiet(int32_t cx, int32_t cy)
{
    AnimateSprite::setPositionQuiet(cornerOf(cx, width), cornerOf(cy, height));
}

void MagnifySprite::setDestination(int32_t cx, int32_t cy, int32_t frames)
{
    // The target corner is worked out with the current size, so a size change during a move has to
    // set the destination again, as startZoom and showResult do.
    AnimateSprite::setDestination(cornerOf(cx, width), cornerOf(cy, height), frames);
}

util::RectangleNM& MagnifySprite::getBounds()
{
    // The bounds stand at the top-left corner, not at the centre getX answers.
    bounds = util::RectangleNM(x, y, width, height);
    if (clipRect)
        bounds.intersect(*clipRect);
    return bounds;
}

Sprite* MagnifySprite::clone()
{
    auto* copy = new MagnifySprite();
    copyAnimationInto(copy);
    // Gives the copy its own reference to the source and shows it unscaled; the zoom fields are
    // not carried over.
    copy->setImageGrid(source, 1, 1);
    return copy;
}

void MagnifySprite::unloadImage()
{
    if (source)
        source->unload();
}

void MagnifySprite::reloadImage()
{
    if (!source)
        return;
    source->load();
    if (scaler)
        scaler->setSource(source);
    Sprite::reloadImage();
}

bool MagnifySprite::isCompletionPending()
{
    // A paused sprite reports nothing pending, even halfway through a zoom.
    if (paused)
        return false;
    return AnimateSprite::isCompletionPending() || zoomFrame != zoomFrames;
}

void MagnifySprite::startZoom(int32_t endPercent, int32_t startPercent, bool turning, int32_t frames, bool fade,
                              int32_t fromAlpha, int32_t toAlpha, double fullTurns)
{
    // Keeps the divisions below away from 0.
    frames = std::max(frames, 1);
    endScale = endPercent;
    startScale = startPercent;
    rotating = turning;
    zoomFrames = frames;
    startAlpha = fromAlpha;
    endAlpha = toAlpha;
    turns = fullTurns;
    if (rotating)
        angleStep = 2.0 * std::numbers::pi * turns / frames;
    // Percent per frame: 50 to 100 over 10 frames gives 5.
    scaleStep = double(endPercent - startPercent) / frames;
    zoomFrame = 0;
    if (fade) {
        if (image)
            image->setAlphaFlag(true);
        setColorBalance(startAlpha, 128, 128, 128);
        setAlphaDestination(endAlpha, frames, false);
    }
    invalidate();
    // Read before the size changes, since these getters add half the current width or height.
    const int32_t cx = getX(), cy = getY(), tx = getTargetX(), ty = getTargetY();
    const int32_t newWidth = int32_t(startPercent * 0.01 * sourceWidth);
    const int32_t newHeight = int32_t(startPercent * 0.01 * sourceHeight);
    // Keeping the parity keeps the centre on the same pixel.
    width = newWidth + ((newWidth - width) % 2 != 0 ? 1 : 0);
    // A height of 41 going to 60 differs by the odd number 19, so 61 is used.
    height = newHeight + ((newHeight - height) % 2 != 0 ? 1 : 0);
    const int32_t movesLeft = getMoveFramesLeft();
    setPosition(cx, cy);
    if (movesLeft > 0)
        setDestination(tx, ty, movesLeft);
}

void MagnifySprite::showResult(Image* picture)
{
    const int32_t cx = getX(), cy = getY(), tx = getTargetX(), ty = getTargetY();
    // Set ahead of showPicture because setPosition works out the corner from them.
    width = picture->width;
    height = picture->height;
    const int32_t movesLeft = getMoveFramesLeft();
    setPosition(cx, cy);
    if (movesLeft > 0)
        setDestination(tx, ty, movesLeft);
    showPicture(picture);
    invalidate();
}

bool MagnifySprite::update(int32_t frameNumber, util::RectangleNM& dirtyOut, util::Region& region)
{
    // After the last frame there is no more to do while the shown picture has its pixels; if they
    // are gone, that frame is made again.
    const bool shownHasPixels = image && image->hasPixels();
    if (!visible || !source) {
        lang::release(scaler);
    } else if (!paused && zoomFrames > 0 && !(shownHasPixels && zoomFrame == zoomFrames)) {
        if (!source->hasPixels()) {
            lang::release(scaler);
            source->load();
        }
        if (!scaler)
            scaler = new BitmapScaler(source);
        if (zoomFrame < zoomFrames)
            ++zoomFrame;
        // The last frame takes endScale itself, so cut fractions cannot miss it: 100 to 50 over 3
        // frames gives 84, 67, 50.
        const int32_t percent = zoomFrame < zoomFrames ? int32_t(zoomFrame * scaleStep) + startScale : endScale;
        const double scale = percent * 0.01;
        if (scale != lastScale)
            invalidate();
        const int32_t w = int32_t(sourceWidth * scale), h = int32_t(sourceHeight * scale);
        // Sizes are cut to whole pixels: 1 percent of 50 is 0, which leaves nothing to draw.
        if (w <= 0 || h <= 0) {
            setVisible(false);
        } else {
            Image* picture = nullptr;
            // A turning picture is made anew each frame, as its angle changes even when the scale
            // does not.
            if (rotating)
                picture = scaler->transform(zoomFrame * angleStep, scale);
            else if (scale != lastScale || !shownHasPixels)
                picture = scaler->scaleTo(w, h);
            if (picture)
                showResult(picture);
            lastScale = scale;
        }
    }
    return AnimateSprite::update(frameNumber, dirtyOut, region);
}

} // namespace larder
