#include "engine/media/ImageFrame.h"

#include <cmath>

namespace Vantor {

ImageFrame::ImageFrame(std::shared_ptr<ImageData> data)
    : ImageFrame(data, 0, 0, data ? data->width() : 0, data ? data->height() : 0)
{
}

ImageFrame::ImageFrame(std::shared_ptr<ImageData> data, int x, int y, int width, int height, float offsetX,
                       float offsetY)
    : m_data(std::move(data)), m_x(x), m_y(y), m_width(width), m_height(height), m_offsetX(offsetX), m_offsetY(offsetY)
{
    if (m_data && m_data->textureWidth() > 0 && m_data->textureHeight() > 0) {
        const float tw = static_cast<float>(m_data->textureWidth());
        const float th = static_cast<float>(m_data->textureHeight());
        m_textureRect = {static_cast<float>(x) / tw, static_cast<float>(y) / th, static_cast<float>(width) / tw,
                         static_cast<float>(height) / th};
    }
}

bool ImageFrame::spansFullWidth() const
{
    return std::fabs(m_textureRect.x) <= 0.001f && std::fabs(m_textureRect.w - 1.0f) <= 0.001f;
}

bool ImageFrame::spansFullHeight() const
{
    return std::fabs(m_textureRect.y) <= 0.001f && std::fabs(m_textureRect.h - 1.0f) <= 0.001f;
}

bool ImageFrame::isOpaque() const
{
    return m_opaque && m_data && !m_data->alphaOnly() && m_data->writeLocks() == m_opaqueAtWrite;
}

void ImageFrame::markOpaque(bool opaque, bool ringOpaque)
{
    m_opaque = opaque && m_data;
    m_ringOpaque = m_opaque && ringOpaque;
    m_opaqueAtWrite = m_data ? m_data->writeLocks() : 0u;
}

void ImageFrame::scanOpaque()
{
    if (!m_data || m_width <= 0 || m_height <= 0 || !m_data->lock(true)) {
        markOpaque(false);
        return;
    }
    std::uint32_t allAlpha = 0xFFu;
    for (int row = 0; row < m_height && allAlpha == 0xFFu; ++row) {
        const std::uint32_t* p = pixelAddress(0, row);
        for (int x = 0; x < m_width; ++x)
            allAlpha &= p[x] >> 24;
    }
    const bool ring = allAlpha == 0xFFu && ringOpaque();
    m_data->unlock();
    markOpaque(allAlpha == 0xFFu, ring);
}

bool ImageFrame::ringOpaque() const
{
    const int left = m_x - 1, top = m_y - 1, right = m_x + m_width, bottom = m_y + m_height;
    const auto opaqueAt = [&](int x, int y) {
        if (x < 0 || y < 0 || x >= m_data->textureWidth() || y >= m_data->textureHeight())
            return true;
        if (x >= m_data->width() || y >= m_data->height())
            return false;
        return (*m_data->pixelAddress(x, y) >> 24) == 0xFFu;
    };
    for (int x = left; x <= right; ++x) {
        if (!opaqueAt(x, top) || !opaqueAt(x, bottom))
            return false;
    }
    for (int y = m_y; y < bottom; ++y) {
        if (!opaqueAt(left, y) || !opaqueAt(right, y))
            return false;
    }
    return true;
}

std::uint32_t* ImageFrame::pixelAddress(int x, int y) const { return m_data->pixelAddress(x + m_x, y + m_y); }

} // namespace Vantor
