/*
 * Holds how something is drawn and turns its placement inputs into a local matrix that is built
 * when first needed. Setters compare before they store: a change to a matrix input goes through
 * markDirty, which drops the cached matrix and marks the frame, while colour, flip or blend
 * changes mark the frame alone. updateTransform rebuilds the matrix from the inputs and the
 * owner's position, and inverseMatrix and applyTransform call it before they read the cache.
 * Script tables are read through the same setters, so order matters where keys overlap, and
 * writing leaves out values that equal their defaults.
 */
#include "engine/media/GraphicsSettings.h"

#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/media/LuaShapes.h"

#include <cmath>

namespace Vantor {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kTransformTolerance = 0.001f;

// Differences up to 0.001 count as nothing: a scale of 1.0005 is treated as 1, while 1.01 makes a
// transform.
bool significant(float value) { return std::fabs(value) > kTransformTolerance; }

// The rotation reduced into [0, 2 pi), so that whole turns count as none.
float reducedRotation(float radians)
{
    // fmod keeps the sign of its first argument, so a quarter turn back, -1.5708, stays negative
    // and becomes 4.7124 below, while a full turn of 6.2831855 becomes 0.
    float r = std::fmod(radians, kTwoPi);
    if (r < 0.0f)
        r += kTwoPi;
    return r;
}

// No frame counts as no trim, so callers need not test for null.
float offsetX(const std::shared_ptr<ImageFrame>& frame) { return frame ? frame->offsetX() : 0.0f; }
float offsetY(const std::shared_ptr<ImageFrame>& frame) { return frame ? frame->offsetY() : 0.0f; }
} // namespace

// The position of a word is the stored value. For flips it is also the bit pattern: 1 horizontal,
// 2 vertical, 3 both. The closing null ends the search in wordOf, so words must not be reordered
// or the null dropped.
const char* const GraphicsSettings::kFlipWords[] = {"none", "horizontal", "vertical", "both", nullptr};
const char* const GraphicsSettings::kBlendWords[] = {"blend",      "additive", "multiply", "copy",
                                                     "copy_color", "buffer",   nullptr};
const char* const GraphicsSettings::kDrawWords[] = {"image", "color", "lines", nullptr};

namespace {
constexpr float kRadiansPerDegree = 0.017453292f;

// A colour given as a number or a table, read over opaque white.
bool readColour(const LuaVar& table, const char* key, Color& out)
{
    LuaVar value = table.getAltField(key);
    if (!value.isNumber() && !value.isTable())
        return false;
    // Starts again from white, so nothing of an earlier colour in the caller's variable shows
    // through; readLua reuses one variable for two keys.
    out = Color();
    out.fromLua(value);
    return true;
}

// A missing key gives none of these types, and the anchor or pivot then stays as it was.
bool isAnchorValue(const LuaVar& value) { return value.isString() || value.isNumber() || value.isTable(); }

// The word of a number inside its list, else null.
const char* wordOf(const char* const* words, int index)
{
    // Walks to the closing null instead of indexing, so a number outside the list is harmless: 2
    // in the blend words gives "multiply", 6 or -1 gives null.
    for (int i = 0; words[i]; ++i) {
        if (i == index)
            return words[i];
    }
    return nullptr;
}
} // namespace

// The copied matrices are rebuilt on first use, because copyAttributes marks them dirty. Whether
// the settings belong to the picture is not copied; a copy starts with the default, true.
GraphicsSettings::GraphicsSettings(const GraphicsSettings& other)
    : m_localMatrix(other.m_localMatrix), m_inverseMatrix(other.m_inverseMatrix), m_hasTransform(other.m_hasTransform),
      m_inverseStale(other.m_inverseStale)
{
    copyAttributes(other);
}

// Copies the inputs but not the matrices, since the owner of this object may stand elsewhere than
// the other's. A new attribute has to be added here as well as in reset.
void GraphicsSettings::copyAttributes(const GraphicsSettings& other)
{
    m_color = other.m_color;
    m_tileRect = other.m_tileRect;
    m_flip = other.m_flip;
    m_blendMode = other.m_blendMode;
    m_frameImage = other.m_frameImage;
    m_skewX = other.m_skewX;
    m_skewY = other.m_skewY;
    m_scaleX = other.m_scaleX;
    m_scaleY = other.m_scaleY;
    m_rotation = other.m_rotation;
    m_anchor = other.m_anchor;
    m_pivot = other.m_pivot;
    m_pivotLinked = other.m_pivotLinked;
    m_options = other.m_options;
    m_drawKind = other.m_drawKind;
    markDirty();
}

void GraphicsSettings::copyFrom(const GraphicsSettings& other) { copyAttributes(other); }

void GraphicsSettings::reset()
{
    m_skewX = m_skewY = 0.0f;
    m_scaleX = m_scaleY = 1.0f;
    m_rotation = 0.0f;
    m_anchor = AnchorPoint();
    m_pivot = AnchorPoint();
    m_pivotLinked = true;
    m_localMatrix = Matrix3x3();
    m_inverseMatrix = Matrix3x3();
    m_hasTransform = false;
    // The matrices are identity now, yet must still be marked: the owner's position is an input
    // too and is not reset here. The fields are written directly, so this call also marks the
    // frame.
    markDirty();
    m_inverseStale = false;
    m_color = Color();
    m_tileRect = {0.0f, 0.0f, 1.0f, 1.0f};
    m_flip = 0;
    m_blendMode = 0;
    m_frameImage.reset();
    m_options = kDefaultOptions;
    m_drawKind = kDrawImage;
}

void GraphicsSettings::readLua(const LuaVar& table)
{
    Color colour;
    // The three colour keys build on one another: "color32" sets everything, "alpha" then replaces
    // its alpha, and "color" replaces red, green and blue but keeps the alpha reached so far.
    if (readColour(table, "color32", colour))
        setColor(colour);
    float value = 0.0f;
    if (table.readField("alpha", value))
        setAlpha(value);
    if (readColour(table, "color", colour))
        setColorRGB(colour);
    LuaVar anchor = table.getAltField("anchorpoint|anchorPoint");
    if (isAnchorValue(anchor))
        setAnchorPoint(readAnchorLua(anchor));
    // Read after the anchor, because setting an anchor moves a linked pivot along. An explicit
    // pivot then replaces that value and breaks the link.
    LuaVar pivot = table.getAltField("pivotpoint|pivotPoint");
    if (isAnchorValue(pivot))
        setPivotPoint(readAnchorLua(pivot));
    if (table.readField("skewx|skewX", value))
        setSkewX(value);
    if (table.readField("skewy|skewY", value))
        setSkewY(value);
    if (table.readField("rotation", value))
        setRotation(value * kRadiansPerDegree);
    // Sets both axes first, so "scalex" or "scaley" can override one of them: scale 2 with scalex
    // 3 gives 3 by 2.
    if (table.readField("scale", value))
        setScale(value);
    if (table.readField("scalex|scaleX", value))
        setScaleX(value);
    if (table.readField("scaley|scaleY", value))
        setScaleY(value);
    LuaVar tile = table.getAltField("tilerect|tileRect");
    if (tile.isTable()) {
        // Starts from the present region, so whatever readRectLua leaves untouched keeps its
        // value.
        RectF rect = m_tileRect;
        readRectLua(tile, rect);
        setTileRect(rect);
    }
    const int flipWord = table.readField("flip", kFlipWords);
    if (flipWord >= 0) {
        // Both bits are set or cleared, so "horizontal" also undoes an earlier vertical flip and
        // "none" clears both.
        setFlipHorizontal(flipWord == 1 || flipWord == 3);
        setFlipVertical(flipWord == 2 || flipWord == 3);
    }
    const int blend = table.readField("blendmode|blendMode", kBlendWords);
    if (blend >= 0)
        setBlendMode(blend);
    const int draw = table.readField("draw", kDrawWords);
    if (draw >= 0)
        setDrawKind(draw);
    const std::pair<const char*, std::uint32_t> switches[] = {{"roundpos|roundPos", kRoundPos},
                                                              {"colorchildren|colorChildren", kColorChildren},
                                                              {"alphachildren|alphaChildren", kAlphaChildren},
                                                              {"usealpha|useAlpha", kUseAlpha}};
    for (const auto& [key, bit] : switches) {
        bool on = false;
        if (table.readField(key, on))
            setOption(bit, on);
    }
    markDirty();
}

void GraphicsSettings::writeLua(LuaVar& table) const
{
    auto writeAnchor = [&table](const char* key, const AnchorPoint& point) {
        LuaVar value(table.state());
        writeAnchorLua(point, value);
        table.getField(key).set(value);
    };
    if (m_anchor.kind != AnchorPoint::kTopLeft)
        writeAnchor("anchorPoint", m_anchor);
    if (m_pivot.kind != AnchorPoint::kTopLeft)
        writeAnchor("pivotPoint", m_pivot);
    if (m_skewX != 0.0f)
        table.getField("skewX").set(m_skewX);
    if (m_skewY != 0.0f)
        table.getField("skewY").set(m_skewY);
    if (m_rotation != 0.0f)
        table.getField("rotation").set(m_rotation);
    // Mode 0 is the default and is left out; a number without a word gives null and is left out
    // too.
    if (const char* word = m_blendMode != 0 ? wordOf(kBlendWords, m_blendMode) : nullptr)
        table.getField("blendMode").set(word);
    if (const char* word = m_drawKind != 0 ? wordOf(kDrawWords, m_drawKind) : nullptr)
        table.getField("draw").set(word);
    if (hasOption(kRoundPos))
        table.getField("roundPos").set(true);
    if (hasOption(kColorChildren))
        table.getField("colorChildren").set(true);
    // On by default, so it is written when off, the reverse of the two switches above.
    if (!hasOption(kAlphaChildren))
        table.getField("alphaChildren").set(false);
    if (!hasOption(kUseAlpha))
        table.getField("useAlpha").set(false);
    // A tint writes the colour as a table. White with some transparency needs just the number,
    // such as alpha 0.5.
    if (m_color.red() != 1.0f || m_color.green() != 1.0f || m_color.blue() != 1.0f) {
        LuaVar colour(table.state());
        colour.createTable();
        m_color.toLua(colour);
        table.getField("color").set(colour);
    } else if (m_color.alpha() != 1.0f) {
        table.getField("alpha").set(m_color.alpha());
    }
    // Equal scales share one key: 2 by 2 writes scale 2, while 1 by 2 writes scaleY 2 alone.
    if (m_scaleX == m_scaleY) {
        if (m_scaleX != 1.0f)
            table.getField("scale").set(m_scaleX);
    } else {
        if (m_scaleX != 1.0f)
            table.getField("scaleX").set(m_scaleX);
        if (m_scaleY != 1.0f)
            table.getField("scaleY").set(m_scaleY);
    }
    if (m_flip != 0)
        table.getField("flip").set(kFlipWords[m_flip & 3u]);
}

void GraphicsSettings::setColorRGB(const Color& colour)
{
    setColor(Color(m_color.alpha(), colour.red(), colour.green(), colour.blue()));
}

void GraphicsSettings::setColor(const Color& colour)
{
    // Colour is no input of the matrix, so a change marks the frame through changed() and leaves
    // the cached transform valid.
    if (m_color.equals(colour.alpha(), colour.red(), colour.green(), colour.blue()))
        return;
    m_color = colour;
    changed();
}

void GraphicsSettings::setAlpha(float alpha)
{
    if (m_color.alpha() == alpha)
        return;
    m_color.setAlpha(alpha);
    changed();
}

void GraphicsSettings::markDirty()
{
    m_dirty = true;
    changed();
}

void GraphicsSettings::changed() const
{
    // Settings that are not part of the picture, such as a drawing context's own, change without
    // asking for a new frame.
    if (m_partOfPicture)
        markFrameDirty();
}

void GraphicsSettings::setFrameImage(const std::shared_ptr<ImageFrame>& frame)
{
    if (frame == m_frameImage)
        return;
    // Must run before the frame is replaced, as it compares the old trim offset with the new one.
    // Frames with equal offsets, as in a plain animation, keep the cached matrix.
    if (offsetX(frame) != offsetX(m_frameImage) || offsetY(frame) != offsetY(m_frameImage))
        m_dirty = true;
    m_frameImage = frame;
    changed();
}

void GraphicsSettings::setInput(float& field, float value)
{
    if (field != value) {
        field = value;
        markDirty();
    }
}

void GraphicsSettings::setScale(float value)
{
    setScaleX(value);
    setScaleY(value);
}

void GraphicsSettings::placePoints(float width, float height, bool pivotToo)
{
    m_anchor.place(width, height);
    if (pivotToo)
        m_pivot.place(width, height);
    markDirty();
}

// Places the point by the size of the current frame, 0 by 0 without one. There is no early return
// for an equal kind, since the frame may have changed size since the last call.
void GraphicsSettings::setAnchorPoint(std::uint32_t kind)
{
    const float w = static_cast<float>(frameImageWidth());
    const float h = static_cast<float>(frameImageHeight());
    m_anchor.kind = kind;
    m_anchor.place(w, h);
    if (m_pivotLinked) {
        m_pivot.kind = kind;
        m_pivot.place(w, h);
    }
    markDirty();
}

void GraphicsSettings::setAnchorPoint(const AnchorPoint& anchor)
{
    if (m_anchor.sameAs(anchor))
        return;
    m_anchor = anchor;
    if (m_pivotLinked)
        m_pivot = anchor;
    markDirty();
}

void GraphicsSettings::setAnchorPoint(float x, float y)
{
    if (m_anchor.isExplicitAt(x, y))
        return;
    m_anchor.kind = AnchorPoint::kExplicit;
    m_anchor.x = x;
    m_anchor.y = y;
    if (m_pivotLinked) {
        m_pivot.kind = AnchorPoint::kExplicit;
        m_pivot.x = x;
        m_pivot.y = y;
    }
    markDirty();
}

void GraphicsSettings::setPivotPoint(std::uint32_t kind)
{
    m_pivot.kind = kind;
    m_pivot.place(static_cast<float>(frameImageWidth()), static_cast<float>(frameImageHeight()));
    m_pivotLinked = false;
    markDirty();
}

void GraphicsSettings::setPivotPoint(const AnchorPoint& pivot)
{
    // While the pivot is linked, even an equal value must go on, because the call also breaks the
    // link; otherwise the next anchor change would carry the pivot away.
    if (!m_pivotLinked && m_pivot.sameAs(pivot))
        return;
    m_pivotLinked = false;
    m_pivot = pivot;
    markDirty();
}

void GraphicsSettings::setPivotPoint(float x, float y)
{
    if (!m_pivotLinked && m_pivot.isExplicitAt(x, y))
        return;
    m_pivotLinked = false;
    m_pivot.kind = AnchorPoint::kExplicit;
    m_pivot.x = x;
    m_pivot.y = y;
    markDirty();
}

// The owner's position is read here and nowhere compared, so an owner that moves must call
// markDirty or the old matrix stays in use.
void GraphicsSettings::updateTransform() const
{
    if (!m_dirty)
        return;
    const float x = ownerX(), y = ownerY();
    // A distance between pivot and anchor does not make a transform by itself; some position,
    // skew, scale or rotation has to go with it.
    m_hasTransform = significant(x) || significant(y) || significant(m_skewX) || significant(m_skewY)
        || significant(m_scaleX - 1.0f) || significant(m_scaleY - 1.0f) || significant(reducedRotation(m_rotation));
    if (m_hasTransform) {
        m_localMatrix.setTransform(m_pivot.x - m_anchor.x, m_pivot.y - m_anchor.y, x, y, m_rotation, m_scaleX, m_scaleY,
                                   m_skewX, m_skewY);
    } else {
        m_localMatrix = Matrix3x3();
        m_inverseMatrix = Matrix3x3();
    }
    // Without a transform the inverse is the identity just stored; otherwise it waits until
    // inverseMatrix is called.
    m_inverseStale = m_hasTransform;
    m_dirty = false;
}

const Matrix3x3& GraphicsSettings::inverseMatrix() const
{
    // Must come first, as it decides whether the inverse is stale. The inverse is built from the
    // same inputs as the local matrix, so the two stay a pair.
    updateTransform();
    if (m_inverseStale) {
        m_inverseMatrix.setInverseTransform(m_pivot.x - m_anchor.x, m_pivot.y - m_anchor.y, ownerX(), ownerY(),
                                            m_rotation, m_scaleX, m_scaleY, m_skewX, m_skewY);
        m_inverseStale = false;
    }
    return m_inverseMatrix;
}

void GraphicsSettings::shareTransform(const GraphicsSettings& other)
{
    other.updateTransform();
    m_localMatrix = other.m_localMatrix;
    m_hasTransform = other.m_hasTransform;
    m_inverseStale = other.m_inverseStale;
    // A stale inverse is not worth copying: inverseMatrix builds it later from this object's own
    // inputs, which therefore have to equal the other's.
    if (!m_inverseStale)
        m_inverseMatrix = other.m_inverseMatrix;
    // Undoes the mark left by copying the attributes; without this the shared matrix would be
    // built again at the next use.
    m_dirty = false;
}

bool GraphicsSettings::hasTransform() const
{
    updateTransform();
    return m_hasTransform;
}

bool GraphicsSettings::applyTransform(Matrix3x3& matrix) const
{
    bool changed = false;
    // hasTransform also refreshes the cache, so m_localMatrix is current when it is read below.
    if (hasTransform()) {
        // Most callers start from the identity, which the product would
        // only copy.
        if (matrix == Matrix3x3())
            matrix = m_localMatrix;
        else
            matrix.multiply(m_localMatrix);
        changed = true;
    }
    // Moves the anchor onto the origin, allowing for the trimmed edge: anchor 16 with trim offset
    // 4 shifts by -12, and equal values cancel out. It comes after the local matrix, so the shift
    // is itself scaled and rotated.
    const float ox = -m_anchor.x + offsetX(m_frameImage);
    const float oy = -m_anchor.y + offsetY(m_frameImage);
    if (significant(ox) || significant(oy)) {
        matrix.translate(ox, oy);
        return true;
    }
    return changed;
}

} // namespace Vantor
