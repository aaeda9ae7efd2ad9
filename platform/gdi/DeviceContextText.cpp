/*
 * Paints single lines and multi-line boxes of 8-bit text into the device context's bitmap. Both
 * public routines return early without a font or bitmap, then give drawLine a pen start and a
 * baseline. drawLine checks neither pointer itself and relies on them for that.
 */
#include "platform/gdi/DeviceContext.h"

#include <string>

namespace platform::gdi {

void DeviceContext::drawLine(std::string_view line, int x, int baseline)
{
    const Font& font = *state_.font;
    const Color color = opaque(state_.textColor);
    int pen = x;
    for (unsigned char ch : line) {
        const Glyph& g = font.glyph(ch);
        const int left = pen + g.left, top = baseline - g.top;
        for (int row = 0; row < g.rows; ++row) {
            const uint8_t* coverage = g.coverage.data() + static_cast<size_t>(row) * g.width;
            const int y = top + row;
            // Runs come back in absolute columns; px - left is the index into the glyph's coverage
            // row.
            forEachRun(y, left, left + g.width, [&](int a, int b) {
                Color* pixels = state_.bitmap->row(y);
                for (int px = a; px < b; ++px) {
                    const int c = coverage[px - left];
                    if (c == 255)
                        pixels[px] = color;
                    else if (c != 0)
                        pixels[px] = blendOver(pixels[px], color, c);
                }
            });
        }
        pen += g.advance;
    }
    if (font.spec().underline)
        for (int i = 0; i < font.underlineThickness(); ++i)
            fillSpan(baseline + font.underlineOffset() + i, x, pen, color);
}

void DeviceContext::textOut(int x, int y, std::string_view text)
{
    if (!state_.font || !state_.bitmap)
        return;
    // With Top alignment an ascent of 15 turns y = 100 into baseline 115; otherwise y already is
    // the baseline.
    drawLine(text, x, state_.textAlign == TextAlign::Top ? y + state_.font->metrics().ascent : y);
}

void DeviceContext::drawText(std::string_view text, const Rect& box)
{
    if (!state_.font || !state_.bitmap)
        return;
    const Font& font = *state_.font;
    // Drawing stays inside the box: narrow the reach for this call only.
    const Region reach = reach_;
    reach_.intersect(Region(box));

    int top = box.top;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string line(text.substr(start, end - start));
        if (font.textWidth(line) > box.width()) {
            const std::string ellipsis = "...";
            // If even the dots are too wide, the line ends up empty and the dots are cut off by
            // the narrowed reach.
            while (!line.empty() && font.textWidth(line + ellipsis) > box.width())
                line.pop_back();
            line += ellipsis;
        }
        drawLine(line, box.left, top + font.metrics().ascent);
        top += font.metrics().height;
        if (end == text.size())
            break;
        // CR LF is one break: in "a\r\nb" end is 1 and start becomes 3.
        start = end + (text.compare(end, 2, "\r\n") == 0 ? 2 : 1);
    }
    // A return added before this line would leave later drawing confined to the box.
    reach_ = reach;
}

} // namespace platform::gdi
