/*
 * Keeps a picture's pixels in one of two stores, the block m_block or the DIB section m_dib, with
 * m_pixels pointing into the one in use and null when nothing is loaded. Pixels are decoded from
 * bytes or by name; a named picture can drop them in unload and gets them back when pixels() calls
 * load. Code that replaces a store must update m_pixels, and must release m_dc before the section
 * goes, since the context was made on it. Pointers handed out earlier end with the old store.
 */
#include "games/larder/engine/Image.h"

#include "games/larder/engine/CDC.h"
#include "games/larder/engine/GraphicsI.h"
#include "oldengine/window/ImageBase.h"
#include "oldengine/window/ImageDecoding.h"
#include "platform/gdi/Bitmap.h"
#include "platform/system/DebugLog.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace larder {

Image::Image(const lang::String& imageName) : name(imageName) { load(); }

Image::Image(const uint8_t* bytes, size_t length) : m_fromBytes(true) { decode(bytes, length); }

Image::Image(int32_t w, int32_t h, int32_t fillMode, bool dib)
{
    // A size no decoder would accept is no picture either.
    const bool accepted = w > 0 && h > 0 && window::isImageSizeAccepted(size_t(w), size_t(h));
    // A refused size becomes 0 x 0 instead of an error.
    width = accepted ? w : 0;
    height = accepted ? h : 0;
    if (dib) {
        createDIBSection();
        return;
    }
    // A fresh block is zeroed either way: fill mode 1 asks for it, and any
    // other mode may take whatever comes, which zero is.
    (void)fillMode;
    takePixels(std::vector<uint32_t>(size_t(width) * size_t(height)), width, height);
}

Image::~Image() { freePixels(); }

bool Image::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Image") || Object::isInstanceOf(className);
}

Graphics* Image::getGraphics() { return new GraphicsI(this, nullptr); }

uint32_t* Image::pixels()
{
    load();
    return m_pixels;
}

Image* Image::clone()
{
    auto* copy = new Image(width, height, 2, hasDIB());
    copy->hasAlpha = hasAlpha;
    copy->name = name;
    if (m_pixels)
        std::copy_n(m_pixels, size_t(width) * size_t(height), copy->m_pixels);
    else
        copy->unload();
    // The mark is copied last because unload() leaves an image marked as made from bytes
    // untouched, and the copy of an unloaded picture must end up without pixels.
    copy->m_fromBytes = m_fromBytes;
    return copy;
}

void Image::load()
{
    if (m_pixels || name.isEmpty() || loadFailed)
        return;
    const int32_t bar = name.indexOf('|');
    if (bar < 0) {
        loadNamed(name);
        decodedPixels = pixelCount();
        return;
    }
    // Each further mask is loaded by another Image one level deeper, so the number is checked
    // before the first is made.
    if (window::hasTooManyMasks(name.c_str())) {
        platform::debugLog(std::string("Image ") + name.substring(0, bar).c_str()
                           + ": more masks than a picture takes");
        loadFailed = true;
        return;
    }
    loadNamed(name.substring(0, bar));
    decodedPixels = pixelCount();
    if (!m_pixels)
        return;
    // The name splits at the first bar: for "a|b|c" the mask is "b|c", which loads b and masks it
    // with c before it is applied to a.
    auto* mask = new Image(name.substring(bar + 1));
    // A 10 x 10 picture with a 20 x 20 mask counts 100 + 400 = 500 pixels.
    decodedPixels += mask->decodedPixels;
    maskWith(mask);
    mask->release();
}

int64_t Image::pixelCount() const { return m_pixels ? int64_t(width) * int64_t(height) : 0; }

void Image::loadNamed(const lang::String& imageName)
{
    std::string why;
    if (!window::readNamedImage(
            imageName, [&](const uint8_t* bytes, size_t length) { decode(bytes, length); }, why))
        loadFailed = true;
}

void Image::decode(const uint8_t* bytes, size_t length)
{
    // Data this short is dropped without setting loadFailed.
    if (!bytes || length < 7)
        return;
    window::DecodedImage decoded;
    if (window::decodeImage(bytes, length, false, decoded) == window::DecodedImage::Decoded) {
        takePixels(std::move(decoded.pixels), decoded.width, decoded.height);
        hasAlpha = decoded.hasAlpha;
        return;
    }
    // While the data loader reads a manifest the image stays retryable.
    if (window::ImageBase::isEagerLoading())
        loadFailed = true;
}

void Image::takePixels(std::vector<uint32_t>&& block, int32_t w, int32_t h)
{
    width = w;
    height = h;
    if (m_dib) {
        // The context drew into the old section.
        lang::release(m_dc);
        // The new picture may differ in size, so the section is made anew; the block has to hold w
        // * h pixels.
        m_dib = std::make_unique<platform::gdi::Bitmap>(w, h);
        std::copy(block.begin(), block.end(), m_dib->pixels());
        m_pixels = m_dib->pixels();
        return;
    }
    m_block = std::move(block);
    m_pixels = m_block.data();
}

void Image::setAlphaFlag(bool flag)
{
    // Without pixels the flag is ignored; a later load sets it from the decoded data.
    if (m_pixels)
        hasAlpha = flag;
}

void Image::unload()
{
    // A hidden dialog unloads its pictures and loads them again by name when
    // it shows: a picture from bytes could not come back.
    if (!m_fromBytes)
        freePixels();
}

void Image::freePixels()
{
    // The context goes before the section it was made on. Name, width and height stay, so an
    // unloaded picture still knows its size.
    lang::release(m_dc);
    m_dib.reset();
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    std::vector<uint32_t>().swap(m_block);
    m_pixels = nullptr;
    hasAlpha = false;
}

void Image::applyMask(Image* mask)
{
    if (!mask)
        return;
    if (!mask->name.isEmpty()) {
        const int32_t bar = name.indexOf('|');
        // An earlier mask is replaced in the name: "a|b" with mask "c" becomes "a|c". A mask
        // without a name leaves the name alone, so a reload does not apply it.
        if (bar >= 0)
            name.setLength(bar);
        name.append("|").append(mask->name);
    }
    maskWith(mask);
}

void Image::maskWith(Image* mask)
{
    const uint32_t* maskPixels = mask->pixels();
    if (!m_pixels || !maskPixels || mask->width <= 0 || mask->height <= 0)
        return;
    window::applyMaskPixels(m_pixels, width, height, maskPixels, mask->width, mask->height);
    hasAlpha = true;
}

void Image::createDIBSection()
{
    if (m_dib)
        return;
    m_dib = std::make_unique<platform::gdi::Bitmap>(width, height);
    // A named picture whose pixels are not loaded stays unloaded: its load
    // fills the section.
    const bool holdsPicture = m_pixels || name.isEmpty();
    if (m_pixels)
        std::copy_n(m_pixels, size_t(width) * size_t(height), m_dib->pixels());
    // The copy above must be done by now, because this frees the block m_pixels may still point
    // into.
    std::vector<uint32_t>().swap(m_block);
    m_pixels = holdsPicture && width > 0 && height > 0 ? m_dib->pixels() : nullptr;
}

CDC* Image::getDC()
{
    if (!m_dc) {
        // The context needs a section to draw into, so the first call may move the pixels.
        createDIBSection();
        m_dc = new CDC(m_dib.get());
    }
    return m_dc;
}

void Image::clearRect(int32_t x, int32_t y, int32_t w, int32_t h)
{
    if (!m_pixels)
        return;
    const int32_t left = std::max(x, 0), top = std::max(y, 0);
    // The right edge comes from the original x, not the clamped one: x = -5 with w = 8 ends at 3
    // and clears columns 0 to 2.
    const int32_t right = std::min(x + w, width), bottom = std::min(y + h, height);
    for (int32_t row = top; row < bottom; ++row)
        std::fill(m_pixels + size_t(row) * size_t(width) + left, m_pixels + size_t(row) * size_t(width) + right, 0u);
}

} // namespace larder
