#include "games/larder/engine/FontMetrics.h"

#include "games/larder/engine/Font.h"
#include "platform/gdi/Font.h"

namespace larder {

// Holds the face rather than the font, which holds its metrics: no cycle.
FontMetrics::FontMetrics(Font* font) : m_handle(font->handle())
{
    if (m_handle) {
        m_ascent = m_handle->metrics().ascent;
        m_descent = m_handle->metrics().descent;
        m_height = m_handle->metrics().height;
    }
}

FontMetrics::~FontMetrics() = default;

bool FontMetrics::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FontMetrics") || Object::isInstanceOf(className);
}

int32_t FontMetrics::stringWidth(const lang::String& text) const
{
    if (text.isEmpty() || !m_handle)
        return 0;
    return m_handle->textWidth(text.c_str());
}

} // namespace larder
