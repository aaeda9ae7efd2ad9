#include "engine/media/ImageFrame.h"

#include <algorithm>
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

bool ImageFrame::holdsDerived(const void* tag, std::int64_t key) const
{
    const std::uint64_t content = m_data ? m_data->contentId() : 0u;
    return std::any_of(m_derived.begin(), m_derived.end(), [&](const Derived& each) {
        return each.tag == tag && each.key == key && each.content == content && !each.object.expired();
    });
}

std::size_t ImageFrame::derivedCount(const void* tag) const
{
    const std::uint64_t content = m_data ? m_data->contentId() : 0u;
    return static_cast<std::size_t>(std::count_if(m_derived.begin(), m_derived.end(), [&](const Derived& each) {
        return each.tag == tag && each.content == content && !each.object.expired();
    }));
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
    if (!m_data) {
        markOpaque(false);
        return;
    }
    scanOpaque(TransparentCounts(*m_data));
}

void ImageFrame::scanOpaque(const TransparentCounts& counts)
{
    if (!m_data || m_width <= 0 || m_height <= 0 || m_x < 0 || m_y < 0 || m_x > m_data->width() - m_width
        || m_y > m_data->height() - m_height) {
        markOpaque(false);
        return;
    }
    const bool opaque = counts.inside(m_x, m_y, m_width, m_height) == 0;
    markOpaque(opaque, opaque && ringOpaque(counts));
}

bool ImageFrame::ringOpaque(const TransparentCounts& counts) const
{
    const int left = std::max(m_x - 1, 0);
    const int top = std::max(m_y - 1, 0);
    const int right = std::min(m_x + m_width + 1, m_data->textureWidth());
    const int bottom = std::min(m_y + m_height + 1, m_data->textureHeight());
    if (right > m_data->width() || bottom > m_data->height())
        return false;
    return counts.inside(left, top, right - left, bottom - top) == 0;
}

std::uint32_t* ImageFrame::pixelAddress(int x, int y) const { return m_data->pixelAddress(x + m_x, y + m_y); }

} // namespace Vantor
