/*
 * Fits a text into a given width and draws it centred in black or white. fitLabel cuts the text
 * into pieces and, height by height, tries one line and then wrapped lines until something fits.
 * drawLabel uses that result, makes the font of the chosen height again and lets the contrast with
 * the ground decide the colour.
 */
#include "tools/larderart/LabelFit.h"

#include "platform/gdi/Font.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace larderart {

namespace gdi = platform::gdi;

namespace {

constexpr int kSmallest = 7;

// The result can be null: fitLabel then goes to its fallback and drawLabel draws nothing.
std::shared_ptr<gdi::Font> fontOf(int height)
{
    gdi::FontSpec spec;
    spec.height = height;
    spec.antialiased = true;
    return gdi::Font::create(spec);
}

// The places a line may break: after a space (which is dropped) or after a
// hyphen (which stays).
std::vector<std::string> pieces(const std::string& text)
{
    std::vector<std::string> out;
    std::string piece;
    for (char c : text) {
        if (c == ' ') {
            // Leading or doubled spaces would otherwise give empty pieces. "thermo-meter" becomes
            // "thermo-" and "meter".
            if (!piece.empty())
                out.push_back(piece);
            piece.clear();
            continue;
        }
        piece += c;
        if (c == '-') {
            out.push_back(piece);
            piece.clear();
        }
    }
    if (!piece.empty())
        out.push_back(piece);
    return out;
}

// Greedy lines of the pieces within the width; empty when a piece alone is
// wider than it.
std::vector<std::string> wrap(const gdi::Font& font, const std::vector<std::string>& parts, int width)
{
    std::vector<std::string> lines;
    std::string line;
    for (const std::string& part : parts) {
        if (font.textWidth(part) > width)
            return {};
        // A piece that follows a hyphen is joined without a space, so "thermo-" and "meter" read
        // "thermo-meter" again when they share a line.
        const bool joinsHyphen = !line.empty() && line.back() == '-';
        const std::string longer = line.empty() ? part : line + (joinsHyphen ? "" : " ") + part;
        if (font.textWidth(longer) <= width) {
            line = longer;
        } else {
            // The line is not empty here: with an empty line, longer equals part, which has passed
            // the width check above.
            lines.push_back(line);
            line = part;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// The relative luminance of WCAG: each channel is made linear before it is weighted. The mask
// keeps the low byte of the shifted value, so alpha plays no part.
double luminance(uint32_t colour)
{
    auto channel = [](uint32_t value) {
        const double c = static_cast<double>(value & 0xFFu) / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour >> 16) + 0.7152 * channel(colour >> 8) + 0.0722 * channel(colour);
}

} // namespace

FittedLabel fitLabel(const std::string& text, int width, int height)
{
    const std::vector<std::string> parts = pieces(text);
    for (int h = height; h >= kSmallest; --h) {
        const auto font = fontOf(h);
        if (!font)
            break;
        // One line goes first at each height, but a larger height wins over fewer lines: a text
        // that wraps at 12 and fits on one line only at 9 is set at 12.
        if (font->textWidth(text) <= width)
            return {h, {text}};
        if (std::vector<std::string> lines = wrap(*font, parts, width); !lines.empty())
            return {h, lines};
    }
    // Reached when a piece is too wide even at height 7, when there is no font, or when height is
    // below 7 from the start, in which case that height is kept. A text of spaces alone has no
    // pieces and stays whole, so there is at least one line.
    return {std::min(height, kSmallest), parts.empty() ? std::vector<std::string>{text} : parts};
}

double contrastRatio(uint32_t a, uint32_t b)
{
    const double la = luminance(a), lb = luminance(b);
    // Adding 0.05 keeps the divisor above zero; white against black gives 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t labelColourOn(uint32_t ground)
{
    constexpr uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu;
    // The two contrasts are equal at a luminance of about 0.18, where both are near 4.58, so the
    // better one does not fall below that. Black wins a tie.
    return contrastRatio(ground, black) >= contrastRatio(ground, white) ? black : white;
}

void drawLabel(gdi::DeviceContext& dc, int centreX, int centreY, int width, int height, const std::string& text,
               uint32_t ground)
{
    const FittedLabel label = fitLabel(text, width, height);
    const auto font = fontOf(label.height);
    if (!font)
        return;
    dc.setFont(font);
    dc.setTextColor(labelColourOn(ground));
    dc.setTextAlign(gdi::TextAlign::Baseline);
    // One pixel between lines. Two lines of height 12 around centre 50 make a block of 26, with
    // baselines at 50 - 13 + 9 = 46 and at 59.
    const int lineHeight = label.height + 1;
    const int lines = static_cast<int>(label.lines.size());
    // The block's middle on the centre: the baseline of the first line sits
    // half the block up, plus the ascent of a line (about four fifths).
    int baseline = centreY - lines * lineHeight / 2 + label.height * 4 / 5;
    for (const std::string& line : label.lines) {
        dc.textOut(centreX - font->textWidth(line) / 2, baseline, line);
        baseline += lineHeight;
    }
}

} // namespace larderart
