/*
 * Paints the pictures of keepsakes, containers and keys, each into a new bitmap that it returns.
 * Each picture starts filled with 0, so whatever no shape covers stays transparent. Solid shapes
 * are painted over one another in order, and drawLabel comes after the shapes it lies on, taking
 * the ground colour to choose a readable text colour.
 */
#include "tools/larderart/AtticArt.h"

#include "platform/gdi/DeviceContext.h"
#include "platform/gdi/Font.h"
#include "tools/larderart/LabelFit.h"

#include <algorithm>

namespace larderart {

namespace gdi = platform::gdi;

namespace {

// Half the colour's brightness, opaque: edges and shadows.
uint32_t darker(uint32_t colour) { return 0xFF000000u | ((colour & 0xFEFEFEu) >> 1); }

void oval(gdi::DeviceContext& dc, const gdi::Rect& r, uint32_t colour)
{
    // Without a pen the ellipse has the brush's colour right up to its edge.
    dc.setPen(gdi::Pen::none());
    dc.setBrush(gdi::Brush::solid(colour));
    dc.ellipse(r);
}

} // namespace

gdi::Bitmap keepsakePicture(int size, const std::string& shape, uint32_t colour, const std::string& text)
{
    gdi::Bitmap picture(size, size);
    picture.fill(0);
    gdi::DeviceContext dc(&picture);
    // Whole-number parts of the square: size 64 gives 21 and 10, so an oval there is 64 wide and
    // 64 - 20 = 44 high. A shape that matches none of the names below is painted as the box.
    const int third = size / 3, sixth = size / 6;
    if (shape == "oval")
        oval(dc, gdi::Rect::fromSize(0, sixth, size, size - 2 * sixth), colour);
    else if (shape == "round")
        oval(dc, gdi::Rect::fromSize(0, 0, size, size), colour);
    else if (shape == "wide")
        dc.fillRect(gdi::Rect::fromSize(0, third, size, third), colour);
    else if (shape == "tall")
        dc.fillRect(gdi::Rect::fromSize(third, 0, third, size), colour);
    else if (shape == "plus") {
        dc.fillRect(gdi::Rect::fromSize(third, 0, third, size), colour);
        dc.fillRect(gdi::Rect::fromSize(0, third, size, third), colour);
    } else
        dc.fillRect(gdi::Rect::fromSize(sixth / 2, sixth / 2, size - sixth, size - sixth), colour);
    // The width of the shape where the label crosses its middle.
    const int room = shape == "tall" ? third : shape == "wide" || shape == "plus" ? size : size - sixth;
    // Two pixels stay free on each side of the label. The starting height is a sixth of the size
    // but at least 8: size 96 gives 16, size 40 gives 8.
    drawLabel(dc, size / 2, size / 2, room - 4, std::max(8, size / 6), text, colour);
    return picture;
}

gdi::Bitmap containerPicture(int width, int height, uint32_t colour, const std::string& text)
{
    gdi::Bitmap picture(2 * width, height);
    picture.fill(0);
    gdi::DeviceContext dc(&picture);
    const int lid = height / 4;
    // Closed: the box with its lid down, the label on the lid.
    dc.fillRect(gdi::Rect::fromSize(0, lid, width, height - lid), colour);
    // The lid comes after the box because it covers the box's top two rows: with height 64 the box
    // starts at 16 and the lid ends at 18.
    dc.fillRect(gdi::Rect::fromSize(0, 0, width, lid + 2), darker(colour));
    // The label's centre is the middle of the box below the lid: for height 64 it is 32 + 8 = 40,
    // halfway between 16 and 64.
    drawLabel(dc, width / 2, height / 2 + lid / 2, width - 8, 12, text, colour);
    // Open: the lid raised behind, the box dark inside.
    dc.fillRect(gdi::Rect::fromSize(width, 0, width, lid), darker(colour));
    dc.fillRect(gdi::Rect::fromSize(width, lid, width, height - lid), colour);
    dc.fillRect(gdi::Rect::fromSize(width + 6, lid + 4, width - 12, height / 3), 0xFF201810u);
    // This keeps the label under the dark opening: for height 64 the opening spans 20 to 41 and
    // the label is centred at 52.
    drawLabel(dc, width + width / 2, height - 12, width - 8, 12, text, colour);
    return picture;
}

gdi::Bitmap containerOutline(int width, int height, uint32_t colour)
{
    // Four pixels more on each side: a container 100 wide gives a picture 108 wide whose clear
    // inside runs from 4 to 104.
    const int w = width + 8, h = height + 8;
    gdi::Bitmap picture(w, h);
    picture.fill(0);
    gdi::DeviceContext dc(&picture);
    dc.fillRect(gdi::Rect::fromSize(0, 0, w, 4), colour);
    dc.fillRect(gdi::Rect::fromSize(0, h - 4, w, 4), colour);
    dc.fillRect(gdi::Rect::fromSize(0, 0, 4, h), colour);
    dc.fillRect(gdi::Rect::fromSize(w - 4, 0, 4, h), colour);
    return picture;
}

gdi::Bitmap keyPicture(uint32_t colour, const std::string& number)
{
    gdi::Bitmap picture(64, 32);
    picture.fill(0);
    gdi::DeviceContext dc(&picture);
    oval(dc, gdi::Rect::fromSize(0, 2, 28, 28), colour);
    oval(dc, gdi::Rect::fromSize(8, 10, 12, 12), darker(colour));
    // The shaft starts at 26, two pixels inside the ring's right edge at 28, so no gap shows. The
    // two teeth below hang from its lower edge, 13 + 6 = 19.
    dc.fillRect(gdi::Rect::fromSize(26, 13, 36, 6), colour);
    dc.fillRect(gdi::Rect::fromSize(50, 19, 5, 9), colour);
    dc.fillRect(gdi::Rect::fromSize(57, 19, 5, 7), colour);
    drawLabel(dc, 14, 16, 24, 11, number, colour);
    return picture;
}

} // namespace larderart
