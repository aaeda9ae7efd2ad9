#pragma once
#include "engine/frame/core/RefCountable.h"
#include "engine/frame/core/VtVector.h"
#include "engine/media/Color.h"

#include <memory>
#include <utility>

namespace Vantor {

class Font;
class Sprite;

// What the mark-up tags of a styled text read and change while it is laid
// out: the font, colour, wrap style and alignments in force with the stacks
// that the closing tags restore them from, the tab stops, the pen and the
// inline images. Everything but the pen and the line height outlives a
// layout, so a tag left open stays in force for the next text.
struct StyleState {
    std::shared_ptr<Font> font;
    VtVector<std::shared_ptr<Font>> fontStack;
    // A colour with the index of the font layer it colours; the top pair
    // colours the runs placed while the stack is not empty.
    VtVector<std::pair<Color, int>> colorStack;
    int wrapStyle = 0;
    VtVector<int> wrapStyleStack;
    int alignV = 0;
    VtVector<int> alignVStack;
    int alignH = 0;
    VtVector<int> alignHStack;
    // Pen x positions, in the order given.
    VtVector<int> tabStops;
    // Where the next run starts and the top of the current line.
    float penX = 0.0f;
    float penY = 0.0f;
    // The tallest run (or single-line image) of the current line.
    float lineHeight = 0.0f;
    // Made by the image tags, in tag order; dropped when the text changes.
    VtVector<SmartPtr<Sprite>> inlineImages;
};

} // namespace Vantor
