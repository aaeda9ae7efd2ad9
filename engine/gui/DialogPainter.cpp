/*
 * Turns a section name, a list of image names, two colours and optional offsets into a dialog
 * background. The settings come in through readProperties or readLua; the images are fetched by
 * the first call that asks for a piece and kept until setSection drops them. fitWidth and
 * fitHeight round a requested size up to whole tiles. paint takes one of two routes, render for
 * lockable pixels or draw for a render target, and both walk the rectangles from layout and fill
 * them through forEachTile.
 */
#include "engine/gui/DialogPainter.h"

#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/data/PropertyVector.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "engine/media/RenderTarget.h"

#include <algorithm>
#include <cmath>

namespace Vantor {
namespace {

// Keeps the low 24 bits of a packed colour and zeroes the top byte, so render can start the frame
// in the clear colour with no alpha.
constexpr std::uint32_t kColourBits = 0x00FFFFFFu;

// The first column is the property key, the second the Lua spellings to try. The row order must
// match the index order in offsetField.
const char* const kOffsetKeys[4][2] = {
    {"offsetleft", "offsetleft|offsetLeft"},
    {"offsetright", "offsetright|offsetRight"},
    {"offsettop", "offsettop|offsetTop"},
    {"offsetbottom", "offsetbottom|offsetBottom"},
};

// Offsets beyond any picture mean nothing more than the largest one; kept
// within this bound, the frame's integer geometry cannot overflow.
constexpr double kOffsetBound = 1 << 20;
int boundedOffset(double value)
{
    // NaN has to be replaced before the clamp: it would pass through std::clamp unchanged, and
    // converting it to int is undefined. A value of 5000000 becomes 1048576.
    return static_cast<int>(std::clamp(std::isnan(value) ? 0.0 : value, -kOffsetBound, kOffsetBound));
}

// Maps a row of kOffsetKeys to its field: 0 left, 1 right, 2 top, 3 bottom. The two orders must
// change together.
int& offsetField(DialogPainter::Offsets& offsets, int index)
{
    switch (index) {
    case 0: return offsets.left;
    case 1: return offsets.right;
    case 2: return offsets.top;
    default: return offsets.bottom;
    }
}

// Red, green and blue of a property's integer text (0xRRGGBB); alpha kept.
void readPropertyRGB(const PropertyNode& node, const char* key, Color& colour)
{
    // A missing key leaves the colour as it was.
    if (const AbstractProperty* item = node.getPropertyPtr(key))
        colour.setRGB(static_cast<std::uint32_t>(propertyToInteger(item)));
}

// Red, green and blue of a Lua colour, read from opaque white; alpha kept.
void readLuaRGB(const LuaVar& table, const char* keys, Color& colour)
{
    const LuaVar value = table.getAltField(keys);
    // Nil, strings and other types leave the colour untouched.
    if (!value.isNumber() && !value.isTable())
        return;
    Color read;
    read.fromLua(value);
    colour.setRGB(read.packed());
}

// A new offset record from the table: a key that is not a number gives 0.
DialogPainter::Offsets readLuaOffsets(const LuaVar& table)
{
    DialogPainter::Offsets offsets;
    for (int i = 0; i < 4; ++i) {
        const LuaVar value = table.getAltField(kOffsetKeys[i][1]);
        offsetField(offsets, i) = value.isNumber() ? boundedOffset(value.toNumber()) : 0;
    }
    return offsets;
}

// Tells whether a table carries offsets directly. One numeric key is enough; readLuaOffsets then
// sets the remaining sides to 0.
bool holdsLuaOffset(const LuaVar& table)
{
    for (const auto& keys : kOffsetKeys)
        if (table.getAltField(keys[1]).isNumber())
            return true;
    return false;
}

} // namespace

std::shared_ptr<BaseObject> DialogPainter::_Factory::createFromLua(const LuaVar& table)
{
    auto painter = std::make_shared<DialogPainter>();
    painter->readLua(table);
    return painter;
}

std::shared_ptr<BaseObject> DialogPainter::_Factory::createFromProperty(const PropertyPtr& property)
{
    auto painter = std::make_shared<DialogPainter>();
    // readProperties returns at once on a null node, so the painter then keeps its default
    // settings.
    painter->readProperties(asPropertyNode(property));
    return painter;
}

DialogPainter::DialogPainter() = default;

// Clearing the loaded flag makes the next piece call look the images up in the new section, and
// the dirty mark asks for a repaint.
void DialogPainter::setSection(const std::string& section)
{
    m_section = section;
    m_piecesLoaded = false;
    setDirty(true);
}

// Applies only the keys that are present, so settings without a key keep their earlier values.
void DialogPainter::readProperties(const PropertyNode* node)
{
    if (!node)
        return;
    if (node->hasProperty("section"))
        setSection(node->getText("section"));
    // The list is replaced as a whole, and a name's position is its piece number: the fifth name
    // is the centre. An empty name keeps its place and leaves that piece without an image.
    if (std::shared_ptr<PropertyVector> images = node->getVector("images")) {
        m_imageNames.clear();
        for (const PropertyPtr& element : images->elements())
            m_imageNames.push_back(propertyToString(element.get()));
    }
    readPropertyRGB(*node, "clearcolor", m_clearColor);
    readPropertyRGB(*node, "centercolor", m_centerColor);
    if (const AbstractProperty* item = node->getPropertyPtr("centeralpha"))
        m_centerColor.setAlpha(propertyToFloat(item));
    if (const AbstractProperty* item = node->getPropertyPtr("centerimages"))
        m_centerImages = propertyToBoolean(item);
    // Offsets are gathered in a fresh record, so one key replaces all four sides. With only
    // "offsetleft" = 12 the result is left 12 and 0 for the others, and centreRect no longer looks
    // at the edge pieces.
    bool anyOffset = false;
    Offsets offsets;
    for (int i = 0; i < 4; ++i) {
        if (const AbstractProperty* item = node->getPropertyPtr(kOffsetKeys[i][0])) {
            offsetField(offsets, i) = boundedOffset(propertyToInteger(item));
            anyOffset = true;
        }
    }
    if (anyOffset)
        m_offsets = offsets;
}

void DialogPainter::readLua(const LuaVar& table)
{
    std::string section;
    if (table.readField("section", section))
        setSection(section);
    const LuaVar images = table.field("images").get();
    if (images.isTable()) {
        m_imageNames.clear();
        // Position in the iteration becomes the piece number, as with the property list.
        for (const auto& entry : images)
            m_imageNames.push_back(entry.value().toStdString());
    }
    readLuaRGB(table, "clearcolor|clearColor", m_clearColor);
    readLuaRGB(table, "centercolor|centerColor", m_centerColor);
    const LuaVar alpha = table.getAltField("centeralpha|centerAlpha");
    // A table in place of a number makes the centre fully transparent; other types keep the
    // current alpha.
    if (alpha.isNumber())
        m_centerColor.setAlpha(alpha.toFloat());
    else if (alpha.isTable())
        m_centerColor.setAlpha(0.0f);
    table.readField("centerimages|centerImages", m_centerImages);
    // A "bounds" table wins over offsets placed directly in the table. Even an empty one counts
    // and sets all four offsets to 0, whereas direct keys need at least one number.
    const LuaVar bounds = table.field("bounds").get();
    if (bounds.isTable())
        m_offsets = readLuaOffsets(bounds);
    else if (holdsLuaOffset(table))
        m_offsets = readLuaOffsets(table);
}

// Leaves m_pieces as long as the name list, with null wherever a name is empty or no image was
// found. The loaded flag is set even then, so failed lookups are not repeated until setSection
// clears it.
void DialogPainter::loadPieces()
{
    m_pieces.assign(m_imageNames.size(), nullptr);
    const std::shared_ptr<ResourceManager> manager = gApplication ? gApplication->resourceManager() : nullptr;
    for (std::size_t i = 0; manager && i < m_imageNames.size(); ++i) {
        if (m_imageNames[i].empty())
            continue;
        if (std::shared_ptr<Image> image = manager->getImage(m_section, m_imageNames[i]))
            m_pieces[i] = image->frame(0);
    }
    m_piecesLoaded = true;
}

// Loads on first use, which means that any size or layout query may trigger the loading. An index
// beyond the name list gives null, so a list shorter than nine names is fine.
std::shared_ptr<ImageFrame> DialogPainter::piece(int index)
{
    if (!m_piecesLoaded)
        loadPieces();
    if (index < 0 || static_cast<std::size_t>(index) >= m_pieces.size())
        return nullptr;
    return m_pieces[static_cast<std::size_t>(index)];
}

// A missing piece counts as 0 wide, which lets the fitting and layout sums run without special
// cases.
int DialogPainter::pieceWidth(int index)
{
    const std::shared_ptr<ImageFrame> frame = piece(index);
    return frame ? frame->width() : 0;
}

int DialogPainter::pieceHeight(int index)
{
    const std::shared_ptr<ImageFrame> frame = piece(index);
    return frame ? frame->height() : 0;
}

namespace {

// The smallest sides + n x unit not below the size asked for, in floats:
// a size from a data file may be beyond any integer.
float fitSize(float size, int sides, int unit)
{
    const float side = static_cast<float>(sides), step = static_cast<float>(unit);
    float count = 0.0f;
    // With sides 40 and unit 32, a size of 210 needs ceil(170 / 32) = 6 units and becomes 232,
    // while 30 needs none and becomes 40. A zero unit must not reach the division.
    if (unit != 0 && size - side > 0.0f)
        count = std::ceil((size - side) / step);
    // The maximum returns the requested size when there is no unit to grow by, and keeps float
    // rounding from giving less than was asked for.
    return std::max(size, side + count * step);
}

} // namespace

// The fixed part is the wider left corner plus the wider right corner, or the side edges when no
// corner has a width. The repeating part is the wider of top and bottom, or else the centre. With
// 16-wide corners and a 32-wide top, 100 becomes 32 + 3 x 32 = 128.
float DialogPainter::fitWidth(float width)
{
    int sides = std::max(pieceWidth(kTopLeft), pieceWidth(kBottomLeft))
        + std::max(pieceWidth(kTopRight), pieceWidth(kBottomRight));
    if (sides == 0)
        sides = pieceWidth(kLeft) + pieceWidth(kRight);
    int unit = std::max(pieceWidth(kTop), pieceWidth(kBottom));
    if (unit == 0)
        unit = pieceWidth(kCentre);
    return fitSize(width, sides, unit);
}

// Same scheme as fitWidth, turned to the vertical: corners or top and bottom edges are fixed, and
// the left and right edges or the centre repeat.
float DialogPainter::fitHeight(float height)
{
    int sides = std::max(pieceHeight(kTopLeft), pieceHeight(kTopRight))
        + std::max(pieceHeight(kBottomLeft), pieceHeight(kBottomRight));
    if (sides == 0)
        sides = pieceHeight(kTop) + pieceHeight(kBottom);
    int unit = std::max(pieceHeight(kLeft), pieceHeight(kRight));
    if (unit == 0)
        unit = pieceHeight(kCentre);
    return fitSize(height, sides, unit);
}

// Offsets, once set, replace the edge pieces' thickness on all four sides. For 200 x 100 with left
// 10, right 20, top 5 and bottom 15 the result is x 10, y 5, 170 x 80. A small frame can give a
// zero or negative size, which forEachTile skips.
DialogPainter::Rect DialogPainter::centreRect(int width, int height)
{
    const int left = m_offsets ? m_offsets->left : pieceWidth(kLeft);
    const int top = m_offsets ? m_offsets->top : pieceHeight(kTop);
    const int right = m_offsets ? m_offsets->right : pieceWidth(kRight);
    const int bottom = m_offsets ? m_offsets->bottom : pieceHeight(kBottom);
    return {left, top, width - right - left, height - bottom - top};
}

// Each edge spans the gap between its two corners: with W = 200, a 16-wide top left and a 24-wide
// top right, the top edge starts at 16 and is 160 wide. The centre must stay first, because later
// pieces are painted over it and draw changes its blend mode at the first other piece.
std::vector<DialogPainter::Placement> DialogPainter::layout(int W, int H)
{
    const int w0 = pieceWidth(kTopLeft), h0 = pieceHeight(kTopLeft);
    const int h1 = pieceHeight(kTop);
    const int w2 = pieceWidth(kTopRight), h2 = pieceHeight(kTopRight);
    const int w3 = pieceWidth(kLeft);
    const int w5 = pieceWidth(kRight);
    const int w6 = pieceWidth(kBottomLeft), h6 = pieceHeight(kBottomLeft);
    const int h7 = pieceHeight(kBottom);
    const int w8 = pieceWidth(kBottomRight), h8 = pieceHeight(kBottomRight);
    return {
        {kCentre, centreRect(W, H)},
        {kTop, {w0, 0, W - w2 - w0, h1}},
        {kBottom, {w6, H - h7, W - w8 - w6, h7}},
        {kLeft, {0, h0, w3, H - h6 - h0}},
        {kRight, {W - w5, h2, w5, H - h8 - h2}},
        {kTopLeft, {0, 0, w0, h0}},
        {kTopRight, {W - w2, 0, w2, h2}},
        {kBottomLeft, {0, H - h6, w6, h6}},
        {kBottomRight, {W - w8, H - h8, w8, h8}},
    };
}

void DialogPainter::forEachTile(const Rect& rect, int tileWidth, int tileHeight, int frameWidth, int frameHeight,
                                const std::function<void(int, int)>& visit) const
{
    // Also covers missing sizes and rectangles squeezed to nothing by a small frame, and keeps the
    // divisions below from dividing by zero.
    if (tileWidth <= 0 || tileHeight <= 0 || rect.w <= 0 || rect.h <= 0)
        return;
    std::int64_t startX = rect.x;
    std::int64_t startY = rect.y;
    // Centred tiling shifts the grid back by half the excess, so both ends are cut about equally.
    // A width of 100 with 32-wide tiles needs 4 tiles, 128 in all, and starts 14 before the
    // rectangle. The callers cut off what sticks out.
    if (m_centerImages) {
        const float w = static_cast<float>(rect.w), h = static_cast<float>(rect.h);
        const float tw = static_cast<float>(tileWidth), th = static_cast<float>(tileHeight);
        startX -= std::llround(std::ceil(w / tw) * tw - w) / 2;
        startY -= std::llround(std::ceil(h / th) * th - h) / 2;
    }
    // Only the tiles that reach into the frame: a rectangle far larger than
    // the frame costs no more than the frame.
    const std::int64_t endX = std::min<std::int64_t>(std::int64_t(rect.x) + rect.w, frameWidth);
    const std::int64_t endY = std::min<std::int64_t>(std::int64_t(rect.y) + rect.h, frameHeight);
    // Skips whole tiles before the frame while staying on the same grid: start -100 with tile 32
    // moves by 3 x 32 to -4.
    const auto firstTile = [](std::int64_t start, int tile) {
        return start >= 0 ? start : start + ((-start - 1) / tile) * tile;
    };
    for (std::int64_t y = firstTile(startY, tileHeight); y < endY; y += tileHeight)
        for (std::int64_t x = firstTile(startX, tileWidth); x < endX; x += tileWidth)
            visit(static_cast<int>(x), static_cast<int>(y));
}

// Returns false as soon as a step fails, and the dirty mark is cleared only after full success, so
// a failed attempt does not count as painted.
bool DialogPainter::paint(const ImageFrame& frame)
{
    const std::shared_ptr<ImageData>& data = frame.imageData();
    if (!data)
        return false;
    if (auto target = std::dynamic_pointer_cast<iRenderTarget>(data)) {
        std::shared_ptr<Graphics> graphics = target->createGraphics();
        if (!graphics || !graphics->beginFrame())
            return false;
        // The buffer may be larger than the frame (a padded texture).
        m_drawSize = {frame.width(), frame.height()};
        draw(*graphics);
        // Reset so that a draw call made outside paint takes its size from the view again.
        m_drawSize = {0, 0};
        if (!graphics->endFrame())
            return false;
    } else {
        if (!data->lock(false))
            return false;
        render(frame);
        if (!data->unlock())
            return false;
    }
    setDirty(false);
    return true;
}

void DialogPainter::renderPiece(const ImageFrame& frame, const ImageFrame& source, const Rect& rect)
{
    // Only what lies inside both the piece's rectangle and the frame.
    const int left = std::max(rect.x, 0), top = std::max(rect.y, 0);
    // The right and bottom limits are exclusive.
    const int right = std::min(rect.x + rect.w, frame.width()), bottom = std::min(rect.y + rect.h, frame.height());
    forEachTile(rect, source.width(), source.height(), frame.width(), frame.height(), [&](int tileX, int tileY) {
        const int x0 = std::max(tileX, left), y0 = std::max(tileY, top);
        const int x1 = std::min(tileX + source.width(), right), y1 = std::min(tileY + source.height(), bottom);
        if (x1 <= x0 || y1 <= y0)
            return;
        // The source origin moves by as much as the tile was trimmed on the left and top. A tile
        // at x = 2 in a rectangle starting at 16 is read from its column 14 onwards.
        const ImageFrame cut(source.imageData(), source.x() + x0 - tileX, source.y() + y0 - tileY, x1 - x0, y1 - y0);
        ImageFrame::blendPixels(cut, x1 - x0, y1 - y0, frame, x0, y0, 1.0f);
        ImageFrame::raiseAlpha(cut, frame, x1 - x0, y1 - y0, x0, y0);
    });
}

// Pixel route of paint, run while the image data is locked. Pieces without an image leave the
// clear colour showing, except the centre, which gets its own colour.
void DialogPainter::render(const ImageFrame& frame)
{
    const int W = frame.width(), H = frame.height();
    ImageFrame::fillPixels(frame, 0, 0, W, H, m_clearColor.packed() & kColourBits);
    for (const Placement& placement : layout(W, H)) {
        const std::shared_ptr<ImageFrame> source = piece(placement.piece);
        if (source) {
            renderPiece(frame, *source, placement.rect);
        } else if (placement.piece == kCentre) {
            // The fill is cut to the frame by hand, since offsets may put the centre partly or
            // wholly outside it.
            const int x0 = std::max(placement.rect.x, 0), y0 = std::max(placement.rect.y, 0);
            const int x1 = std::min(placement.rect.x + placement.rect.w, W);
            const int y1 = std::min(placement.rect.y + placement.rect.h, H);
            if (x1 > x0 && y1 > y0)
                ImageFrame::fillPixels(frame, x0, y0, x1 - x0, y1 - y0, m_centerColor.packed());
        }
    }
}

// Needs a non-null source. The clip cuts the tiles that reach past the rectangle, doing for this
// route what renderPiece does by trimming each tile.
void DialogPainter::drawPiece(Graphics& graphics, const std::shared_ptr<ImageFrame>& source, const Rect& rect,
                              int frameWidth, int frameHeight)
{
    graphics.setFrameImage(source);
    graphics.setQuadRect({0.0f, 0.0f, static_cast<float>(source->width()), static_cast<float>(source->height())});
    graphics.pushClip(Quad(RectF{static_cast<float>(rect.x), static_cast<float>(rect.y), static_cast<float>(rect.w),
                                 static_cast<float>(rect.h)}));
    // The tile position is added to the owner position found on entry, which is put back after
    // each tile so that the next piece starts from the same origin.
    const float ownerX = graphics.ownerX(), ownerY = graphics.ownerY();
    forEachTile(rect, source->width(), source->height(), frameWidth, frameHeight, [&](int tileX, int tileY) {
        graphics.setOwnerPosition(ownerX + static_cast<float>(tileX), ownerY + static_cast<float>(tileY));
        graphics.draw();
        graphics.setOwnerPosition(ownerX, ownerY);
    });
    graphics.popClip();
}

void DialogPainter::draw(Graphics& graphics)
{
    const RectF view = graphics.viewRect();
    // Inside paint the frame's size applies; otherwise m_drawSize is 0 and the view's size is
    // used.
    const int W = m_drawSize.x > 0 ? m_drawSize.x : static_cast<int>(view.w);
    const int H = m_drawSize.y > 0 ? m_drawSize.y : static_cast<int>(view.h);
    graphics.pushClip(Quad(RectF{0.0f, 0.0f, static_cast<float>(W), static_cast<float>(H)}));
    Color clear = m_clearColor;
    clear.setAlpha(0.0f);
    graphics.setColor(clear);
    graphics.clear();
    graphics.setColor(Color());
    graphics.setBlendMode(kBlendCopyColor);
    bool edges = false;
    for (const Placement& placement : layout(W, H)) {
        // Runs once, at the first piece after the centre. The colour is set back as well, because
        // filling a centre without an image leaves the centre colour in the context, which would
        // otherwise carry over to the edges.
        if (placement.piece != kCentre && !edges) {
            graphics.setColor(Color());
            graphics.setBlendMode(kBlendAlphaMax);
            edges = true;
        }
        const std::shared_ptr<ImageFrame> source = piece(placement.piece);
        if (source) {
            drawPiece(graphics, source, placement.rect, W, H);
        } else if (placement.piece == kCentre) {
            graphics.setColor(m_centerColor);
            graphics.drawRect({static_cast<float>(placement.rect.x), static_cast<float>(placement.rect.y),
                               static_cast<float>(placement.rect.w), static_cast<float>(placement.rect.h)});
        }
    }
    graphics.popClip();
}

} // namespace Vantor
