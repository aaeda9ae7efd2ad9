#include "engine/media/ImageData.h"

#include "engine/media/ImageManager.h"

namespace Vantor {

namespace {

// Any thread: images load on the loader's.
std::uint64_t newContentId()
{
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

} // namespace

ImageData::ImageData(std::string name, int width, int height, int textureWidth, int textureHeight,
                     std::weak_ptr<ImageManager> imageManager)
    : m_name(std::move(name)), m_width(width), m_height(height), m_textureWidth(textureWidth),
      m_textureHeight(textureHeight), m_contentId(newContentId()), m_imageManager(std::move(imageManager))
{
    touch();
}

void ImageData::contentChanged() { m_contentId.store(newContentId(), std::memory_order_relaxed); }

void ImageData::written()
{
    contentChanged();
    markFrameDirty();
}

ImageData::~ImageData()
{
    if (auto manager = m_imageManager.lock())
        manager->unregisterImageData(this);
}

void ImageData::release()
{
    m_lost = true;
    dropLocks();
}

void ImageData::touch()
{
    if (auto manager = m_imageManager.lock())
        m_lastUse = manager->currentTime();
}

void ImageData::clearToTransparent()
{
    if (!lock(false))
        return;
    const int rows = m_height < m_textureHeight ? m_height + 1 : m_height;
    const int columns = m_width < m_textureWidth ? m_width + 1 : m_width;
    for (int y = 0; y < rows; ++y) {
        std::uint32_t* row = pixelAddress(0, y);
        for (int x = 0; x < columns; ++x)
            row[x] = 0x00FFFFFFu;
    }
    unlock();
}

std::uint32_t* ImageData::pixelAddress(int x, int y)
{
    return reinterpret_cast<std::uint32_t*>(pixels() + static_cast<std::ptrdiff_t>(m_pitch) * y + kBytesPerPixel * x);
}

} // namespace Vantor
