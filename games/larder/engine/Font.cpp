#include "games/larder/engine/Font.h"

#include "games/larder/engine/FontMetrics.h"
#include "oldengine/lang/ObjectLock.h"
#include "platform/gdi/Font.h"

#include <atomic>
#include <mutex>

namespace larder {

namespace {

std::mutex defaultsMutex;
lang::String& defaultFace()
{
    static lang::String face("Arial");
    return face;
}
std::atomic<char> decimal{'.'};
std::atomic<int> thousands{','};

} // namespace

Font::Font(int32_t style, const lang::String& face, int32_t size, int32_t, int32_t, int32_t)
{
    platform::gdi::FontSpec spec;
    spec.face = face.c_str();
    spec.height = size;
    spec.bold = style & 1;
    spec.italic = style & 2;
    spec.underline = style & 4;
    spec.antialiased = false;
    m_handle = platform::gdi::Font::create(spec);
}

Font::~Font() { lang::release(m_metrics); }

bool Font::isInstanceOf(const char* className) const
{
    return lang::isClassName(className, "Font") || Object::isInstanceOf(className);
}

FontMetrics* Font::getFontMetrics()
{
    lang::ObjectLock guard(this, true);
    if (!m_metrics)
        m_metrics = new FontMetrics(this);
    m_metrics->addRef();
    return m_metrics;
}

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

char Font::decimalSeparator() { return decimal; }

int Font::thousandsSeparator() { return thousands; }

void Font::setSeparators(char decimalSeparator, int thousandsSeparator)
{
    decimal = decimalSeparator;
    thousands = thousandsSeparator;
}

} // namespace larder
