#pragma once
#include "platform/gdi/DeviceContext.h"

#include <cstdint>
#include <string>
#include <vector>

namespace larderart {

// A label laid out to fit a width: the character height it is drawn at and
// its lines.
struct FittedLabel {
    int height = 0;
    std::vector<std::string> lines;
};

// The label at the largest height from `height` down to 7 at which it
// fits `width`: first on one line, else broken at its spaces (and after
// its hyphens) into lines that each fit. A word wider than the width even
// at height 7 keeps a line of its own at that height.
FittedLabel fitLabel(const std::string& text, int width, int height);

// The text colour that reads best on the ground: black on a light ground,
// white on a dark one, whichever contrasts more (never less than 4.5:1).
uint32_t labelColourOn(uint32_t ground);

// The contrast of two opaque colours by their relative luminance (1 to 21).
double contrastRatio(uint32_t a, uint32_t b);

// Draws the fitted label centred on (centreX, centreY), its lines one under
// the other, in the colour that reads on the ground.
void drawLabel(platform::gdi::DeviceContext& dc, int centreX, int centreY, int width, int height,
               const std::string& text, uint32_t ground);

} // namespace larderart
