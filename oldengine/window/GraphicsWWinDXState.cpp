// The graphics' state and transforms: copies, translation, scaling,
// rotation and flips, and the colours of a quad.
#include "oldengine/window/GraphicsWWinDX.h"

#include <algorithm>

namespace window {

using namespace platform::d3d9;

// Opens and closes drawing brackets and keeps the transforms inside them. create begins drawing,
// saves the state and pushes a matrix, then returns this same object with one more reference, so
// each create needs a dispose to undo those steps. Translation and scaling go to the base class as
// well as to the matrix stack, while rotation goes to the stack alone.
Graphics* GraphicsWWinDX::create()
{
    if (!beginDrawing())
        return nullptr;
    savedStates = saveState(savedStates);
    m_matrices.push();
    addRef();
    return this;
}

void GraphicsWWinDX::dispose()
{
    // The saved states are linked through previous, so nested brackets are restored from the
    // innermost outwards. The link is read before the state is deleted.
    if (GraphicsDataStorage* saved = savedStates) {
        restoreState(saved);
        savedStates = saved->previous;
        delete saved;
    }
    m_matrices.pop();
    endDrawing();
}

void GraphicsWWinDX::translate(int32_t dx, int32_t dy)
{
    Graphics::translate(dx, dy);
    if ((dx != 0 || dy != 0) && m_matrices.depth() > 0)
        m_matrices.translate(float(dx), float(dy));
}

bool GraphicsWWinDX::scale(double sx, double sy)
{
    Graphics::scale(sx, sy);
    // The base class has taken the scale by now; false says that the matrix was not changed
    // because no drawing is open.
    if (m_drawingDepth <= 0)
        return false;
    if (sx != 1.0 || sy != 1.0)
        m_matrices.scale(float(sx), float(sy));
    return true;
}

bool GraphicsWWinDX::rotate(double degrees)
{
    if (m_drawingDepth <= 0)
        return false;
    if (degrees != 0)
        m_matrices.rotate(float(degrees));
    return true;
}

bool GraphicsWWinDX::flip(int32_t bits)
{
    if (m_drawingDepth <= 0)
        return false;
    // Bit 1 mirrors across and bit 2 mirrors up and down, as a scale by -1; both together amount
    // to a half turn.
    if (bits != 0)
        scale((bits & 1) ? -1.0 : 1.0, (bits & 2) ? -1.0 : 1.0);
    return true;
}

bool GraphicsWWinDX::getQuadColors(uint32_t (&colours)[4]) const
{
    // Alpha is doubled and capped, so 0x40 becomes 0x80, and 0x80 would be 256 and becomes 255.
    // The colour bytes stay as they are.
    const auto doubled = [](uint32_t argb) {
        const uint32_t a = std::min<uint32_t>((argb >> 24) * 2, 255);
        return (argb & 0x00FFFFFFu) | a << 24;
    };
    // The result tells the caller whether the four colours were set corner by corner or are one
    // colour repeated.
    if (cornerColorsSet) {
        for (int i = 0; i < 4; ++i)
            colours[i] = doubled(getCornerColor(i));
        return true;
    }
    colours[0] = colours[1] = colours[2] = colours[3] = doubled(getBalanceColor());
    return false;
}

} // namespace window
