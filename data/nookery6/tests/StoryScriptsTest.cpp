// The trips of the map script, and the scripts of the story vignettes, the
// help pages and the credits: every round is played once, every function a
// screen calls is there, and each sends back what its caller waits for.
#include "engine/gui/Label.h"
#include "engine/scene/Sprite.h"
#include "testing/AnimTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace Vantor;

namespace {

// A node that writes down the messages it receives.
class CommandRecorder : public Sprite {
public:
    // The reference is kept, not a copy, so the vector must outlive the node. The fixture declares
    // heard before scene, and members are destroyed in reverse order.
    explicit CommandRecorder(std::vector<std::string>& heard) : Sprite(0, 0, 800, 600), m_heard(heard) {}
    // Messages are kept in order of arrival, repeats included, so a test can compare the whole
    // list. The sender is dropped.
    void handleMessage(const std::string& command, GameNode*) override { m_heard.push_back(command); }

private:
    std::vector<std::string>& m_heard;
};

// Runs the real scripts against a scene that only listens. The constructor loads them and sets the
// Lua global "scene"; a test then starts a script function with run and steps frames with hears
// until the answer arrives.
struct StoryScriptsTest : scene_test::AnimTest {
    std::vector<std::string> heard;
    SmartPtr<GameTree> root = new GameTree(lua);
    SmartPtr<CommandRecorder> scene = new CommandRecorder(heard);

    StoryScriptsTest()
    {
        scene->setName("scene");
        scene->becomeChildOf(root.get());
        for (const std::string script :
             {"script/Motion.lua", "script/Map.lua", "script/NookeryGame.lua", "script/Vignette.lua"}) {
            // The script is copied under the same relative name into the test's folder, because
            // runFile is given that name. Binary mode keeps the bytes as they are.
            std::ifstream in(std::string(NOOKERY6_DATA_SOURCE_DIR) + "/" + script, std::ios::binary);
            std::ostringstream text;
            text << in.rdbuf();
            m_folder.write(script, text.str());
            lua->runFile(script, false);
        }
        // Set after the scripts have run, so a global of that name made by one of them could not
        // replace the recorder.
        lua->getGlobals().field("scene").set(scene.get());
    }
    // The result comes back as text whatever its Lua type. Tests turn counts into numbers with
    // std::stoi, which throws, and so fails the test, when the text is no number.
    std::string run(const std::string& code) { return lua->runString(code).toStdString(); }
    // The node hangs under the scene, and the returned pointer lets the test read what a script
    // did to it.
    SmartPtr<Sprite> add(const std::string& name)
    {
        SmartPtr<Sprite> node = new Sprite(10, 10, 40, 20);
        node->setName(name);
        node->becomeChildOf(scene.get());
        return node;
    }
    // Frames of 20 ms for up to 20 s, until the message arrives; false when
    // it never does.
    bool hears(const std::string& message)
    {
        for (int elapsed = 0; elapsed < 20000; elapsed += 20) {
            // The look comes before the frame, so a message already heard returns at once and no
            // time passes. The whole list is searched: a test must clear heard before it waits for
            // the same message a second time.
            if (std::find(heard.begin(), heard.end(), message) != heard.end())
                return true;
            frame(20);
        }
        return false;
    }
};

TEST_F(StoryScriptsTest, TheSixteenTripsPlayEachRoundOfEachLocationOnceAndInOrder)
{
    std::set<std::pair<int, int>> played;
    // Keys stay apart while rounds are below 10: location 3, round 2 is 32, and its previous round
    // is 31.
    std::map<int, int> lastTripOfRound; // by location * 10 + round
    for (int trip = 1; trip <= 16; ++trip) {
        // Lua counts from one, so trips and entries both start at 1 here.
        const int count = std::stoi(run("return #WorldTrips[" + std::to_string(trip) + "]"));
        EXPECT_GE(count, 1) << trip;
        EXPECT_LE(count, 7) << "the map counts seven entries at most; trip " << trip;
        for (int i = 1; i <= count; ++i) {
            const std::string entry = "WorldTrips[" + std::to_string(trip) + "][" + std::to_string(i) + "]";
            const std::string key = run("return " + entry + ".location");
            const int location = std::stoi(key);
            const int round = std::stoi(run("return " + entry + ".round"));
            EXPECT_TRUE(played.insert({location, round}).second) << key << " round " << round << " again";
            const std::string code = run("return isEnabled(" + std::to_string(trip) + ", '" + key + "')");
            EXPECT_TRUE(code == "A" || code == "F") << "trip " << trip << " " << key << ": " << code;
            EXPECT_EQ(run("return roundOfLocationInTrip(" + std::to_string(trip) + ", '" + key + "')"),
                      std::to_string(round));
            if (round > 1) {
                // Strictly less: a previous round met earlier in the same trip fails as well,
                // since 4 is not less than 4.
                EXPECT_LT(lastTripOfRound[location * 10 + round - 1], trip) << key << " round " << round;
            }
            lastTripOfRound[location * 10 + round] = trip;
        }
    }
    // The set holds distinct pairs of location and round, so a repeated pair cannot help to reach
    // 80.
    EXPECT_EQ(played.size(), 80u);
}

TEST_F(StoryScriptsTest, EveryStoryAfterATripHasItsLinesAndItsUniqueItem)
{
    EXPECT_EQ(run("return tostring(vignetteTripText[1])"), "nil") << "the opening story is the main menu's";
    for (int story = 2; story <= 16; ++story) {
        const std::string text = "vignetteTripText[" + std::to_string(story) + "]";
        // The table holds one entry more than its lines, the unique item behind them, so the count
        // is read from a field. With 3 lines the item is entry 4.
        const int lines = std::stoi(run("return " + text + ".numberOfLines"));
        EXPECT_GE(lines, 1) << story;
        EXPECT_LE(lines, 5) << story;
        for (int k = 1; k <= lines; ++k)
            EXPECT_EQ(run("return type(" + text + "[" + std::to_string(k) + "])"), "string") << story;
        const std::string item = text + "[" + std::to_string(lines + 1) + "]";
        for (const char* field : {"x", "y", "showat"})
            EXPECT_EQ(run("return type(" + item + "." + field + ")"), "number") << story << " " << field;
    }
}

TEST_F(StoryScriptsTest, EveryFunctionTheStoryScreensCallIsDefined)
{
    // An undefined global has the type "nil", so a missing function fails with its own name in the
    // message.
    for (const char* name : {"fadeInVignette",
                             "startVignetteSequence",
                             "startVignetteSequenceFromOne",
                             "startVignetteSequenceFromTwo",
                             "startVignetteSequenceFromThree",
                             "startVignetteSequenceFromFour",
                             "fadeInUniqueItem",
                             "blinkAnsweringMachineLight",
                             "fadeVignetteText",
                             "fadeOutUniqueItem",
                             "fadeOut",
                             "startBonusRoundNow",
                             "delayStamperSound",
                             "stampFinalStamper",
                             "reverseFinalStamper",
                             "fadeInEndGameText",
                             "stopAnsweringMachineLight",
                             "fadeThing",
                             "fadeAndReappearTitle",
                             "scrollCredits",
                             "stopScrolling"})
        EXPECT_EQ(run(std::string("return type(") + name + ")"), "function") << name;
}

TEST_F(StoryScriptsTest, EachCallSendsBackWhatTheVignetteWaitsFor)
{
    // The labels bear the numbers 1 to 5 but sit at indexes 0 to 4. They start hidden, so a
    // visible one was shown by the script.
    std::vector<SmartPtr<Label>> lines;
    for (int k = 1; k <= 5; ++k) {
        lines.push_back(new Label());
        lines.back()->setName("VIGNETTE_TEXT_FONT_" + std::to_string(k));
        lines.back()->becomeChildOf(scene.get());
        lines.back()->setVisible(false);
    }
    SmartPtr<Sprite> stamper = add("stamper");
    SmartPtr<Sprite> stamp = add("stamp");
    // The snippets below name both nodes as Lua globals.
    lua->getGlobals().field("stamper").set(stamper.get());
    lua->getGlobals().field("stamp").set(stamp.get());

    // Story 3 has three lines: they show one by one, the rest stay hidden.
    run("startVignetteSequence(scene, nil, 3, nil)");
    EXPECT_TRUE(hears("stopAnsweringMachineLight"));
    EXPECT_TRUE(hears("turnOffVignetteSequencing"));
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(lines[static_cast<std::size_t>(k)]->isVisible(), k < 3) << k + 1;
    EXPECT_EQ(lines[0]->text().str(), run("return vignetteTripText[3][1]")) << "the story's own words";

    // A skip shows the lines so far and the unique item at once, then goes on.
    heard.clear();
    // The first sequence left three lines visible; without hiding them again the checks below
    // would pass whatever the script did.
    for (const SmartPtr<Label>& line : lines)
        line->setVisible(false);
    run("startVignetteSequenceFromTwo(scene, nil, 3, nil)");
    // Checked before a single frame has run, so the second line must be shown by the call itself.
    // The third may wait until the sequencing ends.
    EXPECT_TRUE(lines[1]->isVisible());
    EXPECT_TRUE(hears("showUniqueItem"));
    EXPECT_TRUE(hears("turnOffVignetteSequencing"));
    EXPECT_TRUE(lines[2]->isVisible());

    heard.clear();
    run("startBonusRoundNow(scene)");
    EXPECT_TRUE(hears("startBonusRoundNow"));

    heard.clear();
    run("stampFinalStamper(stamper, stamp, scene)");
    EXPECT_TRUE(hears("reverseFinalStamper"));
    // hears returns before it runs another frame, so this sees the stamp as it was when the
    // message came.
    EXPECT_TRUE(stamp->isVisible()) << "the stamp is down before the stamper goes back";
    EXPECT_TRUE(hears("showEndOfGameBlitzMessage"));
    // The exact list also rules out repeats and other messages.
    EXPECT_EQ(heard, (std::vector<std::string>{"reverseFinalStamper", "showEndOfGameBlitzMessage"}));
}

TEST_F(StoryScriptsTest, CreditsScrollToWhereTheyAreToldAndStopWhenAsked)
{
    SmartPtr<Sprite> first = add("MESSAGE0");
    SmartPtr<Sprite> second = add("MESSAGE1");
    lua->getGlobals().field("first").set(first.get());
    lua->getGlobals().field("second").set(second.get());
    run("scrollCredits(first, 50, 400, 100, 1000) scrollCredits(second, 50, 450, 150, 1000)");
    // 25 frames of 20 ms make 500 ms, half of the 1000 given to the scroll, so the second node is
    // still on its way from 450 to 150 when it is stopped.
    for (int i = 0; i < 25; ++i)
        frame(20);
    run("stopScrolling(second)");
    const float stoppedAt = second->y();
    // Another 1200 ms exceed the whole scroll time: the first node must have arrived, and the
    // second would have moved on had the stop not held.
    for (int i = 0; i < 60; ++i)
        frame(20);
    EXPECT_FLOAT_EQ(first->y(), 100.0f);
    EXPECT_FLOAT_EQ(second->y(), stoppedAt);
    EXPECT_GT(stoppedAt, 150.0f);
    EXPECT_LT(stoppedAt, 450.0f);
}

} // namespace
