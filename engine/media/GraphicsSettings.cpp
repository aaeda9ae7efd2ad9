#include "engine/media/GraphicsSettings.h"

#include <cmath>

namespace Vantor {

namespace {
constexpr float kTwoPi = 6.2831855f;
constexpr float kTransformTolerance = 0.001f;

bool significant(float value)
{
    return std::fabs(value) > kTransformTolerance;
}

// The rotation reduced into [0, 2 pi), so that whole turns count as none.
float reducedRotation(float radians)
{
    float r = std::fmod(radians, kTwoPi);
    if (r < 0.0f)
        r += kTwoPi;
    return r;
}

float offsetX(const std::shared_ptr<ImageFrame>& frame)
{
    return frame ? frame->offsetX() : 0.0f;
}
float offsetY(const std::shared_ptr<ImageFrame>& frame)
{
    return frame ? frame->offsetY() : 0.0f;
}
} // namespace

GraphicsSettings::GraphicsSettings(const GraphicsSettings& other)
    : m_localMatrix(other.m_localMatrix)
    , m_inverseMatrix(other.m_inverseMatrix)
    , m_hasTransform(other.m_hasTransform)
{
    copyAttributes(other);
}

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
    m_dirty = true;
}

void GraphicsSettings::copyFrom(const GraphicsSettings& other)
{
    copyAttributes(other);
}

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
    m_dirty = true;
    m_color = Color();
    m_tileRect = {0.0f, 0.0f, 1.0f, 1.0f};
    m_flip = 0;
    m_blendMode = 0;
    m_frameImage.reset();
    m_options = kDefaultOptions;
    m_drawKind = kDrawImage;
}

void GraphicsSettings::setColorRGB(const Color& colour)
{
    m_color.setRedGreenBlue(colour.red(), colour.green(), colour.blue());
}

void GraphicsSettings::setFrameImage(const std::shared_ptr<ImageFrame>& frame)
{
    if (frame == m_frameImage)
        return;
    if (offsetX(frame) != offsetX(m_frameImage) || offsetY(frame) != offsetY(m_frameImage))
        m_dirty = true;
    m_frameImage = frame;
}

void GraphicsSettings::setInput(float& field, float value)
{
    if (field != value) {
        field = value;
        m_dirty = true;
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
    m_dirty = true;
}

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
    m_dirty = true;
}

void GraphicsSettings::setAnchorPoint(const AnchorPoint& anchor)
{
    if (m_anchor.sameAs(anchor))
        return;
    m_anchor = anchor;
    if (m_pivotLinked)
        m_pivot = anchor;
    m_dirty = true;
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
    m_dirty = true;
}

void GraphicsSettings::setPivotPoint(std::uint32_t kind)
{
    m_pivot.kind = kind;
    m_pivot.place(static_cast<float>(frameImageWidth()), static_cast<float>(frameImageHeight()));
    m_pivotLinked = false;
    m_dirty = true;
}

void GraphicsSettings::setPivotPoint(const AnchorPoint& pivot)
{
    if (!m_pivotLinked && m_pivot.sameAs(pivot))
        return;
    m_pivotLinked = false;
    m_pivot = pivot;
    m_dirty = true;
}

void GraphicsSettings::setPivotPoint(float x, float y)
{
    if (!m_pivotLinked && m_pivot.isExplicitAt(x, y))
        return;
    m_pivotLinked = false;
    m_pivot.kind = AnchorPoint::kExplicit;
    m_pivot.x = x;
    m_pivot.y = y;
    m_dirty = true;
}

void GraphicsSettings::updateTransform()
{
    if (!m_dirty)
        return;
    const float x = ownerX(), y = ownerY();
    m_hasTransform = significant(x) || significant(y) || significant(m_skewX) || significant(m_skewY)
        || significant(m_scaleX - 1.0f) || significant(m_scaleY - 1.0f) || significant(reducedRotation(m_rotation));
    if (m_hasTransform) {
        const float px = m_pivot.x - m_anchor.x;
        const float py = m_pivot.y - m_anchor.y;
        m_localMatrix.setTransform(px, py, x, y, m_rotation, m_scaleX, m_scaleY, m_skewX, m_skewY);
        m_inverseMatrix.setInverseTransform(px, py, x, y, m_rotation, m_scaleX, m_scaleY, m_skewX, m_skewY);
    } else {
        m_localMatrix = Matrix3x3();
        m_inverseMatrix = Matrix3x3();
    }
    m_dirty = false;
}

bool GraphicsSettings::hasTransform()
{
    updateTransform();
    return m_hasTransform;
}

bool GraphicsSettings::applyTransform(Matrix3x3& matrix)
{
    bool changed = false;
    if (hasTransform()) {
        matrix.multiply(m_localMatrix);
        changed = true;
    }
    const float ox = -m_anchor.x + offsetX(m_frameImage);
    const float oy = -m_anchor.y + offsetY(m_frameImage);
    if (significant(ox) || significant(oy)) {
        matrix.multiply(Matrix3x3::translation(ox, oy));
        return true;
    }
    return changed;
}

} // namespace Vantor
