/*
 * Tests the kit through its public interfaces and the effect file reader directly. The fixture
 * loads one set of effects into a library whose device records calls, texture sizes and the last
 * batch of vertices, and run moves an emitter on in fixed steps, so particle counts can be worked
 * out from rate, life and duration. The reader tests feed it text, check the parsed values, and
 * check that damaged input leaves a reason and no emitters.
 */
#include "platform/particlekit/EffectFileReader.h"
#include "platform/particlekit/KitModule.h"
#include "platform/particlekit/Pyro.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace PyroParticles;
using namespace PyroParticles::PyroGraphics;
using platform::particlekit::EffectFileReader;
using platform::particlekit::KitModule;

// Plain memory whose lock always succeeds; m_bytes owns the storage, so data stays valid as long
// as the buffer lives.
class MemoryBuffer : public IVertexBuffer {
public:
    explicit MemoryBuffer(size_t bytes) : m_bytes(bytes) {}
    int invalidate() override { return 0; }
    int restore() override { return 0; }
    int lock() override { return 1; }
    int unlock() override { return 1; }
    void* data() override { return m_bytes.data(); }
    std::vector<std::uint8_t> m_bytes;
};

// Only its presence matters: the tests look at whether a texture is set, so it has no pixels to
// give.
class PlainTexture : public ITexture {
public:
    int invalidate() override { return 0; }
    int restore() override { return 0; }
    bool lock() override { return true; }
    void unlock() override {}
    std::uint8_t* pixels() override { return nullptr; }
};

// Records what the kit asks of its device; a draw keeps the vertices it was given.
class RecordingDevice : public IDevice {
public:
    int setRenderState(int state, int value) override
    {
        // Each recorded call becomes a short text, such as "state 0 1", so that a test can compare
        // a whole sequence at once.
        calls.push_back("state " + std::to_string(state) + " " + std::to_string(value));
        return 1;
    }
    int setBlendFunc(int source, int destination) override
    {
        calls.push_back("blend " + std::to_string(source) + " " + std::to_string(destination));
        return 1;
    }
    int createVertexBuffer(std::unique_ptr<IVertexBuffer>& out, int count, int stride) override
    {
        out = std::make_unique<MemoryBuffer>(static_cast<size_t>(count) * static_cast<size_t>(stride));
        return 1;
    }
    // Refuses every index buffer, so the drawing tests also show that the kit draws without one.
    int createIndexBuffer(std::unique_ptr<IIndexBuffer>&, int) override { return 0; }
    int createTexture(std::unique_ptr<ITexture>& out, const CBitmap* bitmap) override
    {
        // One entry per texture made, so the length of the list counts them and the values give
        // their sides.
        textureSides.push_back(bitmap->width);
        out = std::make_unique<PlainTexture>();
        return 1;
    }
    int createBitmap(std::unique_ptr<CBitmap>& out, const std::uint8_t* pixels, int width, int height,
                     int format) override
    {
        // Keeps the address and not the pixels, as CBitmap describes; createTexture here reads
        // only the width.
        out = std::make_unique<CBitmap>(CBitmap{pixels, width, height, format});
        return 1;
    }
    int setTextureFilter(int) override { return 1; }
    int setTexture(ITexture* texture) override
    {
        calls.push_back(texture ? "texture" : "no texture");
        return 1;
    }
    int drawParticles(IVertexBuffer* buffer, int, int count, int) override
    {
        calls.push_back("draw " + std::to_string(count));
        auto* bytes = static_cast<const std::uint8_t*>(buffer->data());
        // Copied out because the buffer belongs to the emitter's side and may change or go after
        // the draw. Three particles give 3 * 4 * 28 = 336 bytes, and each draw replaces the batch
        // before it.
        drawn.assign(bytes, bytes + static_cast<size_t>(count) * 4 * kVertexStride);
        return 1;
    }
    int endParticles() override { return 1; }

    std::vector<std::string> calls;
    std::vector<int> textureSides;
    std::vector<std::uint8_t> drawn;
};

// The three emitters differ on purpose: sparkle has a duration, a seed and curves, burst is
// written with typed children and a duration of 0, and smoke gives no duration at all. Their
// textures are star, none and soft, so two shapes need a texture.
const char* const kEffects = R"(<Particles>
  <Emitter id="sparkle" rate="50" duration="1" life="0.5" speed="40" speedspread="20" radius="4"
           texture="star" blend="additive" seed="11">
    <Vector id="color"><Key time="0" value="0xFF8040"/><Key time="1" value="0x000000"/></Vector>
    <Vector id="alpha"><Key time="0" value="1"/><Key time="1" value="0"/></Vector>
  </Emitter>
  <Emitter id="burst"><Integer id="burst" value="12"/><Float id="duration">0</Float>
    <Float id="life" value="0.3"/><String id="texture" value="none"/></Emitter>
  <Emitter id="smoke" rate="10" life="2" size="24" texture="soft"/>
</Particles>)";

// The emitter's destructor is protected, so a plain unique_ptr could not delete it; destroy is the
// way to give it back.
struct EmitterDeleter {
    void operator()(IPyroParticleEmitter* emitter) const { emitter->destroy(); }
};
using EmitterPtr = std::unique_ptr<IPyroParticleEmitter, EmitterDeleter>;

class ParticleKitTest : public ::testing::Test {
protected:
    // The library already exists here, made by its member initialiser. A failed load leaves file
    // null, which is why the tests that use it assert on it first.
    ParticleKitTest()
    {
        library->init(&device);
        file = library->loadFileFromMemory(kEffects, std::strlen(kEffects), "effects.xml");
    }
    ~ParticleKitTest() override
    {
        // The file goes before the library because it holds a reference to it, and both go while
        // the device member is still alive.
        if (file) {
            file->release();
            file->destroy();
        }
        library->shutdown();
        DestroyParticleLibrary(library);
    }
    EmitterPtr make(const char* name) { return EmitterPtr(file->createEmitter(name)); }
    // Steps of 20 ms as the engine runs them: advance, then emit at the origin.
    static void run(IPyroParticleEmitter& emitter, int steps, float& time)
    {
        // The caller owns the clock, so a second run goes on where the first stopped. Emitting
        // after advancing means that new particles are not aged by the step they are born in.
        for (int i = 0; i < steps; ++i) {
            time += 0.02f;
            emitter.advance(time, 0.02f);
            emitter.emit(time, 0.02f, 0, 0, 0, true);
        }
    }

    RecordingDevice device;
    IPyroLibrary* library = CreateParticleLibrary(kInterfaceVersion);
    IPyroFile* file = nullptr;
};

TEST_F(ParticleKitTest, AFileNamesItsEmittersInFileOrder)
{
    ASSERT_NE(file, nullptr) << library->lastError();
    ASSERT_EQ(file->emitterCount(), 3);
    EXPECT_STREQ(file->emitterName(0), "sparkle");
    EXPECT_STREQ(file->emitterName(2), "smoke");
    // 3 is the first index past the end and -1 the first before the start; both must give null
    // rather than read outside the list.
    EXPECT_EQ(file->emitterName(3), nullptr);
    EXPECT_EQ(file->emitterName(-1), nullptr);
    EXPECT_TRUE(file->findEmitter("burst"));
    // Names are matched with their case.
    EXPECT_FALSE(file->findEmitter("Burst"));
    EXPECT_EQ(file->createEmitter("missing"), nullptr);
}

TEST_F(ParticleKitTest, PreparingMakesOneTexturePerShapeInUse)
{
    ASSERT_NE(file, nullptr);
    file->prepare();
    // Three emitters but two textures, star and soft, each 32 pixels wide; "none" makes nothing.
    EXPECT_EQ(device.textureSides, (std::vector<int>{32, 32}));
}

// Many resources may name one effect file: files loaded from the same bytes
// share one reading of them (their emitter names are the same text), and
// every file draws with the library's one texture of each shape. Other
// bytes are read on their own.
TEST_F(ParticleKitTest, FilesOfTheSameBytesShareOneReadingAndEveryFileTheShapesTextures)
{
    ASSERT_NE(file, nullptr);
    file->prepare();
    const std::string smokeOnly = R"(<Particles><Emitter id="smoke" texture="soft"/></Particles>)";
    std::vector<IPyroFile*> more;
    for (int i = 0; i < 3; ++i)
        more.push_back(library->loadFileFromMemory(kEffects, std::strlen(kEffects), "again.xml"));
    more.push_back(library->loadFileFromMemory(smokeOnly.data(), smokeOnly.size(), "smoke.xml"));
    for (IPyroFile* other : more) {
        ASSERT_NE(other, nullptr) << library->lastError();
        other->prepare();
    }
    // This compares addresses, not text: equal pointers mean that the files read their names from
    // the same contents.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(more[i]->emitterName(2), file->emitterName(2));
    EXPECT_STREQ(more[3]->emitterName(0), "smoke");
    // The text is "smoke" in both files, but other bytes were read into contents of their own, so
    // the addresses differ.
    EXPECT_NE(more[3]->emitterName(0), file->emitterName(2));
    // Five files have been prepared by now, and the device has still made only two textures.
    EXPECT_EQ(device.textureSides, (std::vector<int>{32, 32}));
    // A released file's emitters still draw with their texture.
    file->release();
    file->destroy();
    // The first of the later files takes the fixture's place, so make uses it and the destructor
    // gives it back. It must leave the list, or the loop at the end would destroy it a second
    // time.
    file = more[0];
    more.erase(more.begin());
    EmitterPtr sparkle = make("sparkle");
    float time = 0.0f;
    run(*sparkle, 5, time);
    sparkle->draw();
    // Sparkle would have been recorded as "no texture" if the shared star had gone with the first
    // file.
    EXPECT_NE(std::find(device.calls.begin(), device.calls.end(), "texture"), device.calls.end());
    for (IPyroFile* other : more) {
        other->release();
        other->destroy();
    }
}

TEST_F(ParticleKitTest, AnEmitterEmitsItsRateWhileItsDurationLasts)
{
    ASSERT_NE(file, nullptr);
    EmitterPtr smoke = make("smoke");
    float time = 0;
    // 50 steps of 0.02 s make 1 s, so a rate of 10 gives 10 particles, and a life of 2 s keeps
    // them all.
    run(*smoke, 50, time);
    EXPECT_EQ(smoke->particleCount(), 10);
    EmitterPtr sparkle = make("sparkle");
    time = 0;
    // Half a second at 50 a second; the first ones die at 0.5 s.
    run(*sparkle, 24, time);
    EXPECT_EQ(sparkle->particleCount(), 24);
    // 79 steps in all make 1.58 s, past the duration of 1 s plus the life of 0.5 s, so even the
    // last particle is dead.
    run(*sparkle, 55, time);
    EXPECT_EQ(sparkle->particleCount(), 0);
    EXPECT_FALSE(sparkle->isActive());
    EXPECT_TRUE(smoke->isActive()) << "an emitter without duration never ends";
}

TEST_F(ParticleKitTest, ABurstIsActiveUntilItsLastParticleDies)
{
    ASSERT_NE(file, nullptr);
    EmitterPtr burst = make("burst");
    float time = 0;
    run(*burst, 1, time);
    EXPECT_EQ(burst->particleCount(), 12);
    EXPECT_TRUE(burst->isActive());
    // All twelve were born in the first step. Sixteen more steps age them by 0.32 s, just past
    // their life of 0.3 s, and nothing may have been emitted since.
    run(*burst, 16, time);
    EXPECT_FALSE(burst->isActive());
}

TEST_F(ParticleKitTest, DrawingSetsTheBlendAndTextureAndGivesFourVerticesAParticle)
{
    ASSERT_NE(file, nullptr);
    file->prepare();
    EmitterPtr sparkle = make("sparkle");
    float time = 0;
    run(*sparkle, 3, time);
    sparkle->draw();
    // The whole list must match, order included: blending on, source alpha (4) added to the full
    // destination (1), the texture, then a single draw. Three steps make 0.06 s, which at 50 a
    // second is 3 particles.
    EXPECT_EQ(device.calls, (std::vector<std::string>{"state 0 1", "blend 4 1", "texture", "draw 3"}));
    ASSERT_EQ(device.drawn.size(), 3u * 4u * 28u);
    ParticleVertex first;
    // Copied into a real vertex, since the recorded batch is only a row of bytes.
    std::memcpy(&first, device.drawn.data(), sizeof first);
    // Bytes red, green, blue, alpha; a young particle is near its first colour.
    EXPECT_GT(first.colour[0], 200);
    // After 0.06 s no particle has lived more than 0.12 of its 0.5 s. Blue starts at 0x40, which
    // is 64, and fades from there, while red and alpha start at 255 and are still near 224 or
    // above, so swapped red and blue bytes would fail.
    EXPECT_LT(first.colour[2], 80);
    EXPECT_GT(first.colour[3], 200);
    // The first corner of a particle takes the texture's (0, 0).
    EXPECT_EQ(first.u, 0.0f);
    EXPECT_EQ(first.v, 0.0f);
}

TEST_F(ParticleKitTest, AnEmitterWithoutTextureDrawsInItsColoursAlone)
{
    ASSERT_NE(file, nullptr);
    file->prepare();
    EmitterPtr burst = make("burst");
    float time = 0;
    run(*burst, 1, time);
    burst->draw();
    // The third call, after the blend state and the blend factors, is where the texture is set.
    EXPECT_EQ(device.calls[2], "no texture");
}

TEST_F(ParticleKitTest, TheSameSeedAndStepsGiveTheSameParticles)
{
    ASSERT_NE(file, nullptr);
    // Each call starts a fresh emitter from the same seed and returns a copy of the batch, so the
    // next draw cannot overwrite the result being compared.
    auto drawAfter = [this](int steps) {
        EmitterPtr sparkle = make("sparkle");
        float time = 0;
        run(*sparkle, steps, time);
        sparkle->draw();
        return device.drawn;
    };
    const std::vector<std::uint8_t> first = drawAfter(20);
    EXPECT_EQ(drawAfter(20), first);
    // Guards against output that never changes: one more step ages the particles and adds another.
    EXPECT_NE(drawAfter(21), first);
}

TEST(ParticleKit, OnlyItsOwnInterfaceVersionMakesALibrary)
{
    EXPECT_EQ(CreateParticleLibrary(0x10108), nullptr);
    IPyroLibrary* library = CreateParticleLibrary(kInterfaceVersion);
    ASSERT_NE(library, nullptr);
    DestroyParticleLibrary(library);
}

TEST(ParticleKit, AMissingModuleIsNotFound)
{
    ASSERT_NE(KitModule::load(), nullptr);
    EXPECT_NE(KitModule::load()->findFunction("CreateParticleLibrary"), nullptr);
    EXPECT_EQ(KitModule::load()->findFunction("CreateLibrary"), nullptr);
    EXPECT_EQ(KitModule::load("other"), nullptr);
    KitModule::setInstalled(false);
    // An EXPECT, because an ASSERT that failed here would return before the flag is set back.
    EXPECT_EQ(KitModule::load(), nullptr);
    // The flag is shared by the whole process, so tests that run later need it restored.
    KitModule::setInstalled(true);
}

TEST(ParticleKit, AFileOnDiskThatIsMissingGivesAReason)
{
    IPyroLibrary* library = CreateParticleLibrary(kInterfaceVersion);
    // No device is set: the load fails on opening the file, before a device could matter.
    EXPECT_EQ(library->loadFile("/nonexistent/effects.xml"), nullptr);
    EXPECT_NE(std::string(library->lastError()).find("cannot open"), std::string::npos);
    DestroyParticleLibrary(library);
}

TEST(EffectFileReader, ReadsKeysFromAttributesAndTypedChildren)
{
    // Keys come in each accepted form: attributes on the emitter, a child with a value attribute,
    // and a child with its value as text, as for the seed.
    const std::string text = R"(<root><Emitter id="a" rate="5" direction="0">
      <Float id="gravity" value="9.5"/><Integer id="seed">7</Integer><String id="blend" value="multiply"/>
      <Float id="size" value="3"/><Vector id="alpha"><Key time="0" value="0"/><Key time="0.5" value="1"/></Vector>
      </Emitter></root>)";
    EffectFileReader reader;
    ASSERT_TRUE(reader.read(text.data(), text.size())) << reader.error();
    const auto& a = reader.emitters().at(0);
    EXPECT_EQ(a.rate, 5.0f);
    EXPECT_EQ(a.direction, 0.0f);
    EXPECT_EQ(a.gravityY, 9.5f);
    EXPECT_EQ(a.seed, 7u);
    EXPECT_EQ(a.blend, platform::particlekit::BlendKind::Multiply);
    // A single value makes a curve that is the same at every time.
    EXPECT_EQ(a.size.at(0.7f), 3.0f);
    // 0.25 is halfway between the keys at 0 and 0.5, so alpha is halfway from 0 to 1; after the
    // last key the curve holds its value.
    EXPECT_FLOAT_EQ(a.alpha.at(0.25f), 0.5f);
    EXPECT_EQ(a.alpha.at(1.0f), 1.0f);
}

TEST(EffectFileReader, ManyParticlesAreCappedAtWhatOneBatchCanDraw)
{
    const std::string text = R"(<root><Emitter id="a" rate="100000" life="600"/></root>)";
    EffectFileReader reader;
    ASSERT_TRUE(reader.read(text.data(), text.size()));
    // Rate times life would be 60,000,000 particles; the cap of 16384 comes to 65536 vertices at
    // four each.
    EXPECT_EQ(reader.emitters()[0].capacity(), 16384);
}

// Each damaged file is refused whole, with a reason that names the fault.
TEST(EffectFileReader, RefusesDamagedFilesWithAReason)
{
    // The reason is a fragment that the reader's message has to contain, not the whole message.
    struct Case {
        const char* text;
        const char* reason;
    };
    // Several rows sit just past a limit or look nearly right: 1e999 is too large for a number,
    // 12abc only starts as one, and 0x1000000 is one above the largest colour, 0xFFFFFF.
    const Case cases[] = {
        {"", "empty"},
        {"<root><Emitter id='a'", "not XML"},
        {"<root/>", "no emitters"},
        {"<root><Emitter rate='1'/></root>", "no id"},
        {"<root><Emitter id='a'/><Emitter id='a'/></root>", "two emitters"},
        {"<root><Emitter id='a' rate='fast'/></root>", "\"rate\" is not a number"},
        {"<root><Emitter id='a' rate='1e999'/></root>", "\"rate\" is not a number"},
        {"<root><Emitter id='a' rate='nan'/></root>", "\"rate\" is not a number"},
        {"<root><Emitter id='a' rate='12abc'/></root>", "\"rate\" is not a number"},
        {"<root><Emitter id='a' life='0'/></root>", "\"life\" is out of range"},
        {"<root><Emitter id='a' burst='-1'/></root>", "\"burst\" is out of range"},
        {"<root><Emitter id='a' texture='cloud'/></root>", "\"texture\" has no such word"},
        {"<root><Emitter id='a'><Vector id='size'/></Emitter></root>", "\"size\" has no keys"},
        {"<root><Emitter id='a'><Vector id='alpha'><Key time='0.5' value='1'/><Key time='0.2' value='0'/>"
         "</Vector></Emitter></root>",
         "go back in time"},
        {"<root><Emitter id='a'><Vector id='alpha'><Key time='2' value='1'/></Vector></Emitter></root>",
         "\"time\" is out of range"},
        {"<root><Emitter id='a'><Vector id='alpha'><Key time='0'/></Vector></Emitter></root>", "has no value"},
        {"<root><Emitter id='a' color='0x1000000'/></root>", "\"color\" is out of range"},
    };
    for (const Case& c : cases) {
        EffectFileReader reader;
        EXPECT_FALSE(reader.read(c.text, std::strlen(c.text))) << c.text;
        // Nothing read before the fault may remain: where two emitters share an id, the first is
        // well formed and must still be dropped.
        EXPECT_TRUE(reader.emitters().empty()) << c.text;
        EXPECT_NE(reader.error().find(c.reason), std::string::npos) << c.text << " -> " << reader.error();
    }
    // What TinyXML cannot take safely is refused before it parses: a zero
    // byte, deep nesting, and a UTF-8 sequence cut off at the end.
    std::string deep;
    for (int i = 0; i < 300; ++i)
        deep += "<a>";
    // The length of 31 is given because a string made from the literal alone would end at the zero
    // byte. 0xF0 opens a four-byte UTF-8 sequence, and nothing follows it.
    const std::string unsafe[] = {std::string("<root><Emitter id='a'/>\0</root>", 31), deep,
                                  "<root><Emitter id='a'/><\xF0"};
    for (const std::string& text : unsafe) {
        EffectFileReader reader;
        EXPECT_FALSE(reader.read(text.data(), text.size()));
        // Searching backwards from position 0 can match only at the start, so the message has to
        // begin with "not XML".
        EXPECT_EQ(reader.error().rfind("not XML", 0), 0u) << reader.error();
    }
    // One byte over the limit, the same size at which KitLibrary::loadFile stops reading. The
    // exact message shows that the size was the reason, not the blank content.
    std::string large(EffectFileReader::kMaxFileBytes + 1, ' ');
    EffectFileReader reader;
    EXPECT_FALSE(reader.read(large.data(), large.size()));
    EXPECT_EQ(reader.error(), "the file is too large");
}

} // namespace
