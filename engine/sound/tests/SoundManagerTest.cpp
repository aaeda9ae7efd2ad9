/*
 * Tests sound resources, the manager's music handling and the Lua loops on a kit that is driven by
 * hand. Two clocks are moved separately: render makes the kit mix some milliseconds and answers
 * how loud they were, while update moves the manager's fades and delays and delivers stream ends.
 * A test that needs stream positions or loudness must call render, and one that needs fades to
 * progress must call update; timelines that depend on both step them together.
 */
#include "engine/sound/tests/SoundTestSupport.h"

#include "engine/frame/data/PropertyNode.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/lua/LuaVar.h"
#include "engine/frame/resources/SoundStream.h"
#include "engine/frame/runtime/Message.h"
#include "engine/sound/SoundLookup.h"
#include "engine/sound/iStreamEndListener.h"

#include <thread>

using namespace Vantor;
using sound_test::SoundEngine;

namespace {

Message flagMessage(int type, bool value) { return Message(type, std::make_shared<TemplateMessageData<bool>>(value)); }

// Keeps the thread of the latest report beside the streams, so that a test can tell a report made
// by update from one made on the kit's thread.
class EndRecorder : public iStreamEndListener {
public:
    void streamEnded(const std::shared_ptr<SoundStream>& current) override
    {
        thread = std::this_thread::get_id();
        ended.push_back(current);
    }
    std::thread::id thread;
    std::vector<std::shared_ptr<SoundStream>> ended;
};

} // namespace

TEST_F(SoundEngine, SoundResourcesAreDecodedByTheirLoad)
{
    auto tone = getSound("sfx", "tone");
    ASSERT_TRUE(tone);
    EXPECT_TRUE(tone->hasSample());
    EXPECT_EQ(tone->length(), 1000);
    ResourcePtr broken = gApplication->resourceManager()->section("sfx")->resource("broken");
    ResourcePtr missing = gApplication->resourceManager()->section("sfx")->resource("missing");
    EXPECT_FALSE(getSound("sfx", "broken"));
    EXPECT_FALSE(getSound("sfx", "missing"));
    // getSound answers null for both names, so it is the resource state that tells the two
    // failures apart.
    EXPECT_EQ(broken->state(), ResourceObject::kUnspecified);
    EXPECT_EQ(missing->state(), ResourceObject::kFileNotFound);
    EXPECT_NE(gApplication->resourceManager()->section("sfx")->resource("tone")->toString().find("Object: 1000 ms; "),
              std::string::npos);
}

TEST_F(SoundEngine, PlainAndExtendedPlay)
{
    auto tone = getSound("sfx", "tone");
    const int plain = tone->play(1.0f, 0.0f, 1.0f, false);
    ASSERT_GE(plain, 0);
    const int full = render(50);
    // The first voice has to stop, or the next render would measure both together.
    kit->stop(plain);
    const int quiet = tone->play(0.5f, 0.0f, 1.0f, false);
    ASSERT_GE(quiet, 0);
    // Volume 0.5 is step 128 of 255: a full level of 10000 would give 5019, give or take the 200
    // allowed here.
    EXPECT_NEAR(render(50), full * 128 / 255, full / 50);
    // The pitch gives the frequency, held to what the kit plays.
    EXPECT_EQ(tone->frequencyFor(1.0f), 44100);
    EXPECT_EQ(tone->frequencyFor(0.0001f), 100);
    EXPECT_EQ(tone->frequencyFor(100.0f), 705600);
}

TEST_F(SoundEngine, WithoutSoundOutputEverythingIsNeutral)
{
    // The manager withdraws its kit when it goes, so the same tone that measures 1000 ms elsewhere
    // now answers a length of 0.
    manager.reset();
    auto tone = getSound("sfx", "tone");
    EXPECT_EQ(tone->play(1, 0, 1, false), -1);
    EXPECT_EQ(tone->length(), 0);
}

TEST_F(SoundEngine, CrossfadeTimeline)
{
    auto old = stream("music.ogg");
    ASSERT_TRUE(manager->playStream(old, false, SoundManager::kStreamLooped));
    auto fresh = stream("other.ogg");
    // The old music fades out over 1000 ms from now; the new one waits 600 ms and then takes 100
    // ms to reach full volume.
    manager->crossfadeTo(fresh, 1000, 1.0f, 100, 600, SoundManager::kStreamLooped);
    EXPECT_TRUE(manager->isCrossfading());
    EXPECT_EQ(fresh->fadeVolume, 0.0f) << "the new music starts silent";
    for (int ms = 100; ms <= 600; ms += 100) {
        render(100);
        manager->update(100);
    }
    EXPECT_EQ(manager->startDelay(), 0);
    EXPECT_LT(kit->streamPosition(*fresh->handle), 100u) << "rewound when the delay ran out";
    EXPECT_EQ(fresh->fadeVolume, 0.0f);
    // The old music does not wait for the delay: 600 of its 1000 ms are gone, which leaves 1 - 0.6
    // = 0.4.
    EXPECT_NEAR(old->fadeVolume, 0.4f, 0.001f);
    manager->update(100);
    EXPECT_FLOAT_EQ(fresh->fadeVolume, 1.0f) << "full volume 100 ms after the delay";
    EXPECT_TRUE(manager->isCrossfading()) << "the old music is still fading";
    // Three more steps bring the updates to 1000 ms in all. Only then is the old stream closed and
    // the new one made current, although it has been at full volume since 700 ms.
    for (int ms = 800; ms <= 1000; ms += 100)
        manager->update(100);
    EXPECT_FALSE(manager->isCrossfading());
    EXPECT_EQ(manager->currentStream(), fresh);
    EXPECT_FALSE(old->isOpen());
}

// With no music before it (the loading screen's music missing from the
// data), a cross-fade has nothing to fade out: the new music still waits its
// delay, fades in and becomes the current music.
TEST_F(SoundEngine, ACrossfadeFromSilenceFadesTheNewMusicIn)
{
    auto fresh = stream("music.ogg");
    manager->crossfadeTo(fresh, 1000, 1.0f, 100, 600, SoundManager::kStreamLooped);
    for (int ms = 100; ms <= 600; ms += 100) {
        render(100);
        manager->update(100);
    }
    EXPECT_EQ(manager->startDelay(), 0);
    EXPECT_EQ(fresh->fadeVolume, 0.0f) << "silent through the delay";
    manager->update(100);
    EXPECT_FLOAT_EQ(fresh->fadeVolume, 1.0f);
    // With nothing to fade out, the cross-fade is over at 700 ms, when the fade-in ends, and does
    // not last the 1000 ms given for the old music.
    EXPECT_FALSE(manager->isCrossfading());
    EXPECT_EQ(manager->currentStream(), fresh);
    EXPECT_GT(render(100), 1000);
}

TEST_F(SoundEngine, CrossfadeToTheSameFileFadesAndResumes)
{
    auto music = stream("music.ogg");
    manager->playStream(music, false, SoundManager::kStreamLooped);
    render(200);
    EXPECT_TRUE(manager->pauseMusic(0));
    // The file asked for is already the current music, so no second stream comes in; the paused
    // one resumes and moves to the target volume.
    manager->crossfadeTo(stream("music.ogg"), 500, 0.5f, 100, 0, SoundManager::kStreamLooped);
    EXPECT_FALSE(manager->isCrossfading());
    EXPECT_FALSE(manager->isMusicPaused());
    EXPECT_EQ(manager->currentStream(), music);
    // Five updates make 500 ms, the longer of the two fade times given, so the target must have
    // been reached.
    for (int i = 0; i < 5; ++i)
        manager->update(100);
    EXPECT_FLOAT_EQ(music->fadeVolume, 0.5f);
}

// A fade of its own length: the music falls evenly and stays at the end
// volume; during a cross-fade the incoming stream fades.
TEST_F(SoundEngine, TheMusicFadesOverTheTimeGiven)
{
    auto music = stream("music.ogg");
    manager->playStream(music, false, SoundManager::kStreamLooped);
    manager->fadeMusic(music->fadeVolume, 0.0f, 2500);
    for (int i = 0; i < 12; ++i)
        manager->update(100);
    // After 1200 of 2500 ms the volume is 1 - 1200 / 2500 = 0.52.
    EXPECT_NEAR(music->fadeVolume, 0.52f, 0.001f);
    for (int i = 0; i < 13; ++i)
        manager->update(100);
    EXPECT_FLOAT_EQ(music->fadeVolume, 0.0f);
    // One update past the end shows that the volume stays at zero and does not run on below it.
    manager->update(100);
    EXPECT_FLOAT_EQ(music->fadeVolume, 0.0f);
    EXPECT_TRUE(music->isOpen()) << "a fade to silence keeps the stream";

    auto incoming = stream("other.ogg");
    manager->crossfadeTo(incoming, 100, 1.0f, 100, 0, SoundManager::kStreamLooped);
    manager->fadeMusic(0.8f, 0.2f, 600);
    for (int i = 0; i < 3; ++i)
        manager->update(100);
    // Halfway through the 600 ms, the volume is midway between 0.8 and 0.2. The outgoing music
    // keeps its zero, since the fade went to the incoming stream.
    EXPECT_NEAR(incoming->fadeVolume, 0.5f, 0.001f);
    EXPECT_FLOAT_EQ(music->fadeVolume, 0.0f);
}

TEST_F(SoundEngine, AStreamsVolumeFromItsFilePastFullIsHeldThere)
{
    // A stream resource's own volume may be any number; its channel plays at
    // full volume, not at a wrapped int.
    auto music = stream("music.ogg");
    music->baseVolume = 1e30f;
    manager->playStream(music, false, SoundManager::kStreamLooped);
    manager->update(10);
    EXPECT_GT(render(200), 1000);
}

TEST_F(SoundEngine, PauseWithFadeThenResumeWhereItStopped)
{
    auto music = stream("music.ogg");
    manager->playStream(music, false, SoundManager::kStreamLooped);
    render(300);
    EXPECT_FALSE(manager->pauseMusic(200)) << "a fade pauses later";
    EXPECT_FALSE(manager->pauseMusic(200)) << "already fading to pause";
    // Half of the 200 ms fade: the music still plays, and the render below moves its position on
    // before the pause saves it.
    manager->update(100);
    render(100);
    EXPECT_FALSE(manager->isMusicPaused());
    manager->update(100);
    EXPECT_TRUE(manager->isMusicPaused());
    const std::uint64_t saved = music->savedPosition;
    // 300 ms before the fade and 100 ms during it make 400 ms, or 17640 frames at 44100 a second;
    // the 600 allowed is about 14 ms.
    EXPECT_NEAR(static_cast<double>(saved), 44100 * 0.4, 600.0);
    EXPECT_EQ(render(50), 0);
    // The fade to the pause left the volume at zero, so without a fade back up the resumed music
    // would stay silent.
    manager->fadeMusicTo(1.0f);
    EXPECT_TRUE(manager->playStream(nullptr, false, SoundManager::kStreamLooped));
    EXPECT_GE(kit->streamPosition(*music->handle), saved);
    // The saved position is used up by the resume.
    EXPECT_EQ(music->savedPosition, 0u);
    // Covers the default fade of 200 ms in one step.
    manager->update(200);
    EXPECT_GT(render(50), 1000);
}

TEST_F(SoundEngine, QueuedStreamStartsWhenTheCurrentEndsOnTheMainThread)
{
    auto binding = std::make_shared<EndRecorder>();
    manager->setCommandBinding(binding);
    auto first = stream("music.ogg");
    manager->playStream(first, false, SoundManager::kStreamOnce);
    render(100);
    auto second = stream("other.ogg");
    EXPECT_TRUE(manager->playStream(second, true, SoundManager::kStreamOnce));
    EXPECT_TRUE(manager->isQueued());
    EXPECT_EQ(manager->currentStream(), first);
    render(1000); // the kit reports the end during this
    EXPECT_TRUE(binding->ended.empty()) << "nothing changes off the main thread";
    EXPECT_EQ(manager->currentStream(), first);
    manager->update(16);
    ASSERT_EQ(binding->ended.size(), 1u);
    EXPECT_EQ(binding->thread, std::this_thread::get_id());
    // The listener is handed the stream that has just become current, not the one that ended, so
    // the switch comes before the report.
    EXPECT_EQ(binding->ended[0], second);
    EXPECT_EQ(manager->currentStream(), second);
    EXPECT_FALSE(manager->isQueued());
    EXPECT_GT(render(100), 1000);
}

TEST_F(SoundEngine, MinimisingSilencesAndRestoringBringsVolumesBack)
{
    manager->setSoundVolume(1.0f);
    // Looped, so that the effect is still there to be heard in every later render.
    getSound("sfx", "tone")->play(1, 0, 1, true);
    auto music = stream("music.ogg");
    manager->playStream(music, false, SoundManager::kStreamLooped);
    const int loud = render(50);
    manager->onMessage(flagMessage(kMsgMinimizedChanged, true));
    EXPECT_EQ(render(50), 0);
    manager->onMessage(flagMessage(kMsgMinimizedChanged, false));
    // The music has moved on between the two measurements, so the levels are compared within a
    // tenth.
    EXPECT_NEAR(render(50), loud, loud / 10);
    // The two flags work in opposite senses: minimised silences when true, activated when false.
    manager->onMessage(flagMessage(kMsgActivationChanged, false));
    EXPECT_TRUE(manager->isInactive());
    EXPECT_EQ(render(50), 0);
}

TEST_F(SoundEngine, LuaLoops)
{
    auto lua = gApplication->luaState();
    lua->runString("vtx.loopSound('sfx:short'); vtx.loopSound('sfx:short'); vtx.loopSound('sfx:none')");
    ASSERT_EQ(manager->loops().size(), 1u) << "an unknown sound makes no entry";
    EXPECT_EQ(kit->activeVoices(), 1) << "the replaced loop stopped";
    // The channel is copied out because stopAllLoops empties the map, and the test must still ask
    // the kit about it.
    const int channel = manager->loops().at("sfx:short");
    EXPECT_TRUE(kit->isPlaying(channel));
    lua->runString("vtx.stopAllLoops()");
    EXPECT_TRUE(manager->loops().empty());
    EXPECT_FALSE(kit->isPlaying(channel));
    // The voice is taken again: a late stopLoop must not reach it.
    const int other = getSound("sfx", "tone")->play(1, 0, 1, true);
    lua->runString("vtx.stopLoop('sfx:short')");
    EXPECT_TRUE(kit->isPlaying(other));
}
