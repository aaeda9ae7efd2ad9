/*
 * Feeds window messages to an InputHandler and compares the order in which listeners log them.
 * onMessage() queues input and update() delivers it, first to the extra listeners and then to the
 * tree's nodes from the topmost down, until one consumes it. Listeners that are hidden, switched
 * off or beneath a modal one get a reset instead of the event where the tests expect it. The
 * shared Log holds one "name:event" entry per call, so a single comparison covers both who was
 * called and in what order.
 */
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/runtime/MessageSender.h"
#include "testing/InputTestSupport.h"

#include <gtest/gtest.h>

namespace Vantor {
namespace {

using input_test::FakeWindow;
using input_test::ListenerNode;
using input_test::Log;

// An extra listener that is not a node (the cheat manager's place).
class ExtraListener : public iInputListener {
public:
    // Keeps a reference to the log, which therefore has to outlive the listener.
    ExtraListener(std::string name, Log& log) : m_name(std::move(name)), m_log(log) {}
    bool onKeyDown(const KeyboardMessageData& key) override
    {
        m_log.push_back(m_name + ":key" + key.text.str());
        return consume;
    }
    bool consume = false;

private:
    std::string m_name;
    Log& m_log;
};

Message leftDown(float x, float y) { return Message(kMsgLeftButtonDown, std::make_shared<MouseMessageData>(x, y)); }
Message keyDown(int character) { return Message(kMsgKeyDown, std::make_shared<KeyboardMessageData>(character, 0)); }

// Member order matters: handler is built from window and tree, and the nodes write to log, so log
// comes first and is destroyed last.
struct InputHandlerTest : ::testing::Test {
    Log log;
    SmartPtr<GameTree> tree = new GameTree();
    std::shared_ptr<FakeWindow> window = std::make_shared<FakeWindow>();
    InputHandler handler{window, tree};

    SmartPtr<ListenerNode> add(const std::string& name, GameNode* parent)
    {
        SmartPtr<ListenerNode> node(new ListenerNode(name, log));
        node->becomeChildOf(parent);
        return node;
    }
    GameNode* plainChild(GameNode* parent)
    {
        SmartPtr<GameNode> node(new GameNode("plain"));
        node->becomeChildOf(parent);
        // The raw pointer stays valid after the local SmartPtr ends, because the tree holds a
        // reference to the node.
        return node.get();
    }
    void frame(const Message& message)
    {
        handler.onMessage(message);
        handler.update(16);
    }
};

TEST_F(InputHandlerTest, OffersExtraListenersFirstThenTopmostNodeFirst)
{
    auto back = add("back", tree.get());
    auto front = add("front", tree.get());
    // Sits below a node that is no listener, so the search has to go on through such nodes.
    auto child = add("child", plainChild(back.get())); // drawn after back, before front
    ExtraListener cheat("cheat", log);
    handler.addExtraListener(&cheat);
    handler.addExtraListener(&cheat); // listed once
    frame(keyDown('A'));
    EXPECT_EQ(log, (Log{"cheat:keya", "front:keya", "child:keya", "back:keya"}));
}

TEST_F(InputHandlerTest, AConsumedEventStopsThere)
{
    auto back = add("back", tree.get());
    auto front = add("front", tree.get());
    front->consumes = {"down"};
    ExtraListener cheat("cheat", log);
    handler.addExtraListener(&cheat);
    frame(leftDown(5, 6));
    frame(keyDown('B'));
    cheat.consume = true;
    frame(keyDown('C'));
    // The extra listener comes first for the mouse as well, but it handles keys only and so logs
    // nothing for the click. Once it consumes keys, neither front nor back sees the C.
    EXPECT_EQ(log, (Log{"front:down@5,6", "cheat:keyb", "front:keyb", "back:keyb", "cheat:keyc"}));
}

TEST_F(InputHandlerTest, ModalListenerHidesWhatLiesBeneath)
{
    auto back = add("back", tree.get());
    auto dialog = add("dialog", tree.get());
    dialog->modal = true;
    auto button = add("button", dialog.get());
    auto above = add("above", tree.get());
    frame(keyDown('M'));
    // dialog blocks what was linked before it, so back gets a reset in place of the key. Its own
    // child and the later sibling above still hear the key before it does.
    EXPECT_EQ(log, (Log{"back:reset", "above:keym", "button:keym", "dialog:keym"}));
}

TEST_F(InputHandlerTest, FlagsAndVisibilityDecideWhoListens)
{
    auto hidden = add("hidden", tree.get());
    auto hiddenChild = add("hiddenChild", hidden.get());
    hidden->setVisible(false);
    auto closed = add("closed", tree.get());
    closed->childrenInputActive = false;
    auto closedChild = add("closedChild", closed.get());
    auto deaf = add("deaf", tree.get());
    deaf->selfInputActive = false;
    auto deafChild = add("deafChild", deaf.get());
    frame(keyDown('F'));
    // Hiding a node silences its whole subtree. childrenInputActive silences only what lies below
    // closed, and selfInputActive only deaf itself, which logs neither a key nor a reset here
    // while its child still gets the key.
    EXPECT_EQ(log, (Log{"hidden:reset", "hiddenChild:reset", "closedChild:reset", "deafChild:keyf", "closed:keyf"}));
}

TEST_F(InputHandlerTest, NoInputReachesAListenerThatHasGone)
{
    auto first = add("first", tree.get());
    SmartPtr<ListenerNode> second = add("second", tree.get());
    // The topmost listener releases the one beneath it while handling a key.
    second->react = [&] {
        // The reaction runs for both keys, but first can be released only once. The raw pointer is
        // taken beforehand because the last release() comes after the SmartPtr has been reset.
        if (first) {
            GameNode* gone = first.get();
            gone->unlink(); // the tree's reference now rests with us
            first.reset();
            gone->release();
        }
    };
    auto cheat = std::make_unique<ExtraListener>("cheat", log);
    handler.addExtraListener(cheat.get());
    // Destroyed without being removed from the handler, which then has to pass over it.
    cheat.reset();
    frame(keyDown('G'));
    frame(keyDown('H'));
    EXPECT_EQ(log, (Log{"second:keyg", "second:keyh"}));
}

TEST_F(InputHandlerTest, InputWaitsForTheNextFrame)
{
    auto node = add("node", tree.get());
    handler.onMessage(keyDown('1'));
    handler.onMessage(keyDown('2'));
    handler.onMessage(Message(kMsgMinimizedChanged)); // not input
    EXPECT_TRUE(log.empty());
    handler.update(16);
    EXPECT_EQ(log, (Log{"node:key1", "node:key2"}));
    // The queue was emptied by the update before, so a second one delivers nothing again.
    handler.update(16);
    EXPECT_EQ(log.size(), 2u);
}

TEST_F(InputHandlerTest, ActivationResetsListenersAndDeactivationMovesThePointer)
{
    auto node = add("node", tree.get());
    window->pointer = {30, 40};
    window->active = false;
    handler.onMessage(Message(kMsgMouseMove, std::make_shared<MouseMessageData>(1, 2))); // inactive: dropped
    handler.onMessage(Message(kMsgActivationChanged, std::make_shared<TemplateMessageData<bool>>(false)));
    handler.update(16);
    // The move to (1, 2) was dropped because the window was inactive. Losing activation queues a
    // move to the window's own pointer position instead, which arrives with the update.
    EXPECT_EQ(log, (Log{"node:move@30,40"}));
    log.clear();
    handler.onMessage(Message(kMsgActivationChanged, std::make_shared<TemplateMessageData<bool>>(true)));
    // The reset comes straight from onMessage(), without waiting for an update.
    EXPECT_EQ(log, (Log{"node:reset"}));
}

TEST_F(InputHandlerTest, FrameUpdatesTheWindowCursor)
{
    window->pointer = {5, 5};
    window->addCursorRequest(3, this);
    handler.update(16);
    EXPECT_EQ(window->cursorId, 3);
}

TEST(InputListener, LuaFlagsReadAndWriteOnlyWhatDiffers)
{
    auto lua = std::make_shared<LuaState>();
    Log log;
    ListenerNode node("n", log);
    LuaVar table(lua);
    table.createTable();
    table.getField("inputActive").set(false);
    table.getField("modal").set(1); // not a boolean: ignored
    // The qualified call runs the listener's own version and bypasses any override in the node
    // class. The single key inputActive sets both the self and the children flag.
    node.iInputListener::readLua(table);
    EXPECT_FALSE(node.selfInputActive);
    EXPECT_FALSE(node.childrenInputActive);
    EXPECT_FALSE(node.modal);
    EXPECT_EQ(log, (Log{"n:reset"}));

    node.childrenInputActive = true;
    node.modal = true;
    LuaVar out(lua);
    out.createTable();
    node.iInputListener::writeLua(out);
    LuaVar self = out.field("selfInputActive").get();
    EXPECT_TRUE(self.isBoolean());
    EXPECT_FALSE(self.toBool());
    // Flags at their default are left out. The shared key inputActive is missing too, since the
    // two flags now differ and it could not express that.
    EXPECT_TRUE(out.field("childrenInputActive").isNil());
    EXPECT_TRUE(out.field("inputActive").isNil());
    EXPECT_TRUE(out.field("modal").toBool());
}

} // namespace
} // namespace Vantor
