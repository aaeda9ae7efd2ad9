/*
 * Follows particle effects from their resource files to the drawn vertices. An emitter file is
 * reached as a resource of section "fx" and becomes a ParticleLibrary; a ParticleEffect picks one
 * of its emitters by name or index, plays it frame by frame and ends a short time after the last
 * activity. The fixture writes the files and gives the application a particle manager. Libraries
 * load on first request, so a test can still change the manager or the archive before asking for
 * one.
 */
#include "engine/scene/ParticleEffect.h"
#include "engine/frame/ApplicationCore.h"
#include "engine/frame/data/ObjectFactory.h"
#include "engine/frame/data/PropertyStore.h"
#include "engine/frame/files/ArchiveWriter.h"
#include "engine/frame/files/FileArchive.h"
#include "engine/frame/files/FileLoading.h"
#include "engine/frame/lua/LuaState.h"
#include "engine/frame/resources/ResourceManager.h"
#include "engine/frame/resources/ResourceSection.h"
#include "engine/scene/ParticleLibrary.h"
#include "engine/scene/ParticleManager.h"
#include "engine/scene/SceneFactories.h"
#include "engine/scene/TaskRender.h"
#include "testing/DataFolder.h"
#include "testing/LogCapture.h"
#include "testing/ResourceEngine.h"

#include <gtest/gtest.h>

using namespace Vantor;

namespace {

// "sparkle" emits for 0.2 s particles of 0.1 s; "burst" makes 5 particles
// of 0.3 s at once; "idle" never emits and is never active.
const char* const kEffects = R"(<Particles>
  <Emitter id="sparkle" rate="100" duration="0.2" life="0.1" texture="star" blend="additive"/>
  <Emitter id="burst" burst="5" duration="0" life="0.3" texture="none"/>
  <Emitter id="idle" duration="0"/>
</Particles>)";

// The fixture writes no loose file for "packed" or "missing", "broken" gets one whose rate is not
// a number, and "nofile" names no file at all, so the entries end in different load results.
const char* const kResources = R"(<Properties><Vector id="Sections"><Section><String id="name" value="fx"/>
  <Particle id="effects" file="particles/effects.xml"/>
  <Particle id="packed" file="particles/packed.xml"/>
  <Particle id="missing" file="particles/missing.xml"/>
  <Particle id="broken" file="particles/broken.xml"/>
  <Particle id="nofile"/>
</Section></Vector></Properties>)";

// A game's data with effect files in a section "fx", a particle manager
// over a recording renderer, and a tree to play effects in.
class ParticleEffectTest : public ::testing::Test {
protected:
    // The files must be on disk before loadResourceFiles() reads the resource list at the end.
    ParticleEffectTest()
    {
        data.write("engine/GameNode.lua", "vtx = vtx or {}\nvtx.GameNode = {}\n");
        data.write("engine/Sprite.lua", "vtx = vtx or {}\nvtx.Sprite = vtx.Sprite or {}\n");
        data.write("particles/effects.xml", kEffects);
        data.write("particles/broken.xml", "<Particles><Emitter id='a' rate='many'/></Particles>");
        data.write("resources.xml", kResources);
        registerSceneFactories(*gApplication->objectFactory());
        gApplication->setParticleManager(ParticleManager::create(engine.renderer));
        engine.manager->addResourceFile("resources.xml");
        engine.manager->loadResourceFiles();
    }
    // Runs before the members are destroyed, so the application gives up the manager while the
    // renderer in engine still exists.
    ~ParticleEffectTest() override { gApplication->setParticleManager(nullptr); }

    std::shared_ptr<ParticleLibrary> effects() { return engine.manager->getParticleLibrary("fx", "effects"); }
    // The state is set by an attempt to load, so the library is requested first and that result is
    // ignored.
    int stateOf(const std::string& name)
    {
        engine.manager->getParticleLibrary("fx", name);
        return engine.manager->section("fx")->resource(name)->state();
    }
    SmartPtr<ParticleEffect> fromLua(const std::string& table)
    {
        SmartPtr<ParticleEffect> effect(new ParticleEffect());
        effect->readLua(gApplication->luaState()->runString("return " + table));
        return effect;
    }
    // Wraps the keys in a ParticleEffect entry and lets the object factory make the effect. Calls
    // share one store, so a test that calls this several times relies on finding the entry parsed
    // last.
    SmartPtr<ParticleEffect> fromProperties(const std::string& keys)
    {
        EXPECT_TRUE(store.parseBuffer("<root><ParticleEffect id='effect'>" + keys + "</ParticleEffect></root>"));
        return gApplication->objectFactory()->create<ParticleEffect>(store.getProperty("effect"));
    }
    // Runs 20 ms frames until the effect stops playing; the frames run.
    static int framesUntilFinished(ParticleEffect& effect, int limit = 200)
    {
        // Counts from 1, so a result above 0 means the effect ended and -1 that it was still
        // playing at the limit. The default of 200 frames is 4 s, far longer than "sparkle" or
        // "burst" needs.
        for (int frame = 1; frame <= limit; ++frame) {
            effect.update(20);
            if (!effect.isPlaying())
                return frame;
        }
        return -1;
    }

    testing_support::DataFolder data;
    testing_support::LogCapture log;
    testing_support::ResourceEngine engine;
    PropertyStore store;
};

TEST_F(ParticleEffectTest, AParticleResourceIsTheLibraryOfItsFile)
{
    std::shared_ptr<ParticleLibrary> library = effects();
    ASSERT_TRUE(library);
    EXPECT_EQ(library->emitterCount(), 3);
    EXPECT_EQ(library->emitterName(1), "burst");
    EXPECT_EQ(library->emitterName(3), "");
    EXPECT_EQ(library->load("particles/effects.xml", ModeDefault), ParticleLibrary::kAlreadyLoaded);
}

TEST_F(ParticleEffectTest, ResourcesFailWithTheirCodesAndAReasonInTheLog)
{
    EXPECT_EQ(stateOf("missing"), ResourceObject::kFileNotFound);
    // An entry that names no file gets the same code as one whose file is not there; a file that
    // exists but holds a bad value gives kUnspecified.
    EXPECT_EQ(stateOf("nofile"), ResourceObject::kFileNotFound);
    EXPECT_EQ(stateOf("broken"), ResourceObject::kUnspecified);
    EXPECT_TRUE(log.contains("\"rate\" is not a number"));
    EXPECT_FALSE(engine.manager->getParticleLibrary("fx", "broken"));
}

TEST_F(ParticleEffectTest, WithoutParticleManagerNoLibraryLoads)
{
    // Taken away before "effects" is first requested, so the load itself meets the lack of a
    // manager.
    gApplication->setParticleManager(nullptr);
    EXPECT_EQ(stateOf("effects"), ResourceObject::kUnspecified);
    EXPECT_TRUE(log.contains("no particle manager"));
    ParticleLibrary orphan{std::weak_ptr<ParticleManager>()};
    // The effect file is there and loads in other tests; this code comes from the empty manager
    // pointer alone.
    EXPECT_EQ(orphan.load("particles/effects.xml", ModeDefault), ParticleLibrary::kNoManager);
}

// Effect files load from the data archive like every other resource: they
// need not lie beside it as loose files.
TEST_F(ParticleEffectTest, EffectFilesLoadFromTheDataArchive)
{
    {
        ArchiveWriter writer((data.path() / "data.dat").string());
        ASSERT_TRUE(writer.addEntry("particles/packed.xml", kEffects, false));
        ASSERT_TRUE(writer.close());
    }
    setApplicationArchive(std::make_shared<FileArchive>("data.dat", ModeZip));
    // No loose particles/packed.xml is written, so a library here can come from the archive alone.
    std::shared_ptr<ParticleLibrary> packed = engine.manager->getParticleLibrary("fx", "packed");
    ASSERT_TRUE(packed);
    EXPECT_TRUE(packed->hasEmitter("sparkle"));
    ParticleLibrary direct{gApplication->particleManager()};
    EXPECT_EQ(direct.load("particles/packed.xml", ModeZip), ParticleLibrary::kLoaded);
    ParticleLibrary absent{gApplication->particleManager()};
    EXPECT_EQ(absent.load("particles/absent.xml", ModeZip), ParticleLibrary::kNoFile);
}

TEST_F(ParticleEffectTest, PropertiesChooseTheLibraryAndTheDefaultEmitter)
{
    EXPECT_EQ(fromProperties("<String id='library'>effects</String><String id='section'>fx</String>"
                             "<String id='default'>burst</String>")
                  ->emitterName(),
              "burst");
    EXPECT_EQ(fromProperties("<String id='library'>effects</String><String id='section'>fx</String>")->emitterName(),
              "sparkle");
    EXPECT_EQ(fromProperties("<String id='library'>effects</String><String id='section'>fx</String>"
                             "<String id='default'>nothing</String>")
                  ->emitterName(),
              "")
        << "an unknown name keeps the choice, none yet";
    SmartPtr<ParticleEffect> unknown =
        fromProperties("<String id='library'>gone</String><String id='section'>fx</String>");
    EXPECT_FALSE(unknown->library());
    EXPECT_TRUE(log.contains("no particle library \"fx:gone\""));
    unknown->play();
    EXPECT_FALSE(unknown->isPlaying());
}

TEST_F(ParticleEffectTest, LuaChoosesTheEmitterByNameOrIndexAndMayPlayAtOnce)
{
    struct Case {
        const char* table;
        const char* emitter;
        bool playing;
    };
    // "emitter" and "default" both choose, by name or by index from 0: default=1 is "burst". Index
    // 7 is past the end and, unlike an absent key, leaves no emitter chosen, so play=true has
    // nothing to start.
    const Case cases[] = {
        {"{section='fx', library='effects', emitter='idle'}", "idle", false},
        {"{section='fx', library='effects', default=1, play=true}", "burst", true},
        {"{section='fx', library='effects', start=true}", "sparkle", true},
        {"{section='fx', library='effects', emitter=7, play=true}", "", false},
        {"{section='fx', library='missing', play=true}", "", false},
        // Only a boolean true plays.
        {"{section='fx', library='effects', play='false'}", "sparkle", false},
        {"{section='fx', library='effects', start=1}", "sparkle", false},
    };
    for (const Case& c : cases) {
        SmartPtr<ParticleEffect> effect = fromLua(c.table);
        EXPECT_EQ(effect->emitterName(), c.emitter) << c.table;
        EXPECT_EQ(effect->isPlaying(), c.playing) << c.table;
    }
    EXPECT_FALSE(fromLua("{section='fx', library='effects', removeWhenFinished=false}")->removeWhenFinished());
}

TEST_F(ParticleEffectTest, TheLuaClassPlaysStopsAndPlaysAhead)
{
    SmartPtr<ParticleEffect> effect = fromLua("{section='fx', library='effects'}");
    LuaState& lua = *gApplication->luaState();
    lua.getGlobals().field("effect").set(effect.get());
    lua.runString("effect:play()");
    EXPECT_TRUE(effect->isPlaying());
    lua.runString("effect:addInitialTime(45)");
    // Lua passes milliseconds, the effect keeps seconds: 45 becomes 0.045. The emitter is active
    // during that time, so the last active time moves along with it.
    EXPECT_FLOAT_EQ(effect->initialTime(), 0.045f);
    EXPECT_FLOAT_EQ(effect->lastActive(), 0.045f);
    lua.runString("effect:stop()");
    EXPECT_FALSE(effect->isPlaying());
    EXPECT_EQ(effect->initialTime(), 0.0f);
    const std::string error =
        lua.runString("local ok, e = pcall(function() effect:addInitialTime(5, 6) end) return e").toStdString();
    EXPECT_NE(error.find("to 'addInitialTime' (too many arguments)"), std::string::npos) << error;
    // A count past int or past a minute plays one minute ahead, at once.
    for (const char* ms : {"1e308", "2147483647"}) {
        // play() puts the initial time back to 0, so the second count is measured alone and not on
        // top of the first.
        lua.runString("effect:play()");
        lua.runString(std::string("effect:addInitialTime(") + ms + ")");
        EXPECT_NEAR(effect->initialTime(), ParticleEffect::kMaxInitialMs / 1000.0f, 0.01f) << ms;
    }
}

TEST_F(ParticleEffectTest, PlayingAgainStartsAFreshEmitterFromTheBeginning)
{
    SmartPtr<ParticleEffect> effect(new ParticleEffect(effects()));
    effect->play();
    const auto first = effect->emitter();
    effect->update(40);
    effect->addInitialTime(10);
    // play() on a playing effect clears the 40 ms played and the 10 ms added; a last active time
    // of -1 means not active yet.
    effect->play();
    EXPECT_NE(effect->emitter(), first);
    EXPECT_EQ(effect->playTime(), 0.0f);
    EXPECT_EQ(effect->initialTime(), 0.0f);
    EXPECT_EQ(effect->lastActive(), -1.0f);
    effect->stop();
    effect->addInitialTime(30);
    EXPECT_FLOAT_EQ(effect->initialTime(), 0.03f) << "without emitter the time is only noted";
}

// "sparkle" emits until 0.2 s and its last particles live 0.1 s longer:
// the effect ends on the first frame more than 100 whole milliseconds
// after the emitter was last active.
TEST_F(ParticleEffectTest, AnEffectEndsOnTheFirstFrameMoreThan100MsAfterItsLastActiveTime)
{
    SmartPtr<GameTree> tree = new GameTree();
    SmartPtr<ParticleEffect> effect(new ParticleEffect(effects()));
    effect->becomeChildOf(tree.get());
    // Static locals can be used by the lambda without a capture. They outlive a run of the test,
    // hence the reset below.
    static int calls;
    static ToStringable* finished;
    calls = 0;
    finished = nullptr;
    effect->callback = [](ToStringable*, ToStringable* argument) {
        ++calls;
        finished = argument;
    };
    effect->play();
    float lastActive = -1.0f;
    int frame = 0;
    while (effect->isPlaying() && frame < 100) {
        // Read before update(), because the frame that ends the effect also drops its emitter; the
        // loop leaves the value from just before the ending.
        lastActive = effect->lastActive();
        effect->update(20);
        ++frame;
        EXPECT_EQ(calls, effect->isPlaying() ? 0 : 1);
    }
    // 0.2 s of emitting plus 0.1 s of life is 0.3 s; the tolerance is one 20 ms frame and 1 ms for
    // rounding.
    EXPECT_NEAR(lastActive, 0.3f, 0.021f);
    // With a last active time of 0.3 s, frame 20 is at 0.4 s, 100 ms later and not yet enough;
    // frame 21 at 0.42 s gives about 120 ms and ends the effect. A frame adds 20 ms, so the result
    // lies above 100 and at most at 120.
    const int sinceActive = static_cast<int>((static_cast<float>(frame) * 0.02f - lastActive) * 1000.0f);
    EXPECT_GT(sinceActive, 100);
    EXPECT_LE(sinceActive, 120);
    EXPECT_EQ(finished, effect.get()) << "the command method is fired with the effect";
    EXPECT_TRUE(effect->isObsolete());
    EXPECT_FALSE(effect->emitter());
}

TEST_F(ParticleEffectTest, AnEffectKeptWhenFinishedCanPlayAgain)
{
    SmartPtr<ParticleEffect> effect(new ParticleEffect(effects()));
    effect->chooseEmitter("burst");
    effect->setRemoveWhenFinished(false);
    effect->play();
    // The helper gives -1 for an effect that never ended, so a positive count proves that this one
    // finished before it is played again.
    EXPECT_GT(framesUntilFinished(*effect), 0);
    EXPECT_FALSE(effect->isObsolete());
    effect->play();
    EXPECT_TRUE(effect->isPlaying());
}

TEST_F(ParticleEffectTest, AnEmitterThatIsNeverActiveNeverFinishes)
{
    SmartPtr<ParticleEffect> effect(new ParticleEffect(effects()));
    effect->chooseEmitter("idle");
    effect->play();
    // 50 frames are 1 s. The end is counted from the last active time, and as that stays at -1 the
    // effect keeps playing.
    EXPECT_EQ(framesUntilFinished(*effect, 50), -1);
    EXPECT_EQ(effect->lastActive(), -1.0f);
    EXPECT_FALSE(effect->isObsolete());
}

TEST_F(ParticleEffectTest, ParticlesAreDrawnWhereTheNodeStandsAndNotOnceTheManagerIsGone)
{
    SmartPtr<GameTree> tree = new GameTree();
    SmartPtr<ParticleEffect> effect(new ParticleEffect(effects()));
    effect->chooseEmitter("burst");
    effect->setPosition(50, 60);
    effect->becomeChildOf(tree.get());
    effect->play();
    effect->update(20);
    TaskRender render{engine.renderer, tree};
    render.update(20);
    ASSERT_EQ(engine.renderer->batches().size(), 1u);
    const auto& batch = engine.renderer->batches()[0];
    // Five particles with four corners each make 20 vertices, joined in one batch.
    EXPECT_EQ(batch.slice.vertexCount, 20u);
    EXPECT_EQ(batch.slice.image, nullptr);
    // The burst starts at the origin: every particle is a square round it.
    const auto v = engine.renderer->vertices(batch);
    // Vertices 0 and 2 are opposite corners of the first particle, so the node's position (50, 60)
    // must lie between them.
    EXPECT_LT(v[0].x, 50.0f);
    EXPECT_GT(v[2].x, 50.0f);
    EXPECT_LT(v[0].y, 60.0f);
    EXPECT_GT(v[2].y, 60.0f);

    engine.renderer->clearRecording();
    // The effect is still in the tree and playing. The recording was cleared first, so an empty
    // list speaks for the next frame alone.
    gApplication->setParticleManager(nullptr);
    render.update(20);
    EXPECT_TRUE(engine.renderer->batches().empty());
}

} // namespace
