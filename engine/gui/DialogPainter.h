#pragma once
#include "engine/frame/core/Point.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/gui/AbstractPainter.h"
#include "engine/media/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor {

// Paints a dialog's frame from nine pieces of one resource section, each
// tiled over its part: corners 0, 2, 6, 8, edges 1 (top), 3 (left), 5
// (right), 7 (bottom) and the centre 4. Without a centre piece the centre
// is filled with the centre colour; everything else starts transparent in
// the clear colour. Painting goes into the pixels of plain image data or,
// for a render-target buffer, through a drawing context; both give the
// same picture. Main thread only.
class DialogPainter : public AbstractPainter {
public:
    enum Piece : int {
        kTopLeft = 0,
        kTop = 1,
        kTopRight = 2,
        kLeft = 3,
        kCentre = 4,
        kRight = 5,
        kBottomLeft = 6,
        kBottom = 7,
        kBottomRight = 8,
        kPieceCount = 9
    };

    struct Offsets {
        int left = 0;
        int right = 0;
        int top = 0;
        int bottom = 0;
    };

    class _Factory : public SharedFactory {
    public:
        std::shared_ptr<BaseObject> createFromLua(const LuaVar& table) override;
        std::shared_ptr<BaseObject> createFromProperty(const PropertyPtr& property) override;
    };

    DialogPainter();

    // "section", "images", "clearcolor", "centercolor", "centeralpha",
    // "centerimages" and the four "offset..." keys.
    void readProperties(const PropertyNode* node) override;
    // The same keys (camelCase also), the offsets also inside "bounds".
    void readLua(const LuaVar& table) override;
    bool paint(const ImageFrame& frame) override;
    std::shared_ptr<ImageFrame> piece(int index) override;
    float fitWidth(float width) override;
    float fitHeight(float height) override;
    void render(const ImageFrame& frame) override;
    void draw(Graphics& graphics) override;

    void setSection(const std::string& section);
    void setImageNames(std::vector<std::string> names) { m_imageNames = std::move(names); }
    const std::vector<std::string>& imageNames() const { return m_imageNames; }
    const Color& clearColor() const { return m_clearColor; }
    const Color& centerColor() const { return m_centerColor; }
    bool centerImages() const { return m_centerImages; }
    void setCenterImages(bool on) { m_centerImages = on; }
    const std::optional<Offsets>& offsets() const { return m_offsets; }
    void setOffsets(const Offsets& offsets) { m_offsets = offsets; }

private:
    struct Rect {
        int x, y, w, h;
    };
    struct Placement {
        int piece;
        Rect rect;
    };

    void loadPieces();
    int pieceWidth(int index);
    int pieceHeight(int index);
    // Where the centre and then each edge and corner go in a W x H frame, in
    // painting order.
    std::vector<Placement> layout(int width, int height);
    Rect centreRect(int width, int height);
    // Calls visit(x, y) for the top-left corner of every tile of a piece of
    // that size over the rectangle that reaches into the frame.
    void forEachTile(const Rect& rect, int tileWidth, int tileHeight, int frameWidth, int frameHeight,
                     const std::function<void(int, int)>& visit) const;
    void renderPiece(const ImageFrame& frame, const ImageFrame& piece, const Rect& rect);
    void drawPiece(Graphics& graphics, const std::shared_ptr<ImageFrame>& piece, const Rect& rect, int frameWidth,
                   int frameHeight);

    bool m_piecesLoaded = false;
    std::string m_section;
    std::vector<std::string> m_imageNames;
    std::vector<std::shared_ptr<ImageFrame>> m_pieces;
    Color m_centerColor{1.0f, 0.0f, 0.0f, 0.0f};
    Color m_clearColor{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_centerImages = false;
    std::optional<Offsets> m_offsets;
    // The frame being painted through a drawing context; none outside paint.
    Point_t<int> m_drawSize{0, 0};
};

} // namespace Vantor
