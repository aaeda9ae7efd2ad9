/*
 * Keeps an image's pixels either in the base class's own block or, once a DIB section exists, in
 * that bitmap, with the shared pixels pointer following the move. A device context draws into the
 * bitmap without owning it, so teardown runs context first, then bitmap, then base.
 */
#include "oldengine/window/ImageWin32.h"

#include "oldengine/window/CDCWin32.h"
#include "platform/gdi/Bitmap.h"

#include <cstring>

namespace window {

ImageWin32::ImageWin32(const lang::String& imageName) : ImageBase(imageName) { load(); }

ImageWin32::ImageWin32(const uint8_t* bytes, int32_t length) { decode(bytes, size_t(std::max(length, 0))); }

ImageWin32::ImageWin32(int32_t w, int32_t h, int32_t, bool withDIB)
{
    makeBlank(w, h);
    if (withDIB)
        createDIBSection();
}

// The body runs before the members are destroyed, so the context lets go of the bitmap while it
// still exists.
ImageWin32::~ImageWin32() { releaseDC(); }

bool ImageWin32::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "ImageWin32") || ImageBase::isInstanceOf(className);
}

void ImageWin32::sizeFromBitmap()
{
    if (m_dib) {
        width = m_dib->width();
        height = m_dib->height();
    }
}

void ImageWin32::createDIBSection()
{
    if (m_dib)
        return;
    m_dib = std::make_unique<platform::gdi::Bitmap>(width, height);
    if (pixels)
        std::memcpy(m_dib->pixels(), pixels, size_t(width) * size_t(height) * 4);
    // The old block may go only after the copy above; pixels then points into the bitmap, which
    // owns the memory from here on.
    freePixelBlock();
    pixels = m_dib->pixels();
}

void ImageWin32::unload()
{
    releaseDC();
    m_dib.reset();
    ImageBase::unload();
}

void ImageWin32::releaseDC()
{
    if (m_dc) {
        // A graphics may still hold the context: it must not draw into the
        // freed DIB section.
        m_dc->context().selectBitmap(nullptr);
        lang::release(m_dc);
    }
}

ImageBase* ImageWin32::clone()
{
    // Loading first settles the size and whether there is a DIB section, both of which the copy is
    // built from.
    load();
    auto* copy = new ImageWin32(width, height, 2, hasDIB());
    copyImage(this, copy);
    return copy;
}

CDCWin32* ImageWin32::getDC()
{
    if (!m_dc) {
        createDIBSection();
        m_dc = new CDCWin32(m_dib.get());
    }
    return m_dc;
}

} // namespace window
