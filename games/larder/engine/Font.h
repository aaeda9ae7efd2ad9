#pragma once
#include "oldengine/lang/Object.h"
#include "oldengine/lang/String.h"
#include "oldengine/window/LazyMetrics.h"

#include <memory>

namespace platform::gdi {
class Font;
}

namespace larder {

class FontMetrics;

// A system font: face, style bits (1 bold, 2 italic, 4 underline) and
// character height in pixels. The process keeps a default face, the
// locale's separators and whether the system smooths fonts.
class Font : public lang::Object {
public:
    Font(int32_t style, const lang::String& face, int32_t size, int32_t charset = 0, int32_t precision = 0,
         int32_t pitchAndFamily = 0);
    ~Font() override;

    bool isInstanceOf(const char* className) const override;
    const char* getClassName() const override { return "Font"; }

    // Made once; the caller gets a reference.
    FontMetrics* getFontMetrics();
    const std::shared_ptr<const platform::gdi::Font>& handle() const { return m_handle; }

    static lang::String getDefaultFontName();
    static void setDefaultFontName(const lang::String& face);
    // Larder reads the system's smoothing as off: text sprites draw their
    // own anti-aliased glyphs.
    static bool isFontSmoothing();
    // The locale's decimal and thousands separators; tests set others.
    static char decimalSeparator();
    static int thousandsSeparator();
    static void setSeparators(char decimal, int thousands);

private:
    std::shared_ptr<const platform::gdi::Font> m_handle;
    window::LazyMetrics<FontMetrics> m_metrics;
};

} // namespace larder
