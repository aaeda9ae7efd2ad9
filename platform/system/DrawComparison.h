#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

// A box of target pixels: left, top, width and height.
struct DrawBox {
    float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;

    bool isEmpty() const { return w <= 0.0f || h <= 0.0f; }
    float area() const { return isEmpty() ? 0.0f : w * h; }
    // Pixels in common (touching edges are none).
    bool overlaps(const DrawBox& other) const
    {
        return x < other.x + other.w && other.x < x + w && y < other.y + other.h && other.y < y + h;
    }
    static DrawBox intersection(const DrawBox& a, const DrawBox& b);
    bool operator==(const DrawBox&) const = default;
};

// What changed between two frames of a picture that the device keeps: the
// parts a frame must draw anew so that it shows what drawing the whole
// frame would. Each draw of a frame is given in order as a fingerprint of
// everything the device reads for it and the box its pixels lie in.
// Comparing the sequence with the last frame's pairs equal draws in order;
// every draw left without a partner (gone, new, or changed: its old and its
// new box) is damage. A pixel outside the damage is covered by the same
// draws in the same order in both frames, so it keeps its colour: drawing,
// clipped to the damage, each draw that touches it gives the picture a
// whole frame would.
class DrawComparison {
public:
    // Damage of more than this share of the picture draws it whole: the
    // parts would cost nearly as much and the device fills one area faster.
    static constexpr float kWholeShare = 0.6f;
    // Boxes kept apart at most: more are joined, the nearest first.
    static constexpr std::size_t kMaxBoxes = 6;

    // Starts a frame over a picture of view's size.
    void begin(const DrawBox& view);
    // The next draw of the frame: its fingerprint and its pixels' box
    // (clipped to the view here).
    void add(std::uint64_t print, const DrawBox& box);
    // The same for a draw of which only the parts shows of its box show
    // (none: it is hidden), the rest lying under opaque draws after it: a
    // change to it changes no pixel elsewhere.
    void addPartlyShown(std::uint64_t print, const DrawBox& box, std::span<const DrawBox> shows);
    // Compares the frame with the last one and keeps it for the next.
    // kept: the device still holds the last frame's picture; without it,
    // or after a change of the view, the whole picture is damaged.
    void finish(bool kept);
    // The next frame will be drawn whole (a frame that was drawn before it
    // was compared, a picture the device lost).
    void forget()
    {
        m_last.clear();
        m_lastShown.clear();
        m_lastValid = false;
    }

    // After finish: whether the frame is to be drawn whole, and otherwise
    // the boxes to draw (none: the picture is as it was).
    bool whole() const { return m_whole; }
    // After finish: whether the frame differs from the last one in most of
    // the picture (or cannot be compared with it), kept or not.
    bool changesMost() const { return m_changesMost; }
    const std::vector<DrawBox>& boxes() const { return m_boxes; }
    // The box of the finished frame's draw number index (in order given).
    const DrawBox& drawBox(std::size_t index) const { return m_last[index].box; }
    // Draws of the frame given so far.
    std::size_t drawCount() const { return m_draws.size(); }
    // Share of the picture the frame draws: 1 when whole.
    float drawnShare() const;

    // The box of a shape whose corners span left .. right and top .. bottom:
    // a pixel is filled when its centre lies inside a shape; a pixel more
    // on every side takes in rounding and lines.
    static DrawBox shapeBox(float left, float top, float right, float bottom);

private:
    struct Draw {
        std::uint64_t print = 0;
        DrawBox box;
        // Where its parts that show lie in its frame's shown boxes; partly:
        // only they show.
        std::uint32_t firstShown = 0;
        std::uint32_t shownCount = 0;
        bool partly = false;
    };

    // The pixels a draw of a frame whose shown boxes are shown could change.
    void damage(const Draw& draw, const std::vector<DrawBox>& shown);
    void damage(const DrawBox& box);
    // Joins boxes that overlap, then the nearest while too many remain.
    void joinBoxes();

    // The frame being given, and the last one finished.
    std::vector<Draw> m_draws;
    std::vector<Draw> m_last;
    std::vector<DrawBox> m_shown;
    std::vector<DrawBox> m_lastShown;
    DrawBox m_view;
    DrawBox m_lastView;
    bool m_lastValid = false;
    bool m_whole = true;
    bool m_changesMost = true;
    std::vector<DrawBox> m_boxes;
};

// Folds values into a draw's fingerprint.
class DrawPrint {
public:
    void add(std::uint64_t value)
    {
        m_value = (m_value ^ value) * 0x9E3779B97F4A7C15ull;
        m_value ^= m_value >> 29;
    }
    void addFloat(float value);
    // Bytes in 32-bit words (a tail of fewer than four bytes in one more).
    void addBytes(const void* data, std::size_t bytes);
    std::uint64_t value() const { return m_value; }

private:
    std::uint64_t m_value = 0xCBF29CE484222325ull;
};

} // namespace platform
