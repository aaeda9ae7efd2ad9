/*
 * Checks affine matrices, four-corner quads, polygons and the clipping between them against shapes
 * small enough to work out by hand. The helpers build points, matrices and shapes, which the tests
 * send through transforms, classification or cutting. The screen is y-down and corners run
 * clockwise: a rectangle's corners 0 to 3 are top-left, top-right, bottom-right, bottom-left, and
 * the tests index them that way. Convexity and clipping depend on that order, so mirrored and
 * wrongly wound shapes recur as edge cases.
 */
#include "engine/media/Clipping.h"
#include "engine/media/Matrix3x3.h"
#include "engine/media/PolygonF.h"
#include "engine/media/Quad.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace Vantor;

namespace {

VertexPoint at(float x, float y)
{
    VertexPoint p;
    p.x = x;
    p.y = y;
    return p;
}

// The first pair is the pivot, (3, -2), the second the position, (10, 20). Both are off the origin
// so that rotation, scale and skew also show in the translation entries.
Matrix3x3 transformOf(float rotation, float sx, float sy, float kx, float ky)
{
    Matrix3x3 m;
    m.setTransform(3.0f, -2.0f, 10.0f, 20.0f, rotation, sx, sy, kx, ky);
    return m;
}

// A quad turned about its centre: no longer an axis-aligned rectangle.
Quad rotated(const RectF& rect, float radians)
{
    Quad quad(rect);
    Matrix3x3 m;
    // With the pivot at the centre and a zero position the centre stays in place: {85, 40, 20, 20}
    // turns about (95, 50).
    m.setTransform(rect.x + rect.w / 2, rect.y + rect.h / 2, 0.0f, 0.0f, radians, 1.0f, 1.0f, 0.0f, 0.0f);
    quad.transform(m);
    return quad;
}

// The winding is the caller's choice: (0, 0), (100, 0), (0, 100) is clockwise on a y-down screen,
// and swapping the last two points makes it counter-clockwise.
PolygonF triangle(float x0, float y0, float x1, float y1, float x2, float y2)
{
    PolygonF p;
    p.add(at(x0, y0));
    p.add(at(x1, y1));
    p.add(at(x2, y2));
    return p;
}

PolygonF rectPolygon(const RectF& r)
{
    PolygonF p;
    p.setRect(r);
    return p;
}

} // namespace

// Without rotation, scale or skew the pivot cancels out and the position alone is left. Scaling by
// 2 about (10, 10) leaves that point fixed and takes x = 11 to 10 + (11 - 10) * 2 = 12.
TEST(Matrix3x3, NodeTransformShortcutsAndPivot)
{
    Matrix3x3 plain;
    plain.setTransform(5.0f, 5.0f, 7.0f, 8.0f, 0.0f, 1.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(plain, Matrix3x3::translation(7.0f, 8.0f));

    Matrix3x3 scaled;
    scaled.setTransform(10.0f, 10.0f, 0.0f, 0.0f, 0.0f, 2.0f, 2.0f, 0.0f, 0.0f);
    float x = 10.0f, y = 10.0f;
    scaled.apply(x, y);
    EXPECT_FLOAT_EQ(x, 10.0f);
    EXPECT_FLOAT_EQ(y, 10.0f);
    x = 11.0f;
    scaled.apply(x, y);
    EXPECT_FLOAT_EQ(x, 12.0f);

    // A quarter turn is clockwise on a y-down screen: +x goes to +y.
    Matrix3x3 turn;
    turn.setTransform(0.0f, 0.0f, 0.0f, 0.0f, 1.5707964f, 1.0f, 1.0f, 0.0f, 0.0f);
    x = 1.0f;
    y = 0.0f;
    turn.apply(x, y);
    EXPECT_NEAR(x, 0.0f, 1e-6);
    EXPECT_NEAR(y, 1.0f, 1e-6);
}

TEST(Matrix3x3, InverseUndoesTransform)
{
    struct Case {
        float rotation, sx, sy, kx, ky;
    };
    const Case cases[] = {
        {0.0f, 1.0f, 1.0f, 0.0f, 0.0f},    {0.0f, 2.0f, 0.5f, 0.0f, 0.0f},
        {0.7f, 1.5f, -2.0f, 0.0f, 0.0f},   {0.0f, 1.0f, 1.0f, 0.0f, 0.3f}, // skew alone, no rotation
        {-2.1f, 0.8f, 1.3f, 0.25f, -0.4f},
    };
    for (const Case& c : cases) {
        const Matrix3x3 forward = transformOf(c.rotation, c.sx, c.sy, c.kx, c.ky);
        Matrix3x3 inverse;
        // The inverse is built from the same values, not by inverting forward, so both setters
        // must agree on the order in which pivot, skew, scale, rotation and position apply.
        inverse.setInverseTransform(3.0f, -2.0f, 10.0f, 20.0f, c.rotation, c.sx, c.sy, c.kx, c.ky);
        const Matrix3x3 identity = Matrix3x3::product(inverse, forward);
        EXPECT_NEAR(identity.m00, 1.0f, 1e-5) << c.rotation;
        EXPECT_NEAR(identity.m01, 0.0f, 1e-5) << c.rotation;
        // The translation entries get a looser bound because they sum products with the pivot and
        // the position, up to 20 here, and gather more rounding error.
        EXPECT_NEAR(identity.m02, 0.0f, 1e-4) << c.rotation;
        EXPECT_NEAR(identity.m10, 0.0f, 1e-5) << c.rotation;
        EXPECT_NEAR(identity.m11, 1.0f, 1e-5) << c.rotation;
        EXPECT_NEAR(identity.m12, 0.0f, 1e-4) << c.rotation;
    }
}

TEST(Matrix3x3, ZeroDivisorsGiveHugeFiniteInverse)
{
    Matrix3x3 zeroScale;
    zeroScale.setInverseTransform(0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f);
    EXPECT_EQ(zeroScale.m00, Matrix3x3::kHuge);
    EXPECT_EQ(zeroScale.m11, 1.0f);

    // 1 - kx ky = 0, away from the origin and turned: every entry stays finite.
    Matrix3x3 singularSkew;
    // Two divisors are zero here, the x scale and 1 - 1 * 1 from the skews. An infinity would
    // become NaN on meeting a zero or an opposite infinity in the later products, which a finite
    // kHuge avoids.
    singularSkew.setInverseTransform(4.0f, 4.0f, 50.0f, 60.0f, 0.5f, 0.0f, 2.0f, 1.0f, 1.0f);
    for (float v :
         {singularSkew.m00, singularSkew.m01, singularSkew.m02, singularSkew.m10, singularSkew.m11, singularSkew.m12})
        EXPECT_TRUE(std::isfinite(v)) << v;
    EXPECT_EQ(Matrix3x3::safeDivide(1.0f, 0.0f), Matrix3x3::kHuge);
}

// translate has to match the full multiplication under EXPECT_EQ, with no tolerance given. Neither
// -16.3 nor 7.1 has an exact float form, so a different order of operations could show up as a
// rounding difference.
TEST(Matrix3x3, TranslateAgreesExactlyWithTheProduct)
{
    const Matrix3x3 matrices[] = {Matrix3x3(), transformOf(0.0f, 2.0f, 3.0f, 0.0f, 0.0f),
                                  transformOf(0.7f, 1.3f, 0.9f, 0.0f, 0.0f),
                                  transformOf(-2.1f, 1.0f, 1.0f, 0.4f, -0.2f)};
    for (const Matrix3x3& m : matrices) {
        Matrix3x3 product = m;
        product.multiply(Matrix3x3::translation(-16.3f, 7.1f));
        Matrix3x3 translated = m;
        translated.translate(-16.3f, 7.1f);
        EXPECT_EQ(translated, product) << m.m00 << " " << m.m01;
    }
}

TEST(Quad, DefaultAndRectangleCaches)
{
    const Quad empty;
    EXPECT_EQ(empty.bounds(), (RectF{0, 0, 0, 0}));
    EXPECT_TRUE(empty.isEmpty());
    EXPECT_FALSE(empty.isAxisAlignedRect());
    EXPECT_TRUE(empty.isConvex());

    const Quad rect(RectF{0, 0, 100, 50});
    EXPECT_TRUE(rect.isAxisAlignedRect());
    EXPECT_EQ(rect.corner(2).u, 1.0f);
    EXPECT_EQ(rect.corner(2).v, 1.0f);
    EXPECT_EQ(rect.corner(3).u, 0.0f);
}

TEST(Quad, ContainsIsHalfOpenUntilTransformed)
{
    // On an untouched rectangle x = 0 is inside and x = 100 outside, so two rectangles sharing
    // that edge do not both claim a point on it. Shifting by 1 puts the right edge at x = 101, and
    // the point on it then counts as inside.
    Quad quad(RectF{0, 0, 100, 50});
    EXPECT_TRUE(quad.contains(0.0f, 0.0f));
    EXPECT_TRUE(quad.contains(99.9f, 49.9f));
    EXPECT_FALSE(quad.contains(100.0f, 25.0f));
    EXPECT_FALSE(quad.contains(-0.1f, 25.0f));

    // After a transform only the edge test decides, and edges count as inside.
    Matrix3x3 shift = Matrix3x3::translation(1.0f, 0.0f);
    quad.transform(shift);
    EXPECT_TRUE(quad.contains(101.0f, 25.0f));
    EXPECT_FALSE(quad.contains(101.5f, 25.0f));
}

TEST(Quad, RectangleGivenFromTheFarEdgeStillContainsItsInside)
{
    // A negative width counts back from x: 10 - 4 = 6, so the rectangle covers x 6 to 10. Its
    // corners are put in order when it is built, which keeps corner 0 top-left and leaves x = 10
    // as the open edge.
    Quad quad(RectF{10, 10, -4, 6});
    EXPECT_EQ(quad.corner(0).x, 6.0f);
    EXPECT_EQ(quad.corner(1).x, 10.0f);
    EXPECT_EQ(quad.corner(2).y, 16.0f);
    EXPECT_EQ(quad.bounds(), (RectF{6, 10, 4, 6}));
    EXPECT_TRUE(quad.contains(8.0f, 12.0f));
    EXPECT_FALSE(quad.contains(10.0f, 12.0f));
}

TEST(Quad, MirrorSwapsCornersToStayClockwise)
{
    Quad quad(RectF{0, 0, 10, 20});
    quad.editCorner(1).color = Color(0xFF00FF00u);
    Matrix3x3 mirror;
    // Negating x reverses the winding, so transform exchanges corners 1 and 3 and returns false to
    // report it. Corner 1 at (10, 0) maps to (-10, 0) and moves to slot 3 with its colour.
    mirror.m00 = -1.0f;
    EXPECT_FALSE(quad.transform(mirror));
    EXPECT_TRUE(quad.isConvex());
    // The corner that was top-right now sits bottom-left, colour and all.
    EXPECT_EQ(quad.corner(3).x, -10.0f);
    EXPECT_EQ(quad.corner(3).y, 0.0f);
    EXPECT_EQ(quad.corner(3).color.packed(), 0xFF00FF00u);
    EXPECT_TRUE(quad.contains(-5.0f, 10.0f));
}

TEST(Quad, TransformKeepsCornersClockwise)
{
    struct Case {
        const char* what;
        Matrix3x3 matrix;
        bool unswapped;
    };
    // The expected result is false just where one scale is negative. A half turn keeps the
    // winding, and a zero scale, which collapses the area, counts as unswapped and still as
    // convex.
    const Case cases[] = {
        {"turned", transformOf(0.8f, 1.0f, 1.0f, 0.0f, 0.0f), true},
        {"turned half round", transformOf(3.14159f, 1.0f, 1.0f, 0.0f, 0.0f), true},
        {"mirrored across", transformOf(0.0f, -1.0f, 1.0f, 0.0f, 0.0f), false},
        {"mirrored upright and turned", transformOf(2.5f, 1.0f, -2.0f, 0.0f, 0.0f), false},
        {"skewed", transformOf(0.3f, 1.0f, 1.0f, 0.5f, 0.0f), true},
        {"squashed flat", transformOf(0.0f, 0.0f, 1.0f, 0.0f, 0.0f), true},
    };
    for (const Case& c : cases) {
        Quad quad(RectF{0, 0, 10, 20});
        EXPECT_EQ(quad.transform(c.matrix), c.unswapped) << c.what;
        EXPECT_TRUE(quad.isConvex()) << c.what;
        // Works from the corners themselves, so the quad's own answer has to agree with its
        // geometry.
        EXPECT_TRUE(shape::isConvex(quad.corners())) << c.what;
    }
}

TEST(Quad, ColoursAndTextureMapping)
{
    Quad quad(RectF{0, 0, 4, 4});
    quad.multiplyColor(Color());
    EXPECT_EQ(quad.corner(0).color.packed(), 0xFFFFFFFFu);
    // The arguments run alpha, red, green, blue. White times this gives an alpha of 0.5 * 255 =
    // 127.5, rounded up to 0x80.
    quad.multiplyColor(Color(0.5f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(quad.corner(2).color.packed(), 0x80FF00FFu);

    // The region covers u 0.5 to 1. The horizontal flip exchanges its ends, so left corners 0 and
    // 3 get 1 and right corners 1 and 2 get 0.5.
    quad.mapTextureCoordinates(RectF{0.5f, 0.0f, 0.5f, 1.0f}, true, false);
    EXPECT_EQ(quad.corner(0).u, 1.0f);
    EXPECT_EQ(quad.corner(3).u, 1.0f);
    EXPECT_EQ(quad.corner(1).u, 0.5f);
    EXPECT_EQ(quad.corner(2).u, 0.5f);
}

TEST(PolygonF, RectangleFromFarEdgeAndContainment)
{
    PolygonF p = rectPolygon(RectF{10, 10, -5, 5});
    EXPECT_TRUE(p.isAxisAlignedRect());
    EXPECT_EQ(p.point(0).x, 5.0f);
    EXPECT_EQ(p.point(1).x, 10.0f);
    EXPECT_EQ(p.point(2).y, 15.0f);
    EXPECT_TRUE(p.containsPoint(7.0f, 12.0f));

    const PolygonF unit = rectPolygon(RectF{0, 0, 10, 10});
    EXPECT_TRUE(unit.containsPoint(0.0f, 0.0f));
    EXPECT_FALSE(unit.containsPoint(10.0f, 5.0f));
}

TEST(PolygonF, MirrorKeepsClockwiseOrder)
{
    PolygonF p = rectPolygon(RectF{0, 0, 10, 10});
    Matrix3x3 mirror;
    mirror.m00 = -1.0f;
    // Mirrored points would run counter-clockwise, so transform has to reorder them. The triangle
    // below shows that isConvex rejects a reversed order.
    p.transform(mirror);
    EXPECT_TRUE(p.isConvex());
    EXPECT_TRUE(p.containsPoint(-5.0f, 5.0f));
    // Counter-clockwise polygons do not count as convex.
    const PolygonF ccw = triangle(0, 0, 0, 10, 10, 0);
    EXPECT_FALSE(ccw.isConvex());
}

// Meeting at an end is not a crossing: in the second case B and D are both (10, 0), which gives
// None. Segments with the same direction are told apart by whether they share a line or, like y =
// 1 and y = 0, do not.
TEST(SegmentCrossing, EndsAndCollinearDoNotCross)
{
    struct Case {
        VertexPoint a, b, c, d;
        SegmentCrossing::Result result;
    };
    const Case cases[] = {
        // A -> B runs down across C -> D (left to right): entering.
        {at(5, -5), at(5, 5), at(0, 0), at(10, 0), SegmentCrossing::Crossing},
        // Touching only at an end point.
        {at(10, -5), at(10, 0), at(0, 0), at(10, 0), SegmentCrossing::None},
        // Collinear and overlapping.
        {at(2, 0), at(8, 0), at(0, 0), at(10, 0), SegmentCrossing::Collinear},
        {at(0, 1), at(10, 1), at(0, 0), at(10, 0), SegmentCrossing::Parallel},
    };
    for (const Case& c : cases)
        EXPECT_EQ(crossSegments(c.a, c.b, c.c, c.d).result, c.result) << c.a.x << "," << c.a.y;
    const SegmentCrossing hit = crossSegments(at(5, -5), at(5, 5), at(0, 0), at(10, 0));
    EXPECT_TRUE(hit.isNew);
    EXPECT_FLOAT_EQ(hit.x, 5.0f);
    EXPECT_FLOAT_EQ(hit.y, 0.0f);
}

TEST(ClipRelation, ClassifiesQuadsAgainstClips)
{
    struct Case {
        const char* what;
        PolygonF clip;
        Quad quad;
        ClipRelation relation;
    };
    // The triangle cases turn on its slanted edge, x + y = 100. The quad from (40, 40) to (70, 70)
    // has sums from 80 to 140 and straddles it; the one starting at (70, 70) begins at 140 and
    // lies beyond, though the bounds overlap.
    const Case cases[] = {
        {"quad inside rectangle", rectPolygon({0, 0, 100, 100}), Quad(RectF{10, 10, 20, 20}), ClipRelation::QuadInside},
        {"turned quad inside rectangle", rectPolygon({0, 0, 100, 100}), rotated({40, 40, 20, 20}, 0.5f),
         ClipRelation::QuadInside},
        {"turned quad over rectangle's edge", rectPolygon({0, 0, 100, 100}), rotated({85, 40, 20, 20}, 0.5f),
         ClipRelation::Overlap},
        {"rectangle inside rotated quad", rectPolygon({45, 45, 10, 10}), rotated({0, 0, 100, 100}, 0.5f),
         ClipRelation::ClipInside},
        {"quad over a triangle's edge", triangle(0, 0, 100, 0, 0, 100), Quad(RectF{40, 40, 30, 30}),
         ClipRelation::Overlap},
        {"beside, bounds overlap", triangle(0, 0, 100, 0, 0, 100), Quad(RectF{70, 70, 20, 20}), ClipRelation::Disjoint},
        {"rectangles overlapping", rectPolygon({0, 0, 50, 50}), Quad(RectF{40, 40, 20, 20}), ClipRelation::Overlap},
        {"bounds apart", rectPolygon({0, 0, 10, 10}), Quad(RectF{20, 20, 5, 5}), ClipRelation::Disjoint},
        {"rectangles only touching", rectPolygon({0, 0, 10, 10}), Quad(RectF{10, 0, 5, 5}), ClipRelation::Disjoint},
        {"empty clip", PolygonF(), Quad(RectF{0, 0, 5, 5}), ClipRelation::Disjoint},
        {"empty quad", rectPolygon({0, 0, 10, 10}), Quad(RectF{2, 2, 0, 5}), ClipRelation::Disjoint},
    };
    for (const Case& c : cases)
        EXPECT_EQ(classifyClip(c.clip, c.quad), c.relation) << c.what;

    // Here the quad being judged comes first and the one acting as clip second, the reverse of
    // classifyClip.
    EXPECT_EQ(classifyQuads(Quad(RectF{40, 40, 5, 5}), rotated({0, 0, 100, 100}, 0.3f)), ClipRelation::QuadInside);
}

TEST(Clip, QuadCutByTriangleCarriesInterpolatedTexture)
{
    const PolygonF clipShape = triangle(0, 0, 100, 0, 0, 100);
    const Quad quad(RectF{0, 0, 100, 100});
    PolygonF out;
    // The triangle lies within the quad, so the cut is the triangle itself. The quad spreads u and
    // v from 0 to 1 over 100 units, so the point at x = 100 must carry u = 1; kAttrImage asks for
    // that interpolation.
    clip(clipShape, quad, out, kAttrImage);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(out.isConvex());
    for (const VertexPoint& p : out.points()) {
        EXPECT_NEAR(p.u, p.x / 100.0f, 1e-5);
        EXPECT_NEAR(p.v, p.y / 100.0f, 1e-5);
    }
}

TEST(Clip, EndsOnDegenerateOrWrongWayClips)
{
    // A clip with repeated points and one wound the wrong way: the cut ends,
    // giving nothing drawable rather than looping.
    PolygonF repeated;
    for (int i = 0; i < 3; ++i)
        repeated.add(at(50, 50));
    repeated.add(at(60, 60));
    const Quad quad(RectF{0, 0, 100, 100});
    PolygonF out;
    clip(repeated, quad, out, 0);
    // The bound is the clip's 4 points plus the quad's 4 corners, so at most 8.
    EXPECT_LE(out.size(), repeated.size() + 4);

    clip(triangle(0, 0, 0, 100, 100, 0), quad, out, 0);
    EXPECT_LT(out.size(), 3u);
}

TEST(Clip, CutRectangleInterpolatesCorners)
{
    Quad quad(RectF{0, 0, 100, 100});
    quad.setColor(Color(0xFF000000u));
    quad.editCorner(1).color = Color(0xFFFFFFFFu);
    quad.editCorner(2).color = Color(0xFFFFFFFFu);
    Quad out;
    // The cut covers x 50 to 150 and y 25 to 75. Its top-left corner is halfway across the quad
    // and a quarter down, hence u = 0.5 and v = 0.25. The quad is black on the left and white on
    // the right, so red equals x / 100, which is 0.5 there.
    cutQuadToRect(out, quad, RectF{50, 25, 100, 50}, kAttrImage);
    EXPECT_EQ(out.corner(0).x, 50.0f);
    EXPECT_EQ(out.corner(0).y, 25.0f);
    EXPECT_FLOAT_EQ(out.corner(0).u, 0.5f);
    EXPECT_FLOAT_EQ(out.corner(0).v, 0.25f);
    EXPECT_FLOAT_EQ(out.corner(0).color.red(), 0.5f);
    // Right-hand corners lie outside the cut: they keep the quad's own.
    EXPECT_EQ(out.corner(1).x, 100.0f);
    EXPECT_EQ(out.corner(1).y, 25.0f);
    EXPECT_FLOAT_EQ(out.corner(1).u, 1.0f);
    EXPECT_FLOAT_EQ(out.corner(2).v, 0.75f);
}

// The edges at 10 move in by one unit while those at 0 stay, so the far corner lands on 9, the
// last of the ten pixels 0 to 9.
TEST(OutlineInset, PullsRightAndBottomEdgesIn)
{
    Quad quad(RectF{0, 0, 10, 10});
    outlineInset(quad);
    const float expected[4][2] = {{0, 0}, {9, 0}, {9, 9}, {0, 9}};
    for (int k = 0; k < 4; ++k) {
        EXPECT_FLOAT_EQ(quad.corner(k).x, expected[k][0]) << k;
        EXPECT_FLOAT_EQ(quad.corner(k).y, expected[k][1]) << k;
    }
}
