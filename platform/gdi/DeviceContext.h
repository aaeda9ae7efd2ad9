#pragma once
#include "platform/gdi/Bitmap.h"
#include "platform/gdi/Font.h"
#include "platform/gdi/PenAndBrush.h"
#include "platform/gdi/Region.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::gdi {

enum class TextAlign {
    Top, // the given y is the top of the text's cell
    Baseline, // the given y is the baseline
};

// Draws into the bitmap selected into it, through its clip, with its pen,
// brush, font and text colour. Coordinates are the bitmap's pixels; the
// callers apply their own translation. Shapes and text paint opaque pixels
// (the alpha byte of a colour is ignored); blits copy pixels as they are
// unless they say otherwise. A context is used by one thread at a time.
class DeviceContext {
public:
    explicit DeviceContext(Bitmap* target = nullptr);

    // Makes the bitmap the surface (null: none, nothing is drawn); answers
    // the one selected before.
    Bitmap* selectBitmap(Bitmap* target);
    Bitmap* bitmap() const { return state_.bitmap; }

    void setPen(const Pen& pen) { state_.pen = pen; }
    const Pen& pen() const { return state_.pen; }
    void setBrush(const Brush& brush) { state_.brush = brush; }
    const Brush& brush() const { return state_.brush; }
    // The context shares the font; null draws no text. A new context holds
    // defaultFont().
    void setFont(std::shared_ptr<const Font> font) { state_.font = std::move(font); }
    const std::shared_ptr<const Font>& font() const { return state_.font; }
    void setTextColor(Color c) { state_.textColor = c; }
    Color textColor() const { return state_.textColor; }
    void setTextAlign(TextAlign align) { state_.textAlign = align; }

    // Pushes the whole state (bitmap, tools, font, colours, clip, position)
    // and answers the new depth, 1 for the first save.
    int save();
    // Pops back to the state of save number `level`, or with a negative
    // level to the state that many saves ago. False (nothing changes) when
    // there is no such save.
    bool restore(int level);

    // Without a clip of its own the context draws on the whole bitmap.
    void intersectClip(const Rect& r);
    void excludeClip(const Rect& r);
    void selectClip(const Region& region);
    void removeClip();
    // The clip of its own, if one was set.
    const std::optional<Region>& clipRegion() const { return state_.clip; }
    // The bounds of the area drawing reaches: the clip within the bitmap.
    Rect clipBox() const { return reach_.bounds(); }

    void setPixel(int x, int y, Color c);
    // A thin line from the current position up to but not including (x, y),
    // or a wide one including both ends; (x, y) becomes the position.
    void moveTo(int x, int y) { state_.position = {x, y}; }
    void lineTo(int x, int y);
    Point position() const { return state_.position; }
    // Joined lines with the pen; a thin one leaves out the last point.
    void polyline(std::span<const Point> points);
    // Filled with the brush (alternate rule), outlined with the pen.
    void polygon(std::span<const Point> points);
    // The ellipse in the rectangle (its corners in any order), filled with
    // the brush and outlined with the pen inside the rectangle.
    void ellipse(const Rect& bounds);
    // The rectangle (its corners in any order) filled with the brush and
    // outlined with the pen inside it.
    void rectangle(const Rect& r);
    // Nothing for an empty or inverted rectangle.
    void fillRect(const Rect& r, Color c);

    // One line of text in the text colour, background left as it is.
    void textOut(int x, int y, std::string_view text);
    // Text laid out in the box from its top-left corner, one line per line
    // break, each line that does not fit cut short with "..."; nothing is
    // drawn outside the box.
    void drawText(std::string_view text, const Rect& box);

    // Copies w x h pixels from (sx, sy) of the source to (x, y).
    void bitBlt(int x, int y, int w, int h, const Bitmap& src, int sx, int sy);
    // Copies the source rectangle scaled to the destination rectangle,
    // taking the source pixel nearest to each destination pixel's centre.
    void stretchBlt(const Rect& dst, const Bitmap& src, const Rect& srcRect);
    // As stretchBlt, leaving out source pixels whose red, green and blue
    // equal those of the transparent colour.
    void transparentBlt(const Rect& dst, const Bitmap& src, const Rect& srcRect, Color transparent);
    // As stretchBlt, laying each source pixel over the destination by its
    // own alpha times constantAlpha / 255 (straight, not premultiplied).
    void alphaBlend(const Rect& dst, const Bitmap& src, const Rect& srcRect, int constantAlpha);

private:
    struct State {
        Bitmap* bitmap = nullptr;
        Pen pen;
        Brush brush;
        std::shared_ptr<const Font> font;
        Color textColor = 0xFF000000;
        TextAlign textAlign = TextAlign::Top;
        std::optional<Region> clip;
        Point position;
    };

    Region clipOrWholeBitmap() const;
    void updateClip();
    // Calls fn(left, right) for the parts of row y's [x0, x1) inside the clip.
    template <class Fn>
    void forEachRun(int y, int x0, int x1, Fn&& fn) const;
    void fillSpan(int y, int x0, int x1, Color c);
    void stroke(Point a, Point b, bool leaveOutEnd);
    void outline(std::span<const Point> points, bool closed);
    void drawLine(std::string_view line, int x, int baseline);
    template <class Fn>
    void stretchEach(const Rect& dst, const Bitmap& src, const Rect& srcRect, Fn&& fn);

    State state_;
    std::vector<State> saved_;
    Region reach_; // the clip within the bitmap: where drawing lands
};

template <class Fn>
inline void DeviceContext::forEachRun(int y, int x0, int x1, Fn&& fn) const
{
    for (const Rect& r : reach_.rects()) {
        if (r.top > y)
            break; // the rectangles are in bands from the top down
        if (y >= r.bottom)
            continue;
        const int a = std::max(x0, r.left), b = std::min(x1, r.right);
        if (a < b)
            fn(a, b);
    }
}

} // namespace platform::gdi
