/*
 * Follows a dialog from its description through showing, dragging and component commands to
 * closing, on the test application with an in-memory renderer. Dialogs come either from the
 * registered factory or, where native commands must be observed, from a subclass that notes them.
 * Lua handlers attached to a dialog write globals, which the tests read back to see what was
 * called and with which arguments. Sizes follow from the painter's pieces, and components start to
 * receive input when the dialog is shown.
 */
#include "engine/gui/Dialog.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/Button.h"
#include "engine/gui/DialogPainter.h"
#include "engine/gui/tests/GuiTestSupport.h"
#include "engine/media/Graphics.h"
#include "engine/media/Image.h"
#include "engine/media/ImageFrame.h"
#include "testing/FakeGameWindow.h"
#include "testing/LogCapture.h"
#include "testing/MessageBoxRecorder.h"

using namespace Vantor;

namespace {

// A game dialog that notes the commands its native handler receives.
class NotingDialog : public Dialog {
public:
    // Notes the command followed by the sender's name in angle brackets, such as quit<b2>, so one
    // comparison checks command, sender and order. A null sender is noted as none.
    void handleMessage(const std::string& command, GameNode* sender) override
    {
        commands.push_back(command + "<" + (sender ? sender->name() : "none") + ">");
    }
    std::vector<std::string> commands;
};

// Does nothing; its address alone matters, as a binding that addComponent must not replace.
void keepCallback(ToStringable*, ToStringable*) {}

class DialogTest : public gui_test::GuiTest {
protected:
    void SetUp() override
    {
        GuiTest::SetUp();
        // Follows the base SetUp, which provides the application whose factory is used here. The
        // empty weak pointer means that dialogs made by this factory have no owner.
        gApplication->objectFactory()->registerFactory(
            "Dialog", std::make_shared<Dialog::_Factory>(std::weak_ptr<iDialogOwner>()));
        // The corner and the centre are pieces for a painter; the 30 x 20 picture serves as a
        // ready-made background.
        loadPictures(
            {{"corner", 10, 10, {0xFFFF0000u}}, {"centre16", 16, 16, {0xFF0000FFu}}, {"back", 30, 20, {0xFF00FF00u}}});
    }

    // A dialog of 100 x 60 at (20, 20).
    SmartPtr<NotingDialog> plainDialog(bool movable)
    {
        // Created directly, because the registered factory makes a plain Dialog without the noting
        // handler. Its properties are then read by hand, as a second step.
        SmartPtr<NotingDialog> dialog(new NotingDialog());
        PropertyStore store;
        EXPECT_TRUE(store.parseBuffer(std::string("<root><Dialog id='d'><Float id='x' value='20'/>"
                                                  "<Float id='y' value='20'/><Float id='width' value='100'/>"
                                                  "<Float id='height' value='60'/><Boolean id='movable' value='")
                                      + (movable ? "true" : "false") + "'/></Dialog></root>"));
        dialog->readProperties(store.getNodePtr("d"));
        return dialog;
    }
    // Corners and a centre without edges. Fitted sizes are therefore 20 for the corners plus a
    // multiple of 16: 20, 36, 52 and so on.
    static const char* framedPainter()
    {
        return "<DialogPainter id='painter'><String id='section' value='gui'/><Vector id='images'>"
               "<String value='corner'/><String value=''/><String value='corner'/><String value=''/>"
               "<String value='centre16'/><String value=''/><String value='corner'/><String value=''/>"
               "<String value='corner'/></Vector></DialogPainter>";
    }
    static MouseMessageData at(float x, float y) { return MouseMessageData(x, y); }
};

TEST_F(DialogTest, WithoutPainterTheSizeReadIsTheSizeAskedFor)
{
    SmartPtr<NotingDialog> dialog = plainDialog(false);
    EXPECT_EQ(dialog->requestedWidth(), 100.0f);
    EXPECT_EQ(dialog->requestedHeight(), 60.0f);
    // setSize changes the actual width but not the width asked for, which remains 100. The
    // following setWidth(100) thus equals the last request and is ignored, even though the dialog
    // is 70 wide.
    dialog->setSize(70, 60);
    dialog->setWidth(100);
    EXPECT_EQ(dialog->width(), 70.0f) << "the same width again does nothing";
    EXPECT_TRUE(dialog->modal);
    EXPECT_FALSE(dialog->childrenInputActive) << "components wait for show";
    ASSERT_NE(dialog->content(), nullptr);
    // Components hang below a content node that is itself a child of the dialog.
    EXPECT_EQ(dialog->content()->parent(), dialog.get());
}

TEST_F(DialogTest, APainterWidensTheSizeToWholePieces)
{
    // 45 grows to 20 + 2 x 16 = 52, and 15 grows to the 20 that the corners need.
    SmartPtr<Dialog> dialog = fromProperties<Dialog>(std::string("<Dialog>") + framedPainter()
                                                     + "<Float id='minwidth' value='45'/>"
                                                       "<Float id='minheight' value='15'/></Dialog>");
    ASSERT_TRUE(dialog && dialog->painter());
    EXPECT_EQ(dialog->width(), 52.0f);
    EXPECT_EQ(dialog->height(), 20.0f);
    // With enlarging off a width is taken as it is, although 40 is no whole number of pieces.
    // Switching it back on leaves that width alone.
    dialog->setAutoEnlarge(false);
    dialog->setWidth(40);
    EXPECT_EQ(dialog->width(), 40.0f);
    dialog->setAutoEnlarge(true);
    EXPECT_EQ(dialog->width(), 40.0f) << "turning it on again does not ask the painter";
}

// A painter kept among the game's templates serves every dialog that names
// it; a name with no template leaves the dialog at the size it read. Among
// the blueprints a painter template loads without the factory's warning.
TEST_F(DialogTest, APainterIdNamesATemplateOfTheGame)
{
    struct Case {
        const char* templates;
        const char* id;
        bool painted;
        float width;
        float requestedWidth;
        size_t boxes;
    };
    // With a painter the minimum of 45 replaces the width of 30 and is widened to 52, while the
    // width asked for stays 45. Without one the minimum has no effect and both remain 30. The last
    // column counts message boxes: the template under setups causes one, those under blueprints
    // none.
    const Case cases[] = {
        {"setups", "painter", true, 52.0f, 45.0f, 1},
        {"blueprints", "painter", true, 52.0f, 45.0f, 0},
        {"blueprints", "nothing", false, 30.0f, 30.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.templates) + " " + c.id);
        // Lives for one row and stands before the templates are loaded, so the boxes counted
        // belong to this load.
        testing_support::MessageBoxRecorder boxes;
        loadTemplates(std::string("<root><Node id='") + c.templates + "'>" + framedPainter() + "</Node></root>");
        EXPECT_EQ(boxes.shown().size(), c.boxes);
        SmartPtr<Dialog> dialog =
            fromProperties<Dialog>(std::string("<Dialog><Float id='width' value='30'/><Float id='height' value='30'/>")
                                   + "<String id='painterid' value='" + c.id + "'/><Float id='minwidth' value='45'/>"
                                   + "<Float id='minheight' value='15'/></Dialog>");
        ASSERT_TRUE(dialog);
        EXPECT_EQ(static_cast<bool>(dialog->painter()), c.painted);
        EXPECT_EQ(dialog->width(), c.width);
        EXPECT_EQ(dialog->requestedWidth(), c.requestedWidth);
    }
}

TEST_F(DialogTest, TheBackgroundIsPaintedAtTheDialogsSize)
{
    SmartPtr<Dialog> dialog = fromProperties<Dialog>(std::string("<Dialog>") + framedPainter()
                                                     + "<Float id='minwidth' value='36'/>"
                                                       "<Float id='minheight' value='36'/></Dialog>");
    // 36 is exactly two corners and one centre, so the size is not widened: (0, 0) lies in the
    // first corner and (18, 18) in the centre piece.
    ASSERT_TRUE(dialog);
    dialog->createBackground();
    ASSERT_TRUE(dialog->image());
    // Held by a shared pointer of its own, which keeps the first frame alive. A newly made frame
    // could therefore not reuse its address and pass the comparison at the end by chance.
    const std::shared_ptr<ImageFrame> frame = dialog->image()->frame(0);
    ASSERT_EQ(frame->width(), 36);
    EXPECT_FALSE(dialog->painter()->isDirty());
    ASSERT_TRUE(frame->imageData()->lock(true));
    EXPECT_EQ(*frame->pixelAddress(0, 0), 0xFFFF0000u);
    EXPECT_EQ(*frame->pixelAddress(18, 18), 0xFF0000FFu);
    frame->imageData()->unlock();
    // A second call at the same size must reuse the frame instead of allocating another one.
    dialog->createBackground();
    EXPECT_EQ(dialog->image()->frame(0), frame) << "the picture is kept while the size stays";
}

TEST_F(DialogTest, ShowTakesItsBackgroundAndCallsOnShow)
{
    struct Case {
        const char* name;
        const char* keys;
        const char* luaBackground;
        const char* shown; // nullptr: no picture
    };
    // A section and name from the properties take precedence over the name in the Lua table, and
    // this holds even when the section lacks the picture: the last row does not fall back to the
    // Lua name, though that one exists.
    const Case cases[] = {
        {"Lua name alone", "", "gui:corner", "corner"},
        {"section and name win over the Lua name",
         "<String id='background' value='back'/><String id='section' value='gui'/>", "gui:corner", "back"},
        {"a name without its section is not read", "<String id='background' value='back'/>", nullptr, nullptr},
        {"a name the section lacks leaves no picture",
         "<String id='background' value='none'/><String id='section' value='gui'/>", "gui:corner", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SmartPtr<Dialog> dialog = fromProperties<Dialog>(std::string("<Dialog>") + c.keys + "</Dialog>");
        ASSERT_TRUE(dialog);
        // The handler and the Lua background are put on the dialog's table before show, since show
        // is what reads them.
        runWith(dialog.get(), std::string("node.onShow = function(self) shownBy = self end\n")
                                  + (c.luaBackground ? std::string("node.__background = '") + c.luaBackground + "'"
                                                     : std::string()));
        dialog->show();
        // Compared with the picture the resource manager hands out, so the dialog must use the
        // shared image and not a copy.
        EXPECT_EQ(dialog->image(), c.shown ? manager->getImage("gui", c.shown) : nullptr);
        EXPECT_TRUE(dialog->childrenInputActive);
        // The handler received the dialog's own table as its argument.
        EXPECT_EQ(lua->runString("return tostring(shownBy == node)").toStdString(), "true");
    }
}

TEST_F(DialogTest, ADragStartsBeyondTheSquareRootOf18)
{
    SmartPtr<NotingDialog> dialog = plainDialog(true);
    dialog->show();
    EXPECT_TRUE(dialog->onLeftDown(at(30, 30)));
    // 3 pixels each way give 9 + 9 = 18, which is not yet beyond the limit. With 33.01 the sum is
    // 3.01 squared plus 9, about 18.06, and the drag begins.
    EXPECT_FALSE(dialog->onMouseMove(at(33, 33)));
    EXPECT_EQ(dialog->dragPhase(), 1) << "exactly the square root of 18";
    EXPECT_TRUE(dialog->childrenInputActive);
    EXPECT_FALSE(dialog->onMouseMove(at(33.01f, 33)));
    EXPECT_EQ(dialog->dragPhase(), 2);
    EXPECT_FALSE(dialog->childrenInputActive) << "components are deaf while dragging";
    // Once the limit is passed the dialog catches up with the pointer: it moves by the 3.01 pixels
    // since the press, not by the last 0.01.
    EXPECT_FLOAT_EQ(dialog->x(), 23.01f) << "the whole way from the press";
    // Positions are counted from the press: 43.01 - 30 added to the starting 20 gives 33.01, and
    // 38 - 30 added to 20 gives 28.
    dialog->onMouseMove(at(43.01f, 38));
    EXPECT_FLOAT_EQ(dialog->x(), 33.01f);
    EXPECT_FLOAT_EQ(dialog->y(), 28.0f);
    // The release ends the drag and is consumed although (0, 0) lies outside the dialog. A release
    // outside without a drag is not consumed, as the table in the next test shows.
    EXPECT_TRUE(dialog->onLeftUp(at(0, 0)));
    EXPECT_EQ(dialog->dragPhase(), 0);
    EXPECT_TRUE(dialog->childrenInputActive);
}

TEST_F(DialogTest, PressesAndReleasesAreConsumedAsTheDialogIsMovable)
{
    struct Case {
        const char* name;
        bool movable;
        Point_t<float> press;
        Point_t<float> release;
        bool pressConsumed;
        bool releaseConsumed;
    };
    // The dialog covers 20 to 120 across and 20 to 80 down, so (5, 5) is outside. A fixed dialog
    // takes a press inside but lets the release pass; a movable one takes the release too,
    // provided that both happened inside.
    const Case cases[] = {
        {"fixed, inside", false, {30, 30}, {30, 30}, true, false},
        {"fixed, outside", false, {5, 5}, {5, 5}, false, false},
        {"movable, released inside", true, {30, 30}, {31, 31}, true, true},
        {"movable, released outside", true, {30, 30}, {5, 5}, true, false},
        {"movable, pressed outside", true, {5, 5}, {30, 30}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new dialog for each row, because a press that is not released inside could leave its
        // drag phase to the next row.
        SmartPtr<NotingDialog> dialog = plainDialog(c.movable);
        EXPECT_EQ(dialog->onLeftDown(at(c.press.x, c.press.y)), c.pressConsumed);
        EXPECT_EQ(dialog->onLeftUp(at(c.release.x, c.release.y)), c.releaseConsumed);
    }
}

TEST_F(DialogTest, ComponentCommandsReachLuaAndTheNativeHandler)
{
    SmartPtr<NotingDialog> dialog = plainDialog(false);
    // Without a command key a button sends its own name, so this one is heard as okButton while
    // the next one sends quit.
    SmartPtr<Button> named = fromLua<Button>("{ class = 'Button', name = 'okButton' }");
    SmartPtr<Button> commanded = fromLua<Button>("{ class = 'Button', name = 'b2', command = 'quit' }");
    SmartPtr<Button> unbound = fromLua<Button>("{ class = 'Button', name = 'b3' }");
    SmartPtr<Button> owned = fromLua<Button>("{ class = 'Button', name = 'b4' }");
    owned->callback = &keepCallback;
    SmartPtr<GameNode> holder(new GameNode("holder"));
    // Placed in the holder before the holder is added: addComponent has to find buttons further
    // down, not just the node it is given.
    commanded->becomeChildOf(holder.get());
    dialog->addComponent(named, true);
    dialog->addComponent(holder, true);
    // The second argument decides whether the button is bound to the dialog. With false it stays
    // without a callback.
    dialog->addComponent(unbound, false);
    dialog->addComponent(owned, true);
    EXPECT_EQ(unbound->callback, nullptr);
    EXPECT_EQ(owned->callback, &keepCallback) << "a bound method keeps its binding";
    // Both handlers are in place, Lua's and the native one, and a command must reach the two of
    // them. The test on __cpp shows that the sender arrives as the table of an engine object.
    runWith(dialog.get(),
            "node.handleCommand = function(self, command, sender)\n"
            "  heard = (heard or '') .. command .. ':' .. tostring(sender.__cpp ~= nil) .. ','\n"
            "end");

    // Fired directly, so no position, size or shown dialog is needed.
    named->fire(named.get());
    commanded->fire(commanded.get());

    EXPECT_EQ(global("heard"), "okButton:true,quit:true,");
    EXPECT_EQ(dialog->commands, (std::vector<std::string>{"okButton<okButton>", "quit<b2>"}));
}

TEST_F(DialogTest, AButtonsOwnOnClickNeverReachesTheDialog)
{
    SmartPtr<NotingDialog> dialog = plainDialog(false);
    SmartPtr<Button> button =
        fromLua<Button>("{ class = 'Button', name = 'b', width = 10, height = 10,"
                        " onClick = function(self, target) own = tostring(target.__cpp ~= nil) end }");
    // Added with binding switched on, so the empty command list below shows that the button's own
    // handler takes the place of the dialog's.
    dialog->addComponent(button, true);
    // The dialog stands at (20, 20).
    button->onLeftDown(at(25, 25));
    // The button has no position of its own and starts where the dialog does, so (25, 25) is
    // inside its 10 x 10 pixels. The dialog was never shown; the button is called directly, and
    // its input does not pass through the dialog.
    button->onLeftUp(at(25, 25));
    EXPECT_EQ(global("own"), "true") << "the dialog's table comes second";
    EXPECT_TRUE(dialog->commands.empty());
}

TEST_F(DialogTest, LuaDescriptionsGiveComponentsPainterAndCover)
{
    // One table describes the dialog together with its nested painter and components. The cover
    // colour names nothing but its alpha.
    SmartPtr<Dialog> dialog =
        fromLua<Dialog>("{ class = 'Dialog', autoCenter = true, coverColor = { a = 0.5 }, background = 'gui:back',"
                        "  painter = { class = 'DialogPainter', section = 'gui' },"
                        "  components = { { class = 'Button', name = 'go' } } }");
    ASSERT_TRUE(dialog);
    EXPECT_TRUE(dialog->painter());
    EXPECT_TRUE(dialog->autoCenter());
    EXPECT_FLOAT_EQ(dialog->coverColor().alpha(), 0.5f);
    // The button sits below the content node, not directly below the dialog, and the lookup still
    // finds it.
    auto* go = dynamic_cast<Button*>(dialog->child("go", true));
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->callback, &Dialog::dispatchCommand);

    // Centring needs a window to measure against. The fake one is attached before show and taken
    // away again once the position has been checked.
    auto window = std::make_shared<input_test::FakeWindow>();
    application->setGameWindow(window);
    dialog->show();
    EXPECT_EQ(dialog->x(), 385.0f) << "(800 - 30) / 2: centred at the background's size";
    EXPECT_TRUE(dialog->image());
    application->setGameWindow(nullptr);

    // Reading again updates a dialog that already has a painter: a number in that key is ignored,
    // while an engine object in its place removes the painter.
    dialog->readLua(lua->runString("return { painter = 5 }"));
    EXPECT_TRUE(dialog->painter()) << "a value that is no table changes nothing";
    runWith(dialog.get(), "description = { painter = node }");
    dialog->readLua(lua->getGlobal("description").get());
    EXPECT_FALSE(dialog->painter()) << "an engine object leaves the dialog without a painter";

    // The table is published as a global so that Lua code can read what was written.
    LuaVar written = lua->newTable();
    dialog->writeLua(written);
    lua->getGlobals().field("written").set(written);
    EXPECT_EQ(lua->runString("return written.coverColor.a").toStdString(), "0.5");
    EXPECT_EQ(lua->runString("return tostring(written.autoCenter)").toStdString(), "true");
}

TEST_F(DialogTest, LuaAddComponentChecksItsArguments)
{
    SmartPtr<NotingDialog> dialog = plainDialog(false);
    SmartPtr<Button> button = fromLua<Button>("{ class = 'Button', name = 'late' }");
    // Makes the button known to Lua under a global name, which the calls below pass as an
    // argument.
    lua->getGlobals().field("button").set(button.get());
    // Called from Lua without a second value, addComponent binds the button to the dialog, as the
    // callback checked below shows.
    runWith(dialog.get(), "node:addComponent(button)");
    EXPECT_EQ(button->parent(), dialog->content());
    EXPECT_EQ(button->callback, &Dialog::dispatchCommand);
    struct Case {
        const char* call;
        const char* error;
    };
    // Calls with a dot pass the dialog explicitly, so either argument can be left out or replaced.
    // An empty table gets past the type check and is then refused because no engine object stands
    // behind it.
    const Case cases[] = {
        {"node.addComponent()", "table expected, got no value"},
        {"node.addComponent(node, 3)", "table expected, got number"},
        {"node.addComponent({}, button)", "not a C++ object"},
        {"node.addComponent(node, {})", "not a C++ object"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        // pcall catches the Lua error and leaves its text in a global, so runWith itself does not
        // fail.
        runWith(dialog.get(), std::string("ok, message = pcall(function() ") + c.call + " end)");
        // Looks for the text anywhere in the message, as Lua may put a position or function name
        // around it.
        EXPECT_NE(global("message").find(c.error), std::string::npos) << global("message");
    }
}

TEST_F(DialogTest, ADialogClosedWithoutASceneStillCloses)
{
    // Has to exist before the dialog is closed, or the message would be logged unheard.
    testing_support::LogCapture log;
    SmartPtr<NotingDialog> dialog = plainDialog(false);
    dialog->show();
    EXPECT_TRUE(dialog->isOpen());
    runWith(dialog.get(), "node.onHide = function() hidden = 'yes' end");
    // The dialog is passed as the first argument and was never placed in a scene. Closing must
    // still mark it obsolete, clear the open state and call onHide; the absent scene leads to a
    // log entry and nothing worse.
    Dialog::closeCommand(dialog.get(), nullptr);
    EXPECT_TRUE(dialog->isObsolete());
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_EQ(global("hidden"), "yes");
    EXPECT_TRUE(log.contains("closed without a current scene"));
}

TEST_F(DialogTest, ACoverDarkensTheWholeTargetBeneathTheDialog)
{
    // The dialog is just 20 x 20 pixels, so a cover reaching 800 x 600 cannot be mistaken for the
    // dialog's own area.
    SmartPtr<Dialog> dialog = fromLua<Dialog>("{ class = 'Dialog', x = 50, y = 40, width = 20, height = 20,"
                                              " alpha = 0.5, coverColor = { a = 0.5, r = 0, g = 0, b = 0 } }");
    ASSERT_TRUE(dialog);
    Graphics& graphics = *renderer->mainGraphics();
    graphics.beginFrame();
    dialog->draw(graphics);
    graphics.endFrame();
    // The batches are read after endFrame, when the drawing is complete. The cover is expected in
    // the first one, as it has to lie beneath the dialog.
    ASSERT_FALSE(renderer->batches().empty());
    const auto cover = renderer->vertices(renderer->batches()[0]);
    // A rectangle needs four corners; fewer vertices would make the loop below prove nothing.
    ASSERT_GE(cover.size(), 4u);
    float right = 0.0f, bottom = 0.0f;
    for (const Vertex& v : cover) {
        right = std::max(right, v.x);
        bottom = std::max(bottom, v.y);
        // The top byte is the alpha: 0.5 x 0.5 = 0.25, and 0.25 x 255 = 63.75 rounds to 64, which
        // is 0x40.
        EXPECT_EQ(v.colour >> 24, 0x40u) << "the cover's alpha times the dialog's";
    }
    EXPECT_NEAR(right, 800.0f, 1.0f);
    EXPECT_NEAR(bottom, 600.0f, 1.0f);
}

} // namespace
