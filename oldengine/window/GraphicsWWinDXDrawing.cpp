// Drawing: the clip, coloured quads, rectangles, lines, polygons and images.
#include "oldengine/window/GraphicsWWinDX.h"
#include "oldengine/window/ImageWinDX.h"

#include <algorithm>
#include <cmath>

namespace window {

using namespace platform::d3d9;

// Breaks shapes into coloured quads and hands images to ImageWinDX as tiles. Rectangles and lines
// end in fillQuad, which begins the scene, sets the clip, adds the translation and submits the
// quad, to be held or drawn at once. Polylines and polygons are drawn line by line. Images are
// loaded first, and the scene begins only when there are pixels to draw.
void GraphicsWWinDX::applyClip()
{
    if (!m_scissorSupported || !m_device)
        return;
    m_device->setScissorRect(clipScissor());
}

void GraphicsWWinDX::fillQuad(const float (&xs)[4], const float (&ys)[4], uint32_t colour)
{
    beginScene();
    if (!m_device)
        return;
    applyClip();
    ColouredVertex vertices[4];
    // The translation is added before the quad is submitted, so a later translate does not move a
    // quad that is still held.
    for (int i = 0; i < 4; ++i)
        vertices[i] = {xs[i] + float(translateX), ys[i] + float(translateY), 0.0f, 1.0f, colour};
    submitQuad(1, vertices, nullptr);
}

void GraphicsWWinDX::fillRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    fillRect(x, y, width, height, color.argb);
}

void GraphicsWWinDX::fillRect(int32_t x, int32_t y, int32_t width, int32_t height, uint32_t colour)
{
    const float x1 = float(x), y1 = float(y), x2 = float(x + width), y2 = float(y + height);
    // The corners run round the rectangle from the top left: x 10, y 20, width 5 and height 5 give
    // (10,20), (15,20), (15,25), (10,25).
    fillQuad({x1, x2, x2, x1}, {y1, y1, y2, y2}, colour);
}

void GraphicsWWinDX::drawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t width)
{
    // Lines are drawn with full alpha, whatever alpha the current colour has.
    const uint32_t colour = color.argb | 0xFF000000u;
    if (width <= 1 && (x1 == x2 || y1 == y2)) {
        // One pixel row or column from the first point up to the second,
        // as the GDI graphics draw it.
        if (x1 == x2 && y1 == y2)
            return;
        // The smaller end comes first, so direction does not matter. From (9,7) to (3,7) the quad
        // runs from 3 to 9 across and 7 to 8 down: six pixels, without the one at 9.
        const float left = float(std::min(x1, x2)), top = float(std::min(y1, y2));
        const float right = y1 == y2 ? float(std::max(x1, x2)) : left + 1;
        const float bottom = x1 == x2 ? float(std::max(y1, y2)) : top + 1;
        fillQuad({left, right, right, left}, {top, top, bottom, bottom}, colour);
        return;
    }
    // (nx, ny) is the line's direction turned by a quarter, brought to length 1 and then stretched
    // to the width. From (0,0) to (30,40) with width 5 it is (-40, 30) over 50, an offset of (-4,
    // 3). The band lies on that side of the line and is not centred on it.
    float nx = float(-(y2 - y1)), ny = float(x2 - x1);
    const float length = std::sqrt(nx * nx + ny * ny);
    // Equal end points have no direction; the test avoids a division by zero and leaves a quad
    // without area.
    if (length != 0) {
        nx /= length;
        ny /= length;
    }
    const float ox = float(int32_t(nx * float(width))), oy = float(int32_t(ny * float(width)));
    fillQuad({float(x1), float(x2), float(x2) + ox, float(x1) + ox},
             {float(y1), float(y2), float(y2) + oy, float(y1) + oy}, colour);
}

int32_t GraphicsWWinDX::drawPolyline(const Polygon& polygon, int32_t width)
{
    if (polygon.npoints < 2)
        return 0;
    for (int32_t i = 0; i + 1 < polygon.npoints; ++i)
        drawLine(polygon.xpoints[i], polygon.ypoints[i], polygon.xpoints[i + 1], polygon.ypoints[i + 1], width);
    // The result is the number of lines drawn: three points give two.
    return polygon.npoints - 1;
}

int32_t GraphicsWWinDX::drawPolygon(const Polygon& polygon)
{
    for (int32_t i = 0; i < polygon.npoints; ++i) {
        // The remainder closes the shape: with four points, the line from point 3 goes to 4 % 4,
        // which is point 0. Without points the loop does not run, so nothing is divided by zero.
        const int32_t next = (i + 1) % polygon.npoints;
        drawLine(polygon.xpoints[i], polygon.ypoints[i], polygon.xpoints[next], polygon.ypoints[next], 1);
    }
    return polygon.npoints;
}

bool GraphicsWWinDX::drawImage(ImageBase* image, int32_t x, int32_t y)
{
    if (!image)
        return false;
    image->load();
    // Pixels can be missing after load, when it failed or read only the size.
    if (!image->pixels)
        return false;
    beginScene();
    uint32_t colours[4];
    const bool corners = getQuadColors(colours);
    // drawTiles takes the centre, so half the size is added to the top left corner; a width of 5
    // adds 2.
    ImageWinDX::drawTiles(image, this, x + (image->width >> 1), y + (image->height >> 1),
                          util::RectangleNM(0, 0, image->width, image->height), colours, corners, 1.0, 1.0, 0.0, 0);
    return true;
}

// Here the position is the centre of the drawn image, not its top left corner as in the shorter
// form.
bool GraphicsWWinDX::drawImage(ImageBase* image, int32_t centreX, int32_t centreY, const util::RectangleNM& source,
                               double scaleX, double scaleY, double rotation, int32_t flip)
{
    if (!image)
        return false;
    image->load();
    if (!image->pixels)
        return false;
    beginScene();
    uint32_t colours[4];
    const bool corners = getQuadColors(colours);
    ImageWinDX::drawTiles(image, this, centreX, centreY, source, colours, corners, scaleX, scaleY, rotation, flip);
    return true;
}

} // namespace window
