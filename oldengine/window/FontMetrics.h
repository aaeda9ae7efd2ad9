#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "platform/gdi/Font.h"

#include <cstdint>

namespace window {

class Font;

// A font's text metrics and its measuring of texts. Used only while its font
// lives; every holder of metrics also holds the font.
class FontMetrics : public lang::Object {
public:
    explicit FontMetrics(Font* font);

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "FontMetrics"; }

    // The height of a line: ascent + descent.
    int32_t getHeight() const { return textMetrics.height; }
    int32_t getAscent() const { return textMetrics.ascent; }
    int32_t getDescent() const { return textMetrics.descent; }
    // Width of length characters from text + offset; 0 when length <= 0.
    int32_t stringWidth(const char* text, int32_t offset, int32_t length) const;
    int32_t stringWidth(const lang::String& text) const;
    // Extent of the whole text; (0, 0) for an empty one.
    void getStringSize(const lang::String& text, int32_t& width, int32_t& height) const;

    Font* font;
    platform::gdi::TextMetrics textMetrics;

private:
    // The font's platform font; when the platform could not make it, the
    // default font that every device context holds, as text drawn with it
    // then comes out in that.
    const platform::gdi::Font* measuredFont() const;
};

} // namespace window
