#pragma once
#include "engine/frame/core/VtVector.h"
#include "engine/media/Color.h"
#include "engine/media/Quad.h"
#include "engine/media/font/Font.h"
#include "engine/media/font/FontGlyph.h"
#include "engine/media/font/FontLayer.h"

#include <cstddef>
#include <memory>
#include <span>
#include <unordered_map>

namespace Vantor {

class Image;
class PropertyNode;
class PropertyVector;

// A font whose glyphs are rectangles of glyph images, described by the
// "font" node of a description file (see readDescription) and drawn once per
// layer. A character without a glyph falls back to the first member of its
// substitute group (quotes, apostrophes, degree signs, dashes) that has one,
// else to the default glyph, which is drawn as a box. Filled in once by the
// font resource, then only read; main thread only.
class BitmapFont : public Font {
public:
    explicit BitmapFont(std::shared_ptr<Image> image = nullptr);

    // Builds a font from a "font" node. Optional keys that are missing keep
    // their defaults; a glyph with numbers that cannot describe a rectangle
    // (not finite, negative size, outside the image) is left out with a
    // log line, so its character gets the default glyph.
    static std::shared_ptr<BitmapFont> readDescription(const PropertyNode& node, std::shared_ptr<Image> image);
    // The pairs of a "newkerning" or "manualkerning" list.
    void readKerning(const PropertyVector& list);
    // The pairs of the older "kerning" list of "#"-prefixed hexadecimal tokens.
    void readLegacyKerning(const PropertyVector& list);

    // Appends a layer (drawn below those before it) and raises the padding.
    void addLayer(std::shared_ptr<FontLayer> layer);
    const VtVector<std::shared_ptr<FontLayer>>& layers() const { return m_layers; }
    const std::shared_ptr<Image>& image() const { return m_image; }

    void drawLines(Graphics& graphics, FontLines& lines) override;
    float textWidth(const UTF8String& text, float extraSpacing, int which, int start, int count) const override;
    void charPositions(const UTF8String& text, FontCharPositions& out, float extraSpacing, int start,
                       int count) const override;
    bool hasChar(std::uint32_t codePoint) const override { return resolveChar(codePoint) != 0; }
    bool optionFlag() const override { return m_optionFlag; }
    void setOptionFlag(bool on) override { m_optionFlag = on; }
    bool fixedFlag() const override { return m_fixedFlag; }
    float cellHeight() const override { return 2.0f * m_padding + m_cellMaximum; }
    float baseline() const override { return m_baseline; }
    float charSpacing() const override { return m_charSpacing; }
    float lineHeight() const override { return m_lineHeight > 0.0f ? m_lineHeight : cellHeight(); }
    const Color& defaultColor() const override;
    bool hasFixedColors() const override { return !isTintable(); }
    int layerCount() const override { return static_cast<int>(m_layers.size()); }
    float padding() const override { return m_padding; }

    // Space characters count as present without a record.
    bool hasGlyph(std::uint32_t codePoint) const;
    // The character itself, a substitute that has a record, or 0.
    std::uint32_t resolveChar(std::uint32_t codePoint) const;
    // The record of the resolved character, else the default glyph.
    const FontGlyph& glyph(std::uint32_t codePoint) const;
    static float kerning(const FontGlyph& glyph, std::uint32_t next);
    // Shapes the quad as the padded cell of the character in the layer, at
    // the origin, with texture coordinates relative to the layer's frame.
    // False when the layer does not list the character's cell or the cell
    // lies outside the image: nothing of it may then be drawn.
    bool setGlyphQuad(Quad& quad, std::uint32_t codePoint, const FontLayer& layer) const;
    // Whether the glyph image is alpha-only, so layer colours tint it.
    bool isTintable() const;

    // The record of the character, made empty when missing.
    FontGlyph& glyphRecord(std::uint32_t codePoint) { return m_glyphs[codePoint]; }
    bool hasRecord(std::uint32_t codePoint) const { return m_glyphs.count(codePoint) != 0; }
    const FontGlyph& defaultGlyph() const { return m_defaultGlyph; }
    float cellMaximum() const { return m_cellMaximum; }

    static bool isSpaceCharacter(std::uint32_t codePoint);

private:
    void readGlyph(const PropertyNode& node);
    void makeDefaultGlyph();
    // The image a layer draws from: its own, else the font's.
    const Image* layerImage(const FontLayer& layer) const;
    void drawLayer(Graphics& graphics, const FontLines& lines, std::size_t layerIndex);

    std::shared_ptr<Image> m_image;
    VtVector<std::shared_ptr<FontLayer>> m_layers;
    std::unordered_map<std::uint32_t, FontGlyph> m_glyphs;
    float m_charSpacing = 0.0f;
    float m_lineHeight = 0.0f;
    float m_cellMaximum = 0.0f;
    float m_baseline = 0.0f;
    bool m_fixedFlag = false;
    bool m_optionFlag = true;
    float m_padding = 0.0f;
    FontGlyph m_defaultGlyph;
    VtVector<UTF8String> m_substitutes;
    // Which substitute group holds a character, so that a character without
    // a glyph is resolved without searching every group's text.
    std::unordered_map<std::uint32_t, std::size_t> m_substituteGroupOf;
    std::shared_ptr<Quad> m_glyphQuad = std::make_shared<Quad>();
};

// The code point of a glyph node's "c": "#" and hexadecimal digits, else
// the text's first character.
std::uint32_t readCharCode(const PropertyNode& node);
// One character of a kerning pair group at position i: itself, or "#", a
// hexadecimal code point and ";" (i is left on the ";"). False when the
// hexadecimal form holds no number.
bool parseKerningChar(std::span<const std::uint32_t> group, std::size_t& i, std::uint32_t& result);

} // namespace Vantor
