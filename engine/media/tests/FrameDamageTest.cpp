#include "engine/media/FrameDamage.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace Vantor;

namespace {

constexpr RectF kView{0.0f, 0.0f, 100.0f, 100.0f};

// A quad draw: its box in target pixels and its colour.
struct Piece {
    float x, y, w, h;
    std::uint32_t colour = 0xFFFFFFFFu;
};

// Notes a frame of quads, all from the same vertex memory, as a drawing
// context does.
void noteFrame(FrameDamage& damage, const std::vector<Piece>& quads, const RectF& view = kView)
{
    std::vector<Vertex> vertices;
    for (const Piece& q : quads) {
        for (const auto& [x, y] : {std::pair{q.x, q.y}, {q.x + q.w, q.y}, {q.x + q.w, q.y + q.h}, {q.x, q.y + q.h}})
            vertices.push_back({x, y, 0.0f, q.colour, 0.0f, 0.0f});
    }
    damage.begin(view);
    for (std::uint32_t i = 0; i < quads.size(); ++i) {
        VertexBufferSlice slice;
        slice.firstVertex = i * 4;
        slice.vertexCount = 4;
        damage.note(slice, vertices.data(), nullptr);
    }
}

bool covers(const std::vector<RectF>& boxes, const RectF& area)
{
    for (const RectF& box : boxes) {
        if (box.left() <= area.left() && box.top() <= area.top() && box.right() >= area.right()
            && box.bottom() >= area.bottom())
            return true;
    }
    return false;
}

} // namespace

TEST(FrameDamage, MarksWhatChangedBetweenFrames)
{
    const std::vector<Piece> first = {{0, 0, 100, 100}, {10, 10, 8, 8}, {60, 60, 8, 8}, {30, 70, 5, 5}};
    struct Case {
        const char* what;
        std::vector<Piece> next;
        // Areas the damage must hold; none: nothing changed.
        std::vector<RectF> damaged;
        // An area it must leave alone (empty: none to check).
        RectF untouched;
    };
    const Case cases[] = {
        {"the same frame", first, {}, {}},
        {"a quad moved: its old and new place",
         {{0, 0, 100, 100}, {14, 10, 8, 8}, {60, 60, 8, 8}, {30, 70, 5, 5}},
         {{10, 10, 12, 8}},
         {60, 60, 8, 8}},
        {"a quad changed colour",
         {{0, 0, 100, 100}, {10, 10, 8, 8}, {60, 60, 8, 8, 0x80FFFFFFu}, {30, 70, 5, 5}},
         {{60, 60, 8, 8}},
         {10, 10, 8, 8}},
        {"a quad came in between",
         {{0, 0, 100, 100}, {10, 10, 8, 8}, {40, 20, 6, 6}, {60, 60, 8, 8}, {30, 70, 5, 5}},
         {{40, 20, 6, 6}},
         {60, 60, 8, 8}},
        {"a quad went", {{0, 0, 100, 100}, {10, 10, 8, 8}, {30, 70, 5, 5}}, {{60, 60, 8, 8}}, {10, 10, 8, 8}},
        // The one that went the other way round the order is drawn anew:
        // only where it meets the other could a pixel change.
        {"two quads swapped places in the order",
         {{0, 0, 100, 100}, {60, 60, 8, 8}, {10, 10, 8, 8}, {30, 70, 5, 5}},
         {{60, 60, 8, 8}},
         {30, 70, 5, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        noteFrame(damage, first);
        damage.finish(true);
        EXPECT_TRUE(damage.whole()) << "the first frame has nothing to compare with";
        noteFrame(damage, c.next);
        damage.finish(true);
        ASSERT_FALSE(damage.whole());
        EXPECT_EQ(c.damaged.empty(), damage.boxes().empty());
        for (const RectF& area : c.damaged)
            EXPECT_TRUE(covers(damage.boxes(), area)) << area.x << "," << area.y;
        if (!c.untouched.isEmpty()) {
            for (const RectF& box : damage.boxes())
                EXPECT_FALSE(box.overlaps(c.untouched));
        }
        EXPECT_LT(damage.drawnShare(), 0.1f);
    }
}

TEST(FrameDamage, DrawsTheWholePictureWhenItCannotCompareOrMostOfItChanged)
{
    const std::vector<Piece> scene = {{0, 0, 100, 100}, {10, 10, 8, 8}};
    const std::vector<Piece> darkened = {{0, 0, 100, 100, 0xFF000000u}, {10, 10, 8, 8}};
    struct Case {
        const char* what;
        std::function<void(FrameDamage&)> next;
        // Whether the frame counts as changed in most of the picture,
        // which a picture not kept does not decide.
        bool changesMost;
    };
    const Case cases[] = {
        {"the device lost the picture", [&](FrameDamage& d) { noteFrame(d, scene), d.finish(false); }, false},
        {"the device lost the picture and most of it changed",
         [&](FrameDamage& d) { noteFrame(d, darkened), d.finish(false); }, true},
        {"the picture changed size", [&](FrameDamage& d) { noteFrame(d, scene, {0, 0, 120, 100}), d.finish(true); },
         true},
        {"the last frame was forgotten", [&](FrameDamage& d) { d.forget(), noteFrame(d, scene), d.finish(true); },
         true},
        {"most of the picture changed", [&](FrameDamage& d) { noteFrame(d, darkened), d.finish(true); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        noteFrame(damage, scene);
        damage.finish(true);
        c.next(damage);
        EXPECT_TRUE(damage.whole());
        EXPECT_EQ(1.0f, damage.drawnShare());
        EXPECT_TRUE(damage.boxes().empty());
        EXPECT_EQ(c.changesMost, damage.changesMost());
    }
}

TEST(FrameDamage, KeepsFewBoxes)
{
    // Small changes all over the picture, far apart.
    std::vector<Piece> before, after;
    for (int i = 0; i < 20; ++i) {
        const float x = static_cast<float>(i % 5) * 20.0f, y = static_cast<float>(i / 5) * 25.0f;
        before.push_back({x, y, 2, 2});
        after.push_back({x + 1, y, 2, 2});
    }
    FrameDamage damage;
    noteFrame(damage, before);
    damage.finish(true);
    noteFrame(damage, after);
    damage.finish(true);
    ASSERT_FALSE(damage.whole());
    EXPECT_LE(damage.boxes().size(), FrameDamage::kMaxBoxes);
    for (const Piece& q : after)
        EXPECT_TRUE(covers(damage.boxes(), {q.x - 1, q.y, q.w + 1, q.h}));
    for (std::size_t a = 0; a < damage.boxes().size(); ++a) {
        for (std::size_t b = a + 1; b < damage.boxes().size(); ++b)
            EXPECT_FALSE(damage.boxes()[a].overlaps(damage.boxes()[b])) << "no pixel drawn twice";
    }
}

// Scenery drifting under an opaque panel (20..80 across, 10..70 down) shows
// only around it: a change to a batch damages only the parts of it that
// show, and the parts on two sides of the panel, which share a corner, are
// not joined into one box over it.
TEST(FrameDamage, ChangesUnderAnOpaqueCoverDamageOnlyWhatShows)
{
    using Box = platform::OpaqueCovers::Box;
    const RectF panelMiddle{30.0f, 20.0f, 40.0f, 40.0f};
    // The hills' parts around the panel: to its left, its right and below.
    const std::vector<Box> hillsShow = {{0, 30, 20, 70}, {80, 30, 100, 70}, {0, 70, 100, 100}};
    struct Case {
        const char* what;
        // The hills' place in the next frame, and the parts of them that
        // show there.
        float hillsX;
        std::vector<Box> shows;
        std::vector<RectF> damaged;
    };
    const Case cases[] = {
        {"the hills drifted", 0.4f, hillsShow, {{0, 30, 20, 40}, {80, 30, 20, 40}, {0, 70, 100, 30}}},
        {"the hills drifted where none of them shows", 0.4f, {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FrameDamage damage;
        const auto frame = [&](float x, const std::vector<Box>& shows) {
            const std::vector<Vertex> vertices = {{x, 30, 0, 0xFFFFFFFFu, 0, 0},
                                                  {x + 100, 30, 0, 0xFFFFFFFFu, 0, 0},
                                                  {x + 100, 100, 0, 0xFFFFFFFFu, 0, 0},
                                                  {x, 100, 0, 0xFFFFFFFFu, 0, 0},
                                                  {20, 10, 0, 0xFFFFFFFFu, 0, 0},
                                                  {80, 10, 0, 0xFFFFFFFFu, 0, 0},
                                                  {80, 70, 0, 0xFFFFFFFFu, 0, 0},
                                                  {20, 70, 0, 0xFFFFFFFFu, 0, 0}};
            VertexBufferSlice hills, panel;
            hills.vertexCount = panel.vertexCount = 4;
            panel.firstVertex = 4;
            damage.begin(kView);
            damage.notePartlyShown(hills, vertices.data(), nullptr, shows);
            damage.note(panel, vertices.data(), nullptr);
            damage.finish(true);
        };
        frame(0.0f, c.shows);
        frame(c.hillsX, c.shows);
        ASSERT_FALSE(damage.whole());
        EXPECT_EQ(c.damaged.empty(), damage.boxes().empty());
        for (const RectF& area : c.damaged)
            EXPECT_TRUE(covers(damage.boxes(), area)) << area.x << "," << area.y;
        for (const RectF& box : damage.boxes())
            EXPECT_FALSE(box.overlaps(panelMiddle)) << box.x << "," << box.y << " " << box.w << "x" << box.h;
    }
}
