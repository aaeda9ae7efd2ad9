/*
 * Checks how a painter assembles a dialog background from named pieces, by reading back single
 * pixels of pictures it has painted in memory. The fixture loads small one-coloured pieces, so a
 * pixel's colour tells which piece landed there. Painters are set up directly, from property text
 * or from a Lua table; paint keeps the resulting picture in the fixture and at then reads from it,
 * so a test has to paint before it looks. The remaining tests cover fitted sizes, offsets, failing
 * locks and extreme values.
 */
#include "engine/gui/DialogPainter.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"

using namespace Vantor;

namespace {

constexpr std::uint32_t kRed = 0xFFFF0000u;
constexpr std::uint32_t kGreen = 0xFF00FF00u;
constexpr std::uint32_t kBlue = 0xFF0000FFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;

// Pieces of the section "gui": 10 x 10 corners, 8 x 10 top and bottom
// edges, 10 x 8 side edges, a 16 x 16 centre and a 6 x 6 centre whose first
// column is red.
class DialogPainterTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        std::vector<std::uint32_t> striped(36, kBlue);
        for (int row = 0; row < 6; ++row)
            striped[static_cast<size_t>(row * 6)] = kRed;
        loadPictures({{"corner", 10, 10, {kRed}},
                      {"top", 8, 10, {kGreen}},
                      {"side", 10, 8, {kBlue}},
                      {"centre16", 16, 16, {kWhite}},
                      {"centre6", 6, 6, striped}});
    }

    // Names go by position, row by row from the top left, and an empty name leaves its place
    // without a piece. A list may be shorter than nine: five names end at the centre.
    std::shared_ptr<DialogPainter> painter(std::vector<std::string> names)
    {
        auto made = std::make_shared<DialogPainter>();
        made->setSection("gui");
        made->setImageNames(std::move(names));
        return made;
    }
    // Hides the inherited template of the same name. Painters are held by std::shared_ptr, so they
    // come from createShared and need a cast; the result is null if the factory delivers something
    // else, which callers check first.
    std::shared_ptr<DialogPainter> fromProperties(const std::string& keys)
    {
        PropertyStore store;
        EXPECT_TRUE(store.parseBuffer("<root><DialogPainter id='p'>" + keys + "</DialogPainter></root>"));
        return std::dynamic_pointer_cast<DialogPainter>(
            gApplication->objectFactory()->createShared(store.getProperty("p")));
    }
    std::shared_ptr<DialogPainter> fromLua(const std::string& table)
    {
        // The leading return turns the table text into a chunk whose value is that table.
        return std::dynamic_pointer_cast<DialogPainter>(
            gApplication->objectFactory()->createSharedFromLua(lua->runString("return " + table)));
    }

    // Paints a W x H picture of plain image data and keeps it.
    void paint(DialogPainter& p, int width, int height)
    {
        // A fresh picture for each call, so nothing painted earlier can satisfy a later check.
        picture = renderer->createImage("bg", width, height, false);
        ASSERT_TRUE(p.paint(*picture->frame(0)));
        EXPECT_FALSE(p.isDirty());
    }
    std::uint32_t at(int x, int y)
    {
        const ImageFrame& frame = *picture->frame(0);
        // The pixel address is used between lock and unlock alone; the value is copied out before
        // the lock is released.
        EXPECT_TRUE(frame.imageData()->lock(true));
        const std::uint32_t value = *frame.pixelAddress(x, y);
        frame.imageData()->unlock();
        return value;
    }

    std::shared_ptr<Image> picture;
};

TEST_F(DialogPainterTest, FittedSizesAreWholeRepetitionsOfThePieces)
{
    struct Case {
        const char* name;
        std::vector<std::string> pieces;
        float asked;
        float width;
    };
    // The space between the sides rounds up to whole pieces. For 45 the corners take 20, the
    // remaining 25 become two centres of 16, and 20 + 32 gives 52. With edges as sides the same 25
    // become four top pieces of 8, again 52. A request of 15 cannot go below the two corners, and
    // 36 already fits.
    const Case cases[] = {
        {"corners and a centre", {"corner", "", "corner", "", "centre16", "", "corner", "", "corner"}, 45, 52},
        {"below the corners", {"corner", "", "corner", "", "centre16", "", "corner", "", "corner"}, 15, 20},
        {"exact", {"corner", "", "corner", "", "centre16", "", "corner", "", "corner"}, 36, 36},
        {"edges form the sides", {"", "top", "", "side", "", "side"}, 45, 52},
        {"no pieces", {}, 45, 45},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(painter(c.pieces)->fitWidth(c.asked), c.width);
    }
    // Heights: corners 10 + 10, left and right edges 8 tall.
    auto framed = painter({"corner", "top", "corner", "side", "", "side", "corner", "top", "corner"});
    // 45 less 20 for the corners leaves 25, which takes four side pieces of 8: 20 + 32.
    EXPECT_EQ(framed->fitHeight(45), 52);
}

TEST_F(DialogPainterTest, PiecesAreTiledIntoTheirPartsOfTheFrame)
{
    auto framed = painter({"corner", "top", "corner", "side", "", "side", "corner", "top", "corner"});
    // Between the corners remain 20 x 10 pixels. Top tiles start at 10, 18 and 26, so the third is
    // cut after 4 pixels and (29, 9) is the last green pixel before the corner.
    paint(*framed, 40, 30);
    struct Expected {
        int x, y;
        std::uint32_t colour;
    };
    const Expected expected[] = {
        {0, 0, kRed},          {39, 29, kRed},  {35, 5, kRed}, // corners
        {10, 0, kGreen},       {29, 9, kGreen}, {20, 25, kGreen}, // top and bottom edges, cut at the corners
        {5, 10, kBlue},        {35, 19, kBlue}, // side edges
        {20, 15, 0xFF000000u}, // centre: the default centre colour
    };
    for (const Expected& e : expected)
        EXPECT_EQ(at(e.x, e.y), e.colour) << e.x << "," << e.y;
}

TEST_F(DialogPainterTest, WithoutACentrePieceTheCentreHasTheCentreColourAndTheRestIsClear)
{
    // The two colours use different notations, # and 0x. The single offset given also creates the
    // other three, as zeros.
    auto read = fromProperties("<Vector id='images'><String value='corner'/></Vector>"
                               "<String id='section' value='gui'/><String id='clearcolor' value='#112233'/>"
                               "<String id='centercolor' value='0x336699'/><Float id='centeralpha' value='0.5'/>"
                               "<Integer id='offsetleft' value='12'/>");
    ASSERT_TRUE(read);
    ASSERT_TRUE(read->offsets());
    EXPECT_EQ(read->offsets()->left, 12);
    EXPECT_EQ(read->offsets()->top, 0);
    // Removes the piece but keeps the offsets that were read, so the centre still begins at x = 12
    // although nothing is drawn to its left.
    read->setImageNames({});
    paint(*read, 40, 30);
    EXPECT_EQ(at(3, 15), 0x00112233u) << "clear colour, transparent";
    // Alpha 0.5 becomes 0x80, since 127.5 rounds up to 128.
    EXPECT_EQ(at(12, 0), 0x80336699u) << "the centre runs to the borders";
    EXPECT_EQ(at(39, 29), 0x80336699u);
}

TEST_F(DialogPainterTest, CentredTilesSpreadTheOverflowOnTheLeftAndTop)
{
    // A 16-pixel centre takes three 6-pixel tiles: 2 pixels too many, one
    // of them cut on the left.
    auto tiled = painter({"", "", "", "", "centre6"});
    // Offsets of 2 on a 20 x 20 picture leave a centre from 2 to 17. Uncentred tiles start at 2, 8
    // and 14; centred ones start at 1, 7 and 13, so their red column falls outside the centre in
    // the first tile. The column is red over its whole height, so the row read does not matter.
    tiled->setOffsets({2, 2, 2, 2});
    paint(*tiled, 20, 20);
    EXPECT_EQ(at(2, 5), kRed);
    EXPECT_EQ(at(3, 5), kBlue);

    tiled->setCenterImages(true);
    paint(*tiled, 20, 20);
    EXPECT_EQ(at(2, 5), kBlue);
    EXPECT_EQ(at(7, 5), kRed) << "the first whole tile starts one pixel left of the centre";
    EXPECT_EQ(at(13, 5), kRed);
}

TEST_F(DialogPainterTest, LuaOffsetsStandInTheDescriptionOrInBounds)
{
    auto direct = fromLua("{ class = 'DialogPainter', section = 'gui', offsetTop = 3, centerImages = true }");
    ASSERT_TRUE(direct && direct->offsets());
    EXPECT_EQ(direct->offsets()->top, 3);
    EXPECT_EQ(direct->offsets()->left, 0);
    EXPECT_TRUE(direct->centerImages());
    // Offsets may stand in a nested table, with keys in different capitals; a value that is no
    // number counts as 0.
    auto bounds = fromLua("{ class = 'DialogPainter', bounds = { offsetleft = 4, offsetRight = 'x' } }");
    ASSERT_TRUE(bounds && bounds->offsets());
    EXPECT_EQ(bounds->offsets()->left, 4);
    EXPECT_EQ(bounds->offsets()->right, 0);
    auto none = fromLua("{ class = 'DialogPainter', clearColor = 0xFF102030, centerAlpha = 0.25 }");
    ASSERT_TRUE(none);
    // Offsets that were not given stay absent, which differs from four zeros.
    EXPECT_FALSE(none->offsets());
    EXPECT_EQ(none->clearColor().packed(), 0xFF102030u);
    EXPECT_FLOAT_EQ(none->centerColor().alpha(), 0.25f);
}

TEST_F(DialogPainterTest, AFrameThatCannotBeLockedStaysDirty)
{
    auto framed = painter({"corner"});
    picture = renderer->createImage("bg", 20, 20, false);
    // The cast reaches the switch of the in-memory image that makes its locks fail.
    auto* data = dynamic_cast<testing_support::MemoryImageData*>(picture->frame(0)->imageData().get());
    ASSERT_TRUE(data);
    data->setLocksFail(true);
    EXPECT_FALSE(framed->paint(*picture->frame(0)));
    // The flag must survive a failed paint, or the background would pass for finished while
    // nothing was drawn.
    EXPECT_TRUE(framed->isDirty());
}

TEST_F(DialogPainterTest, OffsetsFarBeyondThePictureCostNoMoreThanThePicture)
{
    auto read = fromProperties("<String id='section' value='gui'/><Vector id='images'><String value=''/>"
                               "<String value=''/><String value=''/><String value=''/><String value='centre6'/>"
                               "</Vector><Integer id='offsetleft' value='-2000000000'/>"
                               "<Integer id='offsettop' value='-2000000000'/><Integer id='offsetright' value='-7'/>");
    ASSERT_TRUE(read && read->offsets());
    // The bound is 1048576 pixels. Tiles counted from there put x = 19 in column 5 of a 6-pixel
    // tile, since 1048595 leaves a remainder of 5, and that column is blue.
    EXPECT_EQ(read->offsets()->left, -(1 << 20)) << "bounded when read";
    paint(*read, 20, 20);
    EXPECT_EQ(at(19, 19), kBlue);
    // At this magnitude a float cannot express a few pixels more, and the value is far beyond the
    // range of an int; it has to come back as it went in.
    EXPECT_EQ(read->fitWidth(1.0e30f), 1.0e30f);
}

} // namespace
