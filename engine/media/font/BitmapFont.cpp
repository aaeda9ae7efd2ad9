/*
 * Lays out, measures and draws text whose glyphs are cells of an image. charPositions() walks the
 * text with a pen and yields one position per character; textWidth() measures by running the same
 * walk. drawLines() keeps the positions in the FontLines and redoes them only when this font did
 * not lay them out, then draws the text once per layer. Layout and drawing share the fallback in
 * resolveChar(), so a substituted character is measured with the glyph that is drawn.
 */
#include "engine/media/font/BitmapFont.h"

#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/font/FontLines.h"
#include "engine/media/font/UTF8Iterator.h"

#include <algorithm>

namespace Vantor {
namespace {

// The substitute groups, each tried in order.
const std::uint32_t kDoubleQuotes[] = {0x22, 0xA8, 0xBB, 0x201C, 0x201D, 0x2033, 0x275D, 0x275E, 0x301D, 0x301E};
const std::uint32_t kSingleQuotes[] = {0x27, 0x60, 0xB4, 0x2BB, 0x2BC, 0x2018, 0x2019, 0x275B, 0x275C};
const std::uint32_t kDegreeSigns[] = {0xBA, 0xB0, 0x2DA, 0x30A, 0x2070, 0x2218};
const std::uint32_t kDashes[] = {0x2D, 0x2010, 0x2011, 0x2012, 0x2013, 0x2014, 0xFE58, 0xFE63, 0xFF0D};

template <std::size_t N>
UTF8String groupOf(const std::uint32_t (&codes)[N])
{
    UTF8String group;
    for (std::uint32_t code : codes)
        group.append(code);
    return group;
}

// defaultColor() returns a reference to this, so it has to outlive the call.
const Color kOpaqueBlack(1.0f, 0.0f, 0.0f, 0.0f);

} // namespace

BitmapFont::BitmapFont(std::shared_ptr<Image> image) : m_image(std::move(image))
{
    m_substitutes.push_back(groupOf(kDoubleQuotes));
    m_substitutes.push_back(groupOf(kSingleQuotes));
    m_substitutes.push_back(groupOf(kDegreeSigns));
    m_substitutes.push_back(groupOf(kDashes));
    for (std::size_t group = 0; group < m_substitutes.size(); ++group) {
        // The map stores indices into m_substitutes, so the groups must keep their order. Were a
        // character in two groups, emplace would keep the first.
        for (UTF8Iterator it(m_substitutes[group].str()); !it.atEnd(); it.next())
            m_substituteGroupOf.emplace(it.codePoint(), group);
    }
}

bool BitmapFont::isSpaceCharacter(std::uint32_t c)
{
    return c == 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x202F || c == 0x205F || c == 0x3000;
}

void BitmapFont::addLayer(std::shared_ptr<FontLayer> layer)
{
    // Layout uses the largest padding of the layers, so that their glyphs share one set of
    // positions. It is read before the move below empties the pointer, which must not be null.
    m_padding = std::max(m_padding, layer->padding());
    m_layers.push_back(std::move(layer));
}

// The last layer is the bottom one, drawn first.
const Color& BitmapFont::defaultColor() const { return m_layers.empty() ? kOpaqueBlack : m_layers.back()->color(); }

bool BitmapFont::hasGlyph(std::uint32_t codePoint) const
{
    return isSpaceCharacter(codePoint) || m_glyphs.count(codePoint) != 0;
}

std::uint32_t BitmapFont::resolveChar(std::uint32_t codePoint) const
{
    if (hasGlyph(codePoint))
        return codePoint;
    const auto group = m_substituteGroupOf.find(codePoint);
    if (group == m_substituteGroupOf.end())
        return 0;
    // With a record for 0x27 but none for 0x2019, the character 0x2019 leads to the group of
    // single quotes, whose first member 0x27 is returned.
    for (UTF8Iterator it(m_substitutes[group->second].str()); !it.atEnd(); it.next()) {
        if (m_glyphs.count(it.codePoint()) != 0)
            return it.codePoint();
    }
    return 0;
}

const FontGlyph& BitmapFont::glyph(std::uint32_t codePoint) const
{
    // A space character without a record of its own is laid out with the
    // default glyph; it is never drawn.
    auto found = m_glyphs.find(codePoint);
    if (found != m_glyphs.end())
        return found->second;
    const std::uint32_t resolved = resolveChar(codePoint);
    // resolveChar() returns the same code here only for a space without a record, which the lookup
    // below would not find. Other results come from the group search, which has checked that a
    // record exists.
    if (resolved == 0 || resolved == codePoint)
        return m_defaultGlyph;
    return m_glyphs.find(resolved)->second;
}

float BitmapFont::kerning(const FontGlyph& glyph, std::uint32_t next)
{
    if (glyph.kerning.empty())
        return 0.0f;
    auto found = glyph.kerning.find(next);
    return found == glyph.kerning.end() ? 0.0f : found->second;
}

// Positions are appended to out, so the caller resets it first if it wants only this text.
void BitmapFont::charPositions(const UTF8String& text, FontCharPositions& out, float extraSpacing, int start,
                               int count) const
{
    const std::string& bytes = text.str();
    const int n = UTF8Iterator::count(bytes);
    start = std::max(start, 0);
    if (start >= n)
        return;
    // A negative count means the rest of the text: with n = 5 and start = 3, -1 becomes 2.
    // Comparing with n - start avoids a sum that could overflow.
    if (count < 0 || count > n - start)
        count = n - start;
    if (count < 1)
        return;
    const float spacing = m_charSpacing + extraSpacing;
    const float p = m_padding;
    float pen = p;
    float inkEnd = 0.0f;
    UTF8Iterator it(bytes);
    it.seek(start);
    const int last = start + count - 1;
    for (; !it.atEnd() && it.index() <= last; it.next()) {
        const std::uint32_t c = it.codePoint();
        const FontGlyph& g = glyph(c);
        float w = g.sw;
        // A space is measured from the end of the previous ink, not from the pen. With inkEnd =
        // 10, pen = 12 and sw = 4, w is 2, so for bx = 0 the right edge is 14 plus padding.
        if (isSpaceCharacter(c))
            w = g.sw + inkEnd - pen;
        FontCharPosition position;
        position.y = g.by + p;
        // The first glyph of a text starts at the padding, whatever its bx.
        if (it.index() == 0)
            pen -= g.bx;
        // The shift above depends on the index in the whole text, so a range with start > 0 keeps
        // the bx of its first glyph.
        position.x = pen + g.bx;
        position.nextPen = pen + g.width + spacing;
        position.right = position.x + w + p;
        const bool followed = it.hasNext();
        const std::uint32_t next = followed ? it.peekNext() : 0;
        // The padding on the right counts only at the end of the text. A range that stops earlier
        // is still followed by a character and leaves it out.
        position.inkRight = followed ? position.right - p : position.right;
        out.add(position);
        // Kerning moves the pen for the next glyph but is not part of the stored nextPen.
        pen = position.nextPen + (followed ? kerning(g, next) : 0.0f);
        inkEnd = position.x + g.sw;
    }
}

float BitmapFont::textWidth(const UTF8String& text, float extraSpacing, int which, int start, int count) const
{
    // One layout buffer serves every measurement: fonts are used on the
    // main thread only, and measuring must not allocate per call.
    static thread_local FontCharPositions positions;
    // The buffer outlives the call and charPositions() only appends.
    positions.reset();
    charPositions(text, positions, extraSpacing, start, count);
    // An empty range of a non-empty text, such as count = 0, still has its pen at the padding,
    // where layout starts.
    if (positions.empty())
        return which == kPen && !text.empty() ? m_padding : 0.0f;
    switch (which) {
    case kPen: return positions.nextPen;
    case kInkRight: return positions.inkRight;
    default: return positions.right;
    }
}

bool BitmapFont::isTintable() const
{
    // Only the top layer's image is asked here, while drawLayer() checks the image of the layer it
    // draws.
    const Image* image = !m_layers.empty() && m_layers[0]->image() ? m_layers[0]->image().get() : m_image.get();
    const std::shared_ptr<ImageFrame> frame = image ? image->frame(0) : nullptr;
    return frame && frame->imageData() && frame->imageData()->alphaOnly();
}

const Image* BitmapFont::layerImage(const FontLayer& layer) const
{
    return layer.image() ? layer.image().get() : m_image.get();
}

bool BitmapFont::setGlyphQuad(Quad& quad, std::uint32_t codePoint, const FontLayer& layer) const
{
    const float p = layer.padding();
    const FontGlyph& g = glyph(codePoint);
    const Image* image = layerImage(layer);
    const std::shared_ptr<ImageFrame> frame = image ? image->frame(0) : nullptr;
    const float tw = frame ? static_cast<float>(frame->width()) : 0.0f;
    const float th = frame ? static_cast<float>(frame->height()) : 0.0f;
    const float cellWidth = g.sw + 2.0f * p;
    const float cellHeight = g.sh + 2.0f * p;
    // The shape is set before the checks below, so after a false return the quad has the new size
    // but its old texture coordinates.
    quad.setRect({0.0f, 0.0f, cellWidth, cellHeight});
    float ua = 0.0f;
    float va = 0.0f;
    if (layer.hasCellPositions()) {
        const Point_t<float>* cell = layer.cellPosition(codePoint);
        if (!cell)
            return false;
        ua = cell->x;
        va = cell->y;
    } else {
        // A padded layer image holds the font image's grid with every cell
        // grown by the padding on each side.
        ua = static_cast<float>(g.column) * 2.0f * p + g.sx;
        // With row = 2, p = 3 and sy = 40, va is 2 * 2 * 3 + 40 = 52, as each of the two rows
        // above has grown by 6.
        va = static_cast<float>(g.row) * 2.0f * p + g.sy;
    }
    float ub = ua + cellWidth;
    float vb = va + cellHeight;
    // The bounds are in pixels, so they are tested before the division. In a frame 256 wide, a
    // cell of 10 at ua = 250 ends at 260 and is refused. The negated test also refuses NaN.
    if (tw > 0.0f && th > 0.0f) {
        // Never sample outside the frame: a description whose cells do not
        // fit its image draws nothing for them.
        if (!(ua >= 0.0f && va >= 0.0f && ub <= tw && vb <= th))
            return false;
        ua /= tw;
        ub /= tw;
        va /= th;
        vb /= th;
    } else {
        ua = ub = va = vb = 0.0f;
    }
    quad.editCorner(0).u = ua;
    quad.editCorner(0).v = va;
    quad.editCorner(1).u = ub;
    quad.editCorner(1).v = va;
    quad.editCorner(2).u = ub;
    quad.editCorner(2).v = vb;
    quad.editCorner(3).u = ua;
    quad.editCorner(3).v = vb;
    return true;
}

void BitmapFont::drawLines(Graphics& graphics, FontLines& lines)
{
    // The positions stay in lines between calls. Another font's positions would not fit these
    // glyphs, so they are reset and rebuilt for whole lines.
    if (!lines.isLaidOutBy(this)) {
        for (FontLine& line : lines.lines()) {
            line.positions.reset();
            charPositions(line.text, line.positions, lines.charSpacing(), 0, -1);
        }
        lines.markLaidOutBy(this);
    }
    const AnchorPoint pivot = graphics.pivotPoint();
    // Counts down from the last layer, so that layer 0 is drawn last and lies on top.
    for (std::size_t k = m_layers.size(); k-- > 0;)
        drawLayer(graphics, lines, k);
    graphics.setPivotPoint(pivot.x, pivot.y);
    graphics.markDirty();
}

void BitmapFont::drawLayer(Graphics& graphics, const FontLines& lines, std::size_t layerIndex)
{
    const FontLayer& layer = *m_layers[layerIndex];
    const Image* image = layerImage(layer);
    if (!image || !image->frame(0))
        return;
    graphics.setFrameImage(image->frame(0));
    const ImageData* data = graphics.frameImage()->imageData().get();
    // An alpha-only image takes its colour from the lines, or from the layer if the lines list too
    // few. Other images are drawn with white to keep their own colours.
    if (data && data->alphaOnly()) {
        const Color& tint = layerIndex < lines.colors().size() ? lines.colors()[layerIndex] : layer.color();
        graphics.setColorRGB(tint);
    } else {
        graphics.setColor(Color(1.0f, 1.0f, 1.0f, 1.0f));
    }
    const float p = layer.padding();
    // Each glyph is drawn as the context's quad moved to the glyph's corner
    // in the owner's space: the same result as moving the owner there with
    // the pivot held in place, without rebuilding the transform per glyph.
    graphics.setQuad(m_glyphQuad);
    for (const FontLine& line : lines.lines()) {
        UTF8Iterator it(line.text.str());
        for (const FontCharPosition& position : line.positions) {
            const std::uint32_t c = it.codePoint();
            // Characters and positions run in step, so the iterator has to advance before any of
            // the continues below.
            it.next();
            const std::uint32_t resolved = resolveChar(c);
            if (resolved != 0 && isSpaceCharacter(resolved))
                continue;
            // Taking off the layer's own padding lines up the ink of all layers. With a font
            // padding of 3, the first glyph's ink starts at line.x + 3 whether the layer's padding
            // is 1 or 3.
            const float gx = line.x - p + position.x;
            const float gy = line.y - p + position.y;
            // The box stands in for a missing glyph. With p = 2, width 10 and cell maximum 20 it
            // is 13 x 23, set in by 1 from the corner of the padded cell.
            if (resolved == 0) {
                graphics.drawRect(
                    {gx + 1.0f, gy + 1.0f, m_defaultGlyph.width + 2.0f * p - 1.0f, m_cellMaximum + 2.0f * p - 1.0f});
                continue;
            }
            if (!setGlyphQuad(*m_glyphQuad, resolved, layer))
                continue;
            // setGlyphQuad() has put the quad back at the origin, so the moves of successive
            // glyphs do not add up.
            m_glyphQuad->translate(gx, gy);
            graphics.draw();
        }
    }
}

} // namespace Vantor
