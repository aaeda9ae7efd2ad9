#include "games/larder/engine/Font.h"

#include "games/larder/engine/FontMetrics.h"
#include "platform/gdi/Font.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>

namespace larder {

namespace {

std::mutex defaultsMutex;
lang::String& defaultFace()
{
    static lang::String face("Arial");
    return face;
}
// The user's separators, read once per run; tests put others in.
struct Separators {
    std::atomic<char> decimal{'.'};
    std::atomic<int> thousands{','};

    Separators()
    {
        locale_t user = newlocale(LC_NUMERIC_MASK, "", locale_t(0));
        if (!user)
            return;
        if (const char* point = nl_langinfo_l(RADIXCHAR, user); point && *point)
            decimal = point[0];
        if (const char* group = nl_langinfo_l(THOUSEP, user); group && *group) {
            // A no-break space (also the narrow one) in UTF-8 counts as 160.
            const bool noBreak = std::strcmp(group, "\xC2\xA0") == 0 || std::strcmp(group, "\xE2\x80\xAF") == 0;
            thousands = noBreak ? 160 : static_cast<unsigned char>(group[0]);
        }
        freelocale(user);
    }
};

Separators& separators()
{
    static Separators values;
    return values;
}

} // namespace

Font::Font(int32_t style, const lang::String& face, int32_t size, int32_t, int32_t, int32_t)
{
    platform::gdi::FontSpec spec;
    spec.face = face.c_str();
    // The size is the characters' height, the em, as the older engine's
    // fonts take it; a positive height would be the whole line's.
    spec.height = -std::clamp(size, -platform::gdi::Font::kMaxHeight, platform::gdi::Font::kMaxHeight);
    spec.bold = style & 1;
    spec.italic = style & 2;
    spec.underline = style & 4;
    spec.antialiased = false;
    m_handle = platform::gdi::Font::create(spec);
}

Font::~Font() = default;

bool Font::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Font") || Object::isInstanceOf(className);
}

FontMetrics* Font::getFontMetrics() { return m_metrics.get(this); }

lang::String Font::getDefaultFontName()
{
    std::lock_guard guard(defaultsMutex);
    return defaultFace();
}

void Font::setDefaultFontName(const lang::String& face)
{
    std::lock_guard guard(defaultsMutex);
    defaultFace() = face;
}

bool Font::isFontSmoothing() { return false; }

char Font::decimalSeparator() { return separators().decimal; }

int Font::thousandsSeparator() { return separators().thousands; }

void Font::setSeparators(char decimalSeparator, int thousandsSeparator)
{
    separators().decimal = decimalSeparator;
    separators().thousands = thousandsSeparator;
}

} // namespace larder
