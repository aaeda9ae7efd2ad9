#pragma once
#include "engine/frame/core/BaseObject.h"
#include "engine/frame/core/FrameDirty.h"

#include <memory>

namespace Vantor {

class Graphics;
class ImageFrame;
class LuaVar;
class PropertyNode;

// What a dialog asks of whatever paints its background: which sizes suit
// the frame's pieces, and a painting of the whole background image. A
// painter starts dirty; the dialog marks it dirty whenever it makes a new
// background image, and a successful paint clears the mark.
class AbstractPainter : public BaseObject {
public:
    ~AbstractPainter() override = default;

    virtual void readProperties(const PropertyNode* node) = 0;
    virtual void readLua(const LuaVar& table) = 0;
    // Paints the whole frame; true on success.
    virtual bool paint(const ImageFrame& frame) = 0;
    // The piece image of that index; empty when there is none.
    virtual std::shared_ptr<ImageFrame> piece(int index) = 0;
    // The nearest size not below the one asked for that the pieces fill
    // without a partial repetition.
    virtual float fitWidth(float width) = 0;
    virtual float fitHeight(float height) = 0;
    // The painting into the frame's pixels (plain image data).
    virtual void render(const ImageFrame& frame) = 0;
    // The painting through a drawing context whose target is the frame's
    // buffer.
    virtual void draw(Graphics& graphics) = 0;

    bool isDirty() const { return m_dirty; }
    // A background to paint again changes the picture at the next draw.
    void setDirty(bool dirty)
    {
        m_dirty = dirty;
        if (dirty)
            markFrameDirty();
    }

private:
    bool m_dirty = true;
};

} // namespace Vantor
