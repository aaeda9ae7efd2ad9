#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/window/LazyMetrics.h"
#include "platform/gdi/Font.h"

#include <cstdint>
#include <memory>

namespace window {

class FontMetrics;

// A platform font made from a face name, a style (1 bold, 2 italic,
// 4 underlined), a character height in pixels and three platform parameters
// that this platform does not need. The module also keeps the process-wide
// values of text drawing: the default face name, the debug-mode flag and the
// separators of numbers.
class Font : public lang::Object {
public:
    Font(const char* faceName, int32_t style, int32_t size, int32_t charSet, int32_t outPrecision,
         int32_t pitchAndFamily);
    ~Font() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Font"; }

    // The font's metrics, made on the first call; one reference for the
    // caller.
    FontMetrics* getFontMetrics();

    static bool isFontSmoothingOn();
    // The separator as zero-terminated text of at most size - 1 characters:
    // the archive's text "IDS_DECIMAL_SEPARATOR" (or
    // "IDS_THOUSANDS_SEPARATOR"), else the user's locale, else "." (",").
    static void getDecimalSeparator(char* buffer, int32_t size);
    static void getThousandsSeparator(char* buffer, int32_t size);
    static bool isDebugMode();
    static void setDebugMode(bool on);
    // Bits per pixel of the screen.
    static int32_t getScreenDepth();
    static void setDefaultFontName(const lang::String& name);
    // The face that game code passes when it creates its fonts.
    static const lang::String& getDefaultFontName();

    // The platform font; null when it could not be made: text is then drawn
    // in the font the device context holds and measured in the default font
    // (platform::gdi::defaultFont).
    std::shared_ptr<const platform::gdi::Font> handle;

private:
    LazyMetrics<FontMetrics> m_metrics;
};

} // namespace window
