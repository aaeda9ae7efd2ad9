/*
 * Keeps a sprite's quad, image frame and anchor and pivot points in step while it is read from
 * data, moved, measured and drawn. A new image runs from setImage through setFrameImage to
 * sizeFromFrame, which, while m_autoSize is on, resizes the quad and places the points again. Many
 * setters return early when nothing changes, so some callers repeat a step on purpose. The two
 * readers apply their keys in a set order, because image, size, frame and points affect one
 * another. Points are converted between the node's coordinates and the quad's by the anchor.
 */
#include "engine/scene/Sprite.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/core/FrameDirty.h"
#include "engine/frame/core/Log.h"
#include "engine/frame/core/TextUtils.h"
#include "engine/frame/data/BasicProperties.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Graphics.h"
#include "engine/media/image/ResourceImage.h"
#include "engine/scene/AnimTree.h"
#include "engine/scene/AnimationBuilder.h"
#include "engine/scene/ModifierFrame.h"
#include "engine/scene/SpriteLua.h"

#include <algorithm>

namespace Vantor {

namespace {

// A size empties the quad when neither side is above this.
constexpr float kMinimumSide = 0.001f;

// From image to node coordinates: with the anchor at (32, 16), image point (40, 16) becomes (8,
// 0).
Point_t<float> minus(const Point_t<float>& p, const AnchorPoint& anchor) { return {p.x - anchor.x, p.y - anchor.y}; }

// Reads a float key of a property node when present.
template <class Setter>
void readFloat(const PropertyNode& node, const char* key, Setter set)
{
    // A missing key calls nothing, so the sprite keeps the value it has.
    if (const AbstractProperty* item = node.getPropertyPtr(key))
        set(propertyToFloat(item));
}

// The image of an image resource through the application's resource
// manager, which loads it at once when it has not loaded yet; an empty
// section means the name is a full "section:name". A name that finds nothing
// is logged, so that a misspelt data file shows up as more than an empty
// sprite.
std::shared_ptr<Image> findImage(const std::string& section, const std::string& name)
{
    // Without an application there is no manager; the search then ends as a logged miss, not a
    // crash.
    const std::shared_ptr<ResourceManager> manager = gApplication ? gApplication->resourceManager() : nullptr;
    std::shared_ptr<Image> image;
    if (manager)
        image = section.empty() ? manager->getImage(name) : manager->getImage(section, name);
    if (!image) {
        const std::string fullName = section.empty() ? name : section + ":" + name;
        log("Sprite: no image \"%s\"", fullName.c_str());
    }
    return image;
}

// The Nookery5 form: one named image of a resource that holds several
// (an image described by its own file).
std::shared_ptr<Image> findSheetImage(const std::string& section, const std::string& name, const std::string& id)
{
    const std::shared_ptr<ResourceManager> manager = gApplication ? gApplication->resourceManager() : nullptr;
    const auto resource = manager ? manager->getObjectAs<ResourceImage>(section, name) : nullptr;
    std::shared_ptr<Image> image = resource ? resource->image(id) : nullptr;
    if (!image)
        log("Sprite: no image \"%s\" in \"%s:%s\"", id.c_str(), section.c_str(), name.c_str());
    return image;
}

void logMissingSection(const std::string& name)
{
    log("Sprite: image \"%s\" is named without a section", name.c_str());
}

} // namespace

Sprite::Sprite(float x, float y, float width, float height)
{
    bindSpriteLuaClass(*this);
    setX(x);
    setY(y);
    setSize(width, height);
}

Sprite::Sprite(float x, float y, std::shared_ptr<Image> image)
{
    bindSpriteLuaClass(*this);
    setX(x);
    setY(y);
    // Inside a constructor this runs Sprite's own setImage, not an override. Auto size is still
    // on, so the quad takes the size of frame 0; an empty image changes nothing.
    setImage(image);
}

// The command, the auto size setting and the frame cycling are not copied: a copy starts with no
// command, auto size on and no cycling of its own.
Sprite::Sprite(const Sprite& other)
    : GameNode(other), GraphicsSettings(other), m_geometry(std::make_shared<Quad>(*other.m_geometry)),
      m_clipShape(other.m_clipShape), m_currentFrame(other.m_currentFrame), m_image(other.m_image),
      m_tooltip(other.m_tooltip)
{
    bindSpriteLuaClass(*this);
}

Sprite::~Sprite() = default;

void Sprite::readProperties(const PropertyNode* node)
{
    GameNode::readProperties(node);
    if (!node)
        return;
    // The sizes come before the image, so with auto size on a found image overrides them: width
    // 100 and height 50 with a 64 by 64 frame end as 64 by 64. In readLua the order is the other
    // way round.
    readFloat(*node, "width", [this](float v) { setWidth(v); });
    readFloat(*node, "height", [this](float v) { setHeight(v); });
    readFloat(*node, "alpha", [this](float v) { setAlpha(v); });
    if (const AbstractProperty* item = node->getPropertyPtr("color")) {
        // The alpha byte of the packed value is not used.
        Color colour;
        colour.setRGB(static_cast<std::uint32_t>(propertyToInteger(item)));
        setColorRGB(colour);
    }
    readFloat(*node, "rotation", [this](float v) { setRotation(v); });
    readFloat(*node, "skewx", [this](float v) { setSkewX(v); });
    readFloat(*node, "skewy", [this](float v) { setSkewY(v); });
    const bool nookery5 = engineVariant() == EngineVariant::Nookery5;
    // The Nookery5 form has no "roundpos".
    if (const AbstractProperty* item = nookery5 ? nullptr : node->getPropertyPtr("roundpos"))
        setOption(kRoundPos, propertyToBoolean(item));
    if (const AbstractProperty* item = node->getPropertyPtr("usealphachannel"))
        setOption(kUseAlpha, propertyToBoolean(item));
    // When "scale" is there, "scalex" and "scaley" are not read.
    if (node->hasProperty("scale")) {
        readFloat(*node, "scale", [this](float v) { setScale(v); });
    } else {
        readFloat(*node, "scalex", [this](float v) { setScaleX(v); });
        readFloat(*node, "scaley", [this](float v) { setScaleY(v); });
    }
    // Names flip bits; never clears them.
    const int flipWord = node->getEnum("flip", kFlipWords, -1);
    // Word 3 passes both tests and turns on both flips; 0 and the fallback -1 pass neither.
    if (flipWord == 1 || flipWord == 3)
        setFlipHorizontal(true);
    if (flipWord == 2 || flipWord == 3)
        setFlipVertical(true);
    const int blend = node->getEnum("blendmode", kBlendWords, -1);
    if (blend >= 0)
        setBlendMode(blend);
    // "sheetid" counts only in the Nookery5 form and together with "section"; otherwise the plain
    // image lookup is used.
    if (node->hasProperty("image")) {
        if (nookery5 && node->hasProperty("section") && node->hasProperty("sheetid"))
            showImage(findSheetImage(node->getText("section"), node->getText("image"), node->getText("sheetid")));
        else if (node->hasProperty("section"))
            showImage(findImage(node->getText("section"), node->getText("image")));
        else
            logMissingSection(node->getText("image"));
    }
    // Must follow the image, since showing an image goes back to frame 0.
    if (const AbstractProperty* item = node->getPropertyPtr("currentframe"))
        setFrame(propertyToInteger(item));
    // A name wins over coordinates, and an unknown name leaves the point alone. One coordinate key
    // is enough to set both coordinates.
    auto readPoint = [node](const char* nameKey, const char* xKey, const char* yKey, auto byKind, auto byXY) {
        if (node->hasProperty(nameKey)) {
            const int kind = AnchorPoint::kindOf(node->getText(nameKey));
            if (kind >= 0)
                byKind(static_cast<std::uint32_t>(kind));
        } else if (node->hasProperty(xKey) || node->hasProperty(yKey)) {
            byXY(propertyToFloat(node->getPropertyPtr(xKey)), propertyToFloat(node->getPropertyPtr(yKey)));
        }
    };
    readPoint(
        "anchorpoint", "anchorpointx", "anchorpointy", [this](std::uint32_t k) { setAnchorPoint(k); },
        [this](float px, float py) { setAnchorPoint(px, py); });
    readPoint(
        "pivotpoint", "pivotpointx", "pivotpointy", [this](std::uint32_t k) { setPivotPoint(k); },
        [this](float px, float py) { setPivotPoint(px, py); });
    if (node->hasProperty("tooltip"))
        setTooltip(gameText(node->getText("tooltip")));
    if (node->hasProperty("command"))
        m_command = node->getText("command");
    // A missing, zero or negative time starts nothing and leaves a cycling that already runs as it
    // is.
    const int frameTime = node->hasProperty("frametime") ? propertyToInteger(node->getPropertyPtr("frametime")) : 0;
    if (frameTime > 0) {
        // The old cycling ends first; otherwise two modifiers would work on the same sprite.
        stopFrameAnimation();
        auto cycling = ModifierFrame::create(this, frameTime);
        const int direction = node->getEnum("framedirection", ModifierFrame::kDirectionWords, -1);
        if (direction >= 0)
            cycling->setDirection(direction);
        // Kept here so that it can be cancelled later; without an animation tree it is kept but
        // not added anywhere.
        m_frameAnimation = cycling;
        if (gApplication && gApplication->animTree())
            gApplication->animTree()->addChild(cycling);
    }
}

void Sprite::stopFrameAnimation()
{
    // The animation tree may hold the modifier as well, so dropping this pointer alone would not
    // end it; the cancelled mark has to come first.
    if (m_frameAnimation)
        m_frameAnimation->setCancelled(true);
    m_frameAnimation.reset();
}

void Sprite::readLua(const LuaVar& table)
{
    GameNode::readLua(table);
    GraphicsSettings::readLua(table);
    // An engine object under "image" clears the image; a name is looked up
    // whole when it holds a colon, else in the table's "section".
    const LuaVar image = table.field("image").get();
    if (image.toObject()) {
        setImage(nullptr);
    } else if (image.isString()) {
        const std::string name = image.toStdString();
        std::string section;
        if (name.find(':') != std::string::npos)
            setImage(findImage("", name));
        else if (table.readField("section", section))
            setImage(findImage(section, name));
        else
            logMissingSection(name);
    }
    int frame = 0;
    if (table.readField("currentframe|currentFrame", frame))
        setFrame(frame);
    table.readField("command", m_command);
    // Read after the image, so a false here does not stop this table's image from sizing the quad;
    // it holds for later frames.
    table.readField("autosize|autoSize", m_autoSize);
    std::string tooltipKey;
    if (table.readField("tooltip", tooltipKey))
        setTooltip(gameText(tooltipKey));
    // Explicit sizes come after the image and win over its frame: a 64 by 64 frame with width 100
    // gives 100 by 64.
    float side = 0.0f;
    if (table.readField("width", side))
        setWidth(side);
    if (table.readField("height", side))
        setHeight(side);
    // Read last, so a shape replaces the rectangle that the image or the sizes made.
    LuaVar shape = table.field("shape").get();
    if (shape.isTable())
        *m_geometry = Quad::fromLua(shape);
}

std::shared_ptr<Modifier> Sprite::buildAnimation(lua_State* L, int descriptionIndex, AnimTree& tree, int duration)
{
    return buildAnimationSteps(*this, L, descriptionIndex, tree, duration);
}

void Sprite::reset()
{
    GameNode::reset();
    GraphicsSettings::reset();
    *m_geometry = Quad();
    // Clip shape, image and tooltip may be shared with copies, so the sprite just lets go of them.
    // The quad is its own and is emptied in place.
    m_clipShape.reset();
    m_image.reset();
    m_tooltip.reset();
    m_currentFrame = 0;
    m_command.clear();
    m_autoSize = true;
    // A cycling left running would go on acting on the reset sprite.
    stopFrameAnimation();
}

void Sprite::writeLua(LuaVar& table) const
{
    GameNode::writeLua(table);
    GraphicsSettings::writeLua(table);
    // Values equal to the defaults are left out, so a fresh sprite that reads the table back still
    // gets them.
    if (m_currentFrame != 0)
        table.getField("currentFrame").set(m_currentFrame);
    if (!m_command.empty())
        table.getField("command").set(m_command);
    if (!m_autoSize)
        table.getField("autoSize").set(false);
    if (m_tooltip && !m_tooltip->empty())
        table.getField("tooltip").set(m_tooltip->str());
}

void Sprite::draw(Graphics& graphics)
{
    graphics.copyFrom(*this);
    graphics.setQuad(m_geometry);
    graphics.draw();
}

void Sprite::setX(float x)
{
    // Setting the same position again raises no dirty mark.
    if (x != this->x()) {
        GameNode::setX(x);
        markDirty();
    }
}

void Sprite::setY(float y)
{
    if (y != this->y()) {
        GameNode::setY(y);
        markDirty();
    }
}

Point_t<float> Sprite::globalToLocal(const Point_t<float>& world) const
{
    const Point_t<float> node = GameNode::globalToLocal(world);
    // The anchor is where the node's origin lies in the image: with the anchor at (32, 16), node
    // point (0, 0) is image point (32, 16). localToGlobal takes the anchor off again before the
    // node's conversion.
    return {node.x + anchorPoint().x, node.y + anchorPoint().y};
}

bool Sprite::parentToLocalMatrix(Matrix3x3& matrix) const
{
    // False means that local and parent coordinates are the same; the matrix is then left
    // unwritten, so callers must check the result before using it. localToParentMatrix follows the
    // same rule.
    if (!hasTransform())
        return false;
    matrix = inverseMatrix();
    return true;
}

Point_t<float> Sprite::localToGlobal(const Point_t<float>& local) const
{
    return GameNode::localToGlobal(minus(local, anchorPoint()));
}

bool Sprite::localToParentMatrix(Matrix3x3& matrix) const
{
    if (!hasTransform())
        return false;
    matrix = localMatrix();
    return true;
}

BoundsRect Sprite::localBounds(const Matrix3x3& parents) const
{
    if (m_geometry->isEmpty())
        return {};
    // The corners themselves go through the whole matrix, so a turned
    // sprite under turned parents gets a tight box. The parents' matrix
    // applies also when the sprite adds no transform of its own: a sprite at
    // its parent's origin is still where the parent is.
    Quad quad = *m_geometry;
    Matrix3x3 matrix = parents;
    applyTransform(matrix);
    if (!(matrix == Matrix3x3()))
        quad.transform(matrix);
    const RectF& b = quad.bounds();
    // The quad's box is a corner with a size, the result two corners: (10, 20) sized 30 by 40
    // becomes 10, 20, 40, 60.
    return {b.x, b.y, b.x + b.w, b.y + b.h};
}

bool Sprite::isInside(const Point_t<float>& world) const
{
    if (m_geometry->isEmpty())
        return false;
    // The point is brought into image coordinates and tested against the quad itself, so the empty
    // corners of a turned sprite's bounding box do not count as inside.
    const Point_t<float> local = globalToLocal(world);
    return m_geometry->contains(local.x, local.y);
}

std::string Sprite::toString() const { return GameNode::toString() + formatString("(%.1f, %.1f) ", x(), y()); }

void Sprite::setAnchorPoint(std::uint32_t kind)
{
    GraphicsSettings::setAnchorPoint(kind);
    // Resizing passes true as the last argument; a changed anchor passes the link state instead. A
    // changed pivot is placed alone and leaves the anchor as it is.
    placePoints(width(), height(), pivotLinkedToAnchor());
}

void Sprite::setAnchorPoint(const AnchorPoint& anchor)
{
    GraphicsSettings::setAnchorPoint(anchor);
    placePoints(width(), height(), pivotLinkedToAnchor());
}

void Sprite::setPivotPoint(std::uint32_t kind)
{
    GraphicsSettings::setPivotPoint(kind);
    editPivot().place(width(), height());
}

void Sprite::setPivotPoint(const AnchorPoint& pivot)
{
    GraphicsSettings::setPivotPoint(pivot);
    editPivot().place(width(), height());
}

void Sprite::setFrameImage(const std::shared_ptr<ImageFrame>& frame)
{
    // The same frame returns before any resizing, which is why setImage and showImage call
    // sizeFromFrame themselves.
    if (frame == frameImage())
        return;
    GraphicsSettings::setFrameImage(frame);
    if (m_autoSize)
        sizeFromFrame();
}

void Sprite::sizeFromFrame()
{
    const std::shared_ptr<ImageFrame>& frame = frameImage();
    if (!frame) {
        setSize(0.0f, 0.0f);
        return;
    }
    const auto w = static_cast<float>(frame->width());
    const auto h = static_cast<float>(frame->height());
    // The quad is set directly because setSize would place the points on the trimmed size. A 60 by
    // 28 frame with offsets 2 and 2 gives a 60 by 28 quad, but points placed on 64 by 32.
    m_geometry->setRect({0.0f, 0.0f, w, h});
    // Named points refer to the untrimmed frame, trimmed alike on both sides.
    placePoints(w + 2.0f * frame->offsetX(), h + 2.0f * frame->offsetY(), true);
}

void Sprite::setSize(float width, float height)
{
    const RectF& bounds = m_geometry->bounds();
    // A quad of another shape whose bounds already have this size keeps its shape instead of
    // turning into a rectangle.
    if (bounds.w == width && bounds.h == height)
        return;
    // One side is enough, because setWidth and setHeight change one at a time: on an empty sprite,
    // setWidth(100) asks for 100 by 0, and emptying the quad there would lose the width before
    // setHeight comes.
    if (width > kMinimumSide || height > kMinimumSide)
        m_geometry->setRect({0.0f, 0.0f, width, height});
    else
        *m_geometry = Quad();
    // The size is read back from the quad, not taken from the parameters, so that the points fit
    // what was really set, also when the quad was emptied.
    placePoints(this->width(), this->height(), true);
}

template <class Point>
void Sprite::relocateAnchor(const Point& anchor)
{
    // A copy, since setAnchorPoint changes the anchor in place. The position then moves by as much
    // as the anchor did, so left and top stay: at x 100, moving the anchor from 0 to 32 gives x
    // 132, and left is 100 both times.
    const AnchorPoint before = anchorPoint();
    setAnchorPoint(anchor);
    setX(x() + anchorPoint().x - before.x);
    setY(y() + anchorPoint().y - before.y);
}

void Sprite::relocateAnchorPoint(std::uint32_t kind) { relocateAnchor(kind); }

void Sprite::relocateAnchorPoint(const AnchorPoint& anchor) { relocateAnchor(anchor); }

template <class Point>
void Sprite::relocatePivot(const Point& pivot)
{
    // Brings the matrix up to date before its translation is saved; an earlier change might not be
    // in it yet.
    updateTransform();
    const float tx = localMatrix().m02, ty = localMatrix().m12;
    setPivotPoint(pivot);
    updateTransform();
    // A pivot affects just the translation of the matrix, not its turning, scale or skew, so
    // shifting the position by the difference restores the picture. With x 100 and a translation
    // going from 100 to 120, x becomes 80 and the translation is 100 again.
    setPosition(x() + tx - localMatrix().m02, y() + ty - localMatrix().m12);
}

void Sprite::relocatePivotPoint(std::uint32_t kind) { relocatePivot(kind); }

void Sprite::relocatePivotPoint(const AnchorPoint& pivot) { relocatePivot(pivot); }

void Sprite::setClipRect(const RectF& rect)
{
    // A new quad rather than a change to the old one, which copies of this sprite may share; they
    // keep their own clipping.
    m_clipShape = std::make_shared<Quad>(rect);
    markFrameDirty();
}

void Sprite::setImage(const std::shared_ptr<Image>& image)
{
    if (image == m_image)
        return;
    m_image = image;
    // Frame 0 is fetched here because setFrame(0) below does nothing when the old image was at
    // frame 0 too.
    setFrameImage(image ? image->frame(0) : nullptr);
    // Needed when the new image's first frame is the one already shown: setFrameImage then returns
    // without sizing.
    if (m_autoSize)
        sizeFromFrame();
    setFrame(0);
}

void Sprite::showImage(const std::shared_ptr<Image>& image)
{
    setImage(image);
    // The same image again still starts over at its first frame.
    if (!m_image)
        return;
    setFrame(0);
    // Brings back the frame's size when the same image is shown again after a width or height had
    // changed the quad.
    if (m_autoSize)
        sizeFromFrame();
}

void Sprite::setFrame(int index)
{
    if (index == m_currentFrame)
        return;
    // Without an image the number is merely stored, and a later new image sets it back to 0.
    m_currentFrame = index;
    if (m_image)
        setFrameImage(m_image->frame(index));
}

void Sprite::setTooltip(const std::string& text)
{
    // An empty text drops this sprite's hold, and copies keep their tooltip. A new text is written
    // into the shared object, so copies that share it change too.
    if (text.empty())
        m_tooltip.reset();
    else if (m_tooltip)
        *m_tooltip = text;
    else
        m_tooltip = std::make_shared<UTF8String>(text);
}

} // namespace Vantor
