#include "platform/gdi/Font.h"

#include "platform/gdi/CodePage.h"
#include "platform/gdi/FaceCatalog.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <mutex>

namespace platform::gdi {
namespace {

// FreeType's library object is shared; opening and closing faces on it must
// not run at the same time.
std::mutex libraryMutex;

FT_Library library()
{
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0)
            l = nullptr;
        return l;
    }();
    return lib;
}

std::atomic<bool> smoothing{true};

int roundedPixels(FT_Pos value26_6) { return static_cast<int>((value26_6 + 32) >> 6); }

} // namespace

bool fontSmoothing() { return smoothing; }
void setFontSmoothing(bool on) { smoothing = on; }

struct Font::Impl {
    FontSpec spec;
    std::string family;
    FT_Face face = nullptr;
    bool synthBold = false;
    bool synthItalic = false;
    TextMetrics metrics;
    int underlineOffset = 0;
    int underlineThickness = 1;
    mutable std::mutex mutex; // guards the face and the glyph cache
    mutable std::array<std::unique_ptr<Glyph>, 256> glyphs;
    // Grey shapes once asked for; a character the face cannot render keeps
    // its slot's flag set and the shape null.
    mutable std::array<std::unique_ptr<GrayGlyph>, 256> grayGlyphs;
    mutable std::array<bool, 256> grayGlyphTried{};

    // Loads ch into the face's glyph slot with the font's style and renders
    // it smooth or hard-edged; false when the face cannot. The hinting always
    // follows the font's own edges, so both renderings advance alike.
    bool load(unsigned char ch, bool smooth) const
    {
        const FT_UInt index = FT_Get_Char_Index(face, unicodeOfAnsi(ch));
        const FT_Int32 flags = spec.antialiased ? FT_LOAD_TARGET_NORMAL : FT_LOAD_TARGET_MONO;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | flags) != 0)
            return false;
        if (synthItalic)
            FT_GlyphSlot_Oblique(face->glyph);
        if (synthBold)
            FT_GlyphSlot_Embolden(face->glyph);
        return FT_Render_Glyph(face->glyph, smooth ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0;
    }

    // The coverage of the rendered slot, 0-255 whatever the render mode.
    static uint8_t coverageAt(const FT_Bitmap& b, int x, int y)
    {
        const unsigned char* row = b.buffer + static_cast<ptrdiff_t>(y) * b.pitch;
        if (b.pixel_mode == FT_PIXEL_MODE_MONO)
            return (row[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        return row[x];
    }
};

Font::Font(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}

Font::~Font()
{
    std::lock_guard<std::mutex> lock(libraryMutex);
    FT_Done_Face(impl_->face);
}

const std::shared_ptr<const Font>& defaultFont()
{
    static const std::shared_ptr<const Font> font = Font::create(FontSpec{});
    return font;
}

std::shared_ptr<Font> Font::create(const FontSpec& asked)
{
    FontSpec spec = asked;
    spec.height = std::clamp(spec.height, -kMaxHeight, kMaxHeight);
    const FaceFiles files = findFace(spec.face);
    auto impl = std::make_unique<Impl>();
    impl->spec = spec;
    impl->family = files.family;

    // The styled file when installed, otherwise the regular one with the
    // style made by FreeType.
    std::string path = spec.bold && spec.italic ? files.boldItalic
        : spec.bold                             ? files.bold
        : spec.italic                           ? files.italic
                                                : files.regular;
    if (path.empty()) {
        path = files.regular;
        impl->synthBold = spec.bold;
        impl->synthItalic = spec.italic;
    }
    {
        std::lock_guard<std::mutex> lock(libraryMutex);
        if (path.empty() || !library() || FT_New_Face(library(), path.c_str(), 0, &impl->face) != 0)
            return nullptr;
    }
    FT_Face face = impl->face;

    // The platform's line metrics come from the OS/2 table's Windows ascent
    // and descent; fonts without one fall back to the face's own.
    double winAscent = face->ascender, winDescent = -face->descender;
    if (auto* os2 = static_cast<TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
        os2 && os2->usWinAscent + os2->usWinDescent > 0) {
        winAscent = os2->usWinAscent;
        winDescent = os2->usWinDescent;
    }
    const double units = face->units_per_EM;
    double em = spec.height < 0 ? -spec.height : spec.height == 0 ? 16.0 : 0.0;
    if (spec.height > 0)
        em = spec.height * units / (winAscent + winDescent);
    FT_Set_Char_Size(face, 0, static_cast<FT_F26Dot6>(std::lround(em * 64)), 72, 72);

    TextMetrics& m = impl->metrics;
    if (spec.height > 0) {
        m.ascent = static_cast<int>(std::lround(winAscent * em / units));
        m.descent = spec.height - m.ascent;
    } else {
        m.ascent = static_cast<int>(std::ceil(winAscent * em / units - 1e-9));
        m.descent = static_cast<int>(std::ceil(winDescent * em / units - 1e-9));
    }
    m.height = m.ascent + m.descent;

    const FT_Fixed yScale = face->size->metrics.y_scale;
    impl->underlineOffset = roundedPixels(-FT_MulFix(face->underline_position, yScale));
    impl->underlineThickness = std::max(1, roundedPixels(FT_MulFix(face->underline_thickness, yScale)));
    return std::shared_ptr<Font>(new Font(std::move(impl)));
}

const FontSpec& Font::spec() const { return impl_->spec; }
const std::string& Font::family() const { return impl_->family; }
const TextMetrics& Font::metrics() const { return impl_->metrics; }
int Font::underlineOffset() const { return impl_->underlineOffset; }
int Font::underlineThickness() const { return impl_->underlineThickness; }

const Glyph& Font::glyph(unsigned char ch) const
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    std::unique_ptr<Glyph>& cached = impl_->glyphs[ch];
    if (cached)
        return *cached;
    cached = std::make_unique<Glyph>();
    // A character the face cannot render keeps an empty glyph that does not
    // move the pen.
    if (!impl_->load(ch, impl_->spec.antialiased))
        return *cached;
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    Glyph& g = *cached;
    g.left = slot->bitmap_left;
    g.top = slot->bitmap_top;
    g.width = static_cast<int>(b.width);
    g.rows = static_cast<int>(b.rows);
    g.advance = roundedPixels(slot->advance.x);
    g.coverage.resize(static_cast<size_t>(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y)
        for (int x = 0; x < g.width; ++x)
            g.coverage[static_cast<size_t>(y) * g.width + x] = Impl::coverageAt(b, x, y);
    return g;
}

const GrayGlyph* Font::grayGlyph(unsigned char ch) const
{
    std::lock_guard<std::mutex> lock(impl_->mutex);
    if (impl_->grayGlyphTried[ch])
        return impl_->grayGlyphs[ch].get();
    impl_->grayGlyphTried[ch] = true;
    if (!impl_->load(ch, true))
        return nullptr;
    const FT_GlyphSlot slot = impl_->face->glyph;
    const FT_Bitmap& b = slot->bitmap;
    auto g = std::make_unique<GrayGlyph>();
    g->blackBoxX = static_cast<int>(b.width);
    g->blackBoxY = static_cast<int>(b.rows);
    g->originX = slot->bitmap_left;
    g->originY = slot->bitmap_top;
    g->cellIncX = roundedPixels(slot->advance.x);
    g->pitch = (g->blackBoxX + 3) & ~3;
    g->levels.assign(static_cast<size_t>(g->pitch) * g->blackBoxY, 0);
    for (int y = 0; y < g->blackBoxY; ++y)
        for (int x = 0; x < g->blackBoxX; ++x)
            g->levels[static_cast<size_t>(y) * g->pitch + x] =
                static_cast<uint8_t>((Impl::coverageAt(b, x, y) * 64 + 127) / 255);
    impl_->grayGlyphs[ch] = std::move(g);
    return impl_->grayGlyphs[ch].get();
}

int Font::textWidth(std::string_view text) const
{
    int width = 0;
    for (unsigned char ch : text)
        width += glyph(ch).advance;
    return width;
}

Size Font::textExtent(std::string_view text) const
{
    if (text.empty())
        return {};
    return {textWidth(text), impl_->metrics.height};
}

} // namespace platform::gdi
