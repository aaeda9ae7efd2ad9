/*
 * Measures text in a font's platform face, or in the default face when the font has none. The line
 * metrics are read once at construction, while widths and extents are asked of the face at each
 * call.
 */
#include "oldengine/window/FontMetrics.h"

#include "oldengine/window/Font.h"

#include <string_view>

namespace window {

FontMetrics::FontMetrics(Font* measured) : font(measured)
{
    // The font member is already set here, which measuredFont needs; without a face textMetrics is
    // left as it was initialised.
    if (const platform::gdi::Font* face = measuredFont())
        textMetrics = face->metrics();
}

const platform::gdi::Font* FontMetrics::measuredFont() const
{
    return font->handle ? font->handle.get() : platform::gdi::defaultFont().get();
}

bool FontMetrics::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "FontMetrics") || Object::isInstanceOf(className);
}

int32_t FontMetrics::stringWidth(const char* text, int32_t offset, int32_t length) const
{
    const platform::gdi::Font* face = measuredFont();
    if (length <= 0 || !text || !face)
        return 0;
    // The view needs no terminating zero: offset 2 and length 3 in "abcdef" measure "cde".
    return face->textWidth(std::string_view(text + offset, size_t(length)));
}

int32_t FontMetrics::stringWidth(const lang::String& text) const
{
    int32_t width = 0, height = 0;
    getStringSize(text, width, height);
    return width;
}

void FontMetrics::getStringSize(const lang::String& text, int32_t& width, int32_t& height) const
{
    width = height = 0;
    const platform::gdi::Font* face = measuredFont();
    if (text.length() == 0 || !face)
        return;
    const platform::gdi::Size extent = face->textExtent(text.c_str());
    width = extent.width;
    height = extent.height;
}

} // namespace window
