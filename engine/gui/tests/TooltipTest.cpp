/*
 * Tests the tooltip service: which node under the cursor it picks, when its box shows and hides,
 * where the box is placed, and how the service and its label are read from data. The fixture joins
 * a tree of sprites, a Tooltip over that tree and a ToolTipLabel as its renderer, in a fake window
 * that supplies the size. Time passes only through update(), so a test moves the mouse and then
 * steps the clock. The node is found in update() and not in the mouse move, so a step has to
 * follow each move.
 */
#include "engine/gui/Tooltip.h"
#include "engine/frame/runtime/Message.h"
#include "engine/gui/ToolTipLabel.h"

#include "engine/gui/tests/StyledTextFixture.h"
#include "testing/FakeGameWindow.h"

namespace gui_test {
namespace {

// What the tooltip service sees of a dialog.
class DialogNode : public Sprite {
public:
    DialogNode(float x, float y, float width, float height) : Sprite(x, y, width, height) {}
    bool isDialog() const override { return true; }
};

// A tree with sprites that carry tooltips, and a tooltip service over it
// whose renderer is a ToolTipLabel in the mono font, in an 800 x 600 window.
class TooltipTest : public StyledTextTest {
protected:
    TooltipTest()
    {
        // The window hangs on the global application, so the destructor takes it away again. That
        // runs before the base fixture's members, the engine among them, are destroyed.
        gApplication->setGameWindow(std::make_shared<input_test::FakeWindow>());
        label = new ToolTipLabel();
        label->setFont(mono);
        tooltip.setRenderer(label);
    }
    ~TooltipTest() override { gApplication->setGameWindow(nullptr); }

    // Nodes are drawn in the order they are added, so a later one lies on top. The tree holds the
    // node; the pointer returned is just for the test to change it.
    template <class Node = Sprite>
    Node* add(float x, float y, float width, float height, const std::string& tip)
    {
        auto* node = new Node(x, y, width, height);
        node->setTooltip(tip);
        node->becomeChildOf(tree.get());
        return node;
    }
    void moveTo(float x, float y) { tooltip.onMouseMove(MouseMessageData(x, y)); }
    // The frames (of 100 ms) in which the box was shown.
    std::vector<int> shownFrames(int frames)
    {
        // Collects frame numbers rather than a count, so a box that shows too early or flickers is
        // told from one that shows for the right length of time.
        std::vector<int> shown;
        for (int frame = 0; frame < frames; ++frame) {
            tooltip.update(100);
            if (label->isVisible())
                shown.push_back(frame);
        }
        return shown;
    }
    std::string shownText(float x, float y)
    {
        moveTo(x, y);
        // The update that finds the node doesn't count towards the delay, so a step of no length
        // comes first. The full delay then passes in one step.
        tooltip.update(0);
        tooltip.update(Tooltip::kDefaultShowDelay);
        return label->isVisible() ? label->text().str() : "";
    }

    SmartPtr<GameTree> tree = new GameTree();
    SmartPtr<ToolTipLabel> label;
    // Declared last because it is built from the tree; it is also destroyed first, while the tree
    // and the label still exist.
    Tooltip tooltip{tree.get()};
};

// Null for a node without children.
GameNode* lastChildOf(const GameNode& node)
{
    GameNode* last = node.firstChild();
    while (last && last->nextSibling())
        last = last->nextSibling();
    return last;
}

// The end is left out: range(10, 110) holds the 100 frames from 10 to 109.
std::vector<int> range(int from, int to)
{
    std::vector<int> frames;
    for (int frame = from; frame < to; ++frame)
        frames.push_back(frame);
    return frames;
}

TEST_F(TooltipTest, TheBoxShowsAfterTheDelayForTheTimeItIsGiven)
{
    add(100, 100, 50, 50, "Hint");
    moveTo(120, 120);
    // Frame 0 finds the node; 1000 ms later the box shows for 10000 ms, then
    // stays hidden while the cursor rests.
    EXPECT_EQ(shownFrames(150), range(10, 110));
    EXPECT_EQ(label->text().str(), "Hint");
    // The box starts at the cursor's x and 24 below it: 120 + 24 = 144.
    EXPECT_EQ(label->position(), (Point_t<float>{120.0f, 144.0f}));

    // Off the node and back on starts again.
    moveTo(10, 10);
    tooltip.update(100);
    EXPECT_FALSE(tooltip.hoverNode());
    moveTo(121, 121);
    // The wait starts over in full, so of twelve frames only 10 and 11 show the box.
    EXPECT_EQ(shownFrames(12), range(10, 12));
    EXPECT_EQ(label->position(), (Point_t<float>{121.0f, 145.0f})) << "placed once, when it shows";
}

TEST_F(TooltipTest, TheBoxStaysInsideTheWindow)
{
    // As large as the window, so the cursor is on the node in every row below.
    add(0, 0, 800, 600, "Hint");
    // The box counts as the label's size and 3.
    label->setText("Hint");
    const float w = label->width() + 3.0f;
    const float h = label->height() + 3.0f;
    // Pins the width that the rows at the right edge depend on: 790 + 41 is past 800, so the box
    // really has to move.
    ASSERT_EQ(w, 41.0f);
    struct Case {
        float x, y;
        Point_t<float> box;
    };
    // At y 580 the box would start at 604, below the window, so it goes 16 right of the cursor
    // instead, at 136. At x 790 it is pushed back to 800 - 41 = 759, and with no room below either
    // it goes left of the cursor, to 790 - 41 - 2 = 747.
    const Case cases[] = {
        {120, 120, {120, 144}},
        // No room below: beside the cursor, and higher when needed.
        {120, 580, {136, 580}},
        {120, 595, {136, 600 - h}},
        // At the right edge; beside the cursor, left of it.
        {790, 120, {800 - w, 144}},
        {790, 595, {790 - w - 2, 600 - h}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        moveTo(c.x, c.y);
        // Eleven frames are just enough: frame 10 is the first to show the box.
        EXPECT_EQ(shownFrames(11).size(), 1u);
        EXPECT_EQ(label->position(), c.box);
        // Leaves the node, so the next row starts with a hidden box and a full wait.
        moveTo(-5, -5);
        tooltip.update(100);
    }
}

TEST_F(TooltipTest, TheNodeDrawnLastWinsAndADialogHidesWhatIsBeneathIt)
{
    add(0, 0, 100, 100, "first");
    add(50, 50, 100, 100, "second");
    // Both nodes cover (75, 75) and the later one is taken; (25, 25) is only on the first.
    EXPECT_EQ(shownText(75, 75), "second");
    EXPECT_EQ(shownText(25, 25), "first");

    // This node and the next are added later and cover the same place, so they would win if hidden
    // and obsolete nodes weren't passed over.
    Sprite* hidden = add(0, 0, 100, 100, "hidden");
    hidden->setVisible(false);
    Sprite* gone = add(0, 0, 100, 100, "gone");
    gone->setObsolete(true);
    EXPECT_EQ(shownText(26, 26), "first");

    // The dialog is nowhere near the cursor and has no text of its own, yet it shuts out the nodes
    // before it. Nodes added after it still count, as the last step shows.
    DialogNode* dialog = add<DialogNode>(500, 500, 50, 50, "");
    EXPECT_EQ(shownText(25, 25), "") << "a dialog drawn later hides it, wherever the cursor is";
    dialog->setTooltip("dialog");
    EXPECT_EQ(shownText(510, 510), "dialog");
    add(0, 0, 100, 100, "above the dialog");
    EXPECT_EQ(shownText(27, 27), "above the dialog");
}

TEST_F(TooltipTest, WithoutADelayTheBoxShowsAtOnce)
{
    add(0, 0, 100, 100, "Hint");
    tooltip.setShowDelay(0);
    moveTo(10, 10);
    // With no delay the update that finds the node also shows the box, so frame 0 counts.
    EXPECT_EQ(shownFrames(1), range(0, 1));
    EXPECT_EQ(label->position(), (Point_t<float>{10.0f, 34.0f}));
}

TEST_F(TooltipTest, RendererAndTreeComeAndGo)
{
    add(0, 0, 100, 100, "Hint");
    moveTo(10, 10);
    // Started, the renderer hangs hidden at the end of the tree.
    tooltip.start();
    EXPECT_EQ(lastChildOf(*tree), label.get());
    EXPECT_FALSE(label->isVisible());

    // The old renderer is marked obsolete and the new one takes its place as the tree's last
    // child, where it is drawn over the rest.
    SmartPtr<ToolTipLabel> second(new ToolTipLabel());
    tooltip.setRenderer(second);
    EXPECT_TRUE(label->isObsolete());
    EXPECT_EQ(lastChildOf(*tree), second.get());

    tooltip.setRenderer(nullptr);
    tooltip.update(100);
    // The cursor still rests on the node, but without a renderer the service lets go of it.
    EXPECT_FALSE(tooltip.hoverNode());

    {
        Tooltip other(tree.get());
        other.setRenderer(label);
        // The label was marked obsolete when it was replaced above. Clearing the mark here makes
        // the check after the block show that the destructor sets it.
        label->setObsolete(false);
    }
    EXPECT_TRUE(label->isObsolete()) << "the service takes its renderer along";

    // Without a tree there is nothing to hover over and nowhere to attach the renderer, so
    // update() just hides it.
    Tooltip orphan(nullptr);
    SmartPtr<ToolTipLabel> unattached(new ToolTipLabel());
    unattached->setVisible(true);
    orphan.setRenderer(unattached);
    orphan.update(100);
    EXPECT_FALSE(unattached->isVisible());
    EXPECT_FALSE(unattached->parent());
}

TEST_F(TooltipTest, KeysFromLuaAndProperties)
{
    ObjectFactory& factory = *gApplication->objectFactory();
    // The factory is given the tree, because a tooltip read from data has no other way to name the
    // one it watches.
    registerTooltipFactory(factory, tree.get());
    // Keys are taken in either spelling, showDelay as well as removedelay.
    LuaVar table = gApplication->luaState()->runString(
        "return {class = 'Tooltip', showDelay = 500, removedelay = 2000, modal = true,"
        " renderer = {class = 'ToolTipLabel', section = 'fonts', font = 'mono', padding = 5}}");
    auto fromLua = std::dynamic_pointer_cast<Tooltip>(factory.createSharedFromLua(table));
    ASSERT_TRUE(fromLua);
    EXPECT_EQ(fromLua->showDelay(), 500);
    EXPECT_EQ(fromLua->removeDelay(), 2000);
    EXPECT_TRUE(fromLua->modal);
    auto* renderer = dynamic_cast<ToolTipLabel*>(fromLua->renderer().get());
    ASSERT_TRUE(renderer);
    EXPECT_EQ(renderer->padding(), 5.0f);
    EXPECT_EQ(lastChildOf(*tree), renderer);

    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><Tooltip id='tip'><Integer id='showdelay'>700</Integer>"
                                  "<ToolTipLabel id='renderer'><Float id='padding'>4</Float></ToolTipLabel>"
                                  "</Tooltip><Tooltip id='odd'><GameNode id='renderer'/></Tooltip></root>"));
    auto fromFile = std::dynamic_pointer_cast<Tooltip>(factory.createShared(store.getProperty("tip")));
    ASSERT_TRUE(fromFile);
    EXPECT_EQ(fromFile->showDelay(), 700);
    // A key that is left out keeps its default.
    EXPECT_EQ(fromFile->removeDelay(), Tooltip::kDefaultRemoveDelay);
    ASSERT_TRUE(dynamic_cast<ToolTipLabel*>(fromFile->renderer().get()));
    // A plain GameNode can't be drawn as the box, so it is refused, while the service itself is
    // still made.
    auto odd = std::dynamic_pointer_cast<Tooltip>(factory.createShared(store.getProperty("odd")));
    ASSERT_TRUE(odd);
    EXPECT_FALSE(odd->renderer()) << "a renderer that is not a sprite";
}

TEST_F(TooltipTest, TheLabelBoxFitsItsWrappedText)
{
    LuaVar table = gApplication->luaState()->runString(
        "return {class = 'ToolTipLabel', section = 'fonts', font = 'mono', maxWidth = 200,"
        " backgroundColor = {r = 0, g = 0, b = 1, a = 0.5}, borderColor = 0xff00ff00}");
    SmartPtr<ToolTipLabel> made = gApplication->objectFactory()->createFromLua<ToolTipLabel>(table);
    ASSERT_TRUE(made);
    // The alpha of 0.5 from the table is dropped: blue comes out with FF as its alpha.
    EXPECT_EQ(made->backgroundColor().packed(), 0xFF0000FFu) << "its own alpha stays";
    EXPECT_EQ(made->borderColor().packed(), 0xFF00FF00u);
    made->setTooltip("AAAAAAA BBBBBBB CCCCCCC DDDDDDD EEEEEEE");
    // A word is 68 wide, so a third one would need 68 + 5 + 68 + 5 + 68 = 214, more than the 200
    // allowed. Five words make lines of two, two and one.
    ASSERT_EQ(made->lines().lines().size(), 3u);
    EXPECT_EQ(made->lines().lines()[0].text.str(), "AAAAAAA BBBBBBB");
    // Two words of 68 and a blank's 5 between them: the longest line.
    EXPECT_EQ(made->width(), 143.0f);
    // On this label setTooltip sets the text to show; it doesn't give the label a tooltip of its
    // own.
    EXPECT_FALSE(made->hasTooltip());

    PropertyStore store;
    ASSERT_TRUE(store.parseBuffer("<root><ToolTipLabel id='tip'><String id='backgroundcolor'>#ff0000</String>"
                                  "<String id='bordercolor'>0x0000ff</String><Float id='maxwidth'>50</Float>"
                                  "</ToolTipLabel></root>"));
    SmartPtr<ToolTipLabel> fromFile = gApplication->objectFactory()->create<ToolTipLabel>(store.getProperty("tip"));
    ASSERT_TRUE(fromFile);
    // Six hex digits, after # or 0x, leave no alpha, and the colour becomes opaque.
    EXPECT_EQ(fromFile->backgroundColor().packed(), 0xFFFF0000u);
    EXPECT_EQ(fromFile->borderColor().packed(), 0xFF0000FFu);
    EXPECT_EQ(fromFile->tipMaxWidth(), 50.0f);
    EXPECT_EQ(fromFile->wrapStyle(), Label::kWordWrap) << "a maximum width wraps, with or without a width of its own";
}

} // namespace

} // namespace gui_test
