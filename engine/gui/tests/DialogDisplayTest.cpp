// A dialog with a painted frame, buttons and a radio group, drawn through
// the OpenGL renderer on a real X display.
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/Dialog.h"
#include "engine/gui/DialogPainter.h"
#include "engine/gui/Switch.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/scene/TaskRender.h"
#include "testing/OpenGLRendererFixture.h"

using namespace Vantor;
using testing_support::RendererOpenGLTest;

namespace {

// Colours are packed with alpha in the top byte, then red, green and blue.
constexpr std::uint32_t kClear = 0x00000000u;
constexpr std::uint32_t kDark = 0xFF203060u;
constexpr std::uint32_t kEdge = 0xFF4060A0u;
constexpr std::uint32_t kPaper = 0xFFD0D8E0u;

// Corners of 6 x 6 with their outer pixel cut away, 4-pixel edges, an 8 x 8
// centre, a 4-frame button and an 8-frame switch.
std::vector<gui_test::Picture> dialogPictures()
{
    // Pixels run row by row: index 0 is the top left one and index 1 its right neighbour at half
    // alpha. The clear and the half-clear pixel make the painter deal with transparency as well as
    // with solid colour.
    std::vector<std::uint32_t> corner(36, kDark);
    corner[0] = kClear;
    corner[1] = 0x80203060u;
    // The last number is the frame count, and the frames lie side by side: 80 x 10 holds 4 button
    // frames of 20 x 10, and 64 x 8 holds 8 switch frames of 8 x 8.
    return {
        {"corner", 6, 6, corner},
        {"edgeh", 4, 6, {kEdge}},
        {"edgev", 6, 4, {kEdge}},
        {"centre", 8, 8, {kPaper}},
        {"button", 80, 10, gui_test::framesOf(20, 10, {0xFF30A030u, 0xFF60E060u, 0xFF207020u, 0xFF909090u}), 4},
        {"radio", 64, 8,
         gui_test::framesOf(
             8, 8,
             {0xFFFFFFFFu, 0xFFFFFF80u, 0xFFC0C0C0u, 0xFF808080u, 0xFFC03030u, 0xFFFF6060u, 0xFF801010u, 0xFF604040u}),
         8},
    };
}

class DialogDisplayTest : public RendererOpenGLTest {
protected:
    void SetUp() override
    {
        RendererOpenGLTest::SetUp();
        // The base class may skip the test or fail fatally, and either one merely returns from its
        // own SetUp. Without this check the code below would go on to use a renderer that may not
        // exist.
        if (IsSkipped() || HasFatalFailure())
            return;
        // The scripts and the picture section are written before the application starts. Each
        // script keeps a vtx table that is already there, so the order in which they run does not
        // matter.
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        gui_test::writePictureSection(data, dialogPictures());
        application = std::make_shared<gui_test::GuiApplication>();
        manager = gui_test::startDisplayApplication(application, *renderer);
    }
    void TearDown() override
    {
        // The tree goes first, while the application it was built on still has its renderer and
        // resource manager. The application is null when SetUp returned early, hence the check;
        // after that the manager and both references to the application are let go.
        root = nullptr;
        if (application) {
            application->setResourceManager(nullptr);
            application->setRenderer(nullptr);
        }
        manager.reset();
        application.reset();
        gApplication.reset();
    }

    // The nine names fill the frame row by row: top left, top, top right, left, centre, right,
    // bottom left, bottom, bottom right. A change of order moves pieces to other places.
    static std::string painterKeys()
    {
        return "<DialogPainter id='painter'><String id='section' value='gui'/><Vector id='images'>"
               "<String value='corner'/><String value='edgeh'/><String value='corner'/><String value='edgev'/>"
               "<String value='centre'/><String value='edgev'/><String value='corner'/><String value='edgeh'/>"
               "<String value='corner'/></Vector></DialogPainter>";
    }

    testing_support::DataFolder data;
    std::shared_ptr<gui_test::GuiApplication> application;
    std::shared_ptr<ResourceManager> manager;
    SmartPtr<GameTree> root;
};

TEST_F(DialogDisplayTest, ADialogWithButtonsAndARadioGroupLooksLikeTheGoldenPicture)
{
    root = new GameTree(application->luaState());
    // Keys common to the three switches. The same group id ties them together, and each adds its
    // own name and y, 10 pixels apart.
    const std::string radio = "<String id='image' value='radio'/><String id='section' value='gui'/>"
                              "<String id='groupid' value='1'/><Float id='x' value='8'/>";
    PropertyStore store;
    // The minimum of 55 is no whole number of pieces. The corners take 12, the remaining 43 round
    // up to 11 edges of 4 pixels, and 12 + 44 gives the 56 checked below.
    ASSERT_TRUE(store.parseBuffer(
        "<root><Dialog id='d'><Float id='x' value='2'/><Float id='y' value='2'/>" + painterKeys()
        + "<Float id='minwidth' value='55'/><Float id='minheight' value='55'/><Vector id='components'>"
          "<Button><String id='name' value='ok'/><String id='image' value='button'/><String id='section' value='gui'/>"
          "<Float id='x' value='8'/><Float id='y' value='8'/></Button>"
          "<Button><String id='name' value='cancel'/><String id='image' value='button'/>"
          "<String id='section' value='gui'/><Float id='x' value='32'/><Float id='y' value='8'/>"
          "<Boolean id='enabled' value='false'/></Button>"
          "<Switch><String id='name' value='r1'/>"
        + radio + "<Float id='y' value='24'/></Switch><Switch><String id='name' value='r2'/>" + radio
        + "<Float id='y' value='34'/><Boolean id='checked' value='true'/></Switch><Switch><String id='name' "
          "value='r3'/>"
        + radio + "<Float id='y' value='44'/></Switch></Vector></Dialog></root>"));
    SmartPtr<Dialog> dialog = application->objectFactory()->create<Dialog>(store.getProperty("d"));
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->width(), 56.0f) << "6 + 6 corners and 4-pixel edges";
    dialog->becomeChildOf(root.get());
    dialog->show();
    auto* ok = dynamic_cast<Button*>(dialog->child("ok", true));
    ASSERT_NE(ok, nullptr);
    // The dialog stands at (2, 2) and the button at (8, 8) within it, so the button starts at (10,
    // 10) on the screen and (12, 12) is inside. The picture is therefore drawn with this button in
    // frame 1, its lighter green.
    ok->onMouseMove(MouseMessageData(12, 12));
    EXPECT_EQ(ok->currentFrame(), 1);

    drawFrame(0xFF102010u, [&](Graphics& graphics) { TaskRender::drawNode(*root, graphics); });
    EXPECT_TRUE(testing_support::matchesGolden(backBuffer(), QM_GOLDEN_DIR "/dialog.png", 4));
}

TEST_F(DialogDisplayTest, BothPainterPathsPaintTheSamePixels)
{
    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root>" + painterKeys() + "</root>"));
    auto painter = std::dynamic_pointer_cast<DialogPainter>(
        application->objectFactory()->createShared(store.getProperty("painter")));
    ASSERT_TRUE(painter);
    // With centred tiles the centre pieces can be cut on the left and top as well, which puts more
    // of the clipping under comparison.
    painter->setCenterImages(true);
    // Sizes that leave no whole tiles: between the 6-pixel corners remain 18 x 11 pixels, which
    // neither the 4-pixel edges nor the 8-pixel centre divide.
    const int width = 30, height = 23;
    auto pixels = gl().createImage("pixels", width, height, false);
    auto buffer = gl().createRenderImage("buffer", width, height, false);
    ASSERT_TRUE(painter->paint(*pixels->frame(0)));
    // Pixels written first are read back after the buffer's next pass.
    ASSERT_TRUE(ImageFrame::fillPixels(*buffer->frame(0), 0, 0, width, height, 0xFFFFFFFFu));
    ASSERT_TRUE(painter->paint(*buffer->frame(0)));
    int differences = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const std::uint32_t expected = testing_support::pixelOf(*pixels->frame(0)->imageData(), x, y);
            const std::uint32_t actual = testing_support::pixelOf(*buffer->frame(0)->imageData(), x, y);
            // The counter grows solely for pixels outside the tolerance, because the second
            // operand is evaluated just then. The first four are reported with their position;
            // later ones are still counted, so one bad piece does not flood the log.
            if (!testing_support::near(expected, actual, 2) && ++differences < 5)
                ADD_FAILURE() << x << "," << y << ": " << std::hex << expected << " against " << actual;
        }
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
