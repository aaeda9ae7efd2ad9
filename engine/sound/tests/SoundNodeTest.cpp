/*
 * Checks how sound nodes count their users, restart, release their channel, pan and read their
 * settings, and how the timed sound and volume steps drive such a node. Each test starts from a
 * fresh SoundEngine fixture and looks its sounds up by name in the "sfx" section. Time is handed
 * in as the milliseconds given to update(), so the expected results follow from the lengths of the
 * generated sounds, 1000 ms for "tone" and 100 ms for "short". The last tests cover extreme
 * numbers from a resource file and the limit on decoded bytes.
 */
#include "engine/sound/tests/SoundTestSupport.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/data/PropertyValue.h"
#include "engine/frame/input/GameWindow.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/scene/AnimTree.h"
#include "engine/sound/ModifierSound.h"
#include "engine/sound/ModifierSoundVolume.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/SoundNode.h"
#include "testing/FakeGameWindow.h"
#include "testing/LogCapture.h"

using namespace Vantor;
using sound_test::SoundEngine;

TEST_F(SoundEngine, NodeCountsUsersAndKeepsTheFirstChannel)
{
    SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "tone")));
    const int first = node->playWithDefaults(false);
    ASSERT_GE(first, 0);
    EXPECT_EQ(node->playWithDefaults(false), first) << "max users 1: no second start";
    // The second play counts as a user although it started nothing, so it takes two stops to
    // silence the channel: the first returns false and leaves it playing, the second returns true.
    EXPECT_EQ(node->users(), 2);
    EXPECT_FALSE(node->stop(false));
    EXPECT_TRUE(kit->isPlaying(first));
    EXPECT_TRUE(node->stop(false));
    EXPECT_FALSE(kit->isPlaying(first));

    // With forced restart the same two plays give two different channels, and a forced stop drops
    // the count straight to 0.
    node->forcedRestart = true;
    const int a = node->playWithDefaults(false);
    const int b = node->playWithDefaults(false);
    EXPECT_NE(a, b) << "forced restart starts again";
    EXPECT_TRUE(node->stop(true)) << "forced stop whatever the users";
    EXPECT_EQ(node->users(), 0);
}

TEST_F(SoundEngine, NodeRestartIntervalForOneShotSounds)
{
    struct Case {
        int after;
        bool looped;
        bool restarts;
    };
    // A second play 150 ms after the first is too early to restart and one at 250 ms is late
    // enough, so the default interval lies between them. A looped sound keeps its channel even at
    // 250 ms. The tone lasts 1000 ms, so no case restarts merely because the sound had ended.
    for (const Case& c : {Case{150, false, false}, Case{250, false, true}, Case{250, true, false}}) {
        SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "tone")));
        const int first = node->play(1, 0, 1, c.looped);
        node->update(c.after);
        EXPECT_EQ(node->play(1, 0, 1, c.looped) != first, c.restarts) << c.after << (c.looped ? " looped" : "");
        node->stop(true);
    }
}

TEST_F(SoundEngine, NodeLetsAOneShotGoWhenItsLengthRanOut)
{
    SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "short")));
    const int channel = node->playWithDefaults(false);
    // 60 ms is within the 100 ms of "short", so the user stays. The next update brings the total
    // to 120 ms, and the node then drops its user and channel without any stop() call.
    node->update(60);
    EXPECT_EQ(node->users(), 1);
    node->update(60);
    EXPECT_EQ(node->users(), 0);
    EXPECT_EQ(node->channel(), -1);
    EXPECT_FALSE(kit->isPlaying(channel));
}

TEST_F(SoundEngine, NodeWithoutSoundDoesNothing)
{
    // A node without a sound must accept every call below: playing answers -1, even a forced stop
    // answers false, and the length is 0.
    SmartPtr<SoundNode> node(new SoundNode());
    EXPECT_EQ(node->playWithDefaults(false), -1);
    EXPECT_FALSE(node->stop(true));
    node->setVolume(0.5f);
    node->setPitch(2.0f);
    node->update(100);
    EXPECT_EQ(node->soundLength(), 0);
}

TEST_F(SoundEngine, NodeReadsItsKeysAndFindsItsSound)
{
    PropertyNode props("n", "SoundNode");
    // The sound's name comes before its section here, and the node must still end up with "tone"
    // from "sfx".
    props.addValue(std::make_unique<PropertyValue>("sound", "tone"));
    props.addValue(std::make_unique<PropertyValue>("section", "sfx"));
    props.addValue(std::make_unique<PropertyValue>("maxusers", "3"));
    props.addValue(std::make_unique<PropertyValue>("panminvalue", "-0.5"));
    props.addValue(std::make_unique<PropertyValue>("forcedrestart", "true"));
    SmartPtr<SoundNode> node(new SoundNode());
    node->readProperties(&props);
    EXPECT_EQ(node->sound(), getSound("sfx", "tone"));
    EXPECT_EQ(node->maxUsers, 3);
    EXPECT_FLOAT_EQ(node->panMinValue, -0.5f);
    EXPECT_TRUE(node->forcedRestart);

    // The script's table uses mixed-case keys where the property node above has lower-case ones.
    // Its x is there to be ignored.
    SmartPtr<SoundNode> scripted(new SoundNode());
    scripted->readLua(gApplication->luaState()->runString(
        "return { sound = 'short', section = 'sfx', maxUsers = 2, screenPosPanning = true, x = 5 }"));
    EXPECT_EQ(scripted->sound(), getSound("sfx", "short"));
    EXPECT_EQ(scripted->maxUsers, 2);
    EXPECT_TRUE(scripted->screenPosPanning);
    EXPECT_EQ(scripted->x(), 0.0f) << "a table gives the sound keys only";
}

TEST_F(SoundEngine, ScreenPositionPansAcrossTheWholeRange)
{
    auto window = std::make_shared<input_test::FakeWindow>();
    gApplication->setGameWindow(window);
    SmartPtr<GameNode> parent(new GameNode());
    SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "tone")));
    node->becomeChildOf(parent.get());
    node->screenPosPanning = true;
    // The expected panning is x / 400 - 1, so 400 is the middle and 200 gives -0.5. Only the
    // parent moves, which means the node has to pan by its place on the screen and not by its own
    // x.
    for (auto [x, pan] : {std::pair{400.0f, 0.0f}, {0.0f, -1.0f}, {800.0f, 1.0f}, {200.0f, -0.5f}}) {
        parent->setX(x);
        node->update(16);
        EXPECT_FLOAT_EQ(node->panning(), pan) << x;
    }
    gApplication->setGameWindow(nullptr);
}

TEST_F(SoundEngine, SoundStepsPlayWaitAndFinish)
{
    auto wait = ModifierSound::create("sfx", "tone", ModifierSound::kOnceAndWait);
    // The tone lasts 1000 ms: after 600 ms the step has played but still waits, and after 1200 ms
    // it is finished.
    wait->update(600);
    EXPECT_TRUE(wait->hasPlayed());
    EXPECT_FALSE(wait->isFinished());
    wait->update(600);
    EXPECT_TRUE(wait->isFinished());

    // A sound that cannot be found must not hold up whatever waits for the step, so it finishes on
    // its first update and reports that nothing played.
    auto unknown = ModifierSound::create("sfx", "nothing", ModifierSound::kOnceAndWait);
    unknown->update(16);
    EXPECT_TRUE(unknown->isFinished());
    EXPECT_FALSE(unknown->hasPlayed());

    auto early = ModifierSound::create("sfx", "short", ModifierSound::kOnce);
    early->finish();
    EXPECT_TRUE(early->hasPlayed()) << "a step finished early still plays";
}

TEST_F(SoundEngine, LoopedNodeStepStopsWhenCancelled)
{
    SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "short")));
    // The step's own name finds no sound, so what plays comes from the node set on the next line.
    auto step = ModifierSound::create("sfx", "nothing", ModifierSound::kLoopedUntilCancelled);
    step->setSoundNode(node.get());
    // 500 ms is five times the length of "short", so only looping keeps the step unfinished.
    step->update(500);
    EXPECT_FALSE(step->isFinished());
    const int channel = node->channel();
    EXPECT_TRUE(kit->isPlaying(channel));
    // Cancelling has to silence the channel at once; no update() follows.
    step->setCancelled(true);
    EXPECT_FALSE(kit->isPlaying(channel));
}

TEST_F(SoundEngine, VolumeFadeWithStopAtEndReleasesTheSound)
{
    SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "tone")));
    node->setVolume(0.8f);
    const int channel = node->playWithDefaults(true);
    // Fading from 0.8 to 0 over 400 ms passes 0.4 at 200 ms. The fade ends well inside the 1000 ms
    // tone, so the channel falls silent because of the fade and not because the sound ran out.
    auto fade = ModifierSoundVolume::create(node.get(), 0.0f, 400, true, false);
    fade->start();
    fade->update(200);
    EXPECT_NEAR(node->volume(), 0.4f, 0.001f);
    fade->update(200);
    EXPECT_TRUE(fade->isFinished());
    EXPECT_FLOAT_EQ(node->volume(), 0.0f);
    EXPECT_FALSE(kit->isPlaying(channel));
}

TEST_F(SoundEngine, ASoundFilesVolumeAndPanningPastTheirRangeAreHeldThere)
{
    // A resource file may give any number: the node's channel takes the
    // product held to full volume and to one side, never a wrapped int.
    auto props = std::make_shared<PropertyNode>("x", "Sound");
    props->addValue(std::make_unique<PropertyValue>("volume", "1e30"));
    props->addValue(std::make_unique<PropertyValue>("panning", "-1e30"));
    auto resource =
        std::dynamic_pointer_cast<ResourceSound>(gApplication->objectFactory()->createShared(PropertyPtr(props)));
    ASSERT_TRUE(resource);
    resource->setFile("tone.wav");
    gApplication->resourceManager()->section("sfx")->addResource("loud", resource);
    SmartPtr<SoundNode> node(new SoundNode(getSound("sfx", "loud")));
    ASSERT_GE(node->playWithDefaults(false), 0);
    node->setVolume(0.5f);
    node->setPanning(1.0f); // times the file's -1e30: the left side
    // render() measures left samples only, so a loud result proves two things: 0.5 times 1e30 was
    // held at full volume, and the panning ended on the left.
    EXPECT_GT(render(50), 1000);
}

// Sound entries naming one file each hold its decoded frames: past the
// decoding budget a sound is left unloaded with one message, while a
// smaller one that still fits loads.
TEST_F(SoundEngine, SoundsPastTheSectionsByteBudgetAreRefusedWithOneMessage)
{
    testing_support::LogCapture log;
    auto resources = gApplication->resourceManager();
    auto section = resources->section("sfx");
    for (const char* name : {"tone2", "tone3"}) {
        auto resource = std::dynamic_pointer_cast<ResourceSound>(
            gApplication->objectFactory()->createShared(PropertyPtr(std::make_shared<PropertyNode>("x", "Sound"))));
        resource->setFile("tone.wav");
        section->addResource(name, resource);
    }
    // Loading "tone" first gives the size of one decoded sound and uses up that much of the
    // budget.
    auto tone = resources->getObjectAs<Sound>("sfx", "tone");
    ASSERT_TRUE(tone);
    const std::int64_t bytes = tone->decodedBytes();
    ASSERT_GT(bytes, 0);
    // Room for two and a half tones: "tone" and "tone2" fit, "tone3" would make three and is
    // refused, and "short", about a tenth of a tone, still fits in the remaining half.
    resources->setDecodedByteBudget(bytes * 5 / 2);
    EXPECT_TRUE(resources->getObjectAs<Sound>("sfx", "tone2"));
    EXPECT_FALSE(resources->getObjectAs<Sound>("sfx", "tone3"));
    EXPECT_EQ(section->resource("tone3")->state(), ResourceObject::kTooBig);
    EXPECT_TRUE(resources->getObjectAs<Sound>("sfx", "short"));
    // Counts the captured lines that mention both the section and bytes; each match adds 1.
    int messages = 0;
    for (const std::string& line : log.lines())
        messages += line.find("sfx") != std::string::npos && line.find("bytes") != std::string::npos;
    EXPECT_EQ(messages, 1);
}
