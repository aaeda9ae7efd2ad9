#pragma once
#include "engine/frame/core/UTF8String.h"
#include "engine/media/GraphicsSettings.h"
#include "engine/media/Image.h"
#include "engine/media/Quad.h"
#include "engine/scene/GameNode.h"

#include <memory>
#include <string>

struct lua_State;

namespace Vantor {

class AnimTree;
class Modifier;

// The image node: a game node with drawing attributes that shows one frame
// of an image on its quad. Its position is where the anchor point of the
// image sits in the parent; the quad lives in image coordinates (0..width,
// 0..height for a rectangle). The base of widgets, scenes and most game
// classes. Main thread only.
class Sprite : public GameNode, public GraphicsSettings {
public:
    class _Factory : public NodeFactory<Sprite> {};

    Sprite() : Sprite(0.0f, 0.0f, 0.0f, 0.0f) {}
    Sprite(float x, float y, float width, float height);
    // Sized by the image's frame.
    Sprite(float x, float y, std::shared_ptr<Image> image);
    // Its own copy of the quad; clip shape, image and tooltip shared.
    Sprite(const Sprite& other);
    ~Sprite() override;

    void readProperties(const PropertyNode* node) override;
    // Node keys, drawing keys, then the sprite's own.
    void readLua(const LuaVar& table) override;
    void reset() override;
    void writeLua(LuaVar& table) const override;
    const std::shared_ptr<Quad>& clipShape() const override { return m_clipShape; }
    // Hands its attributes and quad to the drawing context.
    void draw(Graphics& graphics) override;
    void setX(float x) override;
    void setY(float y) override;
    // World point to image coordinates (node coordinates plus the anchor).
    Point_t<float> globalToLocal(const Point_t<float>& world) const override;
    bool parentToLocalMatrix(Matrix3x3& matrix) const override;
    Point_t<float> localToGlobal(const Point_t<float>& local) const override;
    bool localToParentMatrix(Matrix3x3& matrix) const override;
    // The box of the drawn quad under the parents' matrix and the sprite's
    // own transform.
    using GameNode::localBounds;
    BoundsRect localBounds(const Matrix3x3& parents) const override;
    bool isInside(const Point_t<float>& world) const override;
    bool hasTooltip() const override { return m_tooltip != nullptr; }
    std::string toString() const override;

    float ownerX() const override { return x(); }
    float ownerY() const override { return y(); }
    // The point operations also re-place the points on the quad's size.
    using GraphicsSettings::setAnchorPoint;
    using GraphicsSettings::setPivotPoint;
    void setAnchorPoint(std::uint32_t kind) override;
    void setAnchorPoint(const AnchorPoint& anchor) override;
    void setPivotPoint(std::uint32_t kind) override;
    void setPivotPoint(const AnchorPoint& pivot) override;
    // A new frame resizes the quad while autoSize is on.
    void setFrameImage(const std::shared_ptr<ImageFrame>& frame) override;

    float left() const { return x() - anchorPoint().x; }
    float top() const { return y() - anchorPoint().y; }
    float width() const { return m_geometry->bounds().w; }
    float height() const { return m_geometry->bounds().h; }
    // Dialogs widen sizes to what their frame pieces allow.
    virtual void setWidth(float width) { setSize(width, height()); }
    virtual void setHeight(float height) { setSize(width(), height); }
    void setSize(float width, float height);
    // Change the point but keep the picture where it is on screen.
    void relocateAnchorPoint(std::uint32_t kind);
    void relocateAnchorPoint(const AnchorPoint& anchor);
    void relocatePivotPoint(std::uint32_t kind);
    void relocatePivotPoint(const AnchorPoint& pivot);

    const std::shared_ptr<Quad>& geometry() const { return m_geometry; }
    void setClipRect(const RectF& rect);
    const std::shared_ptr<Image>& image() const { return m_image; }
    // Buttons choose their state's frame of a new image.
    virtual void setImage(const std::shared_ptr<Image>& image);
    int currentFrame() const { return m_currentFrame; }
    void setFrame(int index);
    bool autoSize() const { return m_autoSize; }
    void setAutoSize(bool on) { m_autoSize = on; }
    const std::string& command() const { return m_command; }
    void setCommand(const std::string& command) { m_command = command; }
    // An empty text removes the tooltip; copies of the sprite share it. The
    // node that shows tooltips takes the text through this call instead.
    virtual void setTooltip(const std::string& text);
    const std::shared_ptr<UTF8String>& tooltip() const { return m_tooltip; }

    // Turns the animation description at that Lua stack index into
    // modifiers aimed at this sprite; the last one made, empty when none.
    virtual std::shared_ptr<Modifier> buildAnimation(lua_State* L, int descriptionIndex, AnimTree& tree, int duration);
    // The frame cycling started by the property "frametime"; empty when none.
    const std::shared_ptr<Modifier>& frameAnimation() const { return m_frameAnimation; }

private:
    // Sets the image read from a data file and shows its first frame.
    void showImage(const std::shared_ptr<Image>& image);
    void sizeFromFrame();
    // Cancels the running frame cycling, if any, and forgets it.
    void stopFrameAnimation();
    template <class Point>
    void relocateAnchor(const Point& anchor);
    template <class Point>
    void relocatePivot(const Point& pivot);

    std::shared_ptr<Quad> m_geometry = std::make_shared<Quad>();
    std::shared_ptr<Quad> m_clipShape;
    int m_currentFrame = 0;
    std::shared_ptr<Image> m_image;
    std::shared_ptr<UTF8String> m_tooltip;
    std::string m_command;
    bool m_autoSize = true;
    std::shared_ptr<Modifier> m_frameAnimation;
};

} // namespace Vantor
