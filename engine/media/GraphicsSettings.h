#pragma once
#include "engine/media/AnchorPoint.h"
#include "engine/media/Color.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/Matrix3x3.h"
#include "engine/media/RectF.h"

#include <cstdint>
#include <memory>

namespace Vantor {

class LuaVar;

// How a node is drawn besides its geometry: colour, transform inputs,
// anchor and pivot, texture region, flips, blending and the frame shown,
// with the local transform cached until an input changes.
class GraphicsSettings {
public:
    enum Flip : std::uint32_t { kFlipHorizontal = 1, kFlipVertical = 2 };
    enum Option : std::uint32_t {
        kColorChildren = 0x200,
        kAlphaChildren = 0x400,
        kUseAlpha = 0x2000,
        kRoundPos = 0x8000,
        kDefaultOptions = kAlphaChildren | kUseAlpha,
    };
    enum DrawKind : int { kDrawImage = 0, kDrawColor = 1, kDrawLines = 2 };

    GraphicsSettings() = default;
    GraphicsSettings(const GraphicsSettings& other);
    GraphicsSettings& operator=(const GraphicsSettings&) = delete;
    virtual ~GraphicsSettings() = default;

    virtual void copyFrom(const GraphicsSettings& other);
    virtual void reset();
    // The drawing keys of a script table ("rotation" there in degrees).
    virtual void readLua(const LuaVar& table);
    // The values that differ from the defaults ("rotation" in radians).
    virtual void writeLua(LuaVar& table) const;

    // The words that name flips, blend modes and draw kinds, by number.
    static const char* const kFlipWords[];
    static const char* const kBlendWords[];
    static const char* const kDrawWords[];

    const Color& color() const { return m_color; }
    void setColorRGB(const Color& colour);
    void setColor32(std::uint32_t argb) { setColor(Color(argb)); }
    void setColor(const Color& colour);
    void setAlpha(float alpha);
    const RectF& tileRect() const { return m_tileRect; }
    void setTileRect(const RectF& rect) { assign(m_tileRect, rect); }
    std::uint32_t flip() const { return m_flip; }
    void setFlipHorizontal(bool on) { setBit(m_flip, kFlipHorizontal, on); }
    void setFlipVertical(bool on) { setBit(m_flip, kFlipVertical, on); }
    int blendMode() const { return m_blendMode; }
    void setBlendMode(int mode) { assign(m_blendMode, mode); }
    std::uint32_t options() const { return m_options; }
    bool hasOption(std::uint32_t bit) const { return (m_options & bit) != 0; }
    void setOption(std::uint32_t bit, bool on) { setBit(m_options, bit, on); }
    int drawKind() const { return m_drawKind; }
    void setDrawKind(int kind) { assign(m_drawKind, kind); }

    const std::shared_ptr<ImageFrame>& frameImage() const { return m_frameImage; }
    // Stores the frame; the transform is rebuilt when its trim offset differs.
    virtual void setFrameImage(const std::shared_ptr<ImageFrame>& frame);
    int frameImageWidth() const { return m_frameImage ? m_frameImage->width() : 0; }
    int frameImageHeight() const { return m_frameImage ? m_frameImage->height() : 0; }

    float skewX() const { return m_skewX; }
    float skewY() const { return m_skewY; }
    float scaleX() const { return m_scaleX; }
    float scaleY() const { return m_scaleY; }
    float rotation() const { return m_rotation; }
    void setSkewX(float value) { setInput(m_skewX, value); }
    void setSkewY(float value) { setInput(m_skewY, value); }
    void setScaleX(float value) { setInput(m_scaleX, value); }
    void setScaleY(float value) { setInput(m_scaleY, value); }
    void setScale(float value);
    // Radians; positive turns clockwise on a y-down screen.
    void setRotation(float radians) { setInput(m_rotation, radians); }

    const AnchorPoint& anchorPoint() const { return m_anchor; }
    const AnchorPoint& pivotPoint() const { return m_pivot; }
    virtual void setAnchorPoint(std::uint32_t kind);
    virtual void setAnchorPoint(const AnchorPoint& anchor);
    virtual void setAnchorPoint(float x, float y);
    virtual void setPivotPoint(std::uint32_t kind);
    virtual void setPivotPoint(const AnchorPoint& pivot);
    void setPivotPoint(float x, float y);
    void setAnchorPointXY(float x, float y) { setAnchorPoint(x, y); }
    void setPivotPointXY(float x, float y) { setPivotPoint(x, y); }
    bool pivotLinkedToAnchor() const { return m_pivotLinked; }
    void setPivotLinkedToAnchor(bool linked) { m_pivotLinked = linked; }

    // The cached local matrix is rebuilt on demand, also for const callers;
    // its inverse only when asked for (hit tests need it, drawing does not).
    void updateTransform() const;
    bool hasTransform() const;
    // matrix := matrix x local transform x shift by minus the anchor plus
    // the frame's trim offset; true when anything was applied.
    virtual bool applyTransform(Matrix3x3& matrix) const;
    // Where the owner stands: 0 for plain settings, a node's position.
    virtual float ownerX() const { return 0.0f; }
    virtual float ownerY() const { return 0.0f; }
    const Matrix3x3& localMatrix() const { return m_localMatrix; }
    const Matrix3x3& inverseMatrix() const;
    void markDirty();

protected:
    // A drawing context's own settings are set again by every node it
    // draws and show nothing by themselves: their changes leave the frame
    // unmarked (see FrameDirty.h). Settings of what is drawn mark it.
    void setPartOfPicture(bool part) { m_partOfPicture = part; }

    // Takes the other settings' transform, built once there, instead of
    // building the same matrices again: for an owner standing where the
    // other one's does, after copying its attributes.
    void shareTransform(const GraphicsSettings& other);
    // Re-places the anchor (and a linked pivot) on a size.
    void placePoints(float width, float height, bool pivotToo);
    AnchorPoint& editPivot()
    {
        markDirty();
        return m_pivot;
    }

private:
    void setBit(std::uint32_t& bits, std::uint32_t bit, bool on) { assign(bits, on ? (bits | bit) : (bits & ~bit)); }
    template <typename T> void assign(T& field, const T& value)
    {
        if (field == value)
            return;
        field = value;
        changed();
    }
    void changed() const;
    void setInput(float& field, float value);
    void copyAttributes(const GraphicsSettings& other);

    float m_skewX = 0.0f;
    float m_skewY = 0.0f;
    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    float m_rotation = 0.0f;
    AnchorPoint m_anchor;
    AnchorPoint m_pivot;
    bool m_pivotLinked = true;
    mutable Matrix3x3 m_localMatrix;
    mutable Matrix3x3 m_inverseMatrix;
    mutable bool m_hasTransform = false;
    mutable bool m_dirty = true;
    mutable bool m_inverseStale = false;
    Color m_color;
    RectF m_tileRect{0.0f, 0.0f, 1.0f, 1.0f};
    std::uint32_t m_flip = 0;
    int m_blendMode = 0;
    std::shared_ptr<ImageFrame> m_frameImage;
    std::uint32_t m_options = kDefaultOptions;
    int m_drawKind = kDrawImage;
    bool m_partOfPicture = true;
};

} // namespace Vantor
