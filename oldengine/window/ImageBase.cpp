/*
 * Loads pictures by name and keeps their pixels as one block of 32-bit values. getData calls load,
 * which reads the named bytes and has decode fill the block, or only the size while loading is not
 * eager. In a name with a bar, the part after it names a mask that is laid over the picture. A
 * null pixels means there is nothing to draw yet, and loadFailed keeps a bad picture from being
 * read again until unload clears it.
 */
#include "oldengine/window/ImageBase.h"

#include "oldengine/window/ImageDecoding.h"
#include "oldengine/window/ImageWin32.h"
#include "platform/system/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace window {

std::atomic<bool> ImageBase::s_eagerLoading{true};
std::atomic<int32_t> ImageBase::s_imageLoadsInProgress{0};

namespace {

std::atomic<ImageBase::Factory> imageFactory{nullptr};

} // namespace

ImageBase::~ImageBase() = default;

bool ImageBase::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ImageBase") || Object::isInstanceOf(className);
}

void ImageBase::unload()
{
    freePixelBlock();
    pixels = nullptr;
    hasAlpha = false;
    m_opaque = false;
    loadFailed = false;
    // A named image can be loaded again, so its size stays known. One without a name has nowhere
    // to come back from and loses its size too.
    if (name.isEmpty())
        width = height = 0;
}

void ImageBase::makeBlank(int32_t w, int32_t h)
{
    width = std::max(w, 0);
    height = std::max(h, 0);
    m_block.assign(size_t(width) * size_t(height), 0);
    // An image without area gets a null pointer, so the tests for missing pixels catch it.
    // Negative sides were raised to 0 above.
    pixels = m_block.empty() ? nullptr : m_block.data();
    markChanged();
}

// Swapping with an empty vector gives the memory back; clear() would keep the capacity.
void ImageBase::freePixelBlock() { std::vector<uint32_t>().swap(m_block); }

void ImageBase::failLoad(const char* why)
{
    loadFailed = true;
    platform::debugLog(std::string("Image ") + name.c_str() + ": " + why);
}

void ImageBase::load()
{
    if (pixels || name.isEmpty() || loadFailed)
        return;
    const int32_t bar = name.indexOf('|');
    if (bar < 0) {
        loadNamed(name);
        decodedPixels = pixelCount();
        return;
    }
    // A mask's name may hold a bar of its own, so each mask can load a further one. The limit
    // keeps a long name from nesting without end.
    if (hasTooManyMasks(name.c_str())) {
        failLoad("more masks than a picture takes");
        return;
    }
    // For a name such as a|b|c the picture is a and the mask is b|c, which takes c as its own mask
    // when it loads.
    loadNamed(name.substring(0, bar));
    decodedPixels = pixelCount();
    if (!pixels)
        return; // failed, or only the size was read: the mask waits too
    ImageBase* mask = newImageByName(name.substring(bar + 1));
    if (mask) {
        decodedPixels += mask->decodedPixels;
        applyMask(mask);
        // The mask is needed only while it is merged into the pixels, so its reference is dropped
        // at once.
        mask->release();
    }
}

int64_t ImageBase::pixelCount() const { return pixels ? int64_t(width) * int64_t(height) : 0; }

void ImageBase::loadNamed(const lang::String& imageName)
{
    // Starting with TooShort covers a read that succeeds without handing any bytes to decode.
    DecodeResult result = DecodeResult::TooShort;
    std::string why;
    if (!readNamedImage(
            imageName, [&](const uint8_t* bytes, size_t length) { result = decode(bytes, length); }, why)) {
        failLoad(why.c_str());
        return;
    }
    // A named picture too short to be one would otherwise be read again on
    // every use.
    if (result == DecodeResult::TooShort)
        failLoad("too short to be a picture");
}

ImageBase::DecodeResult ImageBase::decode(const uint8_t* bytes, size_t length)
{
    // Old pixels and an old failure are cleared first, so a decode that fails leaves no earlier
    // picture behind.
    unload();
    if (!bytes || length < 7)
        return DecodeResult::TooShort;
    const bool sizeOnly = !isEagerLoading();
    DecodedImage decoded;
    const DecodedImage::Result result = decodeImage(bytes, length, sizeOnly, decoded);

    switch (result) {
    case DecodedImage::Decoded:
        // The swap takes over the decoded pixels without copying them.
        m_block.swap(decoded.pixels);
        pixels = m_block.data();
        width = decoded.width;
        height = decoded.height;
        hasAlpha = decoded.hasAlpha;
        dirty = true;
        // Opaque means that the top byte of every pixel is 0xFF; one pixel of 0xFE is enough to
        // make it false.
        m_opaque = std::all_of(m_block.begin(), m_block.end(), [](uint32_t p) { return p >> 24 == 0xFFu; });
        return DecodeResult::Decoded;
    case DecodedImage::SizeOnly:
        width = decoded.width;
        height = decoded.height;
        return DecodeResult::SizeOnly;
    case DecodedImage::Failed: break;
    }
    // A failure while only sizes are read is not final, so a later full load tries again.
    if (isEagerLoading())
        loadFailed = true;
    return DecodeResult::Failed;
}

void ImageBase::applyMask(ImageBase* mask)
{
    if (!pixels || !mask)
        return;
    // getData loads the mask if needed, so its width and height must be read after this call.
    const uint32_t* maskPixels = mask->getData();
    const int32_t mw = mask->width, mh = mask->height;
    // An empty mask would be laid over the image without ever moving on.
    if (!maskPixels || mw <= 0 || mh <= 0) {
        platform::debugLog(std::string("Image ") + name.c_str() + ": mask " + mask->name.c_str() + " has no pixels");
        return;
    }
    applyMaskPixels(pixels, width, height, maskPixels, mw, mh);
    markChanged();
    hasAlpha = true;
}

void ImageBase::setMask(ImageBase* mask)
{
    if (mask && !mask->name.isEmpty()) {
        const int32_t bar = name.indexOf('|');
        // An earlier mask is cut from the name before the new one is added: a|b with mask c
        // becomes a|c. A reload by name then builds the same picture again.
        if (bar >= 0)
            name.setLength(bar);
        name.append("|").append(mask->name);
    }
    applyMask(mask);
}

void ImageBase::copyImage(ImageBase* source, ImageBase* target)
{
    source->load();
    // The sizes are compared before the next lines overwrite the target's.
    const bool sameSize = target->pixels && target->width == source->width && target->height == source->height;
    target->width = source->width;
    target->height = source->height;
    target->name = source->name;
    if (target->pixels)
        target->hasAlpha = source->hasAlpha;
    // If the sizes differ no pixels are copied. The target has the source's name by now, so after
    // the unload it loads the picture itself on next use.
    if (!source->pixels || !sameSize) {
        target->unload();
        return;
    }
    std::memcpy(target->pixels, source->pixels, size_t(source->height) * size_t(source->bytesPerRow()));
    target->markChanged();
    target->m_opaque = source->m_opaque;
}

uint32_t* ImageBase::getData()
{
    load();
    return pixels;
}

ImageBase* ImageBase::newImageByName(const lang::String& imageName)
{
    // The factory is read once, so the pointer tested is the one called even if another thread
    // changes it. Without a factory, images are ImageWin32.
    if (Factory factory = imageFactory.load())
        return factory(imageName);
    return new ImageWin32(imageName);
}

void ImageBase::setImageFactory(Factory factory) { imageFactory = factory; }

// Only sizes are read when eager loading is off and at least one load is in progress; otherwise
// decode makes the pixels.
bool ImageBase::isEagerLoading() { return s_eagerLoading || s_imageLoadsInProgress == 0; }
void ImageBase::setEagerLoading(bool eager) { s_eagerLoading = eager; }
void ImageBase::addImageLoadsInProgress(int32_t delta) { s_imageLoadsInProgress += delta; }

} // namespace window
