/*
 * Exercises the drawing attributes held by GraphicsSettings: the transform they produce, and their
 * reading from and writing to Lua tables. The transform tests set values and compare matrices or
 * mapped points, with PlacedSettings supplying a position through the virtual owner methods. The
 * Lua tests evaluate a table literal, pass it to readLua and inspect the getters, or call writeLua
 * and compare the fields as text. Reading merges into what the settings already hold, while
 * writing leaves out attributes at their defaults, so many expectations are about what must stay
 * unchanged or absent.
 */
#include "engine/media/GraphicsSettings.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaTableRef.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/media/Graphics.h"
#include "engine/media/Quad.h"
#include "testing/RecordingRenderer.h"

#include <gtest/gtest.h>
#include <map>

using namespace Vantor;

namespace {

// Settings standing somewhere, as a node's do.
class PlacedSettings : public GraphicsSettings {
public:
    // These are plain members, so writing one tells the base class nothing. Code that moves the
    // object after its matrices were computed has to call markDirty, as the "moved" step below
    // does.
    float x = 0.0f, y = 0.0f;
    float ownerX() const override { return x; }
    float ownerY() const override { return y; }
};

class LuaSettingsTest : public ::testing::Test {
protected:
    // googletest builds a new fixture for each test, so a test starts with its own Lua state and
    // sees no globals from another.
    std::shared_ptr<LuaState> lua = std::make_shared<LuaState>();

    // The code must be a Lua expression, not a statement: "{rotation = 90}" runs as "return
    // {rotation = 90}". Plain numbers and strings work too, and the colour cases use them.
    LuaVar table(const std::string& code) { return lua->runString("return " + code); }

    // A written table as key = value texts.
    std::map<std::string, std::string> written(const GraphicsSettings& settings)
    {
        // If writeLua does not leave a table here the map stays empty, so settings at their
        // defaults compare equal to an empty map whether they write an empty table or none. Nested
        // tables are reduced to the word "table", so tests that care about their contents read the
        // fields directly.
        LuaVar out(lua);
        settings.writeLua(out);
        std::map<std::string, std::string> result;
        if (!out.isTable())
            return result;
        for (const auto& entry : out)
            result[entry.key().toStdString()] = entry.value().isTable() ? "table"
                : entry.value().isBoolean()                             ? (entry.value().toBool() ? "true" : "false")
                                                                        : entry.value().toStdString();
        return result;
    }
};

// The weak manager pointer is empty, so the image data stands alone and no ImageManager has to be
// set up.
std::shared_ptr<ImageFrame> frameOf(int width, int height)
{
    return std::make_shared<ImageFrame>(std::make_shared<testing_support::MemoryImageData>(
        "frame", width, height, width, height, std::weak_ptr<ImageManager>()));
}

TEST(GraphicsSettings, FreshSettingsApplyNothing)
{
    GraphicsSettings settings;
    EXPECT_FALSE(settings.hasTransform());
    EXPECT_EQ(settings.localMatrix(), Matrix3x3());
    Matrix3x3 m = Matrix3x3::translation(3, 4);
    // The false result says there was nothing to apply, and the caller's matrix must then keep its
    // earlier translation.
    EXPECT_FALSE(settings.applyTransform(m));
    EXPECT_EQ(m, Matrix3x3::translation(3, 4));
}

TEST(GraphicsSettings, TransformNeededBeyondTolerances)
{
    struct Case {
        const char* what;
        float rotation, scale, x;
        bool transform;
    };
    // The cases sit on either side of the tolerances, at 0.0005 and 0.002. Rotation is wrapped
    // into one positive turn before it is compared with zero: 0.0005 counts as none, while -0.0005
    // becomes about 6.2827 and needs a transform.
    const Case cases[] = {
        {"whole turn", 6.2831855f, 1.0f, 0.0f, false},
        {"whole turn back", -6.2831855f, 1.0f, 0.0f, false},
        {"rotation 0.002", 0.002f, 1.0f, 0.0f, true},
        {"rotation -0.0005 wraps to near a turn", -0.0005f, 1.0f, 0.0f, true},
        {"rotation 0.0005", 0.0005f, 1.0f, 0.0f, false},
        {"scale 1.0005", 0.0f, 1.0005f, 0.0f, false},
        {"scale 1.002", 0.0f, 1.002f, 0.0f, true},
        {"position 0.0005", 0.0f, 1.0f, 0.0005f, false},
        {"position 0.002", 0.0f, 1.0f, 0.002f, true},
    };
    for (const Case& c : cases) {
        PlacedSettings settings;
        settings.x = c.x;
        settings.setRotation(c.rotation);
        settings.setScale(c.scale);
        EXPECT_EQ(settings.hasTransform(), c.transform) << c.what;
    }
}

TEST(GraphicsSettings, AnchorAndTrimShiftTheImage)
{
    PlacedSettings settings;
    settings.x = 100;
    settings.y = 50;
    // This frame shares the image data but adds a trim offset of (3, 2). The centre of 20 by 10 is
    // (10, 5), so the image's origin lands at (100 - 10 + 3, 50 - 5 + 2) = (93, 47).
    settings.setFrameImage(std::make_shared<ImageFrame>(frameOf(20, 10)->imageData(), 0, 0, 20, 10, 3.0f, 2.0f));
    settings.setAnchorPoint(AnchorPoint::kCenter);
    settings.markDirty();
    Matrix3x3 m;
    EXPECT_TRUE(settings.applyTransform(m));
    float px = 0, py = 0;
    m.apply(px, py);
    EXPECT_FLOAT_EQ(px, 100 - 10 + 3);
    EXPECT_FLOAT_EQ(py, 50 - 5 + 2);
}

TEST(GraphicsSettings, SingularSkewGivesFiniteInverse)
{
    GraphicsSettings settings;
    settings.setSkewX(1.0f);
    settings.setSkewY(1.0f);
    EXPECT_TRUE(settings.hasTransform());
    // The inverse divides by 1 - 1 * 1 = 0, so no true inverse exists; the quotient is kHuge
    // instead of infinity.
    EXPECT_EQ(settings.inverseMatrix().m00, Matrix3x3::kHuge);
}

TEST(GraphicsSettings, InverseFollowsEveryChangeOfTheTransform)
{
    PlacedSettings settings;
    settings.setPivotPoint(4.0f, 2.0f);
    // The steps build up on one object. Both matrices are asked for after each step, so the next
    // one starts with matrices already computed; an inverse kept from before a change would no
    // longer give the identity with the new local matrix.
    const std::pair<const char*, void (*)(PlacedSettings&)> steps[] = {
        {"rotated", [](PlacedSettings& s) { s.setRotation(0.5f); }},
        {"scaled", [](PlacedSettings& s) { s.setScale(2.0f); }},
        {"moved",
         [](PlacedSettings& s) {
             s.x = 30.0f;
             s.markDirty();
         }},
        {"skewed", [](PlacedSettings& s) { s.setSkewX(0.25f); }},
    };
    for (const auto& [what, step] : steps) {
        step(settings);
        ASSERT_TRUE(settings.hasTransform()) << what;
        const Matrix3x3 both = Matrix3x3::product(settings.localMatrix(), settings.inverseMatrix());
        EXPECT_NEAR(both.m00, 1.0f, 1e-5f) << what;
        EXPECT_NEAR(both.m01, 0.0f, 1e-5f) << what;
        EXPECT_NEAR(both.m02, 0.0f, 1e-4f) << what;
        EXPECT_NEAR(both.m10, 0.0f, 1e-5f) << what;
        EXPECT_NEAR(both.m11, 1.0f, 1e-5f) << what;
        EXPECT_NEAR(both.m12, 0.0f, 1e-4f) << what;
    }
}

TEST(GraphicsSettings, DrawingContextDrawsWithTheOwnersCurrentTransform)
{
    PlacedSettings settings;
    settings.x = 30.0f;
    settings.y = 40.0f;
    settings.setAnchorPoint(3.0f, 2.0f);
    Graphics graphics({}, nullptr);
    // One Graphics is reused through all rounds while the rotation comes on, changes slightly and
    // goes off again. A matrix kept from an earlier round would differ from the expected one. The
    // position keeps a transform in force even at rotation 0.
    for (const float rotation : {0.0f, 0.3f, 0.31f, 0.0f}) {
        settings.setRotation(rotation);
        Matrix3x3 expected, drawn;
        settings.applyTransform(expected);
        graphics.copyFrom(settings);
        graphics.applyTransform(drawn);
        EXPECT_EQ(drawn, expected) << rotation;
    }
}

TEST(AnchorPoint, CentreOnAnOddFrame)
{
    GraphicsSettings settings;
    settings.setFrameImage(frameOf(101, 51));
    settings.setAnchorPoint(AnchorPoint::kCenter);
    // Half of 101 by 51 is (50.5, 25.5). A named point rounds down by default, which keeps the
    // image on whole pixels.
    EXPECT_EQ(settings.anchorPoint().x, 50.0f);
    EXPECT_EQ(settings.anchorPoint().y, 25.0f);
    AnchorPoint exact;
    exact.kind = AnchorPoint::kCenter;
    exact.roundDown = false;
    // place works out the coordinates for a given size, and with roundDown off it keeps the
    // halves.
    exact.place(101, 51);
    EXPECT_EQ(exact.x, 50.5f);
    EXPECT_EQ(exact.y, 25.5f);
}

TEST(AnchorPoint, KindsPastTheNamesKeepTheirCoordinatesRoundedDown)
{
    GraphicsSettings settings;
    settings.setFrameImage(frameOf(101, 51));
    settings.setAnchorPoint(10.5f, 20.5f);
    // One unsigned argument picks a kind, while two floats give an explicit point. No named
    // position belongs to 12, so the coordinates set just before stay and are merely rounded, 10.5
    // to 10 and 20.5 to 20.
    settings.setAnchorPoint(12u);
    EXPECT_EQ(settings.anchorPoint().kind, 12u);
    EXPECT_EQ(settings.anchorPoint().x, 10.0f);
    EXPECT_EQ(settings.anchorPoint().y, 20.0f);
    settings.setAnchorPoint(10.5f, 20.5f);
    EXPECT_EQ(settings.anchorPoint().x, 10.5f) << "explicit points are never rounded";
}

TEST(AnchorPoint, PivotFollowsUntilSetItself)
{
    GraphicsSettings fresh;
    fresh.setAnchorPoint(AnchorPoint::kCenter);
    EXPECT_EQ(fresh.pivotPoint().kind, AnchorPoint::kCenter);

    GraphicsSettings pivoted;
    // The order matters: setting the pivot itself breaks its link to the anchor, so the anchor's
    // later move to the centre does not reach it.
    pivoted.setPivotPoint(AnchorPoint::kLeft);
    pivoted.setAnchorPoint(AnchorPoint::kCenter);
    EXPECT_EQ(pivoted.pivotPoint().kind, AnchorPoint::kLeft);
    EXPECT_FALSE(pivoted.pivotLinkedToAnchor());
}

TEST_F(LuaSettingsTest, ColourFromTablesAndNumbers)
{
    struct Case {
        const char* lua;
        std::uint32_t packed;
    };
    // Elements stand for alpha, red, green and blue in that order: {1, 0.2, 0.4, 0.6} gives FF,
    // 33, 66, 99, since 0.2 * 255 = 51 = 0x33. A channel not given keeps the colour's own value,
    // which is 1 in a default colour. A plain number is taken as the packed value, and a string
    // changes nothing.
    const Case cases[] = {
        {"{r = 1, g = 0.5}", 0xFFFF80FFu},
        {"{1, 0.2, 0.4, 0.6}", 0xFF336699u},
        // A key holding a number wins over its element; one holding no
        // number leaves the element to count.
        {"{0.2, 0.4, r = 0}", 0x3300FFFFu},
        {"{1, 0.2, r = 'x'}", 0xFF33FFFFu},
        {"0xFF00FF00", 0xFF00FF00u},
        {"'red'", 0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        Color colour;
        colour.fromLua(table(c.lua));
        EXPECT_EQ(colour.packed(), c.packed) << c.lua;
    }
    // A colour packed before is packed again after a table changes it.
    Color packedFirst(0xFF000000u);
    // Green and blue stay 0 and alpha stays 1, so raising red gives 0xFFFF0000. Getting 0xFF000000
    // back would mean that the packed form had outlived the channels it came from.
    packedFirst.fromLua(table("{r = 1}"));
    EXPECT_EQ(packedFirst.packed(), 0xFFFF0000u);
}

TEST_F(LuaSettingsTest, ColourWritesOnlyChannelsBelowOne)
{
    struct Case {
        Color colour;
        std::map<std::string, std::string> fields;
    };
    // The constructor takes alpha first, so 0.5 is red in the first case and alpha in the second.
    // A channel at 1 is left out, and white therefore leaves the table empty.
    const Case cases[] = {
        {Color(1.0f, 0.5f, 1.0f, 1.0f), {{"r", "0.5"}}},
        {Color(0.5f, 1.0f, 0.0f, 1.0f), {{"a", "0.5"}, {"g", "0"}}},
        {Color(), {}},
    };
    for (const Case& c : cases) {
        LuaVar out(lua);
        out.createTable();
        c.colour.toLua(out);
        std::map<std::string, std::string> fields;
        for (const auto& entry : out)
            fields[entry.key().toStdString()] = entry.value().toStdString();
        EXPECT_EQ(fields, c.fields);
    }
}

TEST_F(LuaSettingsTest, ReadsDegreesAndWritesRadians)
{
    GraphicsSettings settings;
    settings.readLua(table("{rotation = 90}"));
    EXPECT_EQ(settings.rotation(), 1.5707964f);
    // The unit written is radians, although the unit read is degrees. The text shows more digits
    // than the float holds because Lua widens it to a double and prints 14 significant digits.
    EXPECT_EQ(written(settings).at("rotation"), "1.5707963705063");
}

TEST_F(LuaSettingsTest, WordsAndSwitches)
{
    GraphicsSettings settings;
    settings.readLua(table("{flip = 'both', blendMode = 'additive', draw = 'lines', roundPos = true,"
                           " alphachildren = false}"));
    EXPECT_EQ(settings.flip(), 3u);
    EXPECT_EQ(settings.blendMode(), kBlendAdditive);
    EXPECT_EQ(settings.drawKind(), GraphicsSettings::kDrawLines);
    EXPECT_TRUE(settings.hasOption(GraphicsSettings::kRoundPos));
    EXPECT_FALSE(settings.hasOption(GraphicsSettings::kAlphaChildren));
    // An unknown word leaves the earlier value alone, so it cannot clear an attribute; 'none' is
    // the word that sets flip back to 0. The key blendmode, here in lower case, names the same
    // attribute as blendMode above.
    settings.readLua(table("{flip = 'sideways', blendmode = 'glow'}"));
    EXPECT_EQ(settings.flip(), 3u);
    EXPECT_EQ(settings.blendMode(), kBlendAdditive);
    settings.readLua(table("{flip = 'none'}"));
    EXPECT_EQ(settings.flip(), 0u);
}

TEST_F(LuaSettingsTest, TileRectangleByEdges)
{
    // The size is settled before the edges are applied. x is where the width starts, so with a
    // negative width it is the right edge: minx = 0.5 and w = -0.25 give x = 0.5 + 0.25 = 0.75.
    // With a positive width, maxx = 1 and 0.25 give x = 1 - 0.25 = 0.75. In the last case minx
    // first puts x at 0.1, then maxx moves it to 0.9 - 0.2 = 0.7.
    struct Case {
        const char* lua;
        float x, y, w, h;
    };
    // An edge moves the rectangle and keeps its size; the edges are taken
    // min before max, so a max edge wins over a min edge of the same axis.
    for (const Case c : {Case{"{tileRect = {minx = 0.5, w = 0.25}}", 0.5f, 0.0f, 0.25f, 1.0f},
                         Case{"{tileRect = {minx = 0.5, w = -0.25}}", 0.75f, 0.0f, -0.25f, 1.0f},
                         Case{"{tilerect = {0.1, 0.2, 0.3, 0.4}}", 0.1f, 0.2f, 0.3f, 0.4f},
                         Case{"{tileRect = {miny = 0.5, h = -0.25}}", 0.0f, 0.75f, 1.0f, -0.25f},
                         Case{"{tileRect = {maxx = 1, width = 0.25}}", 0.75f, 0.0f, 0.25f, 1.0f},
                         Case{"{tileRect = {maxx = 0.5, w = -0.25}}", 0.5f, 0.0f, -0.25f, 1.0f},
                         Case{"{tileRect = {maxy = 1, height = 0.5}}", 0.0f, 0.5f, 1.0f, 0.5f},
                         Case{"{tileRect = {maxy = 0.25, h = -0.5}}", 0.0f, 0.25f, 1.0f, -0.5f},
                         Case{"{tileRect = {minx = 0.1, maxx = 0.9, w = 0.2}}", 0.7f, 0.0f, 0.2f, 1.0f}}) {
        // Fresh settings start with the rectangle (0, 0, 1, 1), which is where the values of an
        // axis not named in the table come from.
        GraphicsSettings settings;
        settings.readLua(table(c.lua));
        EXPECT_FLOAT_EQ(settings.tileRect().x, c.x) << c.lua;
        EXPECT_FLOAT_EQ(settings.tileRect().y, c.y) << c.lua;
        EXPECT_FLOAT_EQ(settings.tileRect().w, c.w) << c.lua;
        EXPECT_FLOAT_EQ(settings.tileRect().h, c.h) << c.lua;
    }
}

TEST_F(LuaSettingsTest, AnchorValues)
{
    GraphicsSettings settings;
    settings.readLua(table("{anchorPoint = {x = 3, y = 4}, pivotpoint = {type = 'bottom', roundDown = false}}"));
    EXPECT_TRUE(settings.anchorPoint().isExplicitAt(3, 4));
    EXPECT_EQ(settings.pivotPoint().kind, AnchorPoint::kBottom);
    EXPECT_FALSE(settings.pivotPoint().roundDown);
    // The pivot has a named kind and is still written as a table, because the bare word "bottom"
    // could not carry roundDown = false. The anchor named below keeps the default rounding and is
    // written as its word.
    const auto fields = written(settings);
    EXPECT_EQ(fields.at("anchorPoint"), "table");
    EXPECT_EQ(fields.at("pivotPoint"), "table");

    GraphicsSettings named;
    named.readLua(table("{anchorpoint = 'center'}"));
    EXPECT_EQ(written(named).at("anchorPoint"), "center");

    // A kind number past 32 bits stays past the names instead of wrapping
    // onto one (2^32 + 4 would be "center").
    for (const char* lua : {"{anchorPoint = 4294967300}", "{anchorPoint = 1e300}"}) {
        GraphicsSettings huge;
        huge.readLua(table(lua));
        // A kind above kExplicit matches no name. Converting a double as large as 1e300 straight
        // to an integer type is undefined in C++, so the value has to be limited before it is
        // stored.
        EXPECT_GT(huge.anchorPoint().kind, AnchorPoint::kExplicit) << lua;
    }
}

TEST_F(LuaSettingsTest, AnchorTablesHoldTheirPointOrTheirName)
{
    GraphicsSettings settings;
    settings.readLua(table("{anchorPoint = {5, 6}, pivotPoint = {type = 'right', roundDown = false}}"));
    EXPECT_TRUE(settings.anchorPoint().isExplicitAt(5, 6)) << "elements 1 and 2 stand for x and y";
    LuaVar out(lua);
    settings.writeLua(out);
    const LuaVar anchor = out.field("anchorPoint").get();
    EXPECT_EQ(anchor.field("x").toFloat(), 5.0f);
    EXPECT_EQ(anchor.field("y").toFloat(), 6.0f);
    // An explicit point writes its coordinates and no type; a named one writes its type and no
    // coordinates, since those follow from the frame's size.
    EXPECT_TRUE(anchor.field("type").isNil());
    EXPECT_TRUE(anchor.field("roundDown").isNil());
    const LuaVar pivot = out.field("pivotPoint").get();
    EXPECT_EQ(pivot.field("type").toStdString(), "right");
    // Checking the type first tells a stored false from an absent key.
    EXPECT_TRUE(pivot.field("roundDown").get().isBoolean());
    EXPECT_FALSE(pivot.field("roundDown").toBool());
    EXPECT_TRUE(pivot.field("x").isNil());

    // What was written reads back as the same points.
    GraphicsSettings read;
    read.readLua(out);
    EXPECT_TRUE(read.anchorPoint().isExplicitAt(5, 6));
    EXPECT_EQ(read.pivotPoint().kind, AnchorPoint::kRight);
    EXPECT_FALSE(read.pivotPoint().roundDown);
}

// General keys are applied before specific ones, whatever the order in the Lua text: scale = 3
// with scaleY = 2 ends as (3, 2), and color is laid over color32. In that colour case red returns
// to 1 because the color table is itself read over white, and its a = 0 is dropped, leaving the
// alpha FF from color32.
TEST_F(LuaSettingsTest, ReadsEachKeyOnlyAsItsOwnType)
{
    struct Case {
        const char* lua;
        std::uint32_t colour;
        float skewX, skewY, scaleX, scaleY, rotation;
    };
    // Each case starts from black at a quarter alpha.
    const Case cases[] = {
        {"{color32 = 0x80FF0000}", 0x80FF0000u, 0, 0, 1, 1, 0},
        // A colour table is read over opaque white, its alpha included.
        {"{color32 = {r = 0.5}}", 0xFF80FFFFu, 0, 0, 1, 1, 0},
        // So is the table of "color", of which only red, green and blue count.
        {"{color32 = {r = 0.5}, color = {g = 0.5, a = 0}}", 0xFFFF80FFu, 0, 0, 1, 1, 0},
        {"{alpha = 0.5}", 0x80000000u, 0, 0, 1, 1, 0},
        {"{skewx = 0.25, skewY = 0.5}", 0x40000000u, 0.25f, 0.5f, 1, 1, 0},
        {"{scale = 3}", 0x40000000u, 0, 0, 3, 3, 0},
        {"{scale = 3, scaleY = 2}", 0x40000000u, 0, 0, 3, 2, 0},
        {"{scalex = 2}", 0x40000000u, 0, 0, 2, 1, 0},
        {"{color32 = 'red', alpha = '0.5', rotation = '90', scale = true, skewX = {}, scaley = '2'}", 0x40000000u, 0, 0,
         1, 1, 0},
    };
    for (const Case& c : cases) {
        GraphicsSettings settings;
        // Starting away from the default colour makes an ignored key visible, because 0x40000000
        // must then survive. The last case gives keys values of the wrong type, and even
        // number-like strings such as '0.5' are not converted.
        settings.setColor32(0x40000000u);
        settings.readLua(table(c.lua));
        EXPECT_EQ(settings.color().packed(), c.colour) << c.lua;
        EXPECT_EQ(settings.skewX(), c.skewX) << c.lua;
        EXPECT_EQ(settings.skewY(), c.skewY) << c.lua;
        EXPECT_EQ(settings.scaleX(), c.scaleX) << c.lua;
        EXPECT_EQ(settings.scaleY(), c.scaleY) << c.lua;
        EXPECT_EQ(settings.rotation(), c.rotation) << c.lua;
    }
}

TEST_F(LuaSettingsTest, WritesEachChangedAttributeUnderItsKey)
{
    using Fields = std::map<std::string, std::string>;
    struct Case {
        const char* what;
        // A lambda without captures converts to this plain function pointer, so a case can hold
        // its own edit.
        void (*change)(GraphicsSettings&);
        Fields fields;
    };
    // Each edit is made on fresh settings and the whole map is compared, so an unexpected extra
    // key fails a case just as a missing one does. Equal scales on both axes share the key
    // "scale", and the two flip directions share one word.
    const Case cases[] = {
        {"skews",
         [](GraphicsSettings& s) {
             s.setSkewX(0.5f);
             s.setSkewY(0.25f);
         },
         Fields{{"skewX", "0.5"}, {"skewY", "0.25"}}},
        {"words",
         [](GraphicsSettings& s) {
             s.setBlendMode(kBlendMultiply);
             s.setDrawKind(GraphicsSettings::kDrawColor);
         },
         Fields{{"blendMode", "multiply"}, {"draw", "color"}}},
        // Numbers past their word lists stay stored but have no word to write.
        {"numbers past the words",
         [](GraphicsSettings& s) {
             s.setBlendMode(17);
             s.setDrawKind(9);
         },
         Fields{}},
        {"switches",
         [](GraphicsSettings& s) {
             s.setOption(GraphicsSettings::kRoundPos, true);
             s.setOption(GraphicsSettings::kColorChildren, true);
             s.setOption(GraphicsSettings::kAlphaChildren, false);
         },
         Fields{{"roundPos", "true"}, {"colorChildren", "true"}, {"alphaChildren", "false"}}},
        {"one scale", [](GraphicsSettings& s) { s.setScale(2.0f); }, Fields{{"scale", "2"}}},
        {"flipped across", [](GraphicsSettings& s) { s.setFlipHorizontal(true); }, Fields{{"flip", "horizontal"}}},
        {"flipped over", [](GraphicsSettings& s) { s.setFlipVertical(true); }, Fields{{"flip", "vertical"}}},
        {"flipped both ways",
         [](GraphicsSettings& s) {
             s.setFlipHorizontal(true);
             s.setFlipVertical(true);
         },
         Fields{{"flip", "both"}}},
    };
    for (const Case& c : cases) {
        GraphicsSettings settings;
        c.change(settings);
        EXPECT_EQ(written(settings), c.fields) << c.what;
    }
}

TEST_F(LuaSettingsTest, WritesOnlyWhatDiffersFromDefaults)
{
    using Fields = std::map<std::string, std::string>;
    GraphicsSettings fresh;
    EXPECT_EQ(written(fresh), Fields());

    GraphicsSettings noAlphaUse;
    noAlphaUse.setOption(GraphicsSettings::kUseAlpha, false);
    EXPECT_EQ(written(noAlphaUse), (Fields{{"useAlpha", "false"}}));

    GraphicsSettings tinted;
    // Red is below 1, so the colour is written as a table, and its alpha of 0.5 adds no "alpha"
    // key. When alpha alone differs, as in faded below, it is written under that key with no
    // colour table. The scale there differs on one axis, hence "scaleX" and not "scale".
    tinted.setColor(Color(0.5f, 0.5f, 1.0f, 1.0f));
    EXPECT_EQ(written(tinted), (Fields{{"color", "table"}}));

    GraphicsSettings faded;
    faded.setAlpha(0.5f);
    faded.setScaleX(2.0f);
    EXPECT_EQ(written(faded), (Fields{{"alpha", "0.5"}, {"scaleX", "2"}}));
}

// A copy carries every attribute and the same transform; reset returns
// every one of them to its default and lets the frame go.
TEST_F(LuaSettingsTest, CopiesKeepEveryAttributeAndResetRestoresTheDefaults)
{
    PlacedSettings changed;
    changed.x = 7.0f;
    changed.setFrameImage(frameOf(20, 10));
    changed.readLua(table("{color = {r = 0.5}, alpha = 0.5, anchorPoint = 'center', pivotPoint = {x = 1, y = 2},"
                          " skewX = 0.1, skewY = 0.2, rotation = 30, scaleX = 2, scaleY = 3, flip = 'both',"
                          " blendMode = 'copy', draw = 'color', roundPos = true, colorChildren = true,"
                          " alphaChildren = false, useAlpha = false, tileRect = {0.25, 0.5, 0.5, 0.25}}"));
    const auto fields = written(changed);
    // Seventeen keys were read and fifteen come back: alpha goes with the colour table, and
    // tileRect is not written. The tile rectangle and the frame are therefore compared separately
    // below. The ASSERT stops the test here if an attribute is absent, since equal maps would then
    // prove less about the copies.
    ASSERT_EQ(fields.size(), 15u);

    // Constructing from the derived class takes its GraphicsSettings part; the members x and y
    // stay behind.
    GraphicsSettings copy(changed);
    EXPECT_EQ(written(copy), fields);
    EXPECT_EQ(copy.frameImage(), changed.frameImage());
    EXPECT_EQ(copy.tileRect(), changed.tileRect());
    EXPECT_FALSE(copy.pivotLinkedToAnchor());
    GraphicsSettings copied;
    copied.copyFrom(changed);
    EXPECT_EQ(written(copied), fields);
    EXPECT_EQ(copied.tileRect(), changed.tileRect());

    changed.reset();
    EXPECT_EQ(written(changed), (std::map<std::string, std::string>{}));
    EXPECT_EQ(changed.frameImage(), nullptr);
    EXPECT_EQ(changed.tileRect(), (RectF{0, 0, 1, 1}));
    EXPECT_EQ(changed.color().packed(), 0xFFFFFFFFu);
    EXPECT_TRUE(changed.pivotLinkedToAnchor());
    // x belongs to PlacedSettings, out of reach of reset. Left at 7 it would still call for a
    // transform.
    changed.x = 0.0f;
    EXPECT_FALSE(changed.hasTransform());
}

TEST_F(LuaSettingsTest, ColourTableReadsBackWithoutItsAlpha)
{
    GraphicsSettings tinted;
    tinted.setColor(Color(0.5f, 0.5f, 1.0f, 1.0f));
    LuaVar out(lua);
    tinted.writeLua(out);
    GraphicsSettings read;
    // An alpha unlike both the default and the written 0.5 shows which one survives. Reading
    // "color" takes red, green and blue, and without an "alpha" key the 0.25 stays.
    read.setAlpha(0.25f);
    read.readLua(out);
    EXPECT_EQ(read.color().red(), 0.5f);
    EXPECT_EQ(read.color().alpha(), 0.25f);
}

TEST_F(LuaSettingsTest, VerticesAndQuadsFromTables)
{
    VertexPoint p;
    p.color = Color(0xFF00FF00u);
    // Elements 1 to 4 are x, y, u and v, and the colour, not being mentioned, is kept. In the next
    // table the key x = 5 wins over element 1, while element 2 still supplies y.
    p.readLua(table("{1, 2, 3, 4}"));
    EXPECT_EQ(p.x, 1.0f);
    EXPECT_EQ(p.y, 2.0f);
    EXPECT_EQ(p.u, 3.0f);
    EXPECT_EQ(p.v, 4.0f);
    EXPECT_EQ(p.color.packed(), 0xFF00FF00u);
    p.readLua(table("{x = 5, 1, 2}"));
    EXPECT_EQ(p.x, 5.0f);
    EXPECT_EQ(p.y, 2.0f);

    const Quad rect = Quad::fromLua(table("{x = 0, y = 0, w = 100, h = 50}"));
    EXPECT_EQ(rect.bounds(), (RectF{0, 0, 100, 50}));
    EXPECT_EQ(rect.corner(2).u, 1.0f);
    // A list of four vertex tables gives the corners directly, clockwise from the top left. The
    // sides slant, so the result is not an axis-aligned rectangle, unlike the quad made from x, y,
    // w and h above.
    const Quad shape = Quad::fromLua(table("{{0, 0}, {10, 2}, {12, 12}, {-2, 10}}"));
    EXPECT_EQ(shape.corner(1).x, 10.0f);
    EXPECT_FALSE(shape.isAxisAlignedRect());
    EXPECT_TRUE(shape.contains(5, 5));
}

} // namespace
