/*
 * Feeds key presses to a CheatManager through an InputHandler and checks which keys it consumes
 * and which cheats run. Keys the manager lets through reach a listener node, which writes them to
 * the log; cheat callbacks write to a separate list. Ctrl+F8 has to come before each cheat,
 * because a cheat that runs, is refused or is cancelled leaves cheat mode again. A fake context
 * supplies the current scene and its open dialogs.
 */
#include "engine/frame/input/CheatManager.h"
#include "engine/frame/input/InputHandler.h"
#include "engine/frame/input/KeyTable.h"
#include "testing/InputTestSupport.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cctype>
#include <set>

namespace Vantor {
namespace {

using input_test::ListenerNode;
using input_test::Log;

class FakeScenes : public iCheatContext {
public:
    GameNode* currentScene() const override { return scene; }
    bool isOpenDialogOf(GameNode* inScene, GameNode* node) const override
    {
        return inScene == scene && openDialogs.count(node) > 0;
    }
    GameNode* scene = nullptr;
    std::set<GameNode*> openDialogs;
};

struct CheatManagerTest : ::testing::Test {
    Log log;
    SmartPtr<GameTree> tree = new GameTree();
    SmartPtr<ListenerNode> node = new ListenerNode("node", log);
    std::shared_ptr<InputHandler> input = std::make_shared<InputHandler>(std::weak_ptr<GameWindow>(), tree);
    std::shared_ptr<FakeScenes> scenes = std::make_shared<FakeScenes>();
    CheatManager cheats{input, scenes};
    std::vector<std::string> ran;

    CheatManagerTest() { node->becomeChildOf(tree.get()); }
    // SDL keeps the modifier state for the whole process, so a test that stops with Ctrl held
    // would pass it on to the next.
    ~CheatManagerTest() override { SDL_SetModState(KMOD_NONE); }

    CheatManager::Callback recorder(const std::string& name)
    {
        return [this, name](GameNode*, void*, const std::string& typed) {
            ran.push_back(name + "(" + typed + ")");
            // True reports that the cheat did something, which is what sets cheatUsed(); a
            // callback that returns false leaves it unset.
            return true;
        };
    }
    void key(int character, int keyCode = 0)
    {
        input->onMessage(Message(kMsgKeyDown, std::make_shared<KeyboardMessageData>(character, keyCode)));
        input->update(16);
    }
    // Letters and digits as the window sends them: the upper-case key.
    void type(const std::string& text)
    {
        // 'a' goes in as 65 ('A') and is logged as "keya". The cast is needed because toupper is
        // undefined for negative char values.
        for (char c : text)
            key(std::toupper(static_cast<unsigned char>(c)));
    }
    void toggleCheatMode()
    {
        // Ctrl is read from SDL's state, not carried by the message, so it must be down before F8
        // is handled and up again before the next letter.
        SDL_SetModState(KMOD_LCTRL);
        key(0, kKeyF8);
        SDL_SetModState(KMOD_NONE);
    }
    void enter() { key(10, kKeyEnter); }
};

TEST_F(CheatManagerTest, KeysPassUntilCtrlF8ThenTheLastLettersTypedMatch)
{
    cheats.addCheat("ABC", recorder("abc"));
    type("abc");
    key(0, kKeyF8); // F8 alone does nothing
    EXPECT_EQ(log, (Log{"node:keya", "node:keyb", "node:keyc", "node:key"}));
    EXPECT_TRUE(ran.empty());
    log.clear();
    toggleCheatMode();
    EXPECT_EQ(log, (Log{"node:key"})); // the toggle itself is not consumed
    EXPECT_TRUE(cheats.isCheatModeOn());
    type("xyabc");
    // Only the last three letters count, so the leading x and y do not stop the match. A cheat
    // without a parameter gets the matched letters themselves.
    EXPECT_EQ(ran, (std::vector<std::string>{"abc(abc)"}));
    EXPECT_EQ(log.size(), 1u); // all consumed
    EXPECT_TRUE(cheats.cheatUsed());
    EXPECT_FALSE(cheats.isCheatModeOn()); // every cheat ends cheat mode
}

TEST_F(CheatManagerTest, ExtraCharactersBecomeTheParameter)
{
    // The fourth argument sets how many extra characters to collect: 3 runs the cheat at the third
    // one, -1 takes any number until Enter, and 2 with only "1" typed runs nothing.
    cheats.addCheat("gold", recorder("gold"), nullptr, 3);
    cheats.addCheat("warp", recorder("warp"), nullptr, -1);
    cheats.addCheat("hop", recorder("hop"), nullptr, 2);
    toggleCheatMode();
    type("gold12");
    EXPECT_TRUE(ran.empty());
    type("3");
    toggleCheatMode();
    type("warp");
    type("x7");
    enter();
    toggleCheatMode();
    type("hop1");
    enter(); // too few characters: cancelled
    // Key texts are lower-cased, so are the extra characters.
    EXPECT_EQ(ran, (std::vector<std::string>{"gold(123)", "warp(x7)"}));
    EXPECT_FALSE(cheats.isCheatModeOn());
}

TEST_F(CheatManagerTest, EscapeCancelsAndCtrlF8TurnsCheatModeOff)
{
    cheats.addCheat("ab", recorder("ab"));
    toggleCheatMode();
    type("a");
    key(27, kKeyEscape);
    type("b");
    toggleCheatMode();
    toggleCheatMode();
    type("a");
    toggleCheatMode();
    // This b is consumed in a fresh cheat mode. The a typed before Escape was dropped and the
    // second a went to the node with the mode off, so "ab" is never complete.
    type("b");
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(log, (Log{"node:key", "node:keyb", "node:key", "node:key", "node:keya", "node:key"}));
}

TEST_F(CheatManagerTest, OwnedCheatsRunOnlyWhereTheirOwnerIsShown)
{
    SmartPtr<GameNode> scene = new GameNode("scene");
    SmartPtr<GameNode> dialog = new GameNode("dialog");
    scenes->scene = scene.get();
    GameNode* context = nullptr;
    cheats.addCheat(
        "win",
        [&](GameNode* where, void*, const std::string&) {
            context = where;
            return false; // did nothing
        },
        nullptr, 0, dialog.get());
    int failures = 0, successes = 0;
    cheats.setSounds([&] { ++successes; }, [&] { ++failures; });
    cheats.playSounds = true;

    toggleCheatMode();
    type("win"); // the dialog is closed
    EXPECT_EQ(failures, 1);
    EXPECT_EQ(context, nullptr);
    scenes->openDialogs.insert(dialog.get());
    // The refused cheat ended cheat mode too: had it stayed on, this toggle would switch it off
    // and "win" would not run.
    toggleCheatMode();
    type("win");
    EXPECT_EQ(context, dialog.get());
    EXPECT_EQ(successes, 0);
    EXPECT_FALSE(cheats.cheatUsed());

    cheats.removeCheatsFor(dialog.get());
    context = nullptr;
    toggleCheatMode();
    type("win");
    EXPECT_EQ(context, nullptr);
}

TEST(CheatManager, LeavesTheInputHandlerWhenDestroyed)
{
    Log log;
    SmartPtr<GameTree> tree = new GameTree();
    SmartPtr<ListenerNode> node = new ListenerNode("node", log);
    node->becomeChildOf(tree.get());
    auto input = std::make_shared<InputHandler>(std::weak_ptr<GameWindow>(), tree);
    {
        CheatManager cheats(input, {});
        // The manager is destroyed with cheat mode on; with it off, Q would reach the node anyway
        // and the test would prove nothing.
        SDL_SetModState(KMOD_LCTRL);
        input->onMessage(Message(kMsgKeyDown, std::make_shared<KeyboardMessageData>(0, kKeyF8)));
        input->update(16);
        SDL_SetModState(KMOD_NONE);
    }
    input->onMessage(Message(kMsgKeyDown, std::make_shared<KeyboardMessageData>('Q', 0)));
    input->update(16);
    EXPECT_EQ(log, (Log{"node:key", "node:keyq"}));
}

} // namespace
} // namespace Vantor
