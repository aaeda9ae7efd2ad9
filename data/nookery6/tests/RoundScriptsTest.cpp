// The rounds' scripts: every function a round calls is there, moves what it
// is given, and sends back the message the round waits for.
#include "engine/media/Image.h"
#include "engine/scene/Sprite.h"
#include "testing/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace Vantor;

namespace {

// A node that writes down the messages it receives: "to <- message from sender".
class Listener : public Sprite {
public:
    Listener(std::vector<std::string>& heard, float x, float y, float width, float height)
        : Sprite(x, y, width, height), m_heard(heard)
    {
    }
    void handleMessage(const std::string& command, GameNode* sender) override
    {
        // The message is only written down and not passed on to Sprite. Without a sender the "
        // from" part is left out.
        m_heard.push_back(name() + " <- " + command + (sender ? " from " + sender->name() : ""));
    }

private:
    // All listeners of a test write to the fixture's one list, so messages to the round and to the
    // bubble stand in the order they arrived.
    std::vector<std::string>& m_heard;
};

// A round "scene" with a bubble, a star, the hint button and the items the
// calls name, and the game's round scripts run.
struct RoundScriptsTest : scene_test::AnimTest {
    // The order of these members matters, since they are initialised from top to bottom: the
    // listeners take a reference to this list, and add() needs the round to exist.
    std::vector<std::string> heard;
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<Listener> round = named(new Listener(heard, 0, 0, 800, 600), "round");
    SmartPtr<Listener> bubble = add(new Listener(heard, 163, 532, 156, 66), "bubble");
    SmartPtr<Sprite> item = add(new Sprite(400, 200, 56, 44), "cup_1");
    // The twelfth star lies eleven steps of 19 from the first, at x = 179 + 209 = 388.
    SmartPtr<Sprite> star = add(new Sprite(179 + 19 * 11, 3, 17, 22), "UIBAR_Star_12");
    SmartPtr<Sprite> hintButton = add(new Sprite(80, 2, 56, 24), "BUTTON_HINT");

    RoundScriptsTest()
    {
        round->becomeChildOf(root.get());
        // The scripts as the game reads them, from its data folder.
        for (const std::string script : {"script/Motion.lua", "script/NookeryGame.lua", "script/NookeryAmbients.lua"}) {
            std::ifstream in(std::string(NOOKERY6_DATA_SOURCE_DIR) + "/" + script, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            // Each script is copied byte for byte under the same relative path, which is the path
            // it is then run by.
            m_folder.write(script, text.str());
            lua->runFile(script, false);
        }
        // The calls under test name the round as the global scene, while its node name, which
        // shows up in the messages, is "round".
        lua->getGlobals().field("scene").set(round.get());
    }
    template <class Node>
    static SmartPtr<Node> named(Node* node, const std::string& name)
    {
        node->setName(name);
        return SmartPtr<Node>(node);
    }
    // A child of the round.
    template <class Node>
    SmartPtr<Node> add(Node* node, const std::string& name)
    {
        node->becomeChildOf(round.get());
        return named(node, name);
    }
    void call(const std::string& code) { lua->runString(code); }
    void setGlobal(const char* name, GameNode* node) { lua->getGlobals().field(name).set(node); }
    // Frames of 20 ms until something is heard, or 10 s; the time taken.
    int timeUntilHeard()
    {
        // The frame that brings the message is counted, so an answer in the 30th frame gives 600.
        // A message sent during the call itself gives 0 with no frame run, and silence gives
        // 10000.
        int elapsed = 0;
        for (; heard.empty() && elapsed < 10000; elapsed += 20)
            frame(20);
        return elapsed;
    }
    // The list is emptied as it is handed over. Without this the next timeUntilHeard() would
    // return 0 at once.
    std::vector<std::string> take() { return std::exchange(heard, {}); }
};

TEST_F(RoundScriptsTest, EveryFunctionTheRoundsCallIsDefined)
{
    // For an undefined name Lua's type() gives "nil", so the failure shows which function is
    // absent. None of them is run here.
    for (const char* name : {"animateAmbient",       "ringCellPhoneDelay",
                             "animateFoundItem",     "animateStar",
                             "killTheMouse",         "hideParticle",
                             "animateFoundHint",     "ringingHello",
                             "stopCellphoneRing",    "killTheMousesScene",
                             "doCowSucking",         "fadeOutPassport",
                             "animateThermToBubble", "animateSuitcaseExploding",
                             "delayHidingSuitcase",  "delayStamperSound",
                             "stampStamper",         "showTheStamp",
                             "reverseStamper",       "animateKoi",
                             "animateMacaw",         "flickerAnimatorFrame",
                             "stopAnimator",         "closeAndUnpauseGame"})
        EXPECT_EQ(lua->runString(std::string("return type(") + name + ")").toStdString(), "function") << name;
}

TEST_F(RoundScriptsTest, EachCallSendsBackWhatItsCallerAwaits)
{
    SmartPtr<Sprite> copy = add(new Sprite(400, 300, 38, 64), "thermometer_copy");
    SmartPtr<Sprite> passport = add(new Sprite(21, -120, 120, 80), "passport");
    SmartPtr<Sprite> stamper = add(new Sprite(400, 300, 60, 90), "stamper");
    // The call strings below find the nodes by these global names.
    setGlobal("item", item.get());
    setGlobal("bubble", bubble.get());
    setGlobal("copy", copy.get());
    setGlobal("passport", passport.get());
    setGlobal("stamper", stamper.get());
    // The fixture has only star 12. For star 3 the answer is expected from the round itself, and
    // at once.
    const struct {
        const char* call;
        std::vector<std::string> answer;
        int atLeast; // ms before the answer comes
    } cases[] = {
        {"animateFoundItem(item, bubble, false)", {"round <- animateFoundItemDone from cup_1"}, 600},
        {"animateFoundItem(item, bubble, true)", {"round <- animateFoundItemDone from cup_1"}, 300},
        {"animateStar(bubble, 12)", {"round <- animateStarDone_12 from UIBAR_Star_12"}, 500},
        {"animateStar(bubble, 3)", {"round <- animateStarDone_3 from round"}, 0},
        {"animateFoundHint(item)", {"round <- animateFoundHintDone from cup_1"}, 600},
        {"ringCellPhoneDelay(scene, 2000)", {"round <- ringCellphone from round"}, 2000},
        {"doCowSucking(scene)", {"round <- Cow no long sucking from round"}, 1500},
        {"delayHidingSuitcase(item, scene)", {"round <- MakeSuitcaseObsolete from cup_1"}, 700},
        {"animateThermToBubble(copy, bubble)", {"bubble <- setThermModeTrue from thermometer_copy"}, 500},
        {"stampStamper(passport, stamper, scene)", {"round <- showStamp from stamper"}, 600},
        {"lockOutUntilTrophyHasGrown(scene, 500)", {"round <- Trophy lock out done from round"}, 500},
    };
    for (const auto& c : cases) {
        // An earlier call may have hidden the item, as animateFoundHint does, so each case starts
        // with it visible.
        item->setVisible(true);
        call(c.call);
        const int time = timeUntilHeard();
        EXPECT_GE(time, c.atLeast) << c.call;
        // An answer may be up to 200 ms late: one due at 600 passes from 600 to 800. A call that
        // never answers takes 10000 and fails here.
        EXPECT_LE(time, c.atLeast + 200) << c.call;
        EXPECT_EQ(take(), c.answer) << c.call;
        // Two more seconds are run so that a second answer, or a loop left going, has time to
        // show.
        for (int i = 0; i < 100; ++i)
            frame(20);
        // The stamper is the one case with a later message of its own; it is taken here so that
        // the check for silence below holds for it too.
        if (std::string(c.call).starts_with("stampStamper")) {
            EXPECT_EQ(take(), (std::vector<std::string>{"round <- reverseStamper from stamper"}));
        }
        EXPECT_EQ(take(), std::vector<std::string>{}) << c.call << " answers once";
    }
}

TEST_F(RoundScriptsTest, FoundThingsEndWhereTheyBelong)
{
    setGlobal("item", item.get());
    setGlobal("bubble", bubble.get());
    call("animateFoundItem(item, bubble, false)");
    timeUntilHeard();
    // The item may have been shrunk, so its drawn width is used. The bubble's centre is 163 + 156
    // / 2 = 241, which the item must reach from 428.
    const float centreX = item->x() + item->width() * item->scaleX() / 2;
    EXPECT_NEAR(centreX, bubble->x() + bubble->width() / 2, 2.0f) << "the item sits in the bubble";

    // The first answer has to be cleared, or the next wait would end before the hint's animation
    // has run a frame.
    take();
    call("animateFoundHint(item)");
    timeUntilHeard();
    EXPECT_FALSE(item->isVisible()) << "the hint item has gone to the hint button";
}

// A ringing phone and a cursor's frames loop until stopped; a new interval
// replaces the cycle under way instead of running beside it.
TEST_F(RoundScriptsTest, LoopsStopAndANewCursorIntervalReplacesTheOldOne)
{
    SmartPtr<Sprite> phone = add(new Sprite(500, 300, 38, 64), "cellphone_1");
    setGlobal("phone", phone.get());
    call("ringingHello(phone)");
    bool turned = false;
    // The phone may pass through zero while it shakes, so one turned frame within these 3 seconds
    // is enough.
    for (int i = 0; i < 150; ++i) {
        frame(20);
        turned = turned || std::fabs(phone->rotation()) > 0.01f;
    }
    EXPECT_TRUE(turned) << "a ringing phone shakes";
    call("stopCellphoneRing(phone)");
    for (int i = 0; i < 100; ++i) {
        frame(20);
        // The rotation must be exactly zero from the first frame after the stop and stay so for 2
        // seconds, which shows that the loop has ended and the phone is upright.
        EXPECT_EQ(phone->rotation(), 0.0f);
    }

    // A cursor of four frames.
    std::vector<std::shared_ptr<ImageFrame>> frames;
    // Only the number of the current frame is watched, so the frames need no picture of their own.
    for (int i = 0; i < 4; ++i)
        frames.push_back(std::make_shared<ImageFrame>(nullptr, 0, 0, 48, 48));
    SmartPtr<Sprite> cursor = add(new Sprite(0, 0, std::make_shared<Image>(frames)), "cursor");
    setGlobal("cursor", cursor.get());
    call("flickerAnimatorFrame(cursor, 100, 'SFX_CURSOR_LANTERN:scenegame')");
    frame(20);
    // The second call comes while the first cycle is still running. If both ran on, 1200 ms would
    // bring about 12 changes from the first and 4 from the second, far above the limit of 5.
    call("flickerAnimatorFrame(cursor, 300, 'SFX_CURSOR_LANTERN:scenegame')");
    int changes = 0;
    for (int i = 0, last = cursor->currentFrame(); i < 60; ++i) {
        frame(20);
        changes += cursor->currentFrame() != last;
        last = cursor->currentFrame();
    }
    EXPECT_LE(changes, 5) << "1200 ms at 300 ms a frame";
    // 1200 / 300 gives 4 changes; one more or less is allowed for where the cycle stands when
    // counting starts.
    EXPECT_GE(changes, 3);
    call("stopAnimator(cursor)");
    for (int i = 0; i < 30; ++i) {
        frame(20);
        // Stopping also returns the cursor to its first frame, and it must stay there for 600 ms.
        EXPECT_EQ(cursor->currentFrame(), 0);
    }
}

} // namespace
