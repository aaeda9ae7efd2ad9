/*
 * Makes a platform font from a face, style bits and a height, and holds the process-wide settings
 * of text drawing. A separator of numbers is looked up in the resource strings first, then in the
 * user's locale, then taken from a fixed fallback, and is finally cut to fit the caller's buffer.
 * The default face name and the debug flag are shared by all fonts.
 */
#include "oldengine/window/Font.h"

#include "oldengine/lang/AnsiCodePage.h"
#include "oldengine/lang/ResourceString.h"
#include "oldengine/window/FontMetrics.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <langinfo.h>
#include <locale.h>

namespace window {
namespace {

lang::String& defaultFontName()
{
    static lang::String name("Arial");
    return name;
}

std::atomic<bool> debugMode{false};

// The separator of the user's locale in the engine's code page; the fallback
// when the locale cannot be read or names none (the C locale has no
// thousands separator).
lang::String localeSeparator(nl_item item, const char* fallback)
{
    // A separate locale object is read here, so the locale of the process stays as it is.
    locale_t locale = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
    if (!locale)
        return lang::String(fallback);
    const char* text = nl_langinfo_l(item, locale);
    // The text is copied into the result before freelocale, because it may belong to the locale
    // object.
    lang::String result = text && *text ? lang::utf8ToAnsi(text, int32_t(std::strlen(text))) : lang::String(fallback);
    freelocale(locale);
    return result;
}

void copySeparator(const char* key, nl_item item, const char* fallback, char* buffer, int32_t size)
{
    if (!buffer || size < 1)
        return;
    lang::String text = lang::getResourceString(lang::String(key));
    if (text.isEmpty())
        text = localeSeparator(item, fallback);
    // One byte is kept for the terminating zero: size 4 copies at most 3 characters, and size 1
    // gives an empty text.
    const int32_t n = std::min(text.length(), size - 1);
    std::memcpy(buffer, text.c_str(), size_t(n));
    buffer[n] = 0;
}

} // namespace

Font::Font(const char* faceName, int32_t style, int32_t size, int32_t, int32_t, int32_t)
{
    platform::gdi::FontSpec spec;
    spec.face = faceName ? faceName : "";
    // Clamping before the sign change keeps the negation from overflowing; a size of 12 becomes a
    // height of -12.
    spec.height = -std::clamp(size, -platform::gdi::Font::kMaxHeight, platform::gdi::Font::kMaxHeight);
    // The style is a set of bits, so 3 gives bold and italic together.
    spec.bold = style & 1;
    spec.italic = style & 2;
    spec.underline = style & 4;
    handle = platform::gdi::Font::create(spec);
}

Font::~Font() = default;

bool Font::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Font") || Object::isInstanceOf(className);
}

FontMetrics* Font::getFontMetrics() { return m_metrics.get(this); }

bool Font::isFontSmoothingOn() { return platform::gdi::fontSmoothing(); }

void Font::getDecimalSeparator(char* buffer, int32_t size)
{
    copySeparator("IDS_DECIMAL_SEPARATOR", RADIXCHAR, ".", buffer, size);
}

void Font::getThousandsSeparator(char* buffer, int32_t size)
{
    copySeparator("IDS_THOUSANDS_SEPARATOR", THOUSEP, ",", buffer, size);
}

bool Font::isDebugMode() { return debugMode; }
void Font::setDebugMode(bool on) { debugMode = on; }

// Every surface of the drawing layer holds 32-bit pixels.
int32_t Font::getScreenDepth() { return 32; }

void Font::setDefaultFontName(const lang::String& name) { defaultFontName() = name; }
const lang::String& Font::getDefaultFontName() { return defaultFontName(); }

} // namespace window
